// The demo cab's panel drawn offscreen as the frame routine draws it, at
// 20 m/s: compared with a stored picture, and the speedometer needle checked
// against the dial. The picture drawn is kept under the build folder's
// "artefakte" for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "BildDatei.h"
#include "FstGrafikTestLauf.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/RovuMelderBasis.h"
#include "foundation/RovuEingabeEreignis.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "platform/gfx/TextureFile.h"
#include "run/Fahrtenschreiber.h"
#include "track/Streckenvorschau.h"

namespace {

using fsttest::TFstGrafikTestLauf;
namespace gfx = platform::gfx;

constexpr gfx::Color kHimmel = 0xFF87A8C8u;

class DemoFuehrerstandsbild : public ::testing::Test {
 protected:
  void SetUp() override {
    fst_.DateiLaden("Fahrzeuge\\Demo\\Elektrolok.ftd");
    fst_.Aktivieren();
    ASSERT_NE(fst_.AktuelleGrafik, nullptr);
    fst_.Anordnen(98, 512, 384, 0, 0);
  }

  void Bild() { lauf_.BildZeichnen(fst_, kHimmel); }

  TFstGrafikTestLauf lauf_{512, 384};
  TFuehrerstand fst_;
  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

int Abstand(gfx::Color a, gfx::Color b) {
  int d = 0;
  for (int k = 0; k < 24; k += 8) d = std::max(d, std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)));
  return d;
}

TEST_F(DemoFuehrerstandsbild, At20MetresASecondTheSpeedometerShows72) {
  testsupport::MeldungsMitschnitt meldungen;
  TPhysikGroessen g{};
  g[1] = 20;     // m/s
  g[2] = 5.0f;   // brake pipe, bar
  g[3] = 0.8f;   // brake cylinder, bar
  g[98] = 470;   // motor current, A: 5 of 10 segments
  g[19] = 1;     // main switch on
  g[37] = 1;     // forwards
  g[35] = static_cast<float>((12 * 3600 + 34 * 60 + 56) / 86400.0);  // the clock
  for (int i = 0; i < 30; ++i) fst_.GroessenUebergeben(g, 0);
  lauf_.Device->clear(gfx::ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  fst_.AllesNeuZeichnen();
  Bild();
  Bild();  // a second frame changes nothing that is not redrawn
  const std::vector<gfx::Color> bild = lauf_.Bild();
  EXPECT_EQ(meldungen.Anzahl(), 0u) << meldungen.Eintraege()[0].text;

  const std::filesystem::path artefakte = ROVU_ARTEFAKTE;
  EXPECT_EQ(testsupport::BildAlsPng(artefakte / "fuehrerstand_demo_20ms.png", bild, 512, 384), gfx::kOk);

  // The needle: from the pivot along the direction of 72 km/h on the dial it
  // is red; along 60 km/h and 85 km/h lies the dial's face.
  const auto& tacho = dynamic_cast<const TZeigerinstrumentBasis&>(*fst_.AktuelleGrafik->Elemente.at(2));
  ASSERT_EQ(tacho.Name, "Tacho");
  const auto winkel = [&](float kmh) { return tacho.Interpolieren(kmh).Winkel; };
  const double laenge = tacho.Stuetzpunkte[0].Laenge * 512;
  const auto pixel = [&](float kmh, double anteil) {
    const double phi = winkel(kmh);
    const double x = tacho.Pkt1X - std::sin(phi) * laenge * anteil;
    const double y = tacho.Pkt1Y + std::cos(phi) * laenge * anteil;
    return lauf_.Pixel(bild, int32_t(std::lround(x)), int32_t(std::lround(y)));
  };
  for (double anteil : {0.3, 0.5, 0.7, 0.85}) {
    const gfx::Color c = pixel(72, anteil);
    EXPECT_GT((c >> 16) & 0xFF, 150u) << anteil << std::hex << " " << c;
    EXPECT_LT((c >> 8) & 0xFF, 100u) << anteil << std::hex << " " << c;
    if (anteil > 0.6) continue;  // further out lie the figures
    for (float daneben : {60.0f, 85.0f}) {
      EXPECT_LT(Abstand(pixel(daneben, anteil), 0xE8E6DC), 40) << daneben << " " << anteil;
    }
  }
  // The clock's text in its font.
  int orange = 0;
  for (int32_t y = 362; y < 376; ++y) {
    for (int32_t x = 366; x < 430; ++x) orange += Abstand(lauf_.Pixel(bild, x, y), 0xFF9020) < 40;
  }
  EXPECT_GT(orange, 100);
  EXPECT_EQ(lauf_.Pixel(bild, 128, 100), kHimmel & 0xFFFFFFu);  // the scene through the window
  EXPECT_EQ(lauf_.Pixel(bild, 256, 100), 0x2C3034u);            // the pillar over it

  gfx::Image gespeichert;
  gfx::TextureLoadOptions o;
  o.mipLevels = 1;
  o.format = gfx::Format::A8R8G8B8;
  ASSERT_EQ(gfx::loadTextureFile(std::string(ROVU_FIXTURES) + "/fstbild/fuehrerstand_demo_20ms.png", o, gespeichert),
            gfx::kOk)
      << "stored picture missing: compare " << (artefakte / "fuehrerstand_demo_20ms.png");
  ASSERT_EQ(gespeichert.width, 512u);
  ASSERT_EQ(gespeichert.height, 384u);
  const auto* alt = reinterpret_cast<const gfx::Color*>(gespeichert.levels[0].data());
  size_t anders = 0;
  for (size_t i = 0; i < bild.size(); ++i) anders += Abstand(bild[i], alt[i]) > 24;
  EXPECT_LE(anders, bild.size() / 200) << "pixels that differ from the stored picture";
}

// The orange digit beside the clock shows the power controller's notch,
// labelled "Stufe" on the desk: 0 at the start, 3 once the lever stands at
// its third notch.
TEST_F(DemoFuehrerstandsbild, TheDigitBesideTheClockShowsThePowerControllersNotch) {
  const TInstrument* ziffer = nullptr;
  for (const auto& e : fst_.AktuelleGrafik->Elemente) {
    if (e->Name == "Fahrstufe") ziffer = e.get();
  }
  ASSERT_NE(ziffer, nullptr);
  EXPECT_EQ(const_cast<TInstrument*>(ziffer)->AktuellerWert(), 0);
  fst_.EingabeVerteilen(1, AktionZustand, 3, 0);  // the power controller's group, notch 3
  EXPECT_EQ(const_cast<TInstrument*>(ziffer)->AktuellerWert(), 3);
  lauf_.Device->clear(gfx::ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  fst_.AllesNeuZeichnen();
  Bild();
  const std::vector<gfx::Color> bild = lauf_.Bild();
  EXPECT_EQ(testsupport::BildAlsPng(std::filesystem::path(ROVU_ARTEFAKTE) / "fuehrerstand_demo_fahrstufe3.png", bild,
                                    512, 384),
            gfx::kOk);
  // The label in light text just above the digit, the digit lit orange.
  const TFstRechteck& r = ziffer->Rechteck;
  int schrift = 0, orange = 0;
  for (int32_t y = r.Oben - 14; y < r.Oben - 4; ++y) {
    for (int32_t x = r.Links - 6; x < r.Rechts + 6; ++x) schrift += Abstand(lauf_.Pixel(bild, x, y), 0xD8D8D8) < 40;
  }
  for (int32_t y = r.Oben; y < r.Unten; ++y) {
    for (int32_t x = r.Links; x < r.Rechts; ++x) orange += Abstand(lauf_.Pixel(bild, x, y), 0xFF9020) < 60;
  }
  EXPECT_GT(schrift, 8) << "no label";
  EXPECT_GT(orange, 10) << "the digit is not lit";
}

// A new driver reads what each lamp means from the desk: every lamp of the
// demo cabs has a label printed just below it.
TEST_F(DemoFuehrerstandsbild, EveryLampIsLabelledOnTheDesk) {
  struct Fall {
    const char* datei;
    std::vector<const char*> lampen;
  };
  for (const Fall& f : {Fall{"Elektrolok.ftd",
                             {"Hauptschalter", "Fahrtrichtung vor", "Schleudern", "H-Bremse", "Sand", "Sifa", "Tueren",
                              "PZB 1000 Hz", "PZB O", "PZB M", "PZB U"}},
                        Fall{"Triebwagen.ftd",
                             {"Magnetschienenbremse", "Fahrtrichtung vor", "Schleudern", "H-Bremse", "Sand", "Sifa", "Tueren",
                              "PZB 1000 Hz", "PZB O", "PZB M", "PZB U", "PZB 500 Hz", "PZB Befehl"}},
                        Fall{"ElektrolokLZB.ftd",
                             {"Hauptschalter", "Fahrtrichtung vor", "Schleudern", "H-Bremse", "Sand", "Sifa", "Tueren",
                              "PZB 1000 Hz", "PZB O", "PZB M", "PZB U", "PZB 500 Hz", "PZB Befehl", "LZB H", "LZB G",
                              "LZB E40", "LZB B", "LZB EL", "LZB V40", "LZB S", "LZB Ue", "LZB Pruefen", "LZB Ende",
                              "AFB", "LZB Zielgeschwindigkeit", "AFB Sollgeschwindigkeit", "LZB Zielweg"}}}) {
    SCOPED_TRACE(f.datei);
    testsupport::MeldungsMitschnitt meldungen;
    TFuehrerstand fst;
    fst.DateiLaden(std::string("Fahrzeuge\\Demo\\") + f.datei);
    fst.Aktivieren();
    ASSERT_NE(fst.AktuelleGrafik, nullptr);
    fst.Anordnen(98, 512, 384, 0, 0);
    lauf_.Device->clear(gfx::ClearFlag::Target, 0xFF000000u, 1.0f, 0);
    fst.AllesNeuZeichnen();
    lauf_.BildZeichnen(fst, kHimmel);
    const std::vector<gfx::Color> bild = lauf_.Bild();
    EXPECT_EQ(meldungen.Anzahl(), 0u);
    for (const char* name : f.lampen) {
      const TInstrument* lampe = nullptr;
      for (const auto& e : fst.AktuelleGrafik->Elemente) {
        if (e->Name == name) lampe = e.get();
      }
      ASSERT_NE(lampe, nullptr) << name;
      // Light text on the dark desk in a band below the lamp's surround.
      const TFstRechteck& r = lampe->Rechteck;
      int schrift = 0;
      for (int32_t y = r.Unten + 4; y < r.Unten + 16; ++y) {
        for (int32_t x = r.Links - 6; x < r.Rechts + 6; ++x) schrift += Abstand(lauf_.Pixel(bild, x, y), 0xD8D8D8) < 40;
      }
      EXPECT_GT(schrift, 8) << name;
    }
  }
}

// The LZB locomotive's desk while the LZB guides the train at 100 km/h
// towards an 80 km/h restriction 900 m ahead: the B lamp lit, the target
// speed in the readout, the permitted speed's red needle on the dial, the
// target distance on the bar. The picture is kept as an artefact.
TEST_F(DemoFuehrerstandsbild, TheLZBDisplayShowsTheGuidance) {
  constexpr float kmh = 1.0f / 3.6f;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  fst.DateiLaden("Fahrzeuge\\Demo\\ElektrolokLZB.ftd");
  fst.Aktivieren();
  ASSERT_NE(fst.AktuelleGrafik, nullptr);
  fst.Anordnen(98, 512, 384, 0, 0);
  TLZB80_I80* lzb = nullptr;
  for (const auto& f : fst.Funktionen) {
    if (auto* l = dynamic_cast<TLZB80_I80*>(f.get())) lzb = l;
  }
  ASSERT_NE(lzb, nullptr);
  TStreckenvorschau vorschau;
  vorschau.StreckenGrenze = 120 * kmh;
  TVorschaupunktEintrag restriktion;
  restriktion.Art = VorschauStrecke;
  restriktion.Entfernung = 900;
  restriktion.Geschw = 80 * kmh;
  vorschau.Punkte = {restriktion};
  TIndusiLZBParameter daten;
  daten.BRH = 150;
  daten.BRA = 9;
  daten.VMZ = 140;
  daten.Vorausschauweite = 4000;
  daten.Datenquelle = 2;
  TFahrtenschreiber schreiber;
  lauf_.Schritt(0.1f);
  lzb->ZugdatenSetzen("", daten, &schreiber, &vorschau, 0, true);
  lzb->GroessenUebernehmen({}, 35);  // forwards
  lzb->EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  for (int i = 0; i < 5; ++i) {
    TFstSchritt schritt;
    schritt.Geschwindigkeit = 100 * kmh;
    schritt.DruckHll = 5;
    lzb->Ueberwachen(schritt);
    lauf_.Warten(0.1);
  }
  ASSERT_TRUE(lzb->LZBAktiv);
  TPhysikGroessen g{};
  g[1] = 100 * kmh;
  g[2] = 5.0f;
  for (int i = 0; i < 30; ++i) fst.GroessenUebergeben(g, 0);
  lauf_.Device->clear(gfx::ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  fst.AllesNeuZeichnen();
  lauf_.BildZeichnen(fst, kHimmel);
  const std::vector<gfx::Color> bild = lauf_.Bild();
  EXPECT_EQ(meldungen.Anzahl(), 0u);
  const std::filesystem::path artefakte = ROVU_ARTEFAKTE;
  EXPECT_EQ(testsupport::BildAlsPng(artefakte / "fuehrerstand_lzb.png", bild, 512, 384), gfx::kOk);

  const auto element = [&](const char* name) -> const TInstrument* {
    for (const auto& e : fst.AktuelleGrafik->Elemente) {
      if (e->Name == name) return e.get();
    }
    ADD_FAILURE() << name;
    return nullptr;
  };
  // Pixels of a colour within an element's rectangle.
  const auto zaehlen = [&](const TInstrument* e, gfx::Color farbe) {
    int n = 0;
    if (!e) return n;
    for (int32_t y = e->Rechteck.Oben; y < e->Rechteck.Unten; ++y) {
      for (int32_t x = e->Rechteck.Links; x < e->Rechteck.Rechts; ++x) n += Abstand(lauf_.Pixel(bild, x, y), farbe) < 40;
    }
    return n;
  };
  EXPECT_EQ(dynamic_cast<const TMelderBasis&>(*element("LZB Zielgeschwindigkeit")).Text, " 80");
  EXPECT_GT(zaehlen(element("LZB Zielgeschwindigkeit"), 0xFF9020), 40) << "no target speed in the readout";
  EXPECT_GT(zaehlen(element("LZB B"), 0x6080FF), 20) << "the B lamp is dark";
  EXPECT_EQ(zaehlen(element("LZB H"), 0xFF3020), 0) << "the H lamp is lit";
  // Some 900 m of the bar's 4 km: its lowest segments lit, the upper ones dark.
  ASSERT_NE(element("LZB Zielweg Balken"), nullptr);
  int gruen = 0;
  for (int32_t y = 232; y < 356; ++y) gruen += Abstand(lauf_.Pixel(bild, 482, y), 0x40D040) < 40;
  EXPECT_GT(gruen, 5);
  EXPECT_LT(gruen, 40);
}

TEST_F(DemoFuehrerstandsbild, TheDirectionKeysSwitchToTheViewAheadAndBack) {
  EXPECT_EQ(fst_.AktuelleGrafik->GrafikName, "Führerstand");
  EXPECT_EQ(fst_.Bildausschnitt(), (std::array<int32_t, 4>{0, 0, 512, 212}));
  fst_.AnsichtWechseln(1);
  ASSERT_EQ(fst_.AktuelleGrafik->GrafikName, "Streckenblick");
  fst_.Anordnen(98, 640, 480, 0, 0);
  EXPECT_EQ(fst_.Zeichenbereich(), (std::array<int32_t, 4>{640, 480, 0, 0}));
  EXPECT_EQ(fst_.Bildausschnitt(), (std::array<int32_t, 4>{0, 0, 640, 480}));
  EXPECT_EQ(fst_.Blickpunkt()[0].z, 4.0f);
  fst_.AnsichtWechseln(4);
  EXPECT_EQ(fst_.AktuelleGrafik->GrafikName, "Führerstand");
  // The sander's lamp is its switch: a click lights it.
  auto* sand = fst_.AktuelleGrafik->ElementAnPunkt(0, 0);
  EXPECT_EQ(sand, nullptr);
  fst_.Anordnen(98, 512, 384, 0, 0);
  fst_.MausEingabe(316, 354, true, true);
  const TInstrument* lampe = fst_.AktuelleGrafik->ElementAnPunkt(316, 354);
  ASSERT_NE(lampe, nullptr);
  EXPECT_EQ(lampe->Name, "Sand");
  EXPECT_EQ(const_cast<TInstrument*>(lampe)->AktuellerWert(), 1);
}

}  // namespace

// The demo's vehicle and signal models drawn offscreen by the run's own frame
// (its sky, light and culling): the locomotive is seen from outside and seen
// through from its cab, its pantograph rises with the value the vehicle
// hands; a signal's lamps show the aspect it is set to. The pictures are kept
// under the build folder's "artefakte". And the demo timetable, each train
// started in turn, loads every model it names without a report about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>

#include "BildDatei.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuNamensTabellen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/RovuModellArten.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "platform/thread/MainThreadQueue.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "support/VirtuellerLauf.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugVariante.h"

using namespace testsupport;
namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kBreite = 320, kHoehe = 240;

struct Farbe {
  int r, g, b;
};
Farbe Zerlegen(uint32_t c) { return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)}; }

class DemoModelle : public ::testing::Test {
 protected:
  DemoModelle() {
    platform::MainThreadQueue::instance().setMainThread();
    ModellArtenRegistrieren();
  }
  ~DemoModelle() override {
    ModellArtenAbmelden();
  }

  // Frames until `fertig` holds (the loader thread's work handed over between them).
  template <class F>
  bool Laden(VirtuellerLauf& lauf, F fertig) {
    for (int i = 0; i < 3000; ++i) {
      if (fertig()) return true;
      lauf.Bilder(1);
      platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
    }
    return fertig();
  }

  // The pixel where the frame's model point `p` is drawn, after a frame.
  static uint32_t PixelVon(VirtuellerLauf& lauf, const TRovu3DFrame& frame, gfx::Vector3 p) {
    const TZentralObjekt& z = *lauf.Grafik->Zentrale;
    const gfx::Vector3 s = gfx::project(p, {0, 0, kBreite, kHoehe, 0, 1}, z.ProjektionsMatrix, z.ViewMatrix,
                                        frame.WeltMatrix());
    EXPECT_TRUE(s.x >= 0 && s.x < kBreite && s.y >= 0 && s.y < kHoehe) << s.x << "," << s.y;
    return lauf.Pixel(static_cast<uint32_t>(s.x), static_cast<uint32_t>(s.y));
  }

  static void Aufheben(VirtuellerLauf& lauf, const std::string& name) {
    uint32_t w = 0, h = 0;
    std::vector<gfx::Color> pixel;
    ASSERT_EQ(lauf.Grafik->Geraet->readBackBuffer(w, h, pixel), gfx::kOk);
    EXPECT_EQ(BildAlsPng(std::filesystem::path(ROVU_ARTEFAKTE) / name, pixel, w, h), gfx::kOk);
  }

  // A model file as a frame of the route at the origin.
  static TRovu3DFrame* Modell(VirtuellerLauf& lauf, const std::string& datei) {
    TVerknuepfungsParameter link;
    link.Datei.Dateiname = datei;
    link.BoundingR = 30;
    return lauf.Grafik->Streckenframe->KindHinzufuegen(link, false);
  }

  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

TEST_F(DemoModelle, LocomotiveSeenFromOutsideThroughItsCabAndItsPantographRises) {
  VirtuellerLauf lauf(true, kBreite, kHoehe);
  ASSERT_TRUE(lauf.Flaeche);
  ASSERT_EQ(lauf.Beginnen(), 0u);
  TRovu3DKamera kamera;
  lauf.Grafik->Zentrale->Kamera = &kamera;
  TRovu3DFrame& strecke = *lauf.Grafik->Streckenframe;
  // From the left, 18 m away; close to pantograph A's head (its top 4.7 m
  // high at rest, 5.5 m at the wire); from the cab's eye point ahead.
  const auto seite = [&] { kamera.Setzen({-8, 18, 4}, {-8, 0, 3.5f}, {-8, 18, 5}, {}, &strecke); };
  const auto kopf = [&] { kamera.Setzen({-3.6f, 8, 5.2f}, {-3.6f, 0, 5.2f}, {-3.6f, 8, 6.2f}, {}, &strecke); };
  const auto fuehrerstand = [&] { kamera.Setzen({-2, 0, 3.3f}, {38, 0, 2.7f}, {-2, 0, 13.3f}, {}, &strecke); };
  const gfx::Vector3 kastenPunkt{-8, 1.5f, 2.5f}, kopfPunkt{-3.6f, 0.95f, 5.45f};
  const std::pair<uint32_t, uint32_t> voraus[] = {
      {kBreite / 2, kHoehe / 2}, {kBreite / 2, kHoehe / 4}, {kBreite / 5, kHoehe / 3}, {4 * kBreite / 5, kHoehe / 3}};

  // The empty scene from the same places.
  seite();
  lauf.Bilder(1);
  const uint32_t himmelKasten = PixelVon(lauf, strecke, kastenPunkt);
  kopf();
  lauf.Bilder(1);
  const uint32_t himmelKopf = PixelVon(lauf, strecke, kopfPunkt);
  fuehrerstand();
  lauf.Bilder(1);
  std::vector<uint32_t> leer;
  for (auto [x, y] : voraus) leer.push_back(lauf.Pixel(x, y));

  TRovu3DFrame* lok = Modell(lauf, "Fahrzeuge\\Demo\\Elektrolok.ls3");
  seite();
  ASSERT_TRUE(Laden(lauf, [&] { return lok->Zustand() == TFrameZustand::Rendern; }));
  lauf.Bilder(1);
  Aufheben(lauf, "demo_elektrolok.png");
  const uint32_t kastenPixel = PixelVon(lauf, *lok, kastenPunkt);
  EXPECT_NE(kastenPixel, himmelKasten);
  const Farbe kasten = Zerlegen(kastenPixel);
  EXPECT_GT(kasten.b, kasten.r + 40) << "a blue body";
  EXPECT_GT(kasten.b, kasten.g + 20);
  const Farbe fenster = Zerlegen(PixelVon(lauf, *lok, {-5.2f, 1.5f, 2.95f}));
  EXPECT_LT(fenster.r + fenster.g + fenster.b, kasten.r + kasten.g + kasten.b) << "a dark machine-room window";
  const Farbe laufwerk = Zerlegen(PixelVon(lauf, *lok, {-5.3f, 0.8f, 0.6f}));
  EXPECT_LT(laufwerk.b, kasten.b - 40) << "the dark running gear below the body";

  // Folded, the head lies on the roof; raised to the wire, it stands 0.8 m
  // higher: the vehicle hands (5.5 - 4.7) / 2.5.
  kopf();
  lauf.Bilder(1);
  EXPECT_EQ(PixelVon(lauf, *lok, kopfPunkt), himmelKopf);
  lok->AnimationSetzen({AniFkt_StromabnA}, false, 0, 0.32f, false);
  lauf.Bilder(1);
  Aufheben(lauf, "demo_elektrolok_stromabnehmer.png");
  const Farbe gehoben = Zerlegen(PixelVon(lauf, *lok, kopfPunkt));
  EXPECT_LT(gehoben.r + gehoben.g + gehoben.b, 300) << "the head at the wire";
  EXPECT_NE(PixelVon(lauf, *lok, kopfPunkt), himmelKopf);

  // From the cab: the body's walls, windows and lamps do not hide the view.
  fuehrerstand();
  lauf.Bilder(1);
  Aufheben(lauf, "demo_elektrolok_fuehrerstand.png");
  for (size_t i = 0; i < std::size(voraus); ++i) {
    const Farbe jetzt = Zerlegen(lauf.Pixel(voraus[i].first, voraus[i].second)), vorher = Zerlegen(leer[i]);
    EXPECT_NEAR(jetzt.r, vorher.r, 4) << i;
    EXPECT_NEAR(jetzt.g, vorher.g, 4) << i;
    EXPECT_NEAR(jetzt.b, vorher.b, 4) << i;
  }
  lauf.Beenden();
}

TEST_F(DemoModelle, SignalLampsShowTheAspectSet) {
  // A main signal with its substitute signal and a distant signal on one mast,
  // as the demo route's entry signal of Nordheim.
  TSignal signal;
  ASSERT_EQ(signal.AusDateiLaden("Signale\\Demo\\Hauptsignal_Zs1.signal.xml", gfx::identityMatrix(),
                                 gfx::identityMatrix(), false),
            0u);
  ASSERT_EQ(signal.AusDateiLaden("Signale\\Demo\\Vorsignal.signal.xml", gfx::identityMatrix(), gfx::identityMatrix(),
                                 false),
            0u);
  VirtuellerLauf lauf(true, kBreite, kHoehe);
  ASSERT_EQ(lauf.Beginnen(), 0u);
  TRovu3DKamera kamera;
  lauf.Grafik->Zentrale->Kamera = &kamera;
  // The driver's view of it, 12 m before it.
  kamera.Setzen({-12, 0, 4.3f}, {0, 0, 4.0f}, {-12, 0, 5.3f}, {}, lauf.Grafik->Streckenframe);
  signal.FrameSetzen(lauf.Grafik->Streckenframe);
  ASSERT_NE(signal.Frame, nullptr);
  // Loaded: its 3D files' frames are drawn or, where the aspect hides them, ready.
  ASSERT_TRUE(Laden(lauf, [&] {
    for (const auto& k : signal.Frame->Kinder)
      if (k->Zustand() != TFrameZustand::Rendern && k->Zustand() != TFrameZustand::Bereit) return false;
    return signal.Frame->Kinder.size() == 8;
  }));
  const TRovu3DFrame& f = *signal.Frame;
  const gfx::Vector3 rot{-0.18f, 0, 4.62f}, gruen{-0.18f, 0, 5.0f}, zs1{-0.18f, 0, 3.82f};
  const auto hell = [](Farbe c) { return c.r + c.g + c.b; };

  // A file hidden by the new aspect is drawn once more: two frames.
  signal.ZeileStellen(0);  // stop
  lauf.Bilder(2);
  Aufheben(lauf, "demo_signal_halt.png");
  const Farbe haltRot = Zerlegen(PixelVon(lauf, f, rot)), haltGruen = Zerlegen(PixelVon(lauf, f, gruen));
  const Farbe haltZs1 = Zerlegen(PixelVon(lauf, f, zs1));
  EXPECT_GT(haltRot.r, 200);
  EXPECT_LT(haltRot.g, 100);
  EXPECT_LT(hell(haltGruen), 250) << "the green lens is dark";

  signal.ZeileStellen(1);  // proceed
  lauf.Bilder(2);
  Aufheben(lauf, "demo_signal_fahrt.png");
  const Farbe fahrtRot = Zerlegen(PixelVon(lauf, f, rot)), fahrtGruen = Zerlegen(PixelVon(lauf, f, gruen));
  EXPECT_GT(fahrtGruen.g, 200);
  EXPECT_LT(fahrtGruen.r, 100);
  EXPECT_LT(hell(fahrtRot), 250) << "the red lens is dark";

  signal.ZeileStellen(0, true);  // the substitute signal beside the stop aspect
  lauf.Bilder(2);
  Aufheben(lauf, "demo_signal_zs1.png");
  const Farbe ersatz = Zerlegen(PixelVon(lauf, f, zs1));
  EXPECT_GT(ersatz.r, 200);
  EXPECT_GT(ersatz.g, 200);
  EXPECT_GT(ersatz.b, 180);
  EXPECT_LT(std::min({haltZs1.r, haltZs1.g, haltZs1.b}), 170) << "the mast behind the unlit substitute signal";
  EXPECT_GT(Zerlegen(PixelVon(lauf, f, rot)).r, 200);
  lauf.Beenden();
}

// Whether a report names a model file of the demo's vehicles or signals.
bool NenntModell(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* teil : {".ls3", ".lsb", ".x ", ".x)", "fahrzeuge\\demo", "signale\\demo"})
    if (text.find(teil) != std::string::npos) return true;
  return text.size() >= 2 && text.compare(text.size() - 2, 2, ".x") == 0;
}

TEST_F(DemoModelle, EveryDemoTrainStartsWithItsModelsAndNoReportAboutThem) {
  size_t zuege = 0;
  {
    VirtuellerLauf probe;
    ASSERT_TRUE(probe.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
    zuege = probe.Fahrplan->Zuege.size();
    // Every model a vehicle variant or a signal of the route names is there.
    for (const auto& z : probe.Fahrplan->Zuege) {
      for (const TFahrzeugInfo* f : z->Zusammenstellung) {
        ASSERT_TRUE(f->Fahrzeug);
        for (const auto& v : f->Fahrzeug->Varianten) {
          EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, v->DateiAussenansicht.Dateiname))
              << v->DateiAussenansicht.Dateiname;
        }
      }
    }
    for (int32_t n = 0; n < probe.Strecke->ElementAnzahl(); ++n) {
      for (bool r : {true, false}) {
        const TInfoEineRichtung* info = probe.Strecke->Element(n) ? probe.Strecke->Element(n)->InfoRichtung(r) : nullptr;
        if (!info || !info->Signal) continue;
        std::vector<std::string> dateien;
        info->Signal->DateienAuflisten(dateien);
        EXPECT_FALSE(dateien.empty()) << info->Signal->Bezeichnung();
        for (const std::string& d : dateien) EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, d)) << d;
      }
    }
  }
  ASSERT_EQ(zuege, 6u);
  for (size_t i = 0; i < zuege; ++i) {
    MeldungsMitschnitt meldungen;
    VirtuellerLauf lauf(true, 64, 48);
    ASSERT_TRUE(lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
    TZug* zug = lauf.Fahrplan->Zuege[i].get();
    TRovu3Grafik& g = *lauf.Grafik;
    g.NachLaden = [&g, zug] { g.Steuerung->ZugUebernehmen(zug); };
    ASSERT_EQ(lauf.Beginnen(), 0u);
    // The time jump runs until the train stands on the track.
    TSpielSteuerung& st = *g.Steuerung;
    if (!zug->Aufgegleist()) {
      st.TasteGedrueckt(Taste::F1 + 3);
      lauf.Bilder(1);
      for (int b = 0; st.Zeitsprung && b < 10000; ++b) lauf.Bilder(1);
    }
    ASSERT_TRUE(zug->Aufgegleist()) << zug->Nummer;
    EXPECT_TRUE(Laden(lauf, [&] {
      for (const TFahrzeugInfo* f : zug->Zusammenstellung)
        if (!f->Fahrzeug->Frame || f->Fahrzeug->Frame->Zustand() != TFrameZustand::Rendern) return false;
      return true;
    })) << zug->Nummer;
    lauf.Bilder(2);
    lauf.Beenden();
    for (const auto& m : meldungen.Eintraege()) {
      EXPECT_FALSE(m.schwere <= 2 && NenntModell(m.text)) << zug->Nummer << ": " << m.text;
    }
  }
}

}  // namespace

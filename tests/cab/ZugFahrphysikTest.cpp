// The demo trains driven through their cabs on a level straight line of
// 20 km under a catenary: the train's step runs the cab, applies its control
// record to the vehicles, feeds the brake pipe through the driver's brake
// valve and moves the train. What the train does is compared with what its
// map, its resistances and its brake percentage predict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Globale.h"
#include "../track/StreckenNetz.h"
#include "FstTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "foundation/RovuEingabeEreignis.h"
#include "input/RovuEingabegeraete.h"
#include "platform/input/Keyboard.h"
#include "run/Fahrtenschreiber.h"
#include "run/RunVerzeichnisse.h"
#include "run/Zug.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"

namespace {

namespace bf = Bedienfunktion;
using platform::input::KeyboardFeed;

constexpr float kDt = 0.05f;  // s per step
constexpr float kmh = 1.0f / 3.6f;

// Command groups of the demo cabs.
constexpr uint8_t kFahrschalter = 1, kBremsventil = 4, kRichtung = 7;
// Notches of the demo driver's brake valve: full service (3.5 bar) and running.
constexpr int kVollbremsung = 1, kFahrstellung = 4;

class DemoZugFahrt : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
    KeyboardFeed::focusLost();
    lauf.Schritt(kDt);
    netztest::Kette(s, 200, 100);
    for (int i = 1; i <= 200; ++i) s.Element(i)->Volt = 1;  // as the demo route
    s.NachfolgerVerknuepfen();
    z.Strecke = &s;
  }
  void TearDown() override {
    KeyboardFeed::focusLost();
    FuehrerstandFabrikSetzen({});
  }

  // The player takes the train standing with its head 1 km along the line.
  void Uebernehmen() {
    z.Zugtyp = 1;
    z.PositionSetzen({{1000, 0, 0}, s.Element(11), true}, true);
    fst = dynamic_cast<TFuehrerstand*>(z.SpielerUebernahme());
    ASSERT_NE(fst, nullptr);
    ASSERT_EQ(z.Zustand, ZugSpieler);
    // The runs measure the drive: the vigilance device is suspended, as a
    // trainer can, so that no pedal must be worked.
    fst->SifaModusSetzen(1);
  }
  void Fahrzeug(const std::string& datei) {
    auto i = std::make_unique<TFahrzeugInfo>();
    i->Datei.Dateiname = "Fahrzeuge\\Demo\\" + datei;
    z.Wurzel.Fahrzeuge.push_back(std::move(i));
    z.FahrzeugeErzeugen(false);
    Uebernehmen();
  }
  void VolllastPruefen(const std::string& datei, int32_t vollgas);
  void Schritte(double sekunden) {
    for (int i = 0; i < static_cast<int>(std::lround(sekunden / kDt)); ++i) {
      lauf.Warten(kDt);
      z.Render();
    }
  }
  // A controller straight to a notch, as a desk sends it.
  void Stellen(uint8_t gruppe, int32_t raste) { fst->EingabeVerteilen(gruppe, AktionZustand, raste, 0); }
  // A controller moved `n` notches up (AktionAuf) or down (AktionAb),
  // pressed and released like a key.
  void Tippen(uint8_t gruppe, uint8_t aktion, int n) {
    for (int i = 0; i < n; ++i) {
      fst->EingabeVerteilen(gruppe, aktion, 0, 0);
      Schritte(0.1);
      fst->EingabeVerteilen(gruppe, aktion + 1, 0, 0);
      Schritte(0.1);
    }
  }
  TBediendaten Bediendaten() {
    TBediendaten bd;
    fst->BediendatenErmitteln(bd);
    return bd;
  }
  float Hll(size_t fahrzeug) const { return z.Zusammenstellung[fahrzeug]->Fahrzeug->AntriebBremse.DruckHll(); }

  fsttest::TFstTestLauf lauf;
  testsupport::Datenordner datenordner_{ROVU_DEMO};  // over the run's own folder
  TStrecke s;
  TZug z;
  TFuehrerstand* fst = nullptr;
};

// Each traction unit alone, 60 s at full power from standstill. The
// prediction is the unit's own full-notch map F(v) and its resistances:
//   m dv/dt = F(v) - W - 0.625 cwA v²
// (W the rolling resistance of its base data, 0.625 cwA v² the air), taken
// from the moment the drive runs on its map: after 20 s the controller has
// reached its top notch, the diesel engine its speed and the converters
// have shifted, which the map (a steady state) does not describe. From the
// simulated speed at 20 s the equation is integrated over the remaining 40 s.
void DemoZugFahrt::VolllastPruefen(const std::string& datei, int32_t vollgas) {
  Fahrzeug(datei);
  TFahrzeug& fz = *z.SteuerndesFahrzeug();
  Stellen(kRichtung, 2);
  Stellen(17, 2);  // main switch on (the multiple unit has none)
  Schritte(1);
  Stellen(kFahrschalter, vollgas);
  Schritte(20);
  const TAntriebsmodellBasis& a = *fz.AntriebBremse.Antriebe.front();
  const double m = z.Masse, w = fz.GewaehlteGrunddaten->Rollwiderstand, cwA = fz.GewaehlteGrunddaten->cwA;
  double v = z.Geschwindigkeit;
  for (int i = 0; i < 40000; ++i) {
    const double F = a.Kennfeld->Wert(static_cast<float>(v), true, 1.0f);
    v += 0.001 * (F - w - 0.625 * cwA * v * v) / m;
  }
  Schritte(40);
  EXPECT_GT(z.Geschwindigkeit, 20.0f);
  EXPECT_NEAR(z.Geschwindigkeit, v, 0.02 * v);
}

// The harness runs over the demo data: what a run writes to the temporary
// folder (here the search log of a booklet asked for) goes to the process's
// own folder, never into the checked-in demo.
TEST_F(DemoZugFahrt, TemporaryFilesOfTheRunStayOutOfTheDemoData) {
  z.Nummer = "4711";
  EXPECT_EQ(z.BuchfahrplanRohPfad(), "");  // no placement point: no booklet, only its log
  EXPECT_TRUE(std::filesystem::is_regular_file(RunTempVerzeichnis() + "4711.txt"));
  // A folder left by an older build may lie there: what counts is where this run writes.
  EXPECT_EQ(RunTempVerzeichnis().find(ROVU_DEMO), std::string::npos) << RunTempVerzeichnis();
}

TEST_F(DemoZugFahrt, LocomotiveReachesTheSpeedItsMapPredicts) { VolllastPruefen("Elektrolok.fzg", 5); }

TEST_F(DemoZugFahrt, MultipleUnitPullsWithItsConverterFilledAndReachesTheSpeedItsMapPredicts) {
  VolllastPruefen("Triebwagen.fzg", 4);
  // Its notches fill the converter; an empty converter transmits nothing.
  EXPECT_EQ(Bediendaten().Wandlerfuellung, (TBedienPaar{bf::WandlerfuellungX, 1.0f}));
  TFahrzeug& fz = *z.SteuerndesFahrzeug();
  TBediendaten leer = Bediendaten();
  leer.Wandlerfuellung = {};
  TMehrfachtraktionsdaten md;
  for (int i = 0; i < 100; ++i) {
    fz.BediendatenSetzen(0, leer, md, 1.0f, -1.0f, z.Geschwindigkeit, TZugSummen{});
    fz.Render(0, 0.0f, 10.0f, 5.0f);
  }
  EXPECT_NEAR(fz.AntriebBremse.Antriebe.front()->AktuelleZugkraft(), 0.0f, 1.0f);
}

// The passenger train RB 2701 at 100 km/h, its brake valve put to full
// service. Its brake percentage λ = brake weight x 100 / mass gives the
// stopping distance of a passenger train after the formula used for
// passenger trains in brake position P:
//   s = 3.85 V² / (6.1 (1 + λ/10))   (s in m, V in km/h, λ in %, level track)
// The train must stop within it, and the valve must have vented the pipe of
// every vehicle to its full-service pressure.
TEST_F(DemoZugFahrt, PassengerTrainStopsWithinItsBrakePercentage) {
  testsupport::MeldungsMitschnitt meldungen;
  z.Laden(Datenverzeichnis, "Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_GE(z.Zusammenstellung.size(), 3u);
  Uebernehmen();
  Stellen(kRichtung, 2);
  Schritte(2);
  // Running position: the pipe keeps the train's mean pressure.
  for (size_t i = 0; i < z.Zusammenstellung.size(); ++i) EXPECT_NEAR(Hll(i), 5.0f, 0.05f) << i;
  z.Geschwindigkeit = 100 * kmh;
  const double lambda = z.Bremsgewicht * 100.0 / z.Masse;
  const double V = 100;
  const double vorhersage = 3.85 * V * V / (6.1 * (1 + lambda / 10));
  ASSERT_GT(lambda, 50.0);
  const float start = z.Weg;
  Tippen(kBremsventil, AktionAb, kFahrstellung - kVollbremsung);
  EXPECT_EQ(Bediendaten().Fbv, (TBedienPaar{bf::HllDruck, 3.5f}));
  double t = 0;
  while (z.Geschwindigkeit > 0 && t < 120) {
    Schritte(kDt);
    t += kDt;
  }
  const float weg = z.Weg - start;
  EXPECT_EQ(z.Geschwindigkeit, 0.0f);
  EXPECT_LT(weg, vorhersage) << "λ = " << lambda;
  EXPECT_GT(weg, 0.5 * vorhersage) << "λ = " << lambda;  // a service braking, not a collision
  for (size_t i = 0; i < z.Zusammenstellung.size(); ++i) EXPECT_NEAR(Hll(i), 3.5f, 0.1f) << i;
  // Back in the running position the valve refills every vehicle's pipe to
  // its regulated 5 bar.
  Tippen(kBremsventil, AktionAuf, kFahrstellung - kVollbremsung);
  EXPECT_EQ(Bediendaten().Fbv, (TBedienPaar{bf::HllDruck, 5.0f}));
  Schritte(60);
  for (size_t i = 0; i < z.Zusammenstellung.size(); ++i) EXPECT_NEAR(Hll(i), 5.0f, 0.05f) << i;
}

// The driver's keys on the demo keyboard layout go through the input-device
// manager into the locomotive's cab: 30 s of power move the train away from
// the platform, full service braking stops it, and the speed recorder shows
// the run and the stop.
TEST_F(DemoZugFahrt, KeyboardDrivesTheLocomotiveAwayAndStopsIt) {
  testsupport::MeldungsMitschnitt meldungen;
  z.Laden(Datenverzeichnis, "Fahrplaene\\Demo\\Demo\\RB2701.trn");
  Uebernehmen();
  TEingabegeraeteVerwaltung geraete;
  geraete.JoysticksBenutzen = false;
  geraete.GeraeteEinrichten();
  ASSERT_EQ(geraete.Tastatur->LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr), 0u);
  TFahrzeug& lok = *z.SteuerndesFahrzeug();
  // One frame: the manager polls the keyboard, the train steps, then the
  // frame's events reach the cab (acting in the next step).
  const auto frame = [&] {
    geraete.EingabenAbfragen(lok.Groessen.data());
    lauf.Warten(kDt);
    z.Render();
    for (const TEingabeEreignis& e : geraete.Eingaben) {
      fst->EingabeVerteilen(e.Tastaturzuordnung, e.Aktion, e.Wert, e.TstKommando);
    }
    geraete.Eingaben.clear();
  };
  const auto frames = [&](double sekunden) {
    for (int i = 0; i < static_cast<int>(std::lround(sekunden / kDt)); ++i) frame();
  };
  const auto taste = [&](uint8_t scancode, double halten) {
    KeyboardFeed::scanCode(scancode, true);
    frames(halten);
    KeyboardFeed::scanCode(scancode, false);
    frames(0.2);
  };
  frames(1);
  const float start = z.Weg;
  EXPECT_EQ(z.Geschwindigkeit, 0.0f);
  taste(201, 0.2);  // direction forwards
  taste(22, 0.5);   // pantograph up
  taste(35, 0.5);   // main switch on
  for (int i = 0; i < 5; ++i) taste(17, 0.2);  // five notches of power
  frames(30 - 5 * 0.4);
  const float vmax = z.Geschwindigkeit;
  EXPECT_GT(vmax, 10.0f);
  EXPECT_GT(z.Weg - start, 100.0f);
  taste(45, 0.2);  // power off
  for (int i = 0; i < 3; ++i) taste(33, 0.2);  // the valve's three steps to full service
  EXPECT_EQ(Bediendaten().Fbv, (TBedienPaar{bf::HllDruck, 3.5f}));
  frames(90);
  EXPECT_EQ(z.Geschwindigkeit, 0.0f);
  EXPECT_EQ(meldungen.Anzahl(), 0u) << meldungen.Eintraege().front().text;

  // The recorder: standing, then moving faster than 10 m/s, then a stop away
  // from a timetable station, after which it stands.
  const auto& eintraege = z.Fahrtenschreiber->Eintraege;
  ASSERT_FALSE(eintraege.empty());
  EXPECT_EQ(eintraege.front()->Fahrtsp, 0.0f);
  float schnellste = 0;
  size_t halt = eintraege.size();
  for (size_t i = 0; i < eintraege.size(); ++i) {
    if (eintraege[i]->FahrtTyp == FahrtTypMessung) schnellste = std::max(schnellste, eintraege[i]->Fahrtsp);
    if (eintraege[i]->FahrtTyp == FahrtTypHalt && halt == eintraege.size()) halt = i;
  }
  EXPECT_GT(schnellste, 10.0f);
  ASSERT_LT(halt, eintraege.size());
  EXPECT_GT(eintraege[halt]->FahrtWeg, 100.0f);
  EXPECT_EQ(eintraege.back()->Fahrtsp, 0.0f);
}

}  // namespace

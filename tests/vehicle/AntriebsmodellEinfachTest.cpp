/*
 * Checks the simple drive from its preset through single steps to its file form. A step moves the
 * controller, takes the force from the map at the new position and adds traction and auxiliary
 * energy. Most tests set controller and map directly and call the drive themselves; one goes
 * through the coordinator, which must be given its operating data before each step. The set force
 * decides the target notch, so a test that wants to keep pulling has to set it first.
 */
#include "vehicle/RovuAntriebsmodellEinfach.h"

#include <gtest/gtest.h>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "vehicle/RovuAntriebBremse.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"

using namespace fahrzeugtest;
namespace bf = Bedienfunktion;

namespace {

// Holds one drive with matching preset and map. The adhesion limit grows with the mass: 10 t hold
// 35316 N, so the 1000 t used here hold about 3.5 MN and 200 kN never spin the wheels.
class EinfachTest : public ::testing::Test {
 protected:
  EinfachTest() {
    // The preset map of 1000 kW and 200 kN up to 100 km/h.
    a_.Vorauswahl = {1000, 200, 100 / 3.6f};
    // Without this flag KennfeldVorauswahl returns false and offers no preset map.
    a_.VorauswahlGewaehlt = true;
    // A map with points where the tests look.
    a_.Kennfeld->Punkte = {{0, 200000}, {5, 200000}, {20, 50000}, {40, 25000}};
    a_.FMaxZugkraft = 200000;
    a_.Reibmasse = 1e6f;
  }
  TTestLauf lauf_{0.1f};
  TAntriebsmodellEinfach a_;
};

// The cab's tractive-effort handle at 1.0 (code 16) through the coordinator:
// the controller runs from notch 0 to 10 at 2 notches/s.
TEST_F(EinfachTest, FullTractiveEffortFromRestNotchesUpOverFiveSeconds) {
  TAntriebBremse ab;
  // The coordinator gets only the address of the fixture's drive; being local to the test, it is
  // gone before the drive is destroyed.
  ab.KomponentenZuordnen({}, {&a_});
  ab.Schritt.DruckHll = 5.0f;
  TBediendaten bd;
  bd.Richtungsschalter.Funktion = bf::RischaV;
  bd.Zugkraft = {bf::Zugkraft, 1.0f};
  TZugSummen summen;
  // Each step adds 0.1 s x 2 = 0.2 notches: 5.0 after step 25, 9.8 after step 49 and 10 after step
  // 50.
  for (int i = 1; i <= 50; ++i) {
    TMehrfachtraktionsdaten mt;
    ab.BediendatenSetzen(0, bd, mt, 1.0f, -1.0f, 0, summen);
    ab.Berechnen(0, 0, 10, 5.0f, 100 / 3.6f, 0);
    if (i == 25) {
      EXPECT_EQ(a_.Nachlaufsteuerung->Stufe, 5);
    }
    if (i == 49) {
      EXPECT_LT(a_.Nachlaufsteuerung->Position, 10);
    }
  }
  EXPECT_EQ(a_.Nachlaufsteuerung->Stufe, 10);
  EXPECT_NEAR(a_.AktuelleZugkraft(), 200000, 1);
  EXPECT_FLOAT_EQ(ab.ZugkraftSoll(), 200000);
}

TEST_F(EinfachTest, ThePresetMapIsTheMaximumForceCappedByThePowerHyperbola) {
  struct Fall {
    float v, kraft;
  };
  // 1000 kW / 200 kN = 5 m/s is where the hyperbola starts.
  for (const Fall& f : {Fall{0, 200000}, Fall{2, 200000}, Fall{5, 200000}, Fall{20, 50000}, Fall{-3, 200000}}) {
    // At 20 m/s the hyperbola gives 1000 kW / 20 = 50 kN. Below 5 m/s, and backwards, it would
    // exceed the limit or turn negative, so the 200 kN cap holds.
    EXPECT_FLOAT_EQ(a_.KennfeldFunktion(f.v), f.kraft) << f.v;
  }
  float von, bis;
  int32_t punkte, stufen;
  ASSERT_TRUE(a_.KennfeldVorauswahl(von, bis, punkte, stufen));
  EXPECT_EQ(punkte, 10);
  EXPECT_FLOAT_EQ(bis, 100 / 3.6f);
  // Replaces the fixture's points by the preset curve. The top speed shows it: 1000 kW / 27.78 m/s
  // is 36 kN, where the old points would give about 40.3 kN.
  a_.Kennfeld->DefaultVorschlagen();
  EXPECT_FLOAT_EQ(a_.Kennfeld->Wert(0, true, 1.0f), 200000);
  EXPECT_NEAR(a_.Kennfeld->Wert(100 / 3.6f, true, 1.0f), 36000, 1);
  a_.VorauswahlGewaehlt = false;
  EXPECT_FALSE(a_.KennfeldVorauswahl(von, bis, punkte, stufen));
}

TEST_F(EinfachTest, ForceFollowsTheMapAndSetForceZeroOverridesNotching) {
  a_.Nachlaufsteuerung->Position = 10;
  a_.Nachlaufsteuerung->Stufe = 10;
  TAntriebsschrittDaten d;
  d.Geschwindigkeit = 20;
  // The set force was never given and is 0, so the controller leaves notch 10 at once; the force
  // is taken after the move, at position 9.8.
  a_.Berechnen(0, d);
  // Still at the top notch in this step, running down to the set force 0.
  EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 50000 * 0.98f);
  EXPECT_EQ(a_.Nachlaufsteuerung->Zielstufe, 0);
  // On its own this request would set the target to notch 10, but the next step derives the target
  // from the set force again and returns it to 0.
  a_.ZugkraftAnfordern(1.0f);
  a_.Berechnen(0, d);
  EXPECT_EQ(a_.Nachlaufsteuerung->Zielstufe, 0);
}

TEST_F(EinfachTest, EnergyCountsTheAuxiliariesAndBothEfficiencies) {
  TAntriebsschrittDaten d;
  // Empty efficiency maps: no traction energy, but 125 kW of auxiliaries.
  a_.Berechnen(0, d);
  // 125 kW over 0.1 s are 12500 J, counted even though the drive stands and pulls nothing.
  EXPECT_NEAR(a_.Energiesumme, 12500.0, 1e-3);
  for (int i = 0; i < 9; ++i) a_.Berechnen(0, d);
  EXPECT_NEAR(a_.Energiesumme, 125000.0, 1e-2);

  a_.Hoechstgeschwindigkeit = 100 / 3.6f;
  a_.WirkungsgradVorschlagen();
  a_.eta_lastabh->Punkte = {{0, 0.5f}, {1, 0.5f}};
  a_.Energiesumme = 0;
  a_.Nachlaufsteuerung->Position = 10;
  a_.SollZugkraftSetzen(1e9f);  // holds the top notch
  d.Geschwindigkeit = 20;
  d.Antriebslast = 1.0f;
  // First step: no load known yet, so only the speed map (1.0) applies.
  a_.Berechnen(0, d);
  // Traction gives 0.1 s x 50 kN x 20 m/s = 100000 J, with the auxiliaries 112500 J.
  EXPECT_NEAR(a_.Energiesumme, 0.1 * 50000 * 20 + 12500, 0.1);
  // Then the load's efficiency 0.5 as well.
  a_.Berechnen(0, d);
  // Halved efficiency doubles only the traction share: 200000 + 12500 J join the 112500 J from
  // before.
  EXPECT_NEAR(a_.Energiesumme, 112500 + 0.1 * 50000 * 20 / 0.5 + 12500, 0.1);
  EXPECT_FLOAT_EQ(a_.WirkungsgradKennlinie(20, 0.5f), 0.5f);
}

TEST_F(EinfachTest, ReadAndWrittenWithBothEfficiencyMapsThroughTheFactory) {
  TKomponentenListe liste;
  auto k = FahrzeugKomponenteErzeugen("AntriebsmodellEinfach", liste);
  ASSERT_NE(dynamic_cast<TAntriebsmodellEinfach*>(k.get()), nullptr);
  // The factory also reports, through its second argument, which component list the new object
  // belongs in.
  EXPECT_EQ(liste, TKomponentenListe::Antriebe);
  EXPECT_EQ(FahrzeugKomponenteElementname(a_, TKomponentenListe::Antriebe), "AntriebsmodellEinfach");

  testsupport::TempDir dir;
  TFahrzeugTestDatei datei;
  datei.Kennen<TAntriebsmodellEinfach>("AntriebsmodellEinfach");
  Laden(dir, datei,
        "<AntriebsmodellEinfach Antriebsachsen=\"2\"><Kennfeld><Pkt PktX=\"0\" PktY=\"100000\"/></Kennfeld>"
        "<eta_lastabh><Pkt PktX=\"0\" PktY=\"0.8\"/></eta_lastabh>"
        "<eta_geschwabh><Pkt PktX=\"0\" PktY=\"0.9\"/></eta_geschwabh></AntriebsmodellEinfach>");
  auto* e = datei.Komponente<TAntriebsmodellEinfach>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Antriebsachsen(), 2);
  EXPECT_FLOAT_EQ(e->MaxZugkraft(), 100000);
  // A map with a single point returns that point's value at any abscissa, here 0.3 and below 3.
  EXPECT_FLOAT_EQ(e->eta_lastabh->Wert(0.3f, true, 1.0f), 0.8f);
  EXPECT_FLOAT_EQ(e->eta_geschwabh->Wert(3, true, 1.0f), 0.9f);
  const std::string text = Speichern(dir, datei);
  EXPECT_LT(text.find("<Kennfeld"), text.find("<eta_lastabh"));
  EXPECT_LT(text.find("<eta_lastabh"), text.find("<eta_geschwabh"));
}

}  // namespace

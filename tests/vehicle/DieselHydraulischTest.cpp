/*
 * Checks the diesel-hydraulic traction model: how its converters and couplings are stored, how it
 * shifts between them, and what its preset and diagram curves calculate. The running tests share a
 * fixture with two converters; a fill request comes first, then each Berechnen call moves filling,
 * gear and force on by 0.1 s. Gang is an index into Elementliste, so changing the list also
 * changes which gears exist. Couplings go only with a fill-controlled engine, and both saving and
 * the preset are held to that rule.
 */
#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FahrzeugTestDatei.h"
#include "foundation/DebugZeile.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"

using namespace fahrzeugtest;

namespace {

// A coupling stands between two converters, so a reader or writer that grouped the elements by
// kind would change the order. The ratios 40, 20 and 10 differ so that each element can be
// recognised in the saved text.
constexpr const char* kDatei =
    "<AntriebsmodellDieselHydraulisch Reibmasse=\"1000000\"><Dieselmotor FuellungsGeregelt=\"1\"/>"
    "<Wandler etaMax=\"0.9\" Uebersetzung=\"40\" Wandlerueberhoehung=\"4.5\" Fuelldauer=\"3\">"
    "<SchaltenRauf><Pkt PktX=\"5\" PktY=\"1\"/></SchaltenRauf></Wandler>"
    "<Kupplung Uebersetzung=\"20\"/><Wandler Uebersetzung=\"10\"/></AntriebsmodellDieselHydraulisch>";

TEST(DieselHydraulisch, FileKeepsTheElementOrderAndDropsCouplingsOfASpeedControlledEngine) {
  testsupport::TempDir dir;
  TFahrzeugTestDatei datei;
  datei.Kennen<TAntriebsmodellDieselHydraulisch>("AntriebsmodellDieselHydraulisch");
  Laden(dir, datei, kDatei);
  auto* a = datei.Komponente<TAntriebsmodellDieselHydraulisch>();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Elementliste.size(), 3u);
  auto* w = dynamic_cast<TFoettingerWandler*>(a->Elementliste[0].get());
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->etaMax, 0.9f);
  EXPECT_FLOAT_EQ(w->Ueberhoehung, 4.5f);  // the older attribute name
  EXPECT_FLOAT_EQ(w->Fuelldauer, 3);
  EXPECT_EQ(w->SchaltenRauf->Punkte.size(), 1u);
  // The escaped bytes are the UTF-8 form of the u-umlaut, and the ratio is shown with four
  // decimals.
  EXPECT_EQ(w->Bezeichnung(), "Wandler (\xC3\xBC=40.0000)");
  EXPECT_NE(dynamic_cast<TFoettingerKupplung*>(a->Elementliste[1].get()), nullptr);
  EXPECT_EQ(a->Elementliste[1]->Bezeichnung(), "Kupplung (\xC3\xBC=20.0000)");
  EXPECT_FLOAT_EQ(a->Elementliste[2]->Uebersetzung, 10);

  std::string text = Speichern(dir, datei);
  EXPECT_LT(text.find("Uebersetzung=\"40\""), text.find("<Kupplung Uebersetzung=\"20\""));
  EXPECT_LT(text.find("<Kupplung"), text.find("Uebersetzung=\"10\""));
  EXPECT_NE(text.find("Ueberhoehung=\"4.5\""), std::string::npos);

  testsupport::MeldungsMitschnitt meldungen;
  // The list now holds two converters and two couplings. With the engine switched to speed
  // control, the save must leave out both couplings and report each one, hence two messages of
  // severity 2 below.
  a->Elementliste.push_back(std::make_unique<TFoettingerKupplung>());
  a->Motor->FuellungsGeregelt = false;
  text = Speichern(dir, datei);
  EXPECT_EQ(text.find("<Kupplung"), std::string::npos);
  // Only couplings are dropped; the converter that stood behind one is still written.
  EXPECT_EQ(text.find("Uebersetzung=\"10\"") != std::string::npos, true);
  size_t boxen = 0;
  for (const auto& e : meldungen.Eintraege()) {
    if (e.schwere == 2 && e.text.find("Kupplung wurde nicht gespeichert") != std::string::npos) ++boxen;
  }
  EXPECT_EQ(boxen, 2u);

  TKomponentenListe liste;
  auto k = FahrzeugKomponenteErzeugen("AntriebsmodellDieselHydraulisch", liste);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(FahrzeugKomponenteElementname(*k, TKomponentenListe::Antriebe), "AntriebsmodellDieselHydraulisch");
}

// Two converters whose shift maps choose the second above 10 m/s.
class HydraulikTest : public ::testing::Test {
 protected:
  HydraulikTest() {
    for (int i = 0; i < 2; ++i) {
      auto w = std::make_unique<TFoettingerWandler>();
      // The curve values are element indices. The close pairs 9.99/10 and 8/8.01 turn an
      // interpolated curve into a step. At 9 m/s the upward map still gives 0 and the downward map
      // still gives 1, so either gear is kept, and the gap prevents shifting back and forth.
      w->SchaltenRauf->Punkte = {{0, 0}, {9.99f, 0}, {10, 1}};
      w->SchaltenRunter->Punkte = {{0, 0}, {8, 0}, {8.01f, 1}};
      // With steps of 0.1 s, a converter needs about ten steps to fill, which sets the step counts
      // in the tests below.
      w->Fuelldauer = 1.0f;
      a_.Elementliste.push_back(std::move(w));
    }
    a_.Reibmasse = 1e6f;
    // Position, step and target agree, so the controller stands at its top notch from the first
    // step instead of running up to it.
    a_.Nachlaufsteuerung->Position = 10;
    a_.Nachlaufsteuerung->Stufe = 10;
    a_.Nachlaufsteuerung->Zielstufe = 10;
  }
  TAntriebsschrittDaten Daten(float v) {
    TAntriebsschrittDaten d;
    d.Geschwindigkeit = v;
    // A charged pipe, so that traction is not switched off by low pressure.
    d.DruckHll = 5.0f;
    return d;
  }
  TTestLauf lauf_{0.1f};
  TAntriebsmodellDieselHydraulisch a_;
};

TEST_F(HydraulikTest, GearStaysInRangeAndMovesOneStepPerFrame) {
  a_.WandlerfuellungSetzen(1.0f);
  // The request sets only the target; the filling itself changes in Berechnen.
  EXPECT_TRUE(a_.Elementliste[0]->Fuellung == 0.0f);  // a run starts empty
  std::vector<int32_t> gaenge;
  for (int i = 0; i < 40; ++i) {
    a_.Berechnen(0, Daten(20));
    gaenge.push_back(a_.Gang);
    EXPECT_GE(a_.Gang, 0);
    EXPECT_LE(a_.Gang, 1);
    if (i > 0) {
      EXPECT_LE(std::abs(gaenge[i] - gaenge[i - 1]), 1);
    }
  }
  // The first element fills, shifts up, and the empty second one asks back
  // until it has filled to 0.9.
  EXPECT_EQ(a_.Gang, 1);
  EXPECT_GE(a_.Elementliste[1]->Fuellung, 0.9f);
  EXPECT_FALSE(a_.GetriebeMelder());
  // At 2 m/s the downward map gives 0, so the first converter has to be back in use within one
  // second.
  for (int i = 0; i < 10; ++i) a_.Berechnen(0, Daten(2));
  EXPECT_EQ(a_.Gang, 0);
  EXPECT_GT(a_.AktuelleZugkraft(), 0.0f);
  EXPECT_GT(a_.Motordrehzahl(), 500);
}

TEST_F(HydraulikTest, StartingFillIsReportedAndALockedControllerEmptiesTheElements) {
  a_.WandlerfuellungSetzen(1.0f);
  a_.Berechnen(0, Daten(0));
  EXPECT_FALSE(a_.GetriebeMelder());  // still empty when the step began
  a_.Berechnen(0, Daten(0));
  EXPECT_TRUE(a_.GetriebeMelder());
  for (int i = 0; i < 5; ++i) a_.Berechnen(0, Daten(0));
  // Seven steps have passed by now, 0.7 s of the one-second fill, so the indicator has gone out
  // again.
  EXPECT_FALSE(a_.GetriebeMelder());  // half full
  a_.Nachlaufsteuerung->Gesperrt = true;
  a_.WandlerfuellungSetzen(1.0f);
  // The same request of 1.0 now reaches the elements as 0, because the lock overrides it.
  for (const auto& e : a_.Elementliste) EXPECT_EQ(e->Sollfuellung, 0.0f);
}

TEST_F(HydraulikTest, AnEmptyListGivesNoForce) {
  a_.Elementliste.clear();
  // The map offers 100 kN, so a force of zero must come from the missing elements and not from an
  // empty map.
  a_.Kennfeld->Punkte = {{0, 100000}};
  for (float v : {0.0f, -5.0f, 10.0f}) {
    a_.Berechnen(0, Daten(v));
    EXPECT_EQ(a_.AktuelleZugkraft(), 0.0f);
  }
  EXPECT_FLOAT_EQ(a_.Motordrehzahl(), 500);  // the engine is not stepped
}

TEST(DieselHydraulisch, PresetSetsEngineElementsAndMap) {
  TAntriebsmodellDieselHydraulisch a;
  TVorauswahlDieselhydr w;
  w.Motorleistung = 1000;
  w.nMax = 1800;
  w.nMin = 600;
  w.vMax = 120;
  w.Wandler = 2;
  w.Kupplungen = 1;
  w.FuellungsGeregelt = true;
  a.VorauswahlAnwenden(w);
  // Torque is power divided by angular speed: 1000 kW at 1800 1/min, or 188.5 rad/s, gives 5305
  // Nm.
  EXPECT_EQ(a.Motor->MMax, std::lround(1000000.0 / (1800 * 2 * 3.14159265358979 / 60)));
  EXPECT_EQ(a.Motor->nMin, 600);
  EXPECT_TRUE(a.Motor->FuellungsGeregelt);
  EXPECT_FALSE(a.Motor->eta->Punkte.empty());
  ASSERT_EQ(a.Elementliste.size(), 3u);
  EXPECT_NE(dynamic_cast<TFoettingerWandler*>(a.Elementliste[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<TFoettingerKupplung*>(a.Elementliste[2].get()), nullptr);
  // Design speeds vmax i² / n²: the first converter's ratio nMax / (2 m1).
  const float m1 = 120 / 3.6f / 9;
  // There are three elements, so the first has i = 1 and n = 3: 33.3 / 9 = 3.70 m/s, and 1800 /
  // 7.41 gives a ratio of about 243.
  EXPECT_NEAR(a.Elementliste[0]->Uebersetzung, 1800 / (2 * m1), 1e-2);
  EXPECT_TRUE(a.Elementliste[0]->SchaltenRunter->Punkte.empty());  // the first never shifts down
  EXPECT_TRUE(a.Elementliste[2]->SchaltenRauf->Punkte.empty());    // the last never shifts up
  EXPECT_EQ(a.Gang, 0);
  EXPECT_EQ(a.Kennfeld->Punkte.size(), 20u);
  EXPECT_FLOAT_EQ(a.Kennfeld->MaxX(), 120 / 3.6f);
  EXPECT_GT(a.MaxZugkraft(), 0.0f);
  for (const auto& p : a.Kennfeld->Punkte) EXPECT_TRUE(std::isfinite(p.y));

  // Couplings only with a fill-controlled engine.
  w.FuellungsGeregelt = false;
  // Applied to the same object again, so the count of two also shows that the old elements are
  // replaced, not added to.
  a.VorauswahlAnwenden(w);
  EXPECT_EQ(a.Elementliste.size(), 2u);
}

}  // namespace

namespace {

TEST_F(HydraulikTest, DiagnosticLinesOnlyWithADebugTarget) {
  TDebugFenster fenster;
  a_.WandlerfuellungSetzen(1.0f);
  a_.Berechnen(0, Daten(3));
  DebugFensterSetzen(&fenster);
  a_.Berechnen(0, Daten(3));
  // The target is global and points to a local object, so it has to be cleared before the test
  // ends.
  DebugFensterSetzen(nullptr);
  for (const char* zeile : {"Getriebedrehzahl ", "Getr-Wirkungsgrad ", "Motordrehzahl ", "Motor-M (Motor) ",
                            "Motor-M (Wandler) ", "Getriebe-M ", "Wandler/Kuppl Nr. 0", "Motorleistung ",
                            "Getriebeleistung "}) {
    EXPECT_NE(fenster.Text.find(zeile), std::string::npos) << zeile;
  }
}

TEST(DieselHydraulisch, DiagramCurvesSettleOnTheElementOfTheSpeed) {
  TAntriebsmodellDieselHydraulisch a;
  TVorauswahlDieselhydr w;
  w.Motorleistung = 600;
  w.nMin = 600;
  w.nMax = 1800;
  w.vMax = 120;
  w.Wandler = 2;
  a.VorauswahlAnwenden(w);
  for (float v : {0.0f, 5.0f, 20.0f, 30.0f}) {
    const float kraft = a.KennfeldFunktion(v);
    // The tolerance grows with the expected power and still leaves 1e-3 at standstill, where that
    // power is 0.
    EXPECT_NEAR(a.LeistungKennlinie(v, 1.0f), v * kraft, 1e-3f * (1 + v * kraft)) << v;
    const float eta = a.WirkungsgradKennlinie(v, 1.0f);
    EXPECT_GE(eta, 0.0f);
    EXPECT_LT(eta, 1.0f);
  }
  // Low speeds on the first converter, high speeds on the second.
  a.KennfeldFunktion(2);
  EXPECT_EQ(a.Gang, 0);
  // One call is enough to reach the second converter, unlike Berechnen, which moves at most one
  // gear per step. The call also leaves Gang changed.
  a.KennfeldFunktion(30);
  EXPECT_EQ(a.Gang, 1);
}

}  // namespace

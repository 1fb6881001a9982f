/*
 * Checks the diesel engine alone and inside the diesel-mechanical and diesel-electric traction
 * models. The engine tests set the notch controller by hand and step the engine; its position
 * yields a target speed or, with a fill-controlled engine, a torque. The traction tests request a
 * force, call Berechnen and then read force, engine speed and energy. Ramps and start times are
 * checked by counting steps, so the expected numbers hold only for the fixtures' step of 0.1 s.
 */
#include <gtest/gtest.h>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "vehicle/RovuAntriebsmodellDiesel.h"
#include "vehicle/RovuAntriebsmodellDieselElektrisch.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"
#include "vehicle/RovuNachlaufSteuerung.h"

using namespace fahrzeugtest;

namespace {

// The defaults mean standstill with a charged brake pipe; a test passes a lower pressure when it
// wants traction switched off.
TAntriebsschrittDaten Daten(float v = 0, float druck = 5.0f) {
  TAntriebsschrittDaten d;
  d.Geschwindigkeit = v;
  d.DruckHll = druck;
  return d;
}

class MotorTest : public ::testing::Test {
 protected:
  // The engine reads the fixture's controller, so a test sets n_.Position first and then steps.
  // The factor scales the torque of a fill-controlled engine.
  void Schritte(int n, float faktor = 1.0f) {
    for (int i = 0; i < n; ++i) m_.Berechnen(0, Daten(), n_, faktor);
  }
  TTestLauf lauf_{0.1f};
  TDieselmotor m_;
  TNachlaufSteuerung n_;
};

TEST_F(MotorTest, StopsFromIdleInOneSecondAndStartsAfterItsStartTime) {
  EXPECT_EQ(m_.Zustand, TDieselmotor::Laufend);
  EXPECT_FLOAT_EQ(m_.Drehzahl, 500);
  m_.MotorSchalten(false);
  // Half a second at 500 1/min per s takes 250 off the idle speed of 500.
  Schritte(5);
  EXPECT_NEAR(m_.Drehzahl, 250, 1e-3);  // 500 1/min per s
  EXPECT_EQ(m_.Zustand, TDieselmotor::Stoppend);
  // A start request while stopping is ignored.
  m_.MotorSchalten(true);
  EXPECT_EQ(m_.Zustand, TDieselmotor::Stoppend);
  Schritte(5);
  EXPECT_EQ(m_.Zustand, TDieselmotor::Gestoppt);
  EXPECT_NEAR(m_.Drehzahl, 0, 1e-3);
  // Stopped: no torque whatever the controller says.
  m_.FuellungsGeregelt = true;
  // Full notch with fill control would normally give the highest torque, so the zero below can
  // only come from the stopped state.
  n_.Position = 10;
  Schritte(1);
  EXPECT_EQ(m_.Drehmoment, 0.0f);

  m_.FuellungsGeregelt = false;
  m_.MotorSchalten(true);
  EXPECT_EQ(m_.Zustand, TDieselmotor::Startend);
  m_.MotorSchalten(false);  // a stop request while starting is ignored
  // The start takes 2 s: after 19 steps, 1.9 s, the engine is still starting, and the twentieth
  // step completes it.
  Schritte(19);
  EXPECT_EQ(m_.Zustand, TDieselmotor::Startend);
  EXPECT_EQ(m_.Drehzahl, 0.0f);  // the target stays 0 while starting
  Schritte(1);
  EXPECT_EQ(m_.Zustand, TDieselmotor::Laufend);
  // Running: the speed rises at 100 1/min per s towards nMin + P (nMax - nMin).
  n_.Position = 5;
  Schritte(1);
  // Notch 5 of 10 is halfway between 500 and 1500 1/min.
  EXPECT_FLOAT_EQ(m_.Solldrehzahl, 1000);
  // The ramp begins at 0, because the speed was held there during the start; one step of 0.1 s
  // adds 10.
  EXPECT_NEAR(m_.Drehzahl, 10, 1e-3);
}

TEST_F(MotorTest, SpeedRampAndFillControlledTorque) {
  n_.Position = 5;
  Schritte(10);
  EXPECT_NEAR(m_.Drehzahl, 600, 1e-2);
  // Another 5 s at 100 1/min per s would lead to 1100, so this checks that the ramp stops at the
  // target of 1000.
  Schritte(50);
  EXPECT_FLOAT_EQ(m_.Drehzahl, 1000);  // held at the target
  n_.Position = 0;
  // While the engine runs, its speed falls as slowly as it rises, 100 1/min in one second; only
  // stopping uses the faster ramp.
  Schritte(10);
  EXPECT_NEAR(m_.Drehzahl, 900, 1e-2);

  m_.FuellungsGeregelt = true;
  n_.Position = 10;
  Schritte(1, 0.5f);
  // Full notch times the factor 0.5 gives half of the default MMax of 5000 Nm, which is also the
  // normalised load of 0.5.
  EXPECT_FLOAT_EQ(m_.Drehmoment, 2500);
  EXPECT_FLOAT_EQ(m_.LastNormiert(), 0.5f);
  m_.MMax = 0;
  EXPECT_EQ(m_.LastNormiert(), 0.0f);  // no torque to divide by
  Schritte(1);
  EXPECT_EQ(m_.Drehmoment, 0.0f);
}

TEST_F(MotorTest, LowBrakePipeSwitchesTractionOffAndEfficiencyFollowsTheLoad) {
  m_.KennfeldVorschlagen();
  EXPECT_NEAR(m_.eta->Wert(0, true, 1.0f), 0.3f, 1e-5);
  EXPECT_FLOAT_EQ(m_.KennfeldFunktion(0.8f), 0.4f);
  // A target of 10 is set first, so the 0 found afterwards proves that the low pressure reset it.
  n_.ZielstufeSetzen(10);
  m_.Berechnen(0, Daten(0, 2.9f), n_, 1.0f);
  EXPECT_TRUE(n_.Gesperrt);
  EXPECT_EQ(n_.Zielstufe, 0);
  EXPECT_NEAR(m_.Wirkungsgrad(), 0.3f, 1e-5);  // load 0
  // Without a run the engine takes the record's load at once.
  lauf_.OhneSimulation();
  TAntriebsschrittDaten d = Daten();
  // Load 0.5 corresponds to 500 + 0.5 * 1000 = 1000 1/min, reached in a single call without the
  // ramp.
  d.Antriebslast = 0.5f;
  m_.Berechnen(0, d, n_, 1.0f);
  EXPECT_FLOAT_EQ(m_.Drehzahl, 1000);
  EXPECT_NEAR(m_.Wirkungsgrad(), m_.eta->Wert(0.5f, true, 1.0f), 1e-6);
}

TEST(Dieselmotor, FileKeepsDataAndGearStepsAndReadsOldGearSteps) {
  testsupport::TempDir dir;
  TFahrzeugTestDatei datei;
  datei.Kennen<TAntriebsmodellDieselMechanisch>("AntriebsmodellDieselMechanisch");
  // The first engine mixes both notations for a gear step in one list, and they must be read in
  // file order. The second engine has none and must end up with the single default step 1.0.
  Laden(dir, datei,
        "<AntriebsmodellDieselMechanisch><Dieselmotor nMin=\"600\" nMax=\"1800\" MMax=\"4000\" Startzeit=\"3\" "
        "FuellungsGeregelt=\"1\"><GetrStufen><GetrStufe GetrStufenWert=\"2.5\"/><Stufe Wert=\"1.5\"/>"
        "</GetrStufen></Dieselmotor></AntriebsmodellDieselMechanisch>"
        "<AntriebsmodellDieselMechanisch><Dieselmotor/></AntriebsmodellDieselMechanisch>");
  auto* a = datei.Komponente<TAntriebsmodellDieselMechanisch>();
  auto* b = datei.Komponente<TAntriebsmodellDieselMechanisch>(1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Motor->nMin, 600);
  EXPECT_EQ(a->Motor->MMax, 4000);
  EXPECT_TRUE(a->Motor->FuellungsGeregelt);
  EXPECT_FLOAT_EQ(a->Motor->Startzeit, 3);
  EXPECT_EQ(a->Motor->GetrStufen, (std::vector<float>{2.5f, 1.5f}));
  EXPECT_EQ(b->Motor->GetrStufen, (std::vector<float>{1.0f}));
  // 4000 Nm at 1800 1/min, or 188.5 rad/s, is about 754 kW.
  EXPECT_NEAR(a->Motor->MaxLeistung(), 4000 * 1800 * 2 * 3.14159265 / 60, 1);
  const std::string text = Speichern(dir, datei);
  // Saving uses the GetrStufe form, which the reader accepts alongside the older Stufe.
  EXPECT_NE(text.find("<GetrStufe GetrStufenWert=\"2.5\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("FuellungsGeregelt=\"1\""), std::string::npos);
  EXPECT_LT(text.find("<Nachlaufsteuerung"), text.find("<Dieselmotor"));
}

class DieselAntriebTest : public ::testing::Test {
 protected:
  // The map is flat at 200 kN from 0 to 40 m/s, so the expected force is simply the requested
  // share: 0.5 gives 100 kN. FMaxZugkraft and Reibmasse are set so that neither cuts this force.
  template <class T>
  void Vorbereiten(T& a) {
    a.Kennfeld->Punkte = {{0, 200000}, {40, 200000}};
    a.FMaxZugkraft = 200000;
    a.Reibmasse = 1e6f;
  }
  TTestLauf lauf_{0.1f};
};

TEST_F(DieselAntriebTest, MechanicalForceIsIndependentOfTheEngine) {
  TAntriebsmodellDieselMechanisch laufend, gestoppt;
  Vorbereiten(laufend);
  Vorbereiten(gestoppt);
  gestoppt.MotorSchalten(false);
  // Three seconds are enough for the notch to settle and for the engine that was switched off to
  // finish its one-second stop.
  for (int i = 0; i < 30; ++i) {
    laufend.ZugkraftAnfordern(0.5f);
    gestoppt.ZugkraftAnfordern(0.5f);
    laufend.Berechnen(0, Daten(3));
    gestoppt.Berechnen(0, Daten(3));
    EXPECT_FLOAT_EQ(laufend.AktuelleZugkraft(), gestoppt.AktuelleZugkraft());
  }
  EXPECT_FLOAT_EQ(laufend.AktuelleZugkraft(), 100000);
  EXPECT_EQ(gestoppt.Motor->Zustand, TDieselmotor::Gestoppt);  // the stop completes
  EXPECT_GT(laufend.Motordrehzahl(), 500);  // the engine follows the notch
  EXPECT_EQ(gestoppt.Motordrehzahl(), 0.0f);
}

TEST_F(DieselAntriebTest, DieselElectricFollowsTheSetForceEveryStepWithAuxiliaries) {
  TAntriebsmodellDieselElektrischDrehstrom a;
  Vorbereiten(a);
  // 100 kN is half of the 200 kN from Vorbereiten, so the controller has to aim for notch 5 of 10.
  a.SollZugkraftSetzen(100000);
  for (int i = 0; i < 30; ++i) {
    a.ZugkraftAnfordern(1.0f);  // notching commands are overridden by the set force
    a.Berechnen(0, Daten());
    EXPECT_EQ(a.Nachlaufsteuerung->Zielstufe, 5);
  }
  EXPECT_FLOAT_EQ(a.AktuelleZugkraft(), 100000);
  EXPECT_GT(a.Motordrehzahl(), 500);
  EXPECT_EQ(a.AktuellerMotorstrom(), 0.0f);
  // At standstill only the auxiliaries count: 125 kJ per second.
  EXPECT_NEAR(a.Energiesumme, 30 * 12500.0, 1.0);
  a.SollZugkraftSetzen(0);
  // No force is requested in this loop, so the set force of 0 alone has to bring the notch down
  // within 3 s.
  for (int i = 0; i < 30; ++i) a.Berechnen(0, Daten());
  EXPECT_EQ(a.Nachlaufsteuerung->Stufe, 0);
  EXPECT_EQ(a.AktuelleZugkraft(), 0.0f);
}

TEST(DieselAntrieb, TheFactoryMakesAndNamesBothKinds) {
  for (const char* name : {"AntriebsmodellDieselMechanisch", "AntriebsmodellDieselElektrischDrehstrom"}) {
    TKomponentenListe liste;
    auto k = FahrzeugKomponenteErzeugen(name, liste);
    ASSERT_NE(k, nullptr) << name;
    EXPECT_EQ(FahrzeugKomponenteElementname(*k, TKomponentenListe::Antriebe), name);
    EXPECT_EQ(k->Bildindex, 7);
  }
}

TEST(DieselAntrieb, DieselElectricFileKeepsEngineAndMotor) {
  testsupport::TempDir dir;
  TFahrzeugTestDatei datei;
  datei.Kennen<TAntriebsmodellDieselElektrischDrehstrom>("AntriebsmodellDieselElektrischDrehstrom");
  Laden(dir, datei,
        "<AntriebsmodellDieselElektrischDrehstrom><Dieselmotor nMax=\"1900\"/>"
        "<Drehstrommotor MotorMaxSpannung=\"600\"/></AntriebsmodellDieselElektrischDrehstrom>");
  auto* a = datei.Komponente<TAntriebsmodellDieselElektrischDrehstrom>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Motor->nMax, 1900);
  EXPECT_FLOAT_EQ(a->Drehstrommotor->MotorMaxSpannung, 600);
  const std::string text = Speichern(dir, datei);
  // The engine is written before the electric motor, the same order as in the loaded file.
  EXPECT_LT(text.find("<Dieselmotor"), text.find("<Drehstrommotor"));
}

}  // namespace

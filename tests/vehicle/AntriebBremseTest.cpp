/*
 * Drives TAntriebBremse with dummy drives and brakes and checks what it makes of the driver's
 * controls. A test fills a TBediendaten, sends it through BediendatenSetzen and then reads three
 * places: the notch controllers of the dummies, the coordinator's own state and the record for the
 * led units. Components have to be assigned before a step can reach them. State carries over from
 * step to step, which the tests of the speed control depend on. The later tests build their own
 * coordinator and cover sorting, sums and the led side.
 */
#include "vehicle/RovuAntriebBremse.h"

#include <gtest/gtest.h>

#include "FahrzeugAttrappen.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"

using namespace fahrzeugtest;
namespace bf = Bedienfunktion;

namespace {

// Controls with the direction switch at V and all else at its default. The tests start from this
// because the drives give no pull with the switch at M or 0.
TBediendaten Vorwaerts() {
  TBediendaten bd;
  bd.Richtungsschalter.Funktion = bf::RischaV;
  return bd;
}

// One drive and one dynamic brake under a coordinator, built anew for each test, so notches and
// switches set in one test do not reach the next.
class KoordinatorTest : public ::testing::Test {
 protected:
  // The coordinator is given the addresses of the dummies. They are declared before it and so are
  // ready here and outlive it.
  KoordinatorTest() { ab_.KomponentenZuordnen({}, {&antrieb_, &dyn_}); }
  // Runs one control step for vehicle 0 and returns the record the coordinator filled for the led
  // units. anteil is the vehicle's share of the train's power and v the speed in m/s.
  TMehrfachtraktionsdaten Schritt(const TBediendaten& bd, float anteil = 1.0f, float v = 0) {
    TMehrfachtraktionsdaten mt;
    ab_.BediendatenSetzen(0, bd, mt, anteil, -1.0f, v, summen_);
    return mt;
  }
  // Puts the drive's controller straight onto a notch. Position and Stufe are set together so that
  // they agree, and no steps are needed to run up to it.
  void NotchStellen(float stufe) {
    TNachlaufSteuerung& n = *antrieb_.Nachlaufsteuerung;
    n.Position = stufe;
    n.Stufe = static_cast<int32_t>(stufe);
  }

  TTestLauf lauf_{0.025f};
  TAntriebAttrappe antrieb_;
  TDynBremseAttrappe dyn_;
  TAntriebBremse ab_;
  TZugSummen summen_;
};

TEST_F(KoordinatorTest, DrivesPullOnlyForwardOrBackwardWithThePipeAboveThreeBar) {
  struct Fall {
    uint8_t richtung;
    float druck;
    bool zieht;
  };
  // The pressure limit is exclusive: 3.0 bar gives no pull, 3.01 does. The last case is a switch
  // without any function set.
  const Fall faelle[] = {{bf::RischaV, 5.0f, true},  {bf::RischaR, 5.0f, true},  {bf::RischaM, 5.0f, false},
                         {bf::Rischa0, 5.0f, false}, {bf::RischaV, 3.0f, false}, {bf::RischaV, 3.01f, true},
                         {0, 5.0f, false}};
  for (const Fall& f : faelle) {
    // The same drive serves all the cases, so its state from the one before is reset first.
    antrieb_.StandardwerteSetzen();
    ab_.Schritt.DruckHll = f.druck;
    TBediendaten bd;
    bd.Richtungsschalter.Funktion = f.richtung;
    bd.Fahrschalter = {bf::Fahrstufe, 1.0f};
    bd.Hauptschalter.Funktion = bf::HauptschalterEin;
    // Set to off beforehand, so that a 0 afterwards shows that this step switched it on.
    ab_.Schritt.HauptschalterAus = 1;
    Schritt(bd);
    SCOPED_TRACE(testing::Message() << int(f.richtung) << " " << f.druck);
    EXPECT_EQ(ab_.ZugkraftSoll() > 0, f.zieht);
    // The handle is at 1.0, which asks for notch 10.
    EXPECT_EQ(antrieb_.Nachlaufsteuerung->Zielstufe, f.zieht ? 10 : 0);
    // Out of service the controller is reset and locked.
    EXPECT_EQ(antrieb_.Nachlaufsteuerung->Gesperrt, !f.zieht);
    // The main switch comes in only with the direction switch at V or R.
    const bool vr = f.richtung == bf::RischaV || f.richtung == bf::RischaR;
    // This does not depend on the pipe: at V with 3.0 bar the main switch comes in although the
    // drives do not pull.
    EXPECT_EQ(ab_.Schritt.HauptschalterAus, vr ? 0 : 1);
  }
}

// Switching on needs the controller and the handle at zero, and a refusal holds until the switch
// has been off for a step.
TEST_F(KoordinatorTest, SpeedControlRefusedInANotchStaysOffUntilSwitchedAgain) {
  testsupport::MeldungsMitschnitt meldungen;
  NotchStellen(3);
  TBediendaten bd = Vorwaerts();
  bd.Fahrschalter = {bf::Fahrstufe, 0.3f};
  bd.AFBAn = 1;
  // Three steps with the switch left on; the refusal may be reported in the first of them but not
  // repeated.
  for (int i = 0; i < 3; ++i) Schritt(bd);
  EXPECT_EQ(ab_.AFB.Aktiv, 0);
  size_t texte = 0;
  for (const auto& e : meldungen.Eintraege()) {
    if (e.text == "AFB nur aktivierbar, wenn Schaltwerk und Fahrschalter auf 0 sind") {
      EXPECT_EQ(e.schwere, 4);
      ++texte;
    }
  }
  EXPECT_EQ(texte, 1u);
  // Controller and handle at zero: still off while the switch stays on.
  NotchStellen(0);
  bd.Fahrschalter = {};
  Schritt(bd);
  EXPECT_EQ(ab_.AFB.Aktiv, 0);
  // A step with the switch off has to come between, as just the change from off to on is taken as
  // a new request.
  bd.AFBAn = 0;
  Schritt(bd);
  bd.AFBAn = 1;
  Schritt(bd);
  EXPECT_EQ(ab_.AFB.Aktiv, 1);
  EXPECT_TRUE(ab_.AFBAn());
}

TEST_F(KoordinatorTest, SpeedControlCannotBeSwitchedOnAtFourBarOrBelow) {
  // Exactly at the limit, to show that 4.0 bar itself is still refused.
  ab_.Schritt.DruckHll = 4.0f;
  TBediendaten bd = Vorwaerts();
  bd.AFBAn = 1;
  Schritt(bd);
  EXPECT_EQ(ab_.AFB.Aktiv, 0);
}

TEST_F(KoordinatorTest, SpeedControlDemandFollowsThePowerShare) {
  // With the mass in kilograms, the limit of 0.5 m/s² gives 100000 * 0.5 = 50000 N for the whole
  // train.
  summen_.Masse = 100000;
  TBediendaten bd = Vorwaerts();
  bd.AFBAn = 1;
  bd.AFB = {bf::AFB, 20.0f};
  Schritt(bd, 0.5f, 10.0f);
  ASSERT_EQ(ab_.AFB.Aktiv, 1);
  // (20² - 10²) / 100 = 3 m/s², limited to 0.5: 50 kN, half of it here.
  EXPECT_FLOAT_EQ(ab_.AFB.Kraft, 50000);
  EXPECT_FLOAT_EQ(antrieb_.SollZugkraft(), 25000);
  EXPECT_FLOAT_EQ(ab_.AFBSollGeschwindigkeit(), 20.0f);
  // A vehicle without a share of the train's power gets no demand.
  Schritt(bd, 0.0f, 10.0f);
  // The speed control is still on and wants force; a share of 0 alone brings the demand to zero.
  EXPECT_EQ(antrieb_.SollZugkraft(), 0.0f);
}

TEST(Koordinator, TargetAccelerationOverFiftyMetres) {
  struct Fall {
    float v, w, a;
  };
  // The result is (w² - v²) / (2 * 50), held between -0.5 and 0.5. From 10 to 12 that is 44 / 100
  // = 0.44; from 0 to 20 it would be 4 and is cut to 0.5, and from 20 to 0 it is cut to -0.5.
  const Fall faelle[] = {{10, 12, 0.44f}, {0, 5, 0.25f}, {10, 9, -0.19f}, {0, 20, 0.5f}, {20, 0, -0.5f}, {7, 7, 0}};
  for (const Fall& f : faelle) {
    EXPECT_NEAR(TAntriebBremse::SollBeschleunigung(0.5f, 50.0f, f.v, f.w), f.a, 1e-5f) << f.v << " " << f.w;
  }
  // A distance of zero gives no acceleration instead of a division by zero.
  EXPECT_EQ(TAntriebBremse::SollBeschleunigung(0.5f, 0.0f, 0, 20), 0.0f);
}

// Bremsanforderung and Zwangsbremsung are set together here. The next test sets the second one
// alone, and the dynamic brake then stays out.
TEST_F(KoordinatorTest, ProtectionBrakingGivesFullDynamicBrakeAndLocksInTheSameStep) {
  // The drive stands on notch 6 with the handle to match, so the lock has to override a demand
  // that is still there.
  NotchStellen(6);
  TBediendaten bd = Vorwaerts();
  bd.Fahrschalter = {bf::Fahrstufe, 0.6f};
  bd.Bremsanforderung = 1;
  bd.Zwangsbremsung = 1;
  // A single step: brake target, running speed and lock must all be there after it, without one
  // waiting for another.
  Schritt(bd);
  EXPECT_EQ(dyn_.Nachlaufsteuerung->Zielstufe, dyn_.Nachlaufsteuerung->AnzahlSchaltstufen);
  EXPECT_EQ(dyn_.Nachlaufsteuerung->Rate, dyn_.Nachlaufsteuerung->GeschwAuf);
  EXPECT_TRUE(antrieb_.Nachlaufsteuerung->Gesperrt);
  EXPECT_EQ(antrieb_.Nachlaufsteuerung->Zielstufe, 0);
  EXPECT_EQ(antrieb_.SollZugkraft(), 0.0f);
}

TEST_F(KoordinatorTest, ForcedBrakingAloneCutsTheDrivesButLeavesTheDynamicBrake) {
  NotchStellen(6);
  TBediendaten bd = Vorwaerts();
  bd.Fahrschalter = {bf::Fahrstufe, 0.6f};
  bd.Zwangsbremsung = 1;
  Schritt(bd);
  EXPECT_TRUE(antrieb_.Nachlaufsteuerung->Gesperrt);
  // The drives are locked as before, but the brake is given no target.
  EXPECT_EQ(dyn_.Nachlaufsteuerung->Zielstufe, 0);
}

// A led unit pulls with the share it is handed: a forced braking or a
// traction cut-off of the leader, also with its own drives out of service
// (the brake pipe vented), hands on none.
TEST_F(KoordinatorTest, ForcedBrakingAndTractionCutOffHandNoShareToTheLedUnits) {
  struct Fall {
    const char* was;
    uint8_t zwangsbremsung, zugkraftsperre;
    bool antriebAus;
  };
  for (const Fall& f : {Fall{"forced braking", 1, 0, false}, Fall{"traction cut-off", 0, 1, false},
                        Fall{"forced braking, drives out of service", 1, 0, true}}) {
    // Set directly on the drive, so the third case reaches the step with its own drives already
    // out.
    antrieb_.InBetrieb = !f.antriebAus;
    TBediendaten bd = Vorwaerts();
    bd.Fahrschalter = {bf::Fahrstufe, 0.8f};
    bd.Zwangsbremsung = f.zwangsbremsung;
    bd.Zugkraftsperre = f.zugkraftsperre;
    // The handle is at 0.8; without the cut this part would be handed on as the share.
    EXPECT_EQ(Schritt(bd).Griffanteil, 0.0f) << f.was;
  }
  antrieb_.InBetrieb = true;
}

TEST_F(KoordinatorTest, DynamicBrakeHandleInTheMultipleTractionRecord) {
  TBediendaten bd = Vorwaerts();
  bd.Fahrschalter = {bf::Fahrstufe, 0.5f};
  // Step 0 of "DynBremseX": no cut-off, the traction shows.
  bd.DynBremse = {bf::DynBremseX, 0.0f};
  TMehrfachtraktionsdaten mt = Schritt(bd);
  // The dummy drive pulls 300 kN at full handle, so 0.5 gives 150000 N.
  EXPECT_FLOAT_EQ(mt.ZugkraftSoll, 150000);
  EXPECT_FLOAT_EQ(mt.Griffanteil, 0.5f);
  EXPECT_FALSE(antrieb_.Nachlaufsteuerung->Gesperrt);
  // Step 0.4: braking shows negated and the drives are cut.
  bd.DynBremse = {bf::DynBremseX, 0.4f};
  mt = Schritt(bd);
  // The dummy brake gives 100 kN at full, so 0.4 gives 40000 N. The sign tells braking from
  // pulling, and the braking replaces the 150000 N that the handle still asks for.
  EXPECT_FLOAT_EQ(mt.ZugkraftSoll, -40000);
  EXPECT_FLOAT_EQ(mt.Griffanteil, -0.4f);
  EXPECT_TRUE(antrieb_.Nachlaufsteuerung->Gesperrt);
}

TEST_F(KoordinatorTest, DynamicBrakeHandleCutsTractionEvenWithoutADynamicBrake) {
  // Assigning again replaces the earlier components, so the coordinator now has no dynamic brake.
  ab_.KomponentenZuordnen({}, {&antrieb_});
  TBediendaten bd = Vorwaerts();
  bd.Fahrschalter = {bf::Fahrstufe, 0.5f};
  bd.DynBremse = {bf::DynBremseAuf, 0.7f};
  const TMehrfachtraktionsdaten mt = Schritt(bd);
  EXPECT_TRUE(antrieb_.Nachlaufsteuerung->Gesperrt);
  // The share goes out although this vehicle has nothing to brake with; a led unit with a dynamic
  // brake can act on it. The force shown stays 0.
  EXPECT_FLOAT_EQ(mt.Griffanteil, -0.7f);
  EXPECT_EQ(mt.ZugkraftSoll, 0.0f);
}

TEST_F(KoordinatorTest, GroupSwitchAndConverterReachEveryDriveInService) {
  TBediendaten bd = Vorwaerts();
  bd.Gruppenschalter.Funktion = bf::GruppenschalterStart;
  bd.Wandlerfuellung = {bf::WandlerfuellungX, 0.75f};
  Schritt(bd);
  bd.Gruppenschalter.Funktion = bf::GruppenschalterStop;
  Schritt(bd);
  // The drive has noted one command for each step, the start and then the stop.
  EXPECT_EQ(antrieb_.Motor, (std::vector<bool>{true, false}));
  EXPECT_EQ(antrieb_.Fuellung, 0.75f);
  // At 0 the direction switch takes the drive out of service, and the filling is withdrawn
  // although the control still asks for 0.75.
  bd.Richtungsschalter.Funktion = bf::Rischa0;
  Schritt(bd);
  EXPECT_EQ(antrieb_.Fuellung, 0.0f);
}

TEST(Koordinator, SortsBrakesAndDrivesAndHandsOnTheBrakePosition) {
  TAntriebAttrappe antrieb;
  TDynBremseAttrappe dyn;
  TLuftbremseAttrappe luft;
  TMgBremseAttrappe mg;
  TLuftpresserAttrappe presser, zweiter;
  TAntriebBremse ab;
  // Set before the components are assigned; the assignment then hands the brake position 3 on to
  // them.
  ab.GrunddatenSetzen(3, 20.0f);
  ab.KomponentenZuordnen({&presser, &luft, &zweiter, &mg}, {&dyn, &antrieb});
  // Of two compressors the first in the list is kept. Compressors do not appear among the brakes,
  // and the remaining order is preserved.
  EXPECT_EQ(ab.Luftpresser, &presser);
  EXPECT_EQ(ab.Bremsen, (std::vector<TBremseBasis*>{&luft, &mg}));
  EXPECT_EQ(ab.Antriebe, (std::vector<TAntriebsmodellBasis*>{&antrieb}));
  EXPECT_EQ(ab.DynBremsen, (std::vector<TAntriebsmodellBasis*>{&dyn}));
  EXPECT_EQ(luft.Bremsstellung, 3);
  EXPECT_EQ(dyn.Stellung, 3);
  // The pipe volume is 0.1267 for each metre of length, so 20 m give 2.534.
  EXPECT_FLOAT_EQ(ab.VolumenHllEigen, 0.1267f * 20);
  ab.GrunddatenSetzen(3, -5.0f);  // a damaged length gives no negative pipe
  EXPECT_EQ(ab.VolumenHllEigen, 0.0f);
  ab.GrunddatenSetzen(3, 20.0f);
  EXPECT_EQ(ab.LuftpresserLaeuft(), 0x81);
  EXPECT_FLOAT_EQ(ab.DruckHilfsluftbehaelter(0), 4.5f);
  EXPECT_EQ(ab.DruckHilfsluftbehaelter(1), 0.0f);
  EXPECT_EQ(ab.DruckA(0), 0.0f);
  EXPECT_FLOAT_EQ(ab.Bremsgewicht(), 40000);
  // 1 switches the compressor off and 2 switches it on again.
  ab.LuftpresserSchalten(1);
  EXPECT_FALSE(presser.InBetrieb);
  ab.LuftpresserSchalten(2);
  EXPECT_TRUE(presser.InBetrieb);
}

TEST(Koordinator, AirBrakeForceIsTheLargestAirBrakeAloneAndMagneticApart) {
  TLuftbremseAttrappe a, b;
  TMgBremseAttrappe mg;
  TAntriebBremse ab;
  ab.KomponentenZuordnen({&a, &mg, &b}, {});
  a.Bremskraft = 5000;
  b.Bremskraft = 7000;
  mg.Bremskraft = 20000;
  // The air brakes are not added up: 5000 and 7000 give 7000, not 12000. The magnetic brake's
  // 20000 has a value of its own and does not enter here, although it is larger.
  EXPECT_FLOAT_EQ(ab.Druckluftbremskraft(), 7000);
  EXPECT_FLOAT_EQ(ab.MgBremskraft(), 20000);
  EXPECT_FLOAT_EQ(ab.MaxBremskraft(), 2 * 7000 * 3.5f);
}

TEST(Koordinator, EnergyDemandReachesTheRecorderInWattHours) {
  // The recorder prints it divided by 1000 as kWh, the best list divides it
  // by 9800 Wh per litre of diesel.
  TAntriebAttrappe a, b;
  TAntriebBremse ab;
  ab.KomponentenZuordnen({}, {&a, &b});
  a.Energiesumme = 3600.0 * 1000;  // 1 kWh in joules
  b.Energiesumme = 3600.0 * 960;
  // Joules divided by 3600 are watt hours: 1000 from the first drive and 960 from the second,
  // added up.
  EXPECT_DOUBLE_EQ(ab.Energiebedarf(), 1960.0);
}

TEST(Koordinator, MultipleTractionDataDriveTheOtherVehicles) {
  TTestLauf lauf(0.025f);
  TAntriebAttrappe antrieb;
  TDynBremseAttrappe dyn;
  TLuftbremseAttrappe luft;
  TAntriebBremse ab;
  ab.KomponentenZuordnen({&luft}, {&antrieb, &dyn});
  // Filled in by hand, as no control step runs in this test to bring the speed in.
  ab.Schritt.Geschwindigkeit = 10;
  TMehrfachtraktionsdaten mt;
  // A positive share goes to the drives, half of 300 kN, and leaves the dynamic brake at zero.
  mt.Griffanteil = 0.5f;
  ab.MehrfachtraktionsdatenSetzen(1, mt);
  EXPECT_FLOAT_EQ(antrieb.AktuelleZugkraft(), 150000);
  EXPECT_EQ(dyn.AktuelleZugkraft(), 0.0f);
  // A negative share takes the pull away and goes to the dynamic brake, a quarter of 100 kN. The
  // supplementary pressure in the same record reaches the air brake's cylinder.
  mt.Griffanteil = -0.25f;
  mt.Ergaenzungsdruck = 1.2f;
  ab.MehrfachtraktionsdatenSetzen(1, mt);
  EXPECT_EQ(antrieb.AktuelleZugkraft(), 0.0f);
  EXPECT_FLOAT_EQ(dyn.AktuelleZugkraft(), 25000);
  EXPECT_FLOAT_EQ(luft.Zylinderdruck, 1.2f);
  // Any first argument but 1 does nothing.
  mt.Griffanteil = 1.0f;
  ab.MehrfachtraktionsdatenSetzen(0, mt);
  // The zero is left from the call before; a full share that was taken would show 300000 here.
  EXPECT_EQ(antrieb.AktuelleZugkraft(), 0.0f);
}

}  // namespace

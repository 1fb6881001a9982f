/*
 * Checks the electric drives with three-phase and series-wound motors, and the motors on their
 * own. A step first decides from pantograph, main switch and catenary type whether there is
 * supply; the motor's voltage and current then lead to the line current drawn. Speed, load and the
 * summed force reach the drive in a step record that the tests fill by hand, since no coordinator
 * runs here. Further tests cover divisors of zero, the switch-off that lasts until notch zero, the
 * file form, the presets that derive motor constants and map, and the fan sound.
 */
#include "vehicle/RovuAntriebsmodellElektrisch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"

using namespace fahrzeugtest;

namespace {

// A record with supply on an "unbestimmt" track.
TAntriebsschrittDaten Versorgt(float v = 0, float last = 0, float kraftsumme = 0) {
  TAntriebsschrittDaten d;
  d.Geschwindigkeit = v;
  d.Antriebslast = last;
  d.Zugkraftsumme = kraftsumme;
  d.Stromabnehmerfaktor = 1.0f;
  // This type supplies every drive kind, so a test need not match it to the drive's own current
  // system.
  d.Fahrleitungstyp = kFahrleitungstypUnbestimmt;
  d.DruckHll = 5.0f;
  return d;
}

// Puts either drive at full notch with a flat 300 kN map, so the force depends on controller and
// supply but not on speed. Position, notch and target are set together; otherwise the controller
// would start the first step out of agreement with itself.
template <class T>
void Vorbereiten(T& a) {
  a.Kennfeld->Punkte = {{0, 300000}, {40, 300000}};
  a.FMaxZugkraft = 300000;
  a.Reibmasse = 1e6f;
  a.Nachlaufsteuerung->Position = 10;
  a.Nachlaufsteuerung->Stufe = 10;
  a.Nachlaufsteuerung->Zielstufe = 10;
}

TEST(Elektromotor, ThreePhaseVoltageFromTheStartingVoltageToFullVoltage) {
  TDrehstrommotor m;
  const float e4 = std::exp(-4.0f);
  struct Fall {
    float v, last, spannung;
  };
  // Up to the switching speed of 20 m/s the voltage is 500 x v/20 plus a starting share 330 x
  // exp(-4 v/20), all scaled by the root of the load. At 10 m/s that is 250 + 44.7 = 294.7 V, at
  // 20 m/s 506 V.
  const Fall faelle[] = {
      {0, 1, 330},                      // standstill: the starting voltage
      {0, 0.25f, 165},                  // scaled by the root of the load
      {20, 1, 500 + 330 * e4},          // at the switching speed, just above full voltage
      {20.01f, 1, 500},                 // above it the jump to full voltage
      {10, 1, 250 + 330 * std::exp(-2.0f)},
      {-10, 1, 250 + 330 * std::exp(-2.0f)},  // backwards as forwards
      {5, 0, 0},
      {5, -1, 0},                       // a negative load has no root: no voltage
  };
  for (const Fall& f : faelle) EXPECT_NEAR(m.SpannungBerechnen(f.v, f.last), f.spannung, 1e-3) << f.v << " " << f.last;
  EXPECT_FLOAT_EQ(m.Leistungsfaktor, 0.9f);
  EXPECT_FLOAT_EQ(TDrehstrommotor::Motorwirkungsgrad, 0.98f);
}

TEST(Elektromotor, CurrentIsZeroWithoutVoltageAndFiniteEverywhere) {
  TDrehstrommotor d;
  TReihenschlussmotor r;
  for (float v : {0.0f, -5.0f, 10.0f}) {
    for (float kraft : {0.0f, 100000.0f, -50000.0f}) {
      TAntriebsschrittDaten s;
      s.Geschwindigkeit = v;
      s.Zugkraftsumme = kraft;
      // The motor's step reads the voltage as an input, so it is set here directly instead of
      // through SpannungBerechnen. Current is a quotient by this voltage, which makes 0 the
      // critical value.
      d.Spannung = 0;
      d.Berechnen(0, s);
      r.Spannung = 0;
      r.Berechnen(0, s);
      EXPECT_EQ(d.Strom, 0.0f);
      EXPECT_EQ(r.Strom, 0.0f);
      d.Spannung = r.Spannung = 400;
      d.Berechnen(0, s);
      r.Berechnen(0, s);
      EXPECT_TRUE(std::isfinite(d.Strom) && std::isfinite(r.Strom) && std::isfinite(r.Leistungsfaktor));
      // The series-wound current must not turn negative even when speed or force does; for the
      // three-phase motor only finiteness is asked.
      EXPECT_GE(r.Strom, 0.0f) << v << " " << kraft;
    }
  }
  // Three-phase: F x f / (U x k) plus the losses' share.
  TAntriebsschrittDaten s;
  // Half the speed range gives 0.4 + 59.8 = 60.2 Hz. The force then needs 1000 x 60.2 / (400 x
  // 0.01) = 15050 A, and the losses add about 1736 A.
  s.Geschwindigkeit = 10;
  s.Geschwindigkeitsanteil = 0.5f;
  s.Zugkraftsumme = 1000;
  d.Spannung = 400;
  d.Berechnen(0, s);
  const float f = 0.4f + 119.6f * 0.5f;
  const float i = 1000 * f / (400 * 0.01f);
  EXPECT_FLOAT_EQ(d.Frequenz, f);
  EXPECT_NEAR(d.Strom, i + (0.01f * 100 * i + 0.0003f * 10 * i * i) / 400, 1e-2);
}

TEST(AntriebElektrisch, SupplyNeedsPantographMainSwitchAndTheDrivesCatenary) {
  TTestLauf lauf(0.1f);
  struct Fall {
    int32_t volt;
    uint8_t strecke;
    float pantograph;
    uint8_t hsAus;
    bool zieht;
  };
  // Kinds 2 and 3 are 15 kV and 25 kV, for the drive as for the track. Each refusing row breaks
  // just one condition, so a failure points to the check responsible.
  const Fall faelle[] = {
      {3, 2, 1, 0, false},  // a 25 kV drive under 15 kV
      {3, 3, 1, 0, true},
      {2, 1, 1, 0, true},   // "unbestimmt" supplies every drive
      {3, 1, 1, 0, true},
      {2, 2, 0, 0, false},  // no pantograph
      {2, 2, 1, 1, false},  // main switch out
  };
  for (const Fall& f : faelle) {
    // Built anew for each case, because a drive that has lost its supply could otherwise carry its
    // switched-off state into the next row.
    TAntriebsmodellElektrischDrehstrom d;
    TAntriebsmodellElektrischReihenschluss r;
    Vorbereiten(d);
    Vorbereiten(r);
    d.VoltSetzen(f.volt);
    r.VoltSetzen(f.volt);
    // The force sum matters as much as the supply: the three-phase motor takes its current from
    // this field and not from the drive's own force, so with 0 here no line current would flow
    // even in the pulling rows.
    TAntriebsschrittDaten s = Versorgt(5, 1.0f, 300000);
    s.Fahrleitungstyp = f.strecke;
    s.Stromabnehmerfaktor = f.pantograph;
    s.HauptschalterAus = f.hsAus;
    d.Berechnen(0, s);
    r.Berechnen(0, s);
    // The casts print the byte-sized fields as numbers; streamed as they are, they would appear as
    // characters.
    SCOPED_TRACE(testing::Message() << f.volt << " " << int(f.strecke) << " " << f.pantograph << int(f.hsAus));
    EXPECT_EQ(d.AktuelleZugkraft() > 0, f.zieht);
    EXPECT_EQ(r.AktuelleZugkraft() > 0, f.zieht);
    EXPECT_EQ(d.AktuellerOberstrom() > 0, f.zieht);
    EXPECT_EQ(r.AktuellerOberstrom() > 0, f.zieht);
  }
}

TEST(AntriebElektrisch, SwitchedOffStaysOffUntilNotchZero) {
  TTestLauf lauf(0.1f);
  TAntriebsmodellElektrischDrehstrom d;
  Vorbereiten(d);
  d.VoltSetzen(2);
  // Locks the controller and sends it towards notch 0, while the flag checked below remembers the
  // switch-off.
  d.Abschalten();
  d.Berechnen(0, Versorgt(5, 1));
  EXPECT_EQ(d.AktuelleZugkraft(), 0.0f);
  EXPECT_TRUE(d.Ausgeschaltet);
  // The line is there, but the drive stays off while the controller runs down.
  for (int i = 0; i < 60 && d.Nachlaufsteuerung->Stufe > 0; ++i) {
    d.Berechnen(0, Versorgt(5, 1));
    EXPECT_TRUE(d.Abgeschaltet);
  }
  EXPECT_EQ(d.Nachlaufsteuerung->Stufe, 0);
  // The test reports the power controller's zero position itself, as no coordinator does it here.
  // The next step then clears the memory of the switch-off.
  d.FahrschalterNull = true;
  d.Berechnen(0, Versorgt(5, 1));
  EXPECT_FALSE(d.Ausgeschaltet);
  // The release alone brings no force, since the controller stands at notch 0. A set force gives
  // it a target again, and ten steps, one second, let it leave zero.
  d.SollZugkraftSetzen(300000);
  for (int i = 0; i < 10; ++i) d.Berechnen(0, Versorgt(5, 1));
  EXPECT_GT(d.AktuelleZugkraft(), 0.0f);
}

TEST(AntriebElektrisch, ThreePhaseAtStandstillDrawsTheStartingVoltageAndNoCurrentWithoutForce) {
  TTestLauf lauf(0.1f);
  TAntriebsmodellElektrischDrehstrom d;
  Vorbereiten(d);
  d.VoltSetzen(2);
  // Full load at standstill gives the whole 330 V, but without a force sum there is no motor
  // current and so nothing to draw from the line.
  d.Berechnen(0, Versorgt(0, 1.0f, 0));
  EXPECT_FLOAT_EQ(d.AktuelleMotorspannung(), 330);
  EXPECT_EQ(d.AktuellerMotorstrom(), 0.0f);
  EXPECT_EQ(d.AktuellerOberstrom(), 0.0f);
  // With force: line current = motor current x motor voltage / (15 kV x 0.95).
  d.Berechnen(0, Versorgt(0, 1.0f, 300000));
  EXPECT_GT(d.AktuellerMotorstrom(), 0.0f);
  // Both sides of the transformer carry the same power apart from its efficiency: 1000 A in the
  // motor at 330 V would be about 23.2 A from the line.
  EXPECT_NEAR(d.AktuellerOberstrom(), d.AktuellerMotorstrom() * 330 / (15000 * 0.95f), 1e-3);
}

TEST(AntriebElektrisch, WithoutLineVoltageEverythingStaysFinite) {
  TTestLauf lauf(0.1f);
  for (int32_t volt : {0, 2}) {
    for (float v : {0.0f, -8.0f, 12.0f}) {
      TAntriebsmodellElektrischDrehstrom d;
      TAntriebsmodellElektrischReihenschluss r;
      Vorbereiten(d);
      Vorbereiten(r);
      d.VoltSetzen(volt);
      r.VoltSetzen(volt);
      // Line voltage times transformer efficiency divides the line current. One pass makes the
      // voltage 0 with a normal efficiency, the other keeps 15 kV with an efficiency of 0, so each
      // factor is tried as the zero.
      r.etaTrafo = d.etaTrafo = volt == 0 ? 0.95f : 0.0f;  // also no transformer efficiency
      d.Berechnen(0, Versorgt(v, 1, 300000));
      r.Berechnen(0, Versorgt(v, 1, 300000));
      // A braced list needs one element type, hence the casts to the common base.
      for (TAntriebsmodellElektrisch* a : {static_cast<TAntriebsmodellElektrisch*>(&d),
                                           static_cast<TAntriebsmodellElektrisch*>(&r)}) {
        EXPECT_TRUE(std::isfinite(a->AktuelleZugkraft()));
        EXPECT_TRUE(std::isfinite(a->AktuellerOberstrom()));
        EXPECT_TRUE(std::isfinite(a->AktuellerMotorstrom()));
        EXPECT_TRUE(std::isfinite(a->AktuelleMotorspannung()));
        EXPECT_EQ(a->AktuellerOberstrom(), 0.0f) << volt << " " << v;
      }
      // A series-wound drive without line voltage never pulls.
      if (volt == 0) {
        EXPECT_EQ(r.AktuelleZugkraft(), 0.0f);
        EXPECT_EQ(r.AktuellerMotorstrom(), 0.0f);
      }
    }
  }
}

TEST(AntriebElektrisch, FileKeepsMotorAndCatenaryKindAndRefusesAnUnknownKind) {
  testsupport::TempDir dir;
  TFahrzeugTestDatei datei;
  datei.Kennen<TAntriebsmodellElektrischDrehstrom>("AntriebsmodellElektrischDrehstrom");
  datei.Kennen<TAntriebsmodellElektrischReihenschluss>("AntriebsmodellElektrischReihenschluss");
  Laden(dir, datei,
        "<AntriebsmodellElektrischDrehstrom Volt=\"3\" etaTrafo=\"0.9\" MaxOberstrom=\"400\" "
        "GrenzwertUeberwacht=\"1\"><Drehstrommotor spUmschalt=\"12\" Motorkonstante=\"0.012345\"/>"
        "</AntriebsmodellElektrischDrehstrom>"
        "<AntriebsmodellElektrischReihenschluss><Reihenschlussmotor MotorX=\"0.03\" MotorRaRf=\"0.004\"/>"
        "</AntriebsmodellElektrischReihenschluss>");
  auto* d = datei.Komponente<TAntriebsmodellElektrischDrehstrom>();
  auto* r = datei.Komponente<TAntriebsmodellElektrischReihenschluss>();
  ASSERT_TRUE(d && r);
  EXPECT_EQ(d->Volt, 3);
  // The rated voltage is not in the file; it follows from the kind in Volt.
  EXPECT_FLOAT_EQ(d->Nennspannung, 25000);
  EXPECT_FLOAT_EQ(d->etaTrafo, 0.9f);
  EXPECT_TRUE(d->GrenzwertUeberwacht);
  EXPECT_FLOAT_EQ(d->Drehstrommotor().spUmschalt, 12);
  EXPECT_FLOAT_EQ(r->Reihenschlussmotor().MotorX, 0.03f);
  EXPECT_EQ(d->Bildindex, 13);
  const std::string text = Speichern(dir, datei);
  // The constant has to come back with all six decimals; rounding it on writing would change the
  // motor at the next load.
  EXPECT_NE(text.find("Motorkonstante=\"0.012345\""), std::string::npos) << text;
  EXPECT_LT(text.find("<Nachlaufsteuerung"), text.find("<Drehstrommotor"));

  // Must exist before the second load, or the message about the current system would be missed.
  testsupport::MeldungsMitschnitt meldungen;
  TFahrzeugTestDatei zweite;
  zweite.Kennen<TAntriebsmodellElektrischDrehstrom>("AntriebsmodellElektrischDrehstrom");
  Laden(dir, zweite, "<AntriebsmodellElektrischDrehstrom Volt=\"9\"/>");
  auto* falsch = zweite.Komponente<TAntriebsmodellElektrischDrehstrom>();
  ASSERT_NE(falsch, nullptr);
  // An unknown kind does not discard the component: the drive is still created, but as one without
  // line voltage, which the steps have to cope with.
  EXPECT_EQ(falsch->Volt, 0);
  EXPECT_EQ(falsch->Nennspannung, 0.0f);
  EXPECT_TRUE(meldungen.Enthaelt("Stromsystem"));
}

}  // namespace

namespace {

TEST(AntriebElektrischVorauswahl, ThreePhasePresetDerivesMotorAndMap) {
  TAntriebsmodellElektrischDrehstrom d;
  d.Hoechstgeschwindigkeit = 160 / 3.6f;
  d.Masse = 84000;
  // The proposal comes from the vehicle's own data, so top speed and mass have to be set first.
  // 84000 kg x 9.81 x 0.4 are 329.6 kN, rounded to 330.
  TVorauswahlDrehstrom w = d.VorauswahlVorbelegen();
  EXPECT_FLOAT_EQ(w.vMax, 160);
  EXPECT_FLOAT_EQ(w.spUmschalt, 72);
  EXPECT_FLOAT_EQ(w.Anfahrkraft, 330);  // 84 t x 9.81 x 0.4, whole kN
  EXPECT_FLOAT_EQ(w.MaxSpannung, 500);
  w.Leistung = 5600;
  w.Stromsystem = 3;
  d.VorauswahlAnwenden(w);
  TDrehstrommotor& m = d.Drehstrommotor();
  EXPECT_FLOAT_EQ(m.MotorAnfahrspannung, 75);
  EXPECT_FLOAT_EQ(d.etaTrafo, 0.98f);
  EXPECT_FLOAT_EQ(m.MotorkHysterese, 0.0003f);
  EXPECT_EQ(d.Volt, 3);
  EXPECT_FLOAT_EQ(d.Nennspannung, 25000);
  // k = F1 f1 / (I1 U1) with I1 = P / (0.98 U1 0.9) and F1 = P / sp.
  const float sp = 20;
  // The derivation takes the voltage at the switching speed of 72 km/h = 20 m/s, where the
  // starting share still adds a little: 501.4 V, not 500. With 54.2 Hz and about 12664 A the
  // constant comes to roughly 2.39.
  const float u1 = 500 + 75 * std::exp(-4.0f);
  const float f1 = 0.4f + 119.6f * sp / (160 / 3.6f);
  const float i1 = 5.6e6f / (0.98f * u1 * 0.9f);
  EXPECT_NEAR(m.Motorkonstante, (5.6e6f / sp) * f1 / (i1 * u1), 1e-6);
  // Map: the starting force, a straight line to the hyperbola, then P / v.
  EXPECT_FLOAT_EQ(d.KennfeldFunktion(0), 330000);
  // Halfway to the switching speed the line gives 305 kN and the hyperbola 560 kN, so the line
  // decides. At 40 m/s it is the hyperbola, 5600 kW / 40 = 140 kN.
  EXPECT_FLOAT_EQ(d.KennfeldFunktion(10), std::min(330000 + (280000 - 330000) * 0.5f, 5.6e6f / 10));
  EXPECT_FLOAT_EQ(d.KennfeldFunktion(40), 140000);
  EXPECT_EQ(d.Kennfeld->Punkte.size(), 15u);
  EXPECT_FLOAT_EQ(d.MaxZugkraft(), 330000);
  // The diagram curves give finite values over the whole range.
  for (float v : {0.0f, 10.0f, 40.0f}) {
    for (float l : {0.1f, 1.0f}) {
      EXPECT_TRUE(std::isfinite(d.WirkungsgradKennlinie(v, l)));
      EXPECT_GE(d.OberstromKennlinie(v, l), 0.0f);
      EXPECT_GT(d.MotorspannungKennlinie(v, l), 0.0f);
    }
  }
}

// Only the power is given; 500 V and 60 km/h are the preset's own values. The rated current is
// then about 6242 A, from which reactance, resistance and motor constant follow in this order,
// each needing the one before or the current.
TEST(AntriebElektrischVorauswahl, SeriesWoundPresetDerivesTheMotor) {
  TAntriebsmodellElektrischReihenschluss r;
  TVorauswahlReihenschl w;
  w.Leistung = 3000;
  r.VorauswahlAnwenden(w);
  TReihenschlussmotor& m = r.Reihenschlussmotor();
  const float phiN = 16 * 3.14159265f / 180;
  const float iN = 3e6f / (std::cos(phiN) * 500);
  EXPECT_NEAR(m.MotorX, 500 * std::sin(phiN) / iN, 1e-6);
  EXPECT_NEAR(m.MotorRaRf, m.MotorX / std::tan(80 * 3.14159265f / 180), 1e-7);
  EXPECT_NEAR(m.Motorkonstante, 2 * 3.14159265f * 3e6f / (iN * iN * (60 / 3.6f)), 1e-6);
  EXPECT_EQ(r.Kennfeld->Punkte.size(), 20u);
  // The first map point equals the motor's full-load force at standstill, which ties the map to
  // the motor constants just derived.
  EXPECT_FLOAT_EQ(r.Kennfeld->Punkte.front().y, m.Vollastzugkraft(0));
  EXPECT_GT(r.KennfeldFunktion(5), r.KennfeldFunktion(30));
  // A motor constant of 0 gives no force rather than a fault.
  m.Motorkonstante = 0;
  m.MotorRaRf = 0;
  m.MotorX = 0;
  EXPECT_EQ(r.KennfeldFunktion(0), 0.0f);
}

}  // namespace

namespace {

// The file names the fan before the controller, yet it is written after it, so the order comes
// from the writer. Only the fan carries dreiD, which is what separates the outside and inside
// cases.
TEST(AntriebElektrisch, FanSoundIsKeptAndRegisteredWithTheControllersSounds) {
  TTestLauf lauf;
  testsupport::TempDir dir;
  TFahrzeugTestDatei datei;
  datei.Kennen<TAntriebsmodellElektrischReihenschluss>("AntriebsmodellElektrischReihenschluss");
  Laden(dir, datei,
        "<AntriebsmodellElektrischReihenschluss><SoundLuefter dreiD=\"1\"><Datei Dateiname=\"luefter.wav\"/>"
        "</SoundLuefter><Nachlaufsteuerung><SoundAufschalten><Datei Dateiname=\"auf.wav\"/></SoundAufschalten>"
        "</Nachlaufsteuerung></AntriebsmodellElektrischReihenschluss>");
  auto* r = datei.Komponente<TAntriebsmodellElektrischReihenschluss>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->SoundLuefter, nullptr);
  const std::string text = Speichern(dir, datei);
  EXPECT_LT(text.find("<Nachlaufsteuerung"), text.find("<SoundLuefter"));
  EXPECT_LT(text.find("<SoundLuefter"), text.find("<Reihenschlussmotor"));
  // Heard outside only the 3D fan sound; inside both.
  r->SoundsStarten(true);
  EXPECT_EQ(lauf.Sounds.erzeugt, (std::vector<std::string>{"luefter.wav"}));
  // The record of created sounds is cumulative: the second start adds the controller's sound but
  // does not create the running fan a second time.
  r->SoundsStarten(false);
  EXPECT_EQ(lauf.Sounds.erzeugt, (std::vector<std::string>{"luefter.wav", "auf.wav"}));
  r->SoundsStoppen(false);
  // An index of -1 means no sound is held; both created sounds must have been released by the one
  // stop call.
  EXPECT_EQ(r->SoundLuefterIndex, -1);
  EXPECT_EQ(lauf.Sounds.freigegeben.size(), 2u);
}

}  // namespace

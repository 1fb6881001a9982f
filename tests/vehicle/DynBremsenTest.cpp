/*
 * Checks the force, pressure and electric values of a hydrodynamic, a three-phase and a
 * series-wound dynamic brake. Vorbereiten gives a brake a flat force map and a controller that
 * already stands at its top notch, Schritt builds the step record, and Berechnen turns both into a
 * force, so a single step is enough for a result. The record carries speed, pipe pressure and
 * supply, and a test changes just the fields it is about. One test reaches the brake through the
 * coordinator TAntriebBremse instead, and the last one loads and saves the attributes as a file.
 */
#include "vehicle/RovuDynBremsen.h"
#include "vehicle/RovuAntriebBremse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"

using namespace fahrzeugtest;

namespace {

// A dynamic brake with a flat map of `kraft` up to 40 m/s, its controller at
// the full notch and plenty of adhesion.
template <class T>
void Vorbereiten(T& b, float kraft = 100000) {
  // Two points of equal force make the map independent of speed, so a force that changes with
  // speed comes from the brake's own limits.
  b.Kennfeld->Punkte = {{0, kraft}, {40, kraft}};
  b.FMaxZugkraft = kraft;
  b.Reibmasse = 1e7f;
  auto& n = *b.Nachlaufsteuerung;
  n.Position = static_cast<float>(n.AnzahlSchaltstufen);
  // Notch, target and position go to the top together; with the position left behind, the
  // controller would still have to run up to its target.
  n.Zielstufe = n.Stufe = n.AnzahlSchaltstufen;
}

// The speed share is taken against the map's end at 40 m/s: 20 m/s gives 0.5, the share
// ThreePhaseElectricValues reckons with. The default pipe pressure of 5 bar lies above the 3 bar
// that separate normal braking from the emergency case.
TAntriebsschrittDaten Schritt(float v, float hll = 5.0f) {
  TAntriebsschrittDaten d;
  d.Geschwindigkeit = v;
  d.DruckHll = hll;
  d.Stromabnehmerfaktor = 1.0f;
  d.Geschwindigkeitsanteil = v / 40;
  return d;
}

class DynBremseTest : public ::testing::Test {
 protected:
  TTestLauf lauf_{0.1f};
};

TEST_F(DynBremseTest, HydrodynamicForceIsLimitedByItsPower) {
  TDynBremseHydrodynamisch b;
  Vorbereiten(b, 200000);
  b.MaxLeistung = 1e6f;
  // At 5 m/s both limits meet, as 1e6 / 5 = 200000 N is just the map's force. At 20 and 30 m/s the
  // power decides, with 50000 and 33333 N.
  for (float v : {5.0f, 20.0f, 30.0f}) {
    b.Berechnen(0, Schritt(v));
    EXPECT_NEAR(b.AktuelleZugkraft(), std::min(1e6f / v, 200000.0f), 1) << v;
  }
  EXPECT_LE(b.AktuelleZugkraft(), 50000.0f);
  // At standstill the map's force applies, but the step brakes nothing.
  b.Geschwindigkeit = 0;
  EXPECT_EQ(b.ZugkraftBerechnen(), 200000.0f);
  b.Berechnen(0, Schritt(0));
  EXPECT_EQ(b.AktuelleZugkraft(), 0.0f);
  // It needs no supply.
  b.Abgeschaltet = true;
  TAntriebsschrittDaten ohne = Schritt(20);
  ohne.Stromabnehmerfaktor = 0;
  ohne.HauptschalterAus = 1;
  b.Berechnen(0, ohne);
  EXPECT_NEAR(b.AktuelleZugkraft(), 50000.0f, 1);
  b.LeistungBerechnen();
  EXPECT_EQ(b.Leistung, 1e6f);
  // At 20 m/s the power limit holds, 50000 N x 20 = 1e6 W. At 2 m/s the map is the lower limit, so
  // the curve gives 200000 N x 2 = 400000 W.
  EXPECT_EQ(b.LeistungKennlinie(20, 1.0f), 1e6f);
  EXPECT_EQ(b.LeistungKennlinie(2, 1.0f), 400000.0f);
}

// Curve 0 asks for 1.5 bar, curve 1 for 3.0 bar.
void Ergaenzung(TDynBremseBasis& b) {
  // A curve's index is its place in Kennfelder, and push_back appends, so this is to be called
  // once per brake. The curves are flat, which leaves the pressure depending on the chosen index
  // and not on speed.
  b.ErgBremse = true;
  for (float p : {1.5f, 3.0f}) {
    auto k = std::make_unique<TKennfeld2D>();
    k->Punkte = {{0, p}, {40, p}};
    b.Kennfelder.push_back(std::move(k));
  }
}

TEST_F(DynBremseTest, SupplementaryBrakeByPositionAndPipe) {
  struct Fall {
    const char* was;
    uint8_t stellung;
    float hll;
    int32_t index;
    float faktor;
    float kraft;
    float druck;
  };
  // The force is the map's 100000 N times the factor. An index outside the two curves leaves the
  // factor out as well, so the brake keeps its full 100000 N; a pressure of -1 means that none is
  // asked for.
  const Fall faelle[] = {
      {"P above 3 bar, factor 0.5", 1, 5.0f, 0, 0.5f, 50000, 1.5f},
      {"P below 3 bar: SB", 2, 2.5f, 1, 1.0f, 100000, 3.0f},
      {"factor 0: no force, no pressure", 1, 5.0f, 0, 0.0f, 0, -1.0f},
      {"index beyond the curves", 1, 5.0f, 2, 0.5f, 100000, -1.0f},
      {"negative index", 1, 5.0f, -1, 0.5f, 100000, -1.0f},
      {"G has its own case, left at factor 0", 0, 5.0f, 0, 0.5f, 0, -1.0f},
  };
  for (const Fall& f : faelle) {
    TDynBremseHydrodynamisch b;
    Vorbereiten(b);
    // Allows 1e8 N at 10 m/s, so the power limit stays out of these results.
    b.MaxLeistung = 1e9f;
    Ergaenzung(b);
    b.DynBremsstellungSetzen(f.stellung);
    // For position 0 the values go to the slot of position 1 while the brake itself stands at 0.
    // Its own slot therefore keeps the start values, and the force is 0. The qualified name is
    // needed because the local struct hides the function of the same name.
    const auto fall = TDynBremseBasis::Fall(f.stellung == 0 ? 1 : f.stellung, f.hll);
    b.ErgBremseIndex[fall] = f.index;
    b.ErgBremseFaktor[fall] = f.faktor;
    b.Berechnen(0, Schritt(10, f.hll));
    EXPECT_NEAR(b.AktuelleZugkraft(), f.kraft, 1) << f.was;
    EXPECT_FLOAT_EQ(b.Ergaenzungsbremsdruck(), f.druck) << f.was;
  }
}

TEST_F(DynBremseTest, EmergencyPipeDemandsTheFullBrakeAndNoCurvesGiveNoPressure) {
  TDynBremseHydrodynamisch b;
  Vorbereiten(b);
  b.MaxLeistung = 1e9f;
  // Takes back the full notch from Vorbereiten, so the target checked below can come from nothing
  // but the pipe pressure of 2.5 bar.
  b.Nachlaufsteuerung->StandardwerteSetzen();
  b.Berechnen(0, Schritt(10, 2.5f));
  EXPECT_EQ(b.Nachlaufsteuerung->Zielstufe, b.Nachlaufsteuerung->AnzahlSchaltstufen);
  // The target is there after one step, but the force follows the controller's position, so it is
  // read after a hundred more.
  for (int i = 0; i < 100; ++i) b.Berechnen(0, Schritt(10, 2.5f));
  EXPECT_NEAR(b.AktuelleZugkraft(), 100000, 1);
  EXPECT_EQ(b.Ergaenzungsbremsdruck(), -1.0f);
}

// A three-phase brake of 5..105 Hz and 2000 V, switching at 10 m/s.
void Drehstrombremse(TDynBremseElektrDrehstrom& b, uint8_t volt) {
  Vorbereiten(b);
  b.VoltSetzen(volt);
  b.MotorMinFrequenz = 5;
  b.MotorMaxFrequenz = 105;
  b.MotorMaxSpannung = 2000;
  b.Motorkonstante = 0.5f;
  b.spUmschalt = 10;
}

// The drives pull 50 kN at a quarter of their load.
TAntriebsschrittDaten Drehstromschritt(float v) {
  // A load of 0.25 is chosen for its even root: sqrt(0.25) = 0.5, half of the highest motor
  // voltage.
  TAntriebsschrittDaten d = Schritt(v);
  d.Zugkraftsumme = 50000;
  d.Antriebslast = 0.25f;
  return d;
}

TEST_F(DynBremseTest, ThreePhaseBrakeNeedsItsSupply) {
  struct Fall {
    const char* was;
    uint8_t volt;
    float stromabnehmer;
    uint8_t hauptschalterAus;
    bool bremst;
    bool oberstrom;
  };
  const Fall faelle[] = {
      {"15 kV, pantograph up", 2, 1.0f, 0, true, true},
      {"15 kV, pantograph down", 2, 0.0f, 0, false, false},
      {"15 kV, main switch out", 2, 1.0f, 1, false, false},
      {"diesel-electric", 0, 0.0f, 0, true, false},
      {"undetermined system", 1, 1.0f, 0, true, false},
  };
  for (const Fall& f : faelle) {
    TDynBremseElektrDrehstrom b;
    Drehstrombremse(b, f.volt);
    TAntriebsschrittDaten d = Drehstromschritt(20);
    d.Stromabnehmerfaktor = f.stromabnehmer;
    d.HauptschalterAus = f.hauptschalterAus;
    b.Berechnen(0, d);
    EXPECT_EQ(b.AktuelleZugkraft() > 0, f.bremst) << f.was;
    EXPECT_EQ(b.AktuellerOberstrom() > 0, f.oberstrom) << f.was;
    // Volt 0 stands for a Spannung of 0, so dividing the power by it unguarded would show up here
    // as infinity or NaN.
    EXPECT_TRUE(std::isfinite(b.Oberstrom) && std::isfinite(b.Motorstrom) && std::isfinite(b.Motorspannung))
        << f.was;
    // A brake without supply or without line voltage shows no motor voltage and rests at
    // MotorMinFrequenz. The undetermined system brakes too but is left out of this check.
    if (!f.bremst || f.volt == 0) {
      EXPECT_EQ(b.Motorspannung, 0.0f) << f.was;
      EXPECT_EQ(b.Frequenz, 5.0f) << f.was;
    }
  }
}

// Through the coordinator, which takes the main switch out on a line without
// catenary: a brake that needs no line voltage brakes there all the same, a
// 15 kV brake does not.
TEST_F(DynBremseTest, BrakeWithoutLineVoltageBrakesOnALineWithoutCatenary) {
  for (uint8_t volt : {uint8_t{0}, uint8_t{2}}) {
    // Declared before the coordinator, which is given its address, so that the brake is destroyed
    // after it.
    TDynBremseElektrDrehstrom b;
    Drehstrombremse(b, volt);
    TAntriebBremse ab;
    ab.KomponentenZuordnen({}, {&b});
    ab.Schritt.Fahrleitungstyp = 0;
    TBediendaten bd;
    bd.Richtungsschalter.Funktion = Bedienfunktion::RischaV;
    bd.DynBremse = {Bedienfunktion::DynBremseX, 1.0f};
    TMehrfachtraktionsdaten mt;
    TZugSummen summen;
    // The lever and direction have to reach the coordinator before Berechnen, which works from
    // them.
    ab.BediendatenSetzen(0, bd, mt, 1.0f, -1.0f, 20, summen);
    ab.Berechnen(0, 0, 10, 5, 40, 20);
    // The main switch is out in both runs, so the different forces come from the brake's own need
    // for a supply.
    EXPECT_EQ(ab.Schritt.HauptschalterAus, 1) << int(volt);
    EXPECT_EQ(ab.DynBremskraft() > 0, volt == 0) << int(volt);
    EXPECT_EQ(ab.Oberstrom(), 0.0f) << int(volt);
  }
}

TEST_F(DynBremseTest, ThreePhaseElectricValues) {
  TDynBremseElektrDrehstrom b;
  Drehstrombremse(b, 2);
  b.Berechnen(0, Drehstromschritt(20));
  const float eta = b.WirkungsgradMotor(0.5f) * b.WirkungsgradTrafo(0.5f);
  // The power at the wheel, 50000 N x 20 m/s = 1e6 W, over 15000 V is 66.7 A before the
  // efficiencies. The speed share of 0.5 is 20 / 40.
  EXPECT_NEAR(b.Oberstrom, eta * 50000 * 20 / 15000, 1e-3);
  // Half of the speed range gives half of the frequency range: 5 + 0.5 x (105 - 5) = 55.
  EXPECT_FLOAT_EQ(b.Frequenz, 55);
  EXPECT_FLOAT_EQ(b.Motorspannung, 1000);  // sqrt(0.25) x 2000
  // 50000 x 55 / (1000 x 0.5) = 5500.
  EXPECT_NEAR(b.Motorstrom, 50000 * 55 / (1000 * 0.5f), 1e-2);
  // Below the switching speed the voltage grows with speed.
  b.Berechnen(0, Drehstromschritt(5));
  // Half of the switching speed gives half of the 1000 V reached above it: 5 / 10 x 1000 = 500.
  EXPECT_FLOAT_EQ(b.Motorspannung, 500);
  // A switching speed of 0 at standstill gives 0, not a division by 0.
  b.spUmschalt = 0;
  b.Berechnen(0, Schritt(0));
  EXPECT_EQ(b.Motorspannung, 0.0f);
  // The motor voltage is the divisor of the current, so a voltage of 0 must be caught here too.
  EXPECT_EQ(b.Motorstrom, 0.0f);
  // Efficiencies: the transformer never below 0.3.
  EXPECT_FLOAT_EQ(b.WirkungsgradTrafo(0), 0.3f);
  EXPECT_EQ(b.WirkungsgradMotor(0), 0.0f);
  EXPECT_NEAR(b.WirkungsgradKennlinie(40, 1), (1 - std::exp(-15.0f)) * (1 - std::exp(-15.0f)), 1e-6);
  // The diagram steps the brake with a test record.
  EXPECT_NEAR(b.MotorspannungKennlinie(20, 0.25f), 1000, 1e-2);
  b.StandardwerteSetzen();
  EXPECT_EQ(b.Oberstrom, 0.0f);
  EXPECT_EQ(b.Motorstrom, 0.0f);
}

TEST_F(DynBremseTest, SeriesWoundBrakeBySupplyAndExcitation) {
  struct Fall {
    const char* was;
    bool fremderregt;
    float stromabnehmer;
    float v;
    bool bremst;
    float leistung;  // F x v taken for voltage and current
  };
  // Voltage is sqrt(P x R) and current sqrt(P / R): 1e6 W on 4 ohms gives 2000 V and 500 A, whose
  // product is the power again. A missing pantograph stops just the separately excited brake,
  // whose field needs the supply.
  const Fall faelle[] = {
      {"self-excited, no pantograph", false, 0.0f, 20, true, 50000 * 20},
      {"separately excited, no pantograph", true, 0.0f, 20, false, 0},
      {"separately excited, pantograph up", true, 1.0f, 20, true, 50000 * 20},
      {"rolling backwards", false, 1.0f, -5, true, 0},  // negative power: no root
  };
  for (const Fall& f : faelle) {
    TDynBremseElektrReihenschluss b;
    Vorbereiten(b);
    b.VoltSetzen(2);
    b.Fremderregt = f.fremderregt;
    b.Bremswiderstand = 4;
    TAntriebsschrittDaten d = Schritt(f.v);
    d.Zugkraftsumme = 50000;
    d.Stromabnehmerfaktor = f.stromabnehmer;
    b.Berechnen(0, d);
    // Compared with 0 instead of tested for a positive value, so that the sign of the force while
    // rolling backwards does not matter.
    EXPECT_EQ(b.AktuelleZugkraft() != 0, f.bremst) << f.was;
    EXPECT_NEAR(b.Motorspannung, std::sqrt(f.leistung * 4), 1e-2) << f.was;
    EXPECT_NEAR(b.Motorstrom, std::sqrt(f.leistung / 4), 1e-2) << f.was;
  }
}

TEST_F(DynBremseTest, ElectricBrakesTurnASetForceIntoANotchAtOnce) {
  TDynBremseElektrReihenschluss reihe;
  TDynBremseElektrDrehstrom dreh;
  TDynBremseHydrodynamisch hydro;
  // The casts give the three addresses one common type, without which the list would not compile.
  for (TDynBremseBasis* b : {static_cast<TDynBremseBasis*>(&reihe), static_cast<TDynBremseBasis*>(&dreh),
                             static_cast<TDynBremseBasis*>(&hydro)}) {
    b->Kennfeld->Punkte = {{0, 100000}, {40, 100000}};
    b->FMaxZugkraft = 100000;
    b->SollZugkraftSetzen(50000);
  }
  // Half of the map's 100000 N comes out as notch 5 without any step in between.
  EXPECT_EQ(reihe.Nachlaufsteuerung->Zielstufe, 5);
  EXPECT_EQ(dreh.Nachlaufsteuerung->Zielstufe, 5);
  EXPECT_EQ(hydro.Nachlaufsteuerung->Zielstufe, 0);  // only stores the force
  EXPECT_EQ(hydro.SollZugkraft(), 50000.0f);
}

TEST(DynBremsenDatei, SupplementaryBrakeAndElectricAttributesRoundTrip) {
  testsupport::TempDir dir;
  testsupport::MeldungsMitschnitt meldungen;
  TFahrzeugTestDatei d;
  // Tells the holder which class to create for an element name, so it has to come before loading.
  d.Kennen<TDynBremseElektrDrehstrom>("DynbremseElektr");
  d.Kennen<TDynBremseElektrReihenschluss>("DynbremseElektrReihenschluss");
  const std::string inhalt =
      "<DynbremseElektr etaTrafo=\"0.9\" MotorMaxSpannung=\"2000\" spUmschalt=\"5\" Volt=\"3\">\n"
      "<ErgBremse ErgBremseIndexPSB=\"1\" ErgBremseFaktorPBB=\"0.5\">\n"
      "<Kennfeld>\n<Pkt PktX=\"0\" PktY=\"1.5\"/>\n</Kennfeld>\n<Kennfeld>\n<Pkt PktX=\"0\" PktY=\"3\"/>\n</Kennfeld>\n"
      "</ErgBremse>\n</DynbremseElektr>\n"
      "<DynbremseElektrReihenschluss Bremswiderstand=\"4\" Volt=\"9\"/>";
  Laden(dir, d, inhalt);
  auto* dreh = d.Komponente<TDynBremseElektrDrehstrom>();
  auto* reihe = d.Komponente<TDynBremseElektrReihenschluss>();
  ASSERT_TRUE(dreh && reihe);
  EXPECT_EQ(dreh->Spannung, 25000.0f);
  EXPECT_FLOAT_EQ(dreh->etaTrafo, 0.9f);
  // Not given in the file, so the start value of 1 stays.
  EXPECT_EQ(dreh->etaMotor, 1.0f);
  EXPECT_TRUE(dreh->ErgBremse);
  ASSERT_EQ(dreh->Kennfelder.size(), 2u);
  // The curve has a single point at speed 0, and its value holds at 10 m/s as well.
  EXPECT_EQ(dreh->Kennfelder[1]->Wert(10, true, 1), 3.0f);
  EXPECT_EQ(dreh->ErgBremseIndex[TDynBremseBasis::PSB], 1);
  EXPECT_FLOAT_EQ(dreh->ErgBremseFaktor[TDynBremseBasis::PBB], 0.5f);
  // A system beyond the table is reported and taken as "ohne".
  EXPECT_EQ(reihe->Volt, 0);
  EXPECT_EQ(reihe->Spannung, 0.0f);
  EXPECT_TRUE(meldungen.Enthaelt("Volt 9 ist kein bekanntes Stromsystem"));
  EXPECT_TRUE(reihe->Fremderregt);

  const std::string text = Speichern(dir, d);
  EXPECT_NE(Zeile(text, "<ErgBremse ErgBremseIndexPSB=\"1\" ErgBremseFaktorPBB=\"0.5\">"), "") << text;
  TFahrzeugTestDatei wieder;
  wieder.Kennen<TDynBremseElektrDrehstrom>("DynbremseElektr");
  wieder.Kennen<TDynBremseElektrReihenschluss>("DynbremseElektrReihenschluss");
  dir.write("w.fzg", text);
  wieder.LadenDatei(dir.path().string() + "/", "w.fzg", nullptr);
  // Compares two saved texts and not the input, whose layout and order need not match what the
  // writer produces.
  EXPECT_EQ(Speichern(dir, wieder), text);
}

}  // namespace

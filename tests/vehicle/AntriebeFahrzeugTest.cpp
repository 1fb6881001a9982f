// The drive kinds inside a whole vehicle: read from its file by element name,
// stepped by its coordinator, and seen in its physical quantities.
#include <gtest/gtest.h>

#include <cmath>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"

using namespace fahrzeugtest;
namespace bf = Bedienfunktion;

namespace {

// Force falls in a straight line from 200 kN at standstill to 50 kN at 40 m/s, so 20 m/s at full
// notch gives 125 kN.
constexpr const char* kKennfeld =
    "<Kennfeld><Pkt PktX=\"0\" PktY=\"200000\"/><Pkt PktX=\"40\" PktY=\"50000\"/></Kennfeld>";

// Runs one vehicle, loaded from a file written by the test, in steps of 0.1 s. The members are
// built in the order run, directory, vehicle and destroyed in reverse, so the vehicle goes while
// the other two still exist.
class AntriebeFahrzeugTest : public ::testing::Test {
 protected:
  // The drive element is spliced in behind the basic data, so a test supplies only its own XML.
  // Choosing the variant and resetting come after loading, before the first step.
  void Laden(const std::string& antrieb) {
    dir_.write("t.fzg", Fahrzeugdatei("<FahrzeugGrunddaten Masse=\"80000\" Laenge=\"20\"/>" + antrieb));
    fz_.LadenDatei(dir_.path().string() + "/", "t.fzg", nullptr);
    fz_.VarianteWaehlen(0, 1);
    fz_.Zuruecksetzen();
  }
  // One step of the controlling vehicle at speed v with the record `bd`.
  TPhysikGroessen Schritt(const TBediendaten& bd, float v = 5) {
    TMehrfachtraktionsdaten mt;
    fz_.BediendatenSetzen(0, bd, mt, 1, -1, v, TZugSummen{});
    // The speed goes in twice, through the operating call and into the step record, and both must
    // carry the same v.
    fz_.AntriebBremse.Schritt.Geschwindigkeit = v;
    fz_.Render(0, 0, 10, 5);
    TPhysikGroessen g{};
    // Read after Render, so the quantities belong to the step just computed.
    fz_.GroessenBerechnen(g, 0, 0, 0);
    return g;
  }
  TTestLauf lauf_{0.1f};
  testsupport::TempDir dir_;
  TFahrzeug fz_;
};

TEST_F(AntriebeFahrzeugTest, DieselHydraulicDriveShowsEngineSpeedAndStartingFill) {
  Laden(std::string("<AntriebsmodellDieselHydraulisch Reibmasse=\"80000\">") + kKennfeld +
        "<Dieselmotor/><Wandler Fuelldauer=\"1\"/></AntriebsmodellDieselHydraulisch>");
  ASSERT_EQ(fz_.AntriebBremse.Antriebe.size(), 1u);
  // The cast checks that the element name alone produced the right class; the pointer also serves
  // for the force at the end.
  auto* a = dynamic_cast<TAntriebsmodellDieselHydraulisch*>(fz_.AntriebBremse.Antriebe[0]);
  ASSERT_NE(a, nullptr);
  TBediendaten bd;
  bd.Richtungsschalter.Funktion = bf::RischaV;
  bd.Fahrschalter = {bf::Fahrstufe, 1.0f};
  bd.Wandlerfuellung = {bf::WandlerfuellungX, 1.0f};
  TPhysikGroessen g{};
  bool anfahrfuellung = false;
  for (int i = 0; i < 30; ++i) {
    g = Schritt(bd);
    // The flag is up only while the converter fills, so it is latched over the 30 steps (3 s); the
    // last g must already show it down again.
    anfahrfuellung = anfahrfuellung || g[26] == 1.0f;
  }
  EXPECT_TRUE(anfahrfuellung);
  EXPECT_EQ(g[26], 0.0f);  // full by now
  EXPECT_GT(g[15], 500.0f);  // the engine runs up with the notch
  EXPECT_GT(a->AktuelleZugkraft(), 0.0f);
  EXPECT_GT(fz_.AntriebBremse.Energiebedarf(), 0.0);
}

TEST_F(AntriebeFahrzeugTest, ElectricDriveDrawsLineCurrentOnceTheMainSwitchIsIn) {
  Laden(std::string("<AntriebsmodellElektrischDrehstrom Volt=\"2\" Reibmasse=\"80000\">") + kKennfeld +
        "</AntriebsmodellElektrischDrehstrom>");
  ASSERT_NE(dynamic_cast<TAntriebsmodellElektrischDrehstrom*>(fz_.AntriebBremse.Antriebe.at(0)), nullptr);
  // Done before the first step, so that the main switch is the one link still open when the
  // current is expected to be 0.
  fz_.StromabnehmerSetzen(0x01);  // raised and at rest
  TBediendaten bd;
  bd.Richtungsschalter.Funktion = bf::RischaV;
  bd.Fahrschalter = {bf::Fahrstufe, 1.0f};
  TPhysikGroessen g = Schritt(bd);
  EXPECT_EQ(g[13], 0.0f);  // main switch out: no supply
  // The power controller passes through zero in the step that closes the main switch, because a
  // drive once switched off stays off until notch zero. Leaving it at 1.0 would not exercise that
  // release.
  bd.Fahrschalter = {bf::Fahrstufe, 0.0f};
  bd.Hauptschalter.Funktion = bf::HauptschalterEin;
  Schritt(bd);
  bd.Fahrschalter = {bf::Fahrstufe, 1.0f};
  for (int i = 0; i < 30; ++i) g = Schritt(bd);
  EXPECT_GT(g[13], 0.0f);   // line current
  EXPECT_GT(g[98], 0.0f);   // motor current
  EXPECT_GT(fz_.AntriebBremse.Antriebe[0]->AktuelleZugkraft(), 0.0f);
}

}  // namespace

namespace {

// Every drive kind, with no data beyond its defaults and a map, stays finite
// at standstill, backwards and without line voltage.
TEST(AntriebeEndlich, ForceCurrentAndVoltageAreFiniteEverywhere) {
  TTestLauf lauf(0.1f);
  const char* namen[] = {"AntriebsmodellEinfach", "AntriebsmodellDieselMechanisch",
                         "AntriebsmodellDieselElektrischDrehstrom", "AntriebsmodellDieselHydraulisch",
                         "AntriebsmodellElektrischDrehstrom", "AntriebsmodellElektrischReihenschluss"};
  for (const char* name : namen) {
    for (int volt : {0, 2}) {
      for (float v : {0.0f, -6.0f, 15.0f}) {
        TKomponentenListe liste;
        auto k = FahrzeugKomponenteErzeugen(name, liste);
        auto* a = dynamic_cast<TAntriebsmodellBasis*>(k.get());
        ASSERT_NE(a, nullptr) << name;
        // Points assigned directly bypass the file reader, so the maximum force has to be set by
        // hand to match them.
        a->Kennfeld->Punkte = {{0, 200000}, {40, 50000}};
        a->FMaxZugkraft = 200000;
        if (auto* h = dynamic_cast<TAntriebsmodellDieselHydraulisch*>(a)) {
          h->Elementliste.push_back(std::make_unique<TFoettingerWandler>());
          h->Elementliste.push_back(std::make_unique<TFoettingerKupplung>());
          // A diesel has no line voltage, so the volt loop is reused here to cover the engine with
          // and without governed filling.
          h->Motor->FuellungsGeregelt = volt != 0;
        }
        if (auto* e = dynamic_cast<TAntriebsmodellElektrisch*>(a)) e->VoltSetzen(volt);
        TAntriebsschrittDaten d;
        d.Geschwindigkeit = v;
        d.Geschwindigkeitsanteil = v / 40;
        d.DruckHll = 5;
        d.Stromabnehmerfaktor = 1;
        // Type 1 is the undetermined catenary that supplies every drive kind, so only volt 0
        // leaves the electric ones without voltage.
        d.Fahrleitungstyp = 1;
        for (int i = 0; i < 30; ++i) {
          a->SollZugkraftSetzen(150000);
          a->ZugkraftAnfordern(1.0f);
          a->WandlerfuellungSetzen(1.0f);
          a->Berechnen(0, d);
          // Load and force of this step become input of the next, so a NaN arising in any of the
          // 30 steps would be carried on to the checks.
          d.Antriebslast = a->MotorlastNormiert();
          d.Zugkraftsumme = a->AktuelleZugkraft();
        }
        SCOPED_TRACE(testing::Message() << name << " " << volt << " " << v);
        for (float wert : {a->AktuelleZugkraft(), a->AktuellerOberstrom(), a->AktuellerMotorstrom(),
                           a->AktuelleMotorspannung(), a->Motordrehzahl(), a->Motordrehmoment(),
                           a->MotorlastNormiert(), static_cast<float>(a->Energiesumme)}) {
          EXPECT_TRUE(std::isfinite(wert)) << wert;
        }
      }
    }
  }
}

}  // namespace

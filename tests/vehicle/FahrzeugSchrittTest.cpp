#include <gtest/gtest.h>

#include "FahrzeugAttrappen.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "foundation/RovuPhysikGroessen.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"

using namespace fahrzeugtest;
namespace bf = Bedienfunktion;

namespace {

// A vehicle put together in code: base data, then whatever a test adds.
class FahrzeugSchrittTest : public ::testing::Test {
 protected:
  FahrzeugSchrittTest() {
    auto gd = std::make_unique<TFahrzeugGrunddaten>();
    gd->Masse = 80000;
    gd->Laenge = 20;
    gd->Rollwiderstand = 1000;
    fz_.Grunddaten.push_back(std::move(gd));
  }
  template <class T>
  T& Antrieb() {
    fz_.Antriebe.push_back(std::make_unique<T>());
    return static_cast<T&>(*fz_.Antriebe.back());
  }
  // Sorts the components into the coordinator and resets the pipes.
  void Fertig() {
    fz_.VarianteWaehlen(0, 1);
    fz_.AntriebBremse.Zuruecksetzen();
  }
  TPhysikGroessen Groessen() {
    TPhysikGroessen g{};
    fz_.GroessenBerechnen(g, 0, 0, 0);
    return g;
  }

  TTestLauf lauf_{0.025f};
  TFahrzeug fz_;
};

TEST_F(FahrzeugSchrittTest, PipesFollowTheTrainAtTheirLimitedRates) {
  Fertig();
  fz_.Render(1, 0, 10.0f, 2.0f);
  // Brake pipe: step / 0.2 of at most 0.5 bar; main-reservoir pipe: 63 %.
  EXPECT_NEAR(fz_.AntriebBremse.DruckHll(), 5.0f - 0.0625f, 1e-5f);
  EXPECT_NEAR(fz_.AntriebBremse.DruckHBL(), 9.63f, 1e-4f);
  EXPECT_NEAR(fz_.AntriebBremse.DruckaenderungHll, -2.5f, 1e-3f);
  // The simplified level computes no air.
  fz_.Render(2, 0, 10.0f, 2.0f);
  EXPECT_NEAR(fz_.AntriebBremse.DruckHll(), 5.0f - 0.0625f, 1e-5f);
}

TEST_F(FahrzeugSchrittTest, EngineSpeedIsTheMeanOfTheDrivesInService) {
  Antrieb<TAntriebAttrappe>().Drehzahl = 1000;
  Antrieb<TAntriebAttrappe>().Drehzahl = 1200;
  auto& aus = Antrieb<TAntriebAttrappe>();
  aus.Drehzahl = 5000;
  aus.InBetrieb = false;
  Fertig();
  fz_.Render(0, 0, 10, 5);
  EXPECT_FLOAT_EQ(Groessen()[15], 1100);
}

TEST_F(FahrzeugSchrittTest, OtherVehiclesShowTheirDrivesForceWithoutDynamicBrake) {
  auto& a = Antrieb<TAntriebAttrappe>();
  Antrieb<TDynBremseAttrappe>();
  Fertig();
  TMehrfachtraktionsdaten mt;
  mt.Griffanteil = 0.5f;
  fz_.AntriebBremse.MehrfachtraktionsdatenSetzen(1, mt);
  fz_.Render(1, 0, 10, 5);
  EXPECT_FLOAT_EQ(a.AktuelleZugkraft(), 150000);
  EXPECT_FLOAT_EQ(Groessen()[9], 150000);
  EXPECT_FLOAT_EQ(Groessen()[10], 150000 / 4.0f);
}

TEST_F(FahrzeugSchrittTest, WheelSpinRaisesTheWheelSpeed) {
  auto& a = Antrieb<TAntriebAttrappe>();
  a.Reibmasse = 0;  // every force spins
  Fertig();
  TBediendaten bd;
  bd.Richtungsschalter.Funktion = bf::RischaV;
  bd.Fahrschalter = {bf::Fahrstufe, 1.0f};
  TMehrfachtraktionsdaten mt;
  fz_.BediendatenSetzen(0, bd, mt, 1, -1, 0, TZugSummen{});
  fz_.AntriebBremse.Schritt.Geschwindigkeit = 10;
  fz_.Render(0, 0, 10, 5);  // the first spinning step reports 1.01
  EXPECT_FLOAT_EQ(fz_.Radgeschwindigkeit(), 10 * 1.01f);
  EXPECT_EQ(Groessen()[27], 1.0f);
}

TEST_F(FahrzeugSchrittTest, RollingResistanceDoublesAtStandstill) {
  Fertig();
  struct Fall {
    float v, faktor;
  };
  for (const Fall f : {Fall{0, 2.0f}, {0.2f, 2.0f}, {0.5f, 1.6f}, {0.8333f, 1.0f}, {5, 1.0f}, {-0.5f, 1.6f}}) {
    fz_.AntriebBremse.Schritt.Geschwindigkeit = f.v;
    EXPECT_NEAR(fz_.Rollwiderstand(), 1000 * f.faktor, 0.1f) << f.v;
  }
  fz_.AntriebBremse.Schritt.Geschwindigkeit = 10;
  EXPECT_FLOAT_EQ(fz_.Luftwiderstand(), 0.625f * 1.0f * 100);
  fz_.KruemmungVorne = 0.002f;
  fz_.KruemmungHinten = -0.002f;
  EXPECT_FLOAT_EQ(fz_.Bogenwiderstand(), 1.435f * 0.153f * 0.002f * 80000 * 9.81f);
  EXPECT_EQ(fz_.Hangabtrieb(), 0.0f);  // not on the track
}

TEST_F(FahrzeugSchrittTest, LevelThreeIsRefused) {
  Fertig();
  testsupport::MeldungsMitschnitt meldungen;
  fz_.AntriebBremse.Schritt.Geschwindigkeit = 3;
  EXPECT_EQ(fz_.Render(3, 0, 10, 2), 0);
  ASSERT_EQ(meldungen.Anzahl(), 1u);
  EXPECT_EQ(meldungen.Eintraege()[0].schwere, 2);
  EXPECT_NE(meldungen.Eintraege()[0].text.find("Unnötiges Fahrzeug-Render aufgerufen"), std::string::npos);
  EXPECT_EQ(fz_.AntriebBremse.DruckHll(), 5.0f);
}

TEST_F(FahrzeugSchrittTest, MainSwitchAndPantographInTheQuantities) {
  Fertig();
  TBediendaten bd;
  bd.Richtungsschalter.Funktion = bf::RischaV;
  bd.Hauptschalter.Funktion = bf::HauptschalterAus;
  TMehrfachtraktionsdaten mt;
  fz_.BediendatenSetzen(0, bd, mt, 1, -1, 0, TZugSummen{});
  EXPECT_EQ(Groessen()[19], 1.0f);
  bd.Hauptschalter.Funktion = bf::HauptschalterEin;
  fz_.BediendatenSetzen(0, bd, mt, 1, -1, 0, TZugSummen{});
  EXPECT_EQ(Groessen()[19], 0.0f);
  // Off the track the catenary is "unbestimmt": no voltage.
  EXPECT_EQ(Groessen()[14], 0.0f);
  // Lowering the pantographs: the main switch falls out in the next record.
  bd.Stromabnehmer.Funktion = bf::StromabnehmerAb;
  fz_.BediendatenSetzen(0, bd, mt, 1, -1, 0, TZugSummen{});
  EXPECT_EQ(mt.Stromabnehmer, 0);
  fz_.Render(0, 0, 10, 5);
  fz_.BediendatenSetzen(0, bd, mt, 1, -1, 0, TZugSummen{});
  EXPECT_EQ(Groessen()[19], 1.0f);
  bd.Stromabnehmer.Funktion = bf::StromabnehmerAuf;
  fz_.BediendatenSetzen(0, bd, mt, 1, -1, 0, TZugSummen{});
  EXPECT_EQ(mt.Stromabnehmer, 0x22);
  EXPECT_EQ(fz_.Stromabnehmerfaktor(), 0.0f);  // still rising
}

TEST_F(FahrzeugSchrittTest, IndividualValuesCarryTheRecordIntoTheQuantities) {
  auto individuell = [&](int nummer) {
    auto i = std::make_unique<TFahrzeugIndividuell>();
    i->PhysikGroesse = static_cast<uint8_t>(nummer);
    fz_.Individuelle.push_back(std::move(i));
  };
  individuell(55);
  individuell(74);
  individuell(1);
  individuell(103);
  individuell(255);
  Fertig();
  TBediendaten bd;
  bd.Individuell[0] = 3.5f;
  bd.Individuell[19] = -2.0f;
  TMehrfachtraktionsdaten mt;
  fz_.BediendatenSetzen(0, bd, mt, 1, -1, 0, TZugSummen{});
  fz_.AntriebBremse.Schritt.Geschwindigkeit = 7;
  fz_.Render(0, 0, 10, 5);
  EXPECT_EQ(fz_.Groessen[PhysikGroesse::Individuell01], 3.5f);
  EXPECT_EQ(fz_.Groessen[PhysikGroesse::Individuell20], -2.0f);
  // Quantity 1 is overwritten with 0 in the step, and set to the speed
  // again before the array is handed out.
  EXPECT_EQ(fz_.Groessen[PhysikGroesse::Geschwindigkeit], 0.0f);
  EXPECT_EQ(Groessen()[1], 7.0f);
}

TEST_F(FahrzeugSchrittTest, ResetSettlesTheVehicleWithOneStep) {
  auto& a = Antrieb<TAntriebAttrappe>();
  Fertig();
  fz_.AntriebBremse.Schritt.DruckHll = 2;
  a.Nachlaufsteuerung->Gesperrt = true;
  fz_.Zuruecksetzen();
  EXPECT_FALSE(a.Nachlaufsteuerung->Gesperrt);
  EXPECT_FLOAT_EQ(fz_.AntriebBremse.DruckHll(), 5.0f);
  EXPECT_FLOAT_EQ(fz_.AntriebBremse.DruckHBL(), 9.63f);
  EXPECT_FLOAT_EQ(fz_.Groessen[PhysikGroesse::DruckHauptluftleitung], 5.0f);
}

// ---- sounds ----

enum class Abh { Keine, Kurve, Trigger };

// A sound with no dependency, one that only shapes its volume, or one that a
// rising speed starts.
std::unique_ptr<TFahrzeugSound> Sound(const std::string& datei, bool dreiD, Abh abh) {
  auto s = std::make_unique<TFahrzeugSound>();
  s->Sound->Sounddaten->Sounddaten.Datei.Dateiname = datei;
  s->Sound->Sounddaten->Sounddaten.dreiD = dreiD;
  if (abh != Abh::Keine) {
    auto a = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
    a->PhysikGroesse = 1;
    if (abh == Abh::Kurve) {
      a->LautstaerkeAbh = true;
      a->Kennfeld.Punkte = {{0, 0.2f}, {40, 1.0f}};
    } else {
      a->Trigger = 1;
      a->TriggerGrenze = 1;
    }
    s->Sound->Abhaengigkeiten.push_back(std::move(a));
  }
  return s;
}

TEST_F(FahrzeugSchrittTest, RolesStartAndStopTheSoundsHeardThere) {
  fz_.Sounds.push_back(Sound("innen.wav", false, Abh::Keine));
  fz_.Sounds.push_back(Sound("aussen.wav", true, Abh::Keine));
  fz_.Sounds.push_back(Sound("motor.wav", true, Abh::Kurve));
  fz_.Sounds.push_back(Sound("anfahren.wav", true, Abh::Trigger));
  Fertig();
  TSoundVerwaltungAttrappe& v = *lauf_.Verwaltung;
  fz_.ZustandSetzen(RolleFuehrend);
  EXPECT_EQ(v.Erzeugt, (std::vector<std::string>{"innen.wav", "aussen.wav", "motor.wav", "anfahren.wav"}));
  // Only a trigger makes a sound wait: one whose curves merely shape its
  // volume plays at once, like one without dependencies.
  EXPECT_EQ(v.Aufrufe, (std::vector<std::string>{"play 0", "play 1", "play 2"}));
  v.Aufrufe.clear();
  // Role 1 stops exactly the 2D sound and keeps the 3D ones running.
  fz_.ZustandSetzen(RolleSpielerzug);
  EXPECT_EQ(v.Aufrufe, (std::vector<std::string>{"stop 0", "frei 0"}));
  EXPECT_EQ(fz_.Sounds[0]->Sound->Index, -1);
  EXPECT_EQ(fz_.Sounds[1]->Sound->Index, 1);
  EXPECT_EQ(v.Erzeugt.size(), 4u);
  // Far away all go.
  v.Aufrufe.clear();
  fz_.ZustandSetzen(RolleFern);
  EXPECT_EQ(v.Aufrufe, (std::vector<std::string>{"stop 1", "frei 1", "stop 2", "frei 2", "stop 3", "frei 3"}));
}

TEST_F(FahrzeugSchrittTest, SoundsFollowTheFrontPivot) {
  fz_.Sounds.push_back(Sound("aussen.wav", true, Abh::Keine));
  Fertig();
  fz_.ZustandSetzen(RolleNah);
  fz_.DrehpunktVorne = {100, 50, 2};
  fz_.Render(1, 0, 10, 5);
  ASSERT_FALSE(lauf_.Verwaltung->Positionen.empty());
  EXPECT_EQ(lauf_.Verwaltung->Positionen.back().second, (platform::gfx::Vector3{100, 50, 2}));
}

// A vehicle heard from outside computes just the quantities its sound
// follows, each as the full computation of the controlling vehicle gives it;
// one whose sounds follow none of its own (an individual value, nothing at
// all) computes none.
TEST_F(FahrzeugSchrittTest, AVehicleHeardFromOutsideComputesWhatItsSoundFollows) {
  fz_.Sounds.push_back(Sound("aussen.wav", true, Abh::Kurve));
  Fertig();
  ZentralObjekt->Timer->Starten(45828.4375);  // 10:30
  fz_.AntriebBremse.Schritt.Geschwindigkeit = 12;
  fz_.AntriebBremse.Schritt.Zugkraftsumme = 5000;
  fz_.Tunnel = 1;
  fz_.KruemmungVorne = 0.002f;
  fz_.Beschleunigung = {0.3f, 0.1f, 0.05f};
  fz_.PositionVorne = std::make_unique<TGleisPosition>();
  fz_.PositionVorne->Punkt = {100, 200, 3};
  TStrecke strecke;
  strecke.UTMSetzen({5500, 501, 32, "U"});
  fz_.Strecke = &strecke;
  fz_.GroessenBerechnen(50, 1.5f, 30);
  const TPhysikGroessen voll = fz_.Groessen;
  auto& abh = fz_.Sounds[0]->Sound->Abhaengigkeiten[0]->PhysikGroesse;
  int eigene = 0;
  for (uint8_t nr = 0; nr < voll.size(); ++nr) {
    SCOPED_TRACE(int(nr));
    abh = nr;
    fz_.ZustandSetzen(RolleNah);
    fz_.Groessen.fill(-7);
    fz_.KlangGroessenBerechnen(50, 1.5f, 30);
    if (!fz_.KlingtAussen()) {
      EXPECT_EQ(fz_.Groessen[nr], -7);
      continue;
    }
    ++eigene;
    EXPECT_EQ(fz_.Groessen[nr], voll[nr]);
  }
  EXPECT_EQ(eigene, 53);
  // The controlling vehicle's quantities come from the frame routine alone.
  abh = 1;
  fz_.ZustandSetzen(RolleFuehrend);
  EXPECT_FALSE(fz_.KlingtAussen());
  fz_.Strecke = nullptr;
}

}  // namespace

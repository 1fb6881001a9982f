/*
 * Checks a controller that runs a continuous position towards a target notch at a rate in notches
 * per second, one clock step at a time. Setting a target or driving directly chooses the rate, the
 * step moves the position, and the notch follows by rounding and triggers the switching sounds.
 * Switching off runs the controller down and can lock it until notch and power controller are both
 * at zero. The first tests set the fields of a bare object inside a run; the later ones load it
 * from a vehicle file and follow its sounds being registered and freed.
 */
#include "vehicle/RovuNachlaufSteuerung.h"

#include <gtest/gtest.h>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"

using namespace fahrzeugtest;

namespace {

class NachlaufTest : public ::testing::Test {
 protected:
  // 0.25 s steps: 2 notches/s moves exactly half a notch per step.
  TTestLauf lauf_{0.25f};
  // Follows the run in declaration order, so it is built while the clock already exists.
  TNachlaufSteuerung s_;

  void Schritte(int n) {
    for (int i = 0; i < n; ++i) s_.Schritt();
  }
};

// 20 steps of half a notch make the 10 notches. Halves are exact in binary floating point, so the
// positions can be compared with EXPECT_EQ.
TEST_F(NachlaufTest, ReachesTheTopNotchAfterFiveSeconds) {
  s_.ZielstufeSetzen(10);
  EXPECT_EQ(s_.Rate, 2.0f);
  Schritte(19);
  EXPECT_EQ(s_.Position, 9.5f);
  Schritte(1);
  EXPECT_EQ(s_.Position, 10.0f);
  EXPECT_EQ(s_.Stufe, 10);
  // Arriving exactly on the target does not stop the run yet: the rate is cleared by the step that
  // would go beyond it.
  EXPECT_EQ(s_.Stufenanteil(), 1.0f);
  // The next step passes the target and stops on it.
  Schritte(1);
  EXPECT_EQ(s_.Position, 10.0f);
  EXPECT_EQ(s_.Rate, 0.0f);
}

// Halves round to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The notch
// therefore changes at 1.0, 1.5 and 3.0, and the up sound is played three times in six steps.
TEST_F(NachlaufTest, HalfwayPositionsGoToTheEvenNotchWithOneSoundPerChange) {
  s_.SoundAufschaltenIndex = 7;
  s_.SoundAbschaltenIndex = 8;
  s_.ZielstufeSetzen(10);
  struct Fall {
    float position;
    int32_t stufe;
  };
  for (const Fall f : {Fall{0.5f, 0}, {1.0f, 1}, {1.5f, 2}, {2.0f, 2}, {2.5f, 2}, {3.0f, 3}}) {
    s_.Schritt();
    EXPECT_EQ(s_.Position, f.position);
    EXPECT_EQ(s_.Stufe, f.stufe) << f.position;
  }
  EXPECT_EQ(lauf_.Sounds.gespielt, (std::vector<int32_t>{7, 7, 7}));
  lauf_.Sounds.gespielt.clear();
  // The recorder was emptied so that only the way down counts. From 3.0 to 2.5 the notch falls
  // from 3 to 2 with one sound; 2.0 is still notch 2 and stays silent.
  s_.ZielstufeSetzen(0);
  EXPECT_EQ(s_.Rate, -2.0f);
  Schritte(2);  // 2.5 (notch 2), 2.0
  EXPECT_EQ(lauf_.Sounds.gespielt, (std::vector<int32_t>{8}));
}

TEST_F(NachlaufTest, OneSoundPerStepHoweverManyNotchesArePassed) {
  s_.SoundAufschaltenIndex = 3;
  // A step of 1 s at 2 notches/s goes from 0 straight to 2, passing notch 1, yet it asks for a
  // single sound.
  lauf_.Schritt(1.0f);
  s_.ZielstufeSetzen(10);
  s_.Schritt();
  EXPECT_EQ(s_.Stufe, 2);
  s_.GeschwAuf = 6.0f;
  // Setting the target again brings the changed GeschwAuf into the rate: 2 + 6 x 1 s = 8.
  s_.ZielstufeSetzen(10);
  s_.Schritt();
  EXPECT_EQ(s_.Stufe, 8);
  EXPECT_EQ(lauf_.Sounds.gespielt, (std::vector<int32_t>{3, 3}));
}

TEST_F(NachlaufTest, TargetAtThePositionSnapsBackWithoutNotchChange) {
  s_.ZielstufeSetzen(3);
  // Six steps reach 3.0, the seventh clears the rate.
  Schritte(7);  // passes 3 and stops on it
  ASSERT_EQ(s_.Position, 3.0f);
  ASSERT_EQ(s_.Rate, 0.0f);
  s_.SoundAufschaltenIndex = 1;
  s_.SoundAbschaltenIndex = 2;
  s_.ZielstufeSetzen(3);
  // A target that is not above the position counts as downwards, even when both are equal.
  EXPECT_EQ(s_.Rate, -2.0f);
  // This step would lead to 2.5, which rounds to notch 2. The position is put back on the target
  // before that can count as a notch change, so no sound may be heard.
  s_.Schritt();
  EXPECT_EQ(s_.Position, 3.0f);
  EXPECT_EQ(s_.Rate, 0.0f);
  EXPECT_EQ(s_.Stufe, 3);
  EXPECT_TRUE(lauf_.Sounds.gespielt.empty());
}

TEST_F(NachlaufTest, RateZeroHoldsThePosition) {
  // Fahren takes the rate directly and derives the target from its sign: the last notch for a
  // positive rate, 0 otherwise.
  s_.Fahren(2.0f);
  EXPECT_EQ(s_.Zielstufe, 10);
  Schritte(9);
  ASSERT_EQ(s_.Position, 4.5f);
  s_.Fahren(0.0f);
  EXPECT_EQ(s_.Zielstufe, 0);
  // The target is now 0, but with a rate of 0 the position must not creep towards it.
  Schritte(100);
  EXPECT_EQ(s_.Position, 4.5f);
  EXPECT_EQ(s_.Stufe, 4);
  // The two fractions differ between notches: position 4.5 of 10 is 0.45, while the notch, rounded
  // to the even 4, gives 0.4.
  EXPECT_FLOAT_EQ(s_.Positionsanteil(), 0.45f);
  EXPECT_FLOAT_EQ(s_.Stufenanteil(), 0.4f);
  s_.Fahren(-1.0f);
  // At -1 notch/s a step is a quarter notch, so 4.5 needs 18 steps.
  Schritte(18);
  EXPECT_EQ(s_.Position, 0.0f);
}

TEST_F(NachlaufTest, SwitchOffLocksUntilNotchAndPowerControllerAreAtZero) {
  s_.ZielstufeSetzen(6);
  // 12 steps to notch 6 and one more to stop there.
  Schritte(13);
  ASSERT_EQ(s_.Stufe, 6);
  s_.Freigabe = false;  // the driver still holds the power controller up
  s_.Abschalten();
  EXPECT_TRUE(s_.Gesperrt);
  EXPECT_EQ(s_.Rate, -2.0f);
  // No force from the moment of the switch-off.
  EXPECT_EQ(s_.Stufenanteil(), 0.0f);
  EXPECT_EQ(s_.Positionsanteil(), 0.0f);
  // While locked, neither a new target nor direct driving may interrupt the way down; both
  // requests leave target 0 and the downward rate.
  s_.ZielstufeSetzen(8);
  s_.Fahren(2.0f);
  EXPECT_EQ(s_.Zielstufe, 0);
  EXPECT_EQ(s_.Rate, -2.0f);
  // 12 half notches lead from 6 to 0. The lock outlasts this because Freigabe is still false.
  Schritte(12);
  EXPECT_EQ(s_.Stufe, 0);
  EXPECT_TRUE(s_.Gesperrt);
  s_.Freigabe = true;
  // The lock is released inside the step, not by setting Freigabe, so one step must run before a
  // new target is accepted.
  s_.Schritt();
  EXPECT_FALSE(s_.Gesperrt);
  s_.ZielstufeSetzen(3);
  EXPECT_EQ(s_.Zielstufe, 3);
  EXPECT_EQ(s_.Rate, 2.0f);
}

TEST_F(NachlaufTest, WithoutTheZeroingRuleSwitchOffOnlyRunsDown) {
  // With Schwierigkeitsgrade at this value the switch-off sets no lock.
  lauf_.Einstellungen().Schwierigkeitsgrade = 1u << 5;
  s_.ZielstufeSetzen(6);
  Schritte(13);
  s_.Freigabe = false;
  s_.Abschalten();
  EXPECT_FALSE(s_.Gesperrt);
  EXPECT_EQ(s_.Zielstufe, 0);
  EXPECT_EQ(s_.Rate, -2.0f);
  // Without the lock the fraction still follows the notch, 6 of 10, instead of dropping to 0 at
  // once.
  EXPECT_EQ(s_.Stufenanteil(), 0.6f);
  s_.ZielstufeSetzen(8);
  // A new target is taken at once, although Freigabe is still false.
  EXPECT_EQ(s_.Rate, 2.0f);
}

TEST_F(NachlaufTest, ResetClearsLockAndPosition) {
  s_.ZielstufeSetzen(4);
  // Position 2 and a set lock, so that the reset has something to clear in each of the fields
  // checked below.
  Schritte(4);
  s_.Freigabe = false;
  s_.Abschalten();
  s_.StandardwerteSetzen();
  EXPECT_FALSE(s_.Gesperrt);
  EXPECT_TRUE(s_.Freigabe);
  EXPECT_EQ(s_.Position, 0.0f);
  EXPECT_EQ(s_.Stufe, 0);
  EXPECT_EQ(s_.Zielstufe, 0);
  EXPECT_EQ(s_.Rate, 0.0f);
  EXPECT_TRUE(s_.AufNull());
}

TEST_F(NachlaufTest, TargetFractionRoundsHalvesToEvenWithinTheNotches) {
  s_.AnzahlSchaltstufen = 4;
  struct Fall {
    float anteil;
    int32_t ziel;
  };
  // A notch number handed in as a fraction stops at the last notch, never
  // beyond the map's full power; a negative one at 0.
  for (const Fall f : {Fall{0.625f, 2}, {0.875f, 4}, {0.5f, 2}, {1.0f, 4}, {0.0f, 0}, {3.0f, 4}, {-0.5f, 0}}) {
    // The fraction is multiplied by the 4 notches and rounded: 0.625 gives 2.5 and so 2, 0.875
    // gives 3.5 and so 4. 3.0 would give 12 and is held at 4.
    s_.ZielanteilSetzen(f.anteil);
    EXPECT_EQ(s_.Zielstufe, f.ziel) << f.anteil;
  }
}

TEST_F(NachlaufTest, NoNotchesGiveZeroFractions) {
  s_.AnzahlSchaltstufen = 0;
  // Position and notch are set by hand to values other than 0, so a division by the zero notch
  // count would show up as infinity.
  s_.Position = 3.0f;
  s_.Stufe = 3;
  EXPECT_EQ(s_.Stufenanteil(), 0.0f);
  EXPECT_EQ(s_.Positionsanteil(), 0.0f);
  s_.ZielanteilSetzen(0.5f);
  EXPECT_EQ(s_.Zielstufe, 0);
}

// No run is set up here, so there is no step length to move by; the target is accepted but the
// position stays.
TEST(NachlaufOhneLauf, StandsStillWithoutAClock) {
  TNachlaufSteuerung s;
  s.ZielstufeSetzen(5);
  s.Schritt();
  EXPECT_EQ(s.Position, 0.0f);
}

// ---- file form and sounds ----

class NachlaufDateiTest : public ::testing::Test {
 protected:
  // Ties the element name to the class, so that loading the file text can create the component.
  NachlaufDateiTest() { datei_.Kennen<TNachlaufSteuerung>("Nachlaufsteuerung"); }
  testsupport::TempDir dir_;
  TFahrzeugTestDatei datei_;
};

TEST_F(NachlaufDateiTest, ReadsAndWritesItsValuesAndSounds) {
  TTestLauf lauf;
  Laden(dir_, datei_,
        "<Nachlaufsteuerung GeschwAb=\"4\" AnzahlSchaltstufen=\"28\" GeschwAuf=\"1.5\">\n"
        "<SoundAbschalten><Datei Dateiname=\"ab.wav\"/></SoundAbschalten>\n"
        "<SoundAufschalten dreiD=\"1\"><Datei Dateiname=\"auf.wav\"/></SoundAufschalten>\n"
        "</Nachlaufsteuerung>");
  auto* s = datei_.Komponente<TNachlaufSteuerung>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->AnzahlSchaltstufen, 28);
  EXPECT_EQ(s->GeschwAuf, 1.5f);
  EXPECT_EQ(s->GeschwAb, 4.0f);
  ASSERT_NE(s->SoundAufschalten, nullptr);
  ASSERT_NE(s->SoundAbschalten, nullptr);
  const std::string text = Speichern(dir_, datei_);
  // The attributes come back in a fixed order, although the loaded text began with GeschwAb.
  EXPECT_EQ(Zeile(text, "<Nachlaufsteuerung"),
            "<Nachlaufsteuerung AnzahlSchaltstufen=\"28\" GeschwAuf=\"1.5\" GeschwAb=\"4\">");
  EXPECT_EQ(s->SoundAufschalten->Sounddaten.Datei.Dateiname, "auf.wav");
  EXPECT_TRUE(s->SoundAufschalten->Sounddaten.dreiD);
  EXPECT_EQ(s->SoundAbschalten->Sounddaten.Datei.Dateiname, "ab.wav");
  // The notch-up sound is written first, whatever the file's order.
  EXPECT_LT(text.find("<SoundAufschalten dreiD=\"1\""), text.find("<SoundAbschalten"));
  EXPECT_LT(text.find("auf.wav"), text.find("ab.wav"));
}

TEST_F(NachlaufDateiTest, EmptyElementKeepsTheDefaultsAndHasNoSounds) {
  Laden(dir_, datei_, "<Nachlaufsteuerung/>");
  auto* s = datei_.Komponente<TNachlaufSteuerung>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->AnzahlSchaltstufen, 10);
  EXPECT_EQ(s->GeschwAuf, 2.0f);
  EXPECT_EQ(s->GeschwAb, 2.0f);
  EXPECT_EQ(s->SoundAufschalten, nullptr);
  // Default values are written out as well, and without sounds the element closes itself.
  EXPECT_EQ(Zeile(Speichern(dir_, datei_), "<Nachlaufsteuerung"),
            "<Nachlaufsteuerung AnzahlSchaltstufen=\"10\" GeschwAuf=\"2\" GeschwAb=\"2\"/>");
}

TEST_F(NachlaufDateiTest, SoundsAreRegisteredByRoleAndFreedAgain) {
  // The run's sound manager numbers sounds from 0 in the order they are registered, which gives
  // the expected indexes below; -1 stands for not registered.
  TTestLauf lauf;
  Laden(dir_, datei_,
        "<Nachlaufsteuerung><SoundAufschalten dreiD=\"1\"><Datei Dateiname=\"auf.wav\"/></SoundAufschalten>"
        "<SoundAbschalten><Datei Dateiname=\"ab.wav\"/></SoundAbschalten></Nachlaufsteuerung>");
  auto* s = datei_.Komponente<TNachlaufSteuerung>();
  ASSERT_NE(s, nullptr);
  // Heard from outside: only the 3D sound.
  s->SoundsStarten(true);
  EXPECT_EQ(lauf.Sounds.erzeugt, (std::vector<std::string>{"auf.wav"}));
  EXPECT_EQ(s->SoundAufschaltenIndex, 0);
  EXPECT_EQ(s->SoundAbschaltenIndex, -1);
  EXPECT_FALSE(s->SoundAufschalten->Sounddaten.StreamenErlaubt);  // notch sounds are short
  // In the cab: the other one too; the registered one is kept.
  s->SoundsStarten(false);
  EXPECT_EQ(lauf.Sounds.erzeugt, (std::vector<std::string>{"auf.wav", "ab.wav"}));
  EXPECT_EQ(s->SoundAbschaltenIndex, 1);
  // Leaving the cab frees exactly the inside sound.
  s->SoundsStoppen(true);
  EXPECT_EQ(lauf.Sounds.freigegeben, (std::vector<int32_t>{1}));
  EXPECT_EQ(s->SoundAufschaltenIndex, 0);
  EXPECT_EQ(s->SoundAbschaltenIndex, -1);
  // Stopping altogether frees the remaining 3D sound. The list shows 1 before 0 and nothing twice,
  // so the inside sound already freed is not freed again.
  s->SoundsStoppen(false);
  EXPECT_EQ(lauf.Sounds.freigegeben, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(s->SoundAufschaltenIndex, -1);
}

}  // namespace

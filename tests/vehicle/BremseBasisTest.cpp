/*
 * Exercises the common base of the air brakes through a minimal subclass: position table, pressure
 * mixing, calculation step and XML form. BremseBerechnen first vents the cylinder if Entlueften is
 * set and then derives Bremskraft from the pressure that is left. Venting needs the 0.1 s clock
 * that a TTestLauf object provides while it exists. The file tests register the subclass under an
 * element name, load text and check the resulting components, in some cases also what is saved
 * again.
 */
#include "vehicle/RovuBremseLuftBasis.h"

#include <gtest/gtest.h>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"

using namespace fahrzeugtest;

namespace {

class TTestLuftbremse : public TBremseLuftBasis {
 public:
  std::string BaumBeschriftung() override { return "Luftbremse"; }
};

TEST(Bremsstellungen, FiveNamedPositions) {
  std::vector<std::string> namen;
  for (size_t i = 0; i < TBremsstellungDef.size(); ++i) {
    // With Wert equal to the index, a position code can look up its own row directly: 3 gives "R".
    EXPECT_EQ(TBremsstellungDef[i].Wert, static_cast<int32_t>(i));
    namen.emplace_back(TBremsstellungDef[i].Name);
  }
  EXPECT_EQ(namen, (std::vector<std::string>{"G", "P", "P+Mg", "R", "R+Mg"}));
}

TEST(Ausgleichsdruck, ConnectedVolumesShareTheirAir) {
  struct Fall {
    float V1, V2, p1, p2, p;
  };
  // Gauge pressures are raised by 1 bar to absolute, weighted by volume and lowered again. Second
  // row: (6 x 10 + 4.5 x 30) / 40 - 1 = 3.875. A negative result becomes 0: -1 and -0.5 bar would
  // mix to -0.75.
  const Fall faelle[] = {
      {10, 10, 5, 0, 2.5f},     // (6 x 10 + 1 x 10) / 20 - 1
      {10, 30, 5, 3.5f, 3.875f},
      {6, 0, 4, 9, 4},          // nothing on the other side
      {0, 6, 4, 9, 9},
      {10, 10, -1, -1, 0},      // vacuum cannot go below 0 bar gauge
      {10, 10, -1, -0.5f, 0},
      {0, 0, 3, 5, 3},          // no volume at all: the first side stays
  };
  for (const Fall& f : faelle) {
    EXPECT_NEAR(TBremseBasis::Ausgleichsdruck(f.V1, f.V2, f.p1, f.p2), f.p, 1e-5)
        << f.V1 << " " << f.V2 << " " << f.p1 << " " << f.p2;
  }
}

class LuftbremseTest : public ::testing::Test {
 protected:
  // The two air amounts go in by reference and must stay 0, since the base itself draws nothing
  // from either pipe.
  void Schritt(float v) {
    float luftHll = 0, luftHBL = 0;
    b_.BremseBerechnen(luftHll, luftHBL, 5.0f, 10.0f, 5.0f, 10.0f, 0.0f, 0.0f, v);
    EXPECT_EQ(luftHll, 0.0f);
    EXPECT_EQ(luftHBL, 0.0f);
  }
  // Members are built in declaration order and destroyed in reverse, so the clock exists before
  // the brake and outlives it.
  TTestLauf lauf_{0.1f};
  TTestLuftbremse b_;
};

TEST_F(LuftbremseTest, ForceIsCylinderPressureTimesRatioTimesCharacteristic) {
  struct Fall {
    bool kennung;
    float druck;
    float v;
    float kraft;
  };
  // The default ratio is 7000, so 3.5 bar gives 24500. The curve is interpolated linearly from 1.0
  // at 0 to 0.8 at 30: v = 15 yields 0.9 and therefore 22050.
  const Fall faelle[] = {
      {false, 0.0f, 10, 0},         // no pressure, no force
      {false, 3.5f, 10, 24500},     // no characteristic: factor 1.0
      {true, 0.0f, 10, 0},
      {true, 3.5f, 15, 22050},      // factor 0.9 halfway
      {true, 3.5f, 60, 19600},      // beyond the curve its last factor holds
  };
  for (const Fall& f : faelle) {
    // The rows share b_, so a curve left by an earlier row would also scale the rows without one.
    b_.Bremsenkennung->Punkte.clear();
    if (f.kennung) b_.Bremsenkennung->Punkte = {{0, 1.0f}, {30, 0.8f}};
    b_.ZylinderdruckSetzen(f.druck);
    Schritt(f.v);
    EXPECT_FLOAT_EQ(b_.Bremskraft, f.kraft) << f.kennung << " " << f.druck << " " << f.v;
    EXPECT_EQ(b_.Geschwindigkeit, f.v);
  }
}

TEST_F(LuftbremseTest, ImposedPressureExceptMinusOneIsTaken) {
  struct Fall {
    float gesetzt, ergebnis;
  };
  b_.Zylinderdruck = 2.0f;
  // The marker is exactly -1, not any negative number: -0.5 is stored. The rows build on each
  // other, so the second -1 keeps the 3.0 of the row before.
  for (const Fall f : {Fall{-1.0f, 2.0f}, {-0.5f, -0.5f}, {3.0f, 3.0f}, {-1.0f, 3.0f}, {0.0f, 0.0f}}) {
    b_.ZylinderdruckSetzen(f.gesetzt);
    EXPECT_EQ(b_.Zylinderdruck, f.ergebnis) << f.gesetzt;
  }
}

// Venting follows a first-order lag whose step is clamped to 2 bar: linear
// at 2 / T bar/s above 2 bar, exponential with T below.
TEST_F(LuftbremseTest, VentingIsRateLimitedAndSlowerInPositionG) {
  struct Fall {
    uint8_t stellung;
    float vorher;
    float nachher;
  };
  // At 3.8 bar in P one step removes 0.1 / 2.7 x 2, about 0.074 bar; at 1.0 bar it removes about
  // 0.037 bar. G replaces the 2.7 s by 18 s.
  const Fall faelle[] = {
      {BremsstellungP, 3.8f, 3.8f - 0.1f / 2.7f * 2.0f},
      {BremsstellungG, 3.8f, 3.8f - 0.1f / 18.0f * 2.0f},
      {3, 3.8f, 3.8f - 0.1f / 2.7f * 2.0f},  // R vents like P
      {BremsstellungP, 1.0f, 1.0f - 0.1f / 2.7f * 1.0f},
      {BremsstellungG, 1.0f, 1.0f - 0.1f / 18.0f * 1.0f},
      {BremsstellungP, 0.0f, 0.0f},
  };
  for (const Fall& f : faelle) {
    b_.BremsstellungSetzen(f.stellung);
    b_.Zylinderdruck = f.vorher;
    b_.Entlueften = true;
    Schritt(0);
    EXPECT_FLOAT_EQ(b_.Zylinderdruck, f.nachher) << int(f.stellung) << " " << f.vorher;
    // The force uses the vented pressure.
    EXPECT_FLOAT_EQ(b_.Bremskraft, f.nachher * 7000.0f);
  }
  // From 3.8 bar in P the fall is still linear after 0.9 s (above 2 bar);
  // the rest decays with 2.7 s and never goes below 0.
  b_.BremsstellungSetzen(BremsstellungP);
  b_.Zylinderdruck = 3.8f;
  // Entlueften is not set again: the step leaves it on, so venting continues from call to call.
  // Nine steps lead to about 3.13 bar; the 2 bar limit is crossed after about 25.
  for (int i = 0; i < 9; ++i) Schritt(0);
  EXPECT_NEAR(b_.Zylinderdruck, 3.8f - 0.9f / 2.7f * 2.0f, 1e-5);
  for (int i = 0; i < 2000; ++i) Schritt(0);
  EXPECT_GE(b_.Zylinderdruck, 0.0f);
  EXPECT_LT(b_.Zylinderdruck, 1e-6f);
}

TEST_F(LuftbremseTest, WithoutVentingThePressureHolds) {
  b_.Zylinderdruck = 3.0f;
  Schritt(0);
  EXPECT_EQ(b_.Zylinderdruck, 3.0f);
}

TEST_F(LuftbremseTest, StepTakesTheHysteresisAndResetClearsTheState) {
  b_.Hysterese = 0.05f;
  Schritt(0);
  EXPECT_EQ(b_.HystereseAktuell, 0.05f);
  // HystereseAktuell is a working copy that both the step and the reset load from Hysterese, so
  // 0.02 must appear without another step. The ratio is configuration and survives the reset.
  b_.Hysterese = 0.02f;
  b_.Zylinderdruck = 3.0f;
  b_.Entlueften = true;
  b_.Bremskraft = 100;
  b_.FBremsuebersetzung = 9000;
  b_.StandardwerteSetzen();
  EXPECT_EQ(b_.Zylinderdruck, 0.0f);
  EXPECT_FALSE(b_.Entlueften);
  EXPECT_EQ(b_.Bremskraft, 0.0f);
  EXPECT_EQ(b_.HystereseAktuell, 0.02f);
  EXPECT_EQ(b_.FBremsuebersetzung, 9000.0f);
}

TEST_F(LuftbremseTest, BaseValuesAndTheFixedPressureOfTheLargestForce) {
  // MaxBremskraft does not use this value: it stays at 3.5 bar x 7000 = 24500, where 5 bar would
  // give 35000.
  b_.MaxZylinderdruck = 5.0f;
  EXPECT_EQ(b_.MaxBremskraft(), 24500.0f);
  EXPECT_EQ(b_.Bremsgewicht(), 0.0f);
  EXPECT_EQ(b_.LuftmengeHll(), 0.0f);
  EXPECT_EQ(b_.VolumenHBL(), 0.0f);
  EXPECT_EQ(b_.Bildindex, 2);
  EXPECT_EQ(b_.Bremsstellung, BremsstellungP);
  TTextListe liste;
  b_.BremsstellungenAuflisten(liste);
  EXPECT_TRUE(liste.empty());
}

// With no time step the pressure stays put although Entlueften is set, but the force is still
// worked out: 3.0 x 7000.
TEST(LuftbremseOhneLauf, DoesNotVentWithoutAClock) {
  TTestLuftbremse b;
  b.Zylinderdruck = 3.0f;
  b.Entlueften = true;
  float a = 0, c = 0;
  b.BremseBerechnen(a, c, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(b.Zylinderdruck, 3.0f);
  EXPECT_EQ(b.Bremskraft, 21000.0f);
}

// ---- file form ----

class LuftbremseDateiTest : public ::testing::Test {
 protected:
  LuftbremseDateiTest() { datei_.Kennen<TTestLuftbremse>("Bremse"); }
  testsupport::TempDir dir_;
  TFahrzeugTestDatei datei_;
};

TEST_F(LuftbremseDateiTest, MissingAttributesKeepTheDefaults) {
  Laden(dir_, datei_, "<Bremse/>");
  auto* b = datei_.Komponente<TTestLuftbremse>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FBremsuebersetzung, 7000.0f);
  EXPECT_EQ(b->VolumenZylinder, 6.0f);
  EXPECT_FALSE(b->HBLAnschluss);
  EXPECT_TRUE(b->Bremsenkennung->Punkte.empty());
  // A false HBLAnschluss is left out when writing, while both numbers are written even at their
  // defaults.
  EXPECT_EQ(Zeile(Speichern(dir_, datei_), "<Bremse"), "<Bremse VolumenZylinder=\"6\" FBremsuebersetzung=\"7000\">");
}

TEST_F(LuftbremseDateiTest, ReadsAndWritesItsValuesAndCharacteristic) {
  Laden(dir_, datei_,
        "<Bremse HBLAnschluss=\"1\" FBremsuebersetzung=\"12000\" VolumenZylinder=\"10\">\n"
        "<BremsenKennungV><Pkt PktY=\"1\"/><Pkt PktX=\"40\" PktY=\"0.7\"/></BremsenKennungV>\n"
        "</Bremse>");
  auto* b = datei_.Komponente<TTestLuftbremse>();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->HBLAnschluss);
  EXPECT_EQ(b->FBremsuebersetzung, 12000.0f);
  EXPECT_EQ(b->VolumenZylinder, 10.0f);
  ASSERT_EQ(b->Bremsenkennung->Punkte.size(), 2u);
  const std::string text = Speichern(dir_, datei_);
  EXPECT_EQ(Zeile(text, "<Bremse"), "<Bremse VolumenZylinder=\"10\" FBremsuebersetzung=\"12000\" HBLAnschluss=\"1\">");
  EXPECT_EQ(Zeile(text, "<Pkt PktX"), "<Pkt PktX=\"40\" PktY=\"0.7\"/>");
}

TEST_F(LuftbremseDateiTest, ACylinderWithoutVolumeIsRefused) {
  testsupport::MeldungsMitschnitt meldungen;
  // A refused volume leaves the 6 l default and loading goes on with the next element. Small
  // positive values such as 0.5 are accepted.
  Laden(dir_, datei_, "<Bremse VolumenZylinder=\"0\"/><Bremse VolumenZylinder=\"-3\"/><Bremse VolumenZylinder=\"0.5\"/>");
  EXPECT_EQ(datei_.Komponente<TTestLuftbremse>(0)->VolumenZylinder, 6.0f);
  EXPECT_EQ(datei_.Komponente<TTestLuftbremse>(1)->VolumenZylinder, 6.0f);
  EXPECT_EQ(datei_.Komponente<TTestLuftbremse>(2)->VolumenZylinder, 0.5f);
  EXPECT_TRUE(meldungen.Enthaelt("VolumenZylinder 0 ist kein gültiges Volumen"));
  EXPECT_TRUE(meldungen.Enthaelt("VolumenZylinder -3 ist kein gültiges Volumen"));
}

// The connection to the main-reservoir pipe is data only: the step is the same.
TEST_F(LuftbremseDateiTest, ReplenishingFromTheMainReservoirPipeDoesNotChangeTheStep) {
  // Without a clock neither brake would vent, and the pressures would match trivially.
  TTestLauf lauf(0.1f);
  Laden(dir_, datei_, "<Bremse HBLAnschluss=\"1\"/><Bremse/>");
  float kraft[2], druck[2];
  for (size_t i = 0; i < 2; ++i) {
    auto* b = datei_.Komponente<TTestLuftbremse>(i);
    ASSERT_NE(b, nullptr);
    b->Zylinderdruck = 3.0f;
    b->Entlueften = true;
    float hll = 0, hbl = 0;
    b->BremseBerechnen(hll, hbl, 4.0f, 8.0f, 4.0f, 8.0f, 1.0f, -0.5f, 20.0f);
    kraft[i] = b->Bremskraft;
    druck[i] = b->Zylinderdruck;
  }
  EXPECT_EQ(kraft[0], kraft[1]);
  EXPECT_EQ(druck[0], druck[1]);
}

}  // namespace

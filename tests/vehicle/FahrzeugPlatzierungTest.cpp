#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "FahrzeugTestLauf.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/gfx/Math.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3StreckenElement.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugVariante.h"
#include "vehicle/RovuFuehrerstandDienste.h"

using namespace fahrzeugtest;
using namespace platform::gfx;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A track of elements built in code, each linked to the next.
class TGleis {
 public:
  TStreckenelement* Element(Vector3 g, Vector3 b, float kr = 0, float ueberhoehung = 0) {
    auto e = std::make_unique<TStreckenelement>();
    e->g = g;
    e->b = b;
    e->kr = kr;
    e->Ueberh = ueberhoehung;
    e->LaengeBerechnen();
    if (!elemente_.empty()) {
      elemente_.back()->VerknuepfungSetzen(true, 1, e.get());
      e->VerknuepfungSetzen(false, 1, elemente_.back().get());
      // Travelling against the direction one enters the previous element against its own.
      e->AnschlussBitSetzen(false, 1, true);
    }
    elemente_.push_back(std::move(e));
    return elemente_.back().get();
  }
  // Three 50 m elements along x.
  void Gerade(float kr = 0, float ueberhoehung = 0) {
    for (float i = 0; i < 3; ++i) Element({50.0f * i, 0, 0}, {50.0f * (i + 1), 0, 0}, kr, ueberhoehung);
  }
  TGleisPosition Position(size_t i, float x) { return {{x, 0, 0}, elemente_[i].get(), true}; }
  std::vector<std::unique_ptr<TStreckenelement>>& Elemente() { return elemente_; }

 private:
  std::vector<std::unique_ptr<TStreckenelement>> elemente_;
};

class PlatzierungTest : public ::testing::Test {
 protected:
  explicit PlatzierungTest(float laenge = 20, float fa = 3, float fe = 5) {
    auto gd = std::make_unique<TFahrzeugGrunddaten>();
    gd->Laenge = laenge;
    gd->FesselAnfg = fa;
    gd->FesselEnde = fe;
    gd_ = gd.get();
    fz_.Grunddaten.push_back(std::move(gd));
    fz_.VarianteWaehlen(0, 1);
  }
  // The vehicle between x = 70 and x = 90 on the middle element.
  void Setzen(float v = 0, int mal = 1) {
    fz_.AntriebBremse.Schritt.Geschwindigkeit = v;
    for (int i = 0; i < mal; ++i) {
      if (!fz_.PositionVorne) fz_.FrameErzeugen(gleis_.Position(1, 90), gleis_.Position(1, 70), "");
      else fz_.FahrzeugPositionieren(gleis_.Position(1, 90), gleis_.Position(1, 70), 0, v);
    }
  }

  TTestLauf lauf_{0.025f};
  TGleis gleis_;
  TFahrzeug fz_;
  TFahrzeugGrunddaten* gd_;
};

TEST_F(PlatzierungTest, PivotsLieOnTheBodyTurnedOrNot) {
  gleis_.Gerade();
  struct Fall {
    bool gedreht;
    float vorne, hinten;  // pivot x in the train's direction
    float heading;
  };
  // The body occupies 70..90 either way; its beginning (pivot 3 m in) is at
  // 90 not turned and at 70 turned, its end (pivot 5 m in) opposite.
  for (const Fall& f : {Fall{false, 87, 75, 0}, Fall{true, 85, 73, kPi}}) {
    fz_.FrameFreigeben();
    fz_.GedrehtSetzen(f.gedreht ? 1 : 0);
    Setzen();
    EXPECT_FLOAT_EQ(fz_.DrehpunktVorne.x, f.vorne) << f.gedreht;
    EXPECT_FLOAT_EQ(fz_.DrehpunktHinten.x, f.hinten) << f.gedreht;
    EXPECT_FLOAT_EQ(fz_.Lage.z, f.heading) << f.gedreht;
  }
}

class PlatzierungOhneAbstand : public PlatzierungTest {
 protected:
  PlatzierungOhneAbstand() : PlatzierungTest(8, 4, 4) {}
};

TEST_F(PlatzierungOhneAbstand, CoincidingPivotsGiveAFiniteAttitude) {
  gleis_.Gerade();
  Setzen(5, 3);
  EXPECT_FLOAT_EQ(fz_.DrehpunktVorne.x, 74);
  EXPECT_EQ(fz_.DrehpunktVorne, fz_.DrehpunktHinten);
  for (float w : {fz_.Lage.x, fz_.Lage.y, fz_.Lage.z, fz_.Lageschritt.z, fz_.LageschrittAenderung.z}) {
    EXPECT_TRUE(std::isfinite(w));
  }
  // And without base data at all.
  TFahrzeug ohne;
  ohne.VarianteWaehlen(0, 1);
  ohne.FrameErzeugen(gleis_.Position(1, 90), gleis_.Position(1, 70), "");
  EXPECT_FLOAT_EQ(ohne.DrehpunktVorne.x, 70);
  EXPECT_TRUE(std::isfinite(ohne.Lage.z));
}

TEST_F(PlatzierungTest, RollFollowsTheSuperelevationAtTwoDegreesPerSecond) {
  gleis_.Gerade(0, 0.1f);
  Setzen();
  EXPECT_NEAR(fz_.Rollwinkel, 0.034906585f * 0.025f, 1e-7f);
  Setzen(0, 200);  // 5 s more: beyond the target
  EXPECT_FLOAT_EQ(fz_.Rollwinkel, 0.1f);
  EXPECT_FLOAT_EQ(fz_.Lage.x, 0.1f);
  fz_.GedrehtSetzen(1);
  Setzen();
  EXPECT_FLOAT_EQ(fz_.Lage.x, -0.1f);
}

TEST_F(PlatzierungTest, TiltFollowsTheCurveAboveSeventyKilometresPerHour) {
  gleis_.Gerade(0.002f);
  gd_->Neigewinkel = 0.14f;
  fz_.KruemmungVorne = 0.002f;
  Setzen(30);
  const float schritt = 0.069813170f * 0.025f;
  EXPECT_NEAR(fz_.Neigung, -schritt, 1e-6f);
  Setzen(30, 200);
  EXPECT_FLOAT_EQ(fz_.Neigung, -0.14f);  // limited to the largest tilt
  // Below 70 km/h it returns to 0 at 4 degrees per second.
  Setzen(19.444f);
  EXPECT_NEAR(fz_.Neigung, -0.14f + schritt, 1e-6f);
  // Without a tilting body none.
  gd_->Neigewinkel = 0;
  Setzen(30);
  EXPECT_EQ(fz_.Neigung, 0.0f);
}

TEST_F(PlatzierungTest, CurvatureFollowsOnlyWhileMoving) {
  gleis_.Gerade(0.002f);
  Setzen(0, 10);
  EXPECT_EQ(fz_.KruemmungVorne, 0.0f);
  EXPECT_EQ(fz_.KruemmungHinten, 0.0f);
  Setzen(2);  // 2 m/s x 0.01 x 0.025 s
  EXPECT_NEAR(fz_.KruemmungVorne, 0.0005f, 1e-8f);
  Setzen(2, 10);
  EXPECT_FLOAT_EQ(fz_.KruemmungVorne, 0.002f);
}

TEST_F(PlatzierungTest, PantographRisesToTheWireAndSinks) {
  gleis_.Gerade();
  for (auto& e : gleis_.Elemente()) {
    e->Volt = 2;
    e->Drahthoehe = 5.5f;
  }
  fz_.Stromabnehmer = 0x22;  // B raised and rising
  Setzen();
  EXPECT_NEAR(fz_.StromabnehmerPosition[1], 0.015f, 1e-6f);
  Setzen(0, 45);  // (5.5 - 4.0) / 2.5 = 0.6 is reached after 1 s
  EXPECT_FLOAT_EQ(fz_.StromabnehmerPosition[1], 0.6f);
  EXPECT_EQ(fz_.Stromabnehmer, 0x02);
  EXPECT_EQ(fz_.Stromabnehmerfaktor(), 1.0f);
  fz_.Stromabnehmer = 0;
  Setzen(0, 20);
  EXPECT_NEAR(fz_.StromabnehmerPosition[1], 0.3f, 1e-5f);
  // Without catenary the positions stay.
  for (auto& e : gleis_.Elemente()) e->Volt = 0;
  Setzen(0, 20);
  EXPECT_NEAR(fz_.StromabnehmerPosition[1], 0.3f, 1e-5f);
}

TEST_F(PlatzierungTest, HeadingStepIsTakenTheShortWayRound) {
  // Two tracks running west, just north and just south of the x axis: their
  // headings lie either side of +-pi.
  TGleis nord, sued;
  for (float i = 0; i < 3; ++i) {
    nord.Element({-50.0f * i, 2.0f * i, 0}, {-50.0f * (i + 1), 2.0f * (i + 1), 0});
    sued.Element({-50.0f * i, -2.0f * i, 0}, {-50.0f * (i + 1), -2.0f * (i + 1), 0});
  }
  auto auf = [](TGleis& g, float anteil) {
    TStreckenelement* e = g.Elemente()[1].get();
    const Vector3 p = e->g + (e->b - e->g) * anteil;
    return TGleisPosition{p, e, true};
  };
  fz_.FrameErzeugen(auf(nord, 0.9f), auf(nord, 0.5f), "");
  EXPECT_GT(fz_.Lage.z, 3.0f);
  fz_.FahrzeugPositionieren(auf(sued, 0.9f), auf(sued, 0.5f), 0, 0);
  EXPECT_LT(fz_.Lage.z, -3.0f);
  EXPECT_NEAR(fz_.Lageschritt.z, (2 * kPi - 2 * std::atan2(2.0f, 50.0f) - 2 * kPi) * 0.025f, 1e-5f);
  EXPECT_LT(std::fabs(fz_.Lageschritt.z), 0.01f);
}

}  // namespace

namespace {

class TBlickFuehrerstand : public TFuehrerstandBasis {
 public:
  void DateiLaden(const std::string&) override {}
  uint8_t TempomatTyp() override { return 0; }
  std::array<Vector3, 3> Blickpunkt() override { return {Vector3{-2, 0.5f, 3}, Vector3{10, 0.5f, 3}, Vector3{-2, 0.5f, 4}}; }
  void ZugartenAuflisten(TTextListe&) override {}
  void Deaktivieren() override { ++deaktiviert; }
  int deaktiviert = 0;
};

TEST_F(PlatzierungTest, FrameCarriesModelTailLampsAndCamera) {
  gleis_.Gerade();
  gd_->SchlussHinten = {{{-19.8f, 0.9f, 1.2f}, {0, 0, 3.1f}}, {{-19.8f, -0.9f, 1.2f}, {0, 0, 3.1f}}};
  gd_->SchlussVorne = {{{-0.2f, 0.9f, 1.2f}, {}}};
  TRovu3DFrame szene;
  fz_.StreckenFrame = &szene;
  fz_.GewaehlteVariante->DateiAussenansicht.Dateiname = "Fahrzeuge\\Demo\\Elektrolok.ls3";
  fz_.LichterSetzen(false, false, true, false);  // tail lamps at the rear: bit 3
  fz_.FrameErzeugen(gleis_.Position(1, 90), gleis_.Position(1, 70), "Schluss.ls3");
  ASSERT_NE(fz_.Frame, nullptr);
  EXPECT_EQ(fz_.Frame->Name, "Fahrzeuge\\Demo\\Elektrolok.ls3");
  EXPECT_EQ(fz_.Frame->Parameter->BoundingR, 21);  // 20 m between the positions, plus 1
  EXPECT_TRUE(fz_.Frame->Dauerhaft());
  // Two tail lamps of the rear, then the camera.
  ASSERT_EQ(fz_.Frame->Kinder.size(), 3u);
  EXPECT_EQ(fz_.Frame->Kinder[0]->Parameter->p, (Vector3{-19.8f, 0.9f, 1.2f}));
  EXPECT_EQ(fz_.Frame->Kinder[0]->Parameter->BoundingR, -2);
  EXPECT_EQ(fz_.Frame->Kinder[0]->Name, "Schluss.ls3");
  EXPECT_EQ(fz_.KameraFrame, fz_.Frame->Kinder[2].get());
  // The camera frame is loaded: the scene walk leaves it and its camera alone.
  EXPECT_EQ(fz_.KameraFrame->Zustand(), Bereit);
  EXPECT_EQ(fz_.KameraFrame->Objekt(), *fz_.Kamerahalter);
  ASSERT_NE(fz_.KameraHolen(), nullptr);
  // Without a cab the camera looks along the vehicle from its origin.
  TRovu3DKamera& k = **fz_.Kamerahalter;
  EXPECT_EQ(k.Auge, (Vector3{0, 0, 0}));
  EXPECT_EQ(k.Ziel, (Vector3{0, 0, 10}));
  EXPECT_EQ(k.Oben, (Vector3{10, 0, 0}));
  // The model is placed at the vehicle's beginning.
  EXPECT_FLOAT_EQ(fz_.Frame->Position.x, 90);
  // A turned vehicle mirrors the cab's view onto its other end.
  auto f = std::make_unique<TBlickFuehrerstand>();
  TBlickFuehrerstand* fs = f.get();
  fz_.Fuehrerstand = std::move(f);
  fz_.GedrehtSetzen(1);
  fz_.KameraSetzen();
  EXPECT_EQ(k.Auge, (Vector3{-18, -0.5f, 3}));
  EXPECT_EQ(k.Ziel, (Vector3{-30, -0.5f, 3}));
  fz_.FrameLoesen();
  EXPECT_EQ(fz_.Frame, nullptr);
  EXPECT_EQ(fs->deaktiviert, 1);
}

TEST_F(PlatzierungTest, ReleasingTheFrameHandsItBackToTheScene) {
  gleis_.Gerade();
  TRovu3DFrame szene;
  fz_.StreckenFrame = &szene;
  fz_.FrameErzeugen(gleis_.Position(1, 90), gleis_.Position(1, 70), "");
  TRovu3DFrame* frame = fz_.Frame;
  fz_.FrameFreigeben();
  EXPECT_EQ(frame->Zustand(), LoeschenMitFrame);
  EXPECT_EQ(fz_.Frame, nullptr);
  EXPECT_EQ(fz_.PositionVorne, nullptr);
}

TEST_F(PlatzierungTest, DownhillForceFromTheHeightOfTheTwoEnds) {
  // Rising 1 in 10.
  for (float i = 0; i < 3; ++i) gleis_.Element({50.0f * i, 0, 5.0f * i}, {50.0f * (i + 1), 0, 5.0f * (i + 1)});
  gd_->Masse = 10000;
  auto auf = [&](float x) { return TGleisPosition{{x, 0, x / 10}, gleis_.Elemente()[1].get(), true}; };
  fz_.FrameErzeugen(auf(90), auf(70), "");
  EXPECT_NEAR(fz_.Hangabtrieb(), 10000 * 9.81f * 2 / std::sqrt(404.0f), 0.5f);
}

}  // namespace

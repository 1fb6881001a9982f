// The outside views of the demo trains drawn offscreen by the run's own
// frame: F11 looks at the train from beyond its front, F12 from beyond its
// end, and a camera turned about the train never stands in or against one of
// its vehicles. The pictures show the train with the land and the sky around
// it; they are kept under the build folder's "artefakte".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "BildDatei.h"
#include "Globale.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "platform/thread/MainThreadQueue.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "support/VirtuellerLauf.h"
#include "vehicle/RovuFahrzeug.h"

using namespace testsupport;
namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kBreite = 320, kHoehe = 240;

int Rot(uint32_t c) { return int((c >> 16) & 0xFF); }
int Gruen(uint32_t c) { return int((c >> 8) & 0xFF); }
int Blau(uint32_t c) { return int(c & 0xFF); }
// The demo's hazy sky and its green land.
bool IstHimmel(uint32_t c) { return std::min({Rot(c), Gruen(c), Blau(c)}) > 140 && Blau(c) + 10 >= Rot(c); }
bool IstLand(uint32_t c) { return Gruen(c) > Rot(c) + 15 && Gruen(c) > Blau(c) + 15; }

struct Bild {
  uint32_t w = 0, h = 0;
  std::vector<gfx::Color> pixel;
  // The share of pixels in the box that `art` accepts.
  double Anteil(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, bool (*art)(uint32_t)) const {
    size_t treffer = 0, alle = 0;
    for (uint32_t y = y0; y < y1 && y < h; ++y)
      for (uint32_t x = x0; x < x1 && x < w; ++x, ++alle) treffer += art(pixel[size_t(y) * w + x]) ? 1 : 0;
    return alle ? double(treffer) / double(alle) : 0;
  }
};

class DemoAussenansicht : public ::testing::Test {
 protected:
  DemoAussenansicht() {
    platform::MainThreadQueue::instance().setMainThread();
  }
  ~DemoAussenansicht() override {
    platform::MainThreadQueue::instance().drain();
  }

  // The train of that number taken over after a time jump, every vehicle's
  // model loaded; the outside-view keys reach the game control as in the run.
  TZug* Uebernehmen(VirtuellerLauf& lauf, const std::string& nummer) {
    TZug* zug = lauf.SpielerzugStarten("Fahrplaene\\Demo\\Demo.fpn", nummer);
    if (!zug) return nullptr;
    TSpielSteuerung& st = *lauf.Grafik->Steuerung;
    st.Standort = [&st](uint8_t art, int32_t index, TZug*) {
      if (art == 2) st.StandortSetzen(2, index, TStandort{});
    };
    st.TasteGedrueckt(Taste::F1 + 3);
    lauf.Bilder(1);
    for (int i = 0; i < 4000 && st.Zeitsprung; ++i) lauf.Bilder(1);
    if (st.Spielerzug() != zug) return nullptr;
    const auto geladen = [zug] {
      for (const TFahrzeugInfo* f : zug->Zusammenstellung)
        if (!f->Fahrzeug->Frame || f->Fahrzeug->Frame->Zustand() != TFrameZustand::Rendern) return false;
      return true;
    };
    for (int i = 0; i < 3000 && !geladen(); ++i) {
      lauf.Bilder(1);
      platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
    }
    return geladen() ? zug : nullptr;
  }

  // How far the point lies outside the box a vehicle may take (negative inside).
  static float Abstand(const TFahrzeug& fz, const gfx::Vector3& welt) {
    gfx::Matrix zurueck;
    if (!gfx::inverse(fz.Frame->WeltMatrix(), zurueck)) return -1;
    const gfx::Vector3 q = gfx::transformCoord(welt, zurueck);
    const float dx = std::max({-fz.Laenge() - q.x, q.x, 0.0f});
    const float dy = std::max(std::fabs(q.y) - 1.7f, 0.0f);
    const float dz = std::max(q.z - 5.0f, 0.0f);
    const float aussen = std::sqrt(dx * dx + dy * dy + dz * dz);
    return aussen > 0 ? aussen : -1;
  }
  static float KleinsterAbstand(const TZug& zug, const gfx::Vector3& welt) {
    float kleinster = 1e9f;
    for (const TFahrzeugInfo* f : zug.Zusammenstellung) kleinster = std::min(kleinster, Abstand(*f->Fahrzeug, welt));
    return kleinster;
  }

  static Bild Aufnehmen(VirtuellerLauf& lauf, const std::string& name) {
    Bild b;
    EXPECT_EQ(lauf.Grafik->Geraet->readBackBuffer(b.w, b.h, b.pixel), gfx::kOk);
    EXPECT_EQ(BildAlsPng(std::filesystem::path(ROVU_ARTEFAKTE) / name, b.pixel, b.w, b.h), gfx::kOk);
    return b;
  }

  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

// RB 2701 (a locomotive and its coaches) and VT 2803 (one railcar): F11 and
// F12 show the train in the middle with land and sky around it, from at least
// 20 m beyond the end they look at.
TEST_F(DemoAussenansicht, FrontAndRearViewsShowTheTrainFromOutside) {
  for (const char* nummer : {"2701", "2803"}) {
    SCOPED_TRACE(nummer);
    VirtuellerLauf lauf(true, kBreite, kHoehe);
    ASSERT_TRUE(lauf.Flaeche);
    TZug* zug = Uebernehmen(lauf, nummer);
    ASSERT_NE(zug, nullptr);
    TSpielSteuerung& st = *lauf.Grafik->Steuerung;
    for (const auto& [taste, art, name] : {std::tuple{uint16_t(Taste::F1 + 10), 1, "vorne"},
                                           std::tuple{uint16_t(Taste::F1 + 11), 2, "hinten"}}) {
      SCOPED_TRACE(name);
      st.TasteGedrueckt(taste);
      lauf.Bilder(2);
      ASSERT_EQ(st.Ansichtsart(), AnsichtAussen);
      ASSERT_EQ(st.Kameraart, art);
      const TRovu3DKamera& kamera = *lauf.Grafik->Zentrale->Kamera;
      EXPECT_GE(KleinsterAbstand(*zug, kamera.Position()), 20.0f);
      const Bild b = Aufnehmen(lauf, std::string("demo_aussen_") + name + "_" + nummer + ".png");
      // The train in the middle of the picture: neither sky nor land.
      const double mitte = b.Anteil(kBreite * 2 / 5, kHoehe * 2 / 5, kBreite * 3 / 5, kHoehe * 3 / 5, IstHimmel) +
                           b.Anteil(kBreite * 2 / 5, kHoehe * 2 / 5, kBreite * 3 / 5, kHoehe * 3 / 5, IstLand);
      EXPECT_LT(mitte, 0.6) << "no train in the middle";
      // Around it the sky above and the land below.
      EXPECT_GT(b.Anteil(0, 0, kBreite, kHoehe / 3, IstHimmel), 0.5) << "no sky above";
      EXPECT_GT(b.Anteil(0, kHoehe * 2 / 3, kBreite, kHoehe, IstLand), 0.2) << "no land below";
    }
    lauf.Beenden();
  }
}

// The frame in which the view changes shows the sky around the new camera
// already: the sky is drawn from where that frame looks, not from where the
// frame before it looked (a view left standing, as in a pause, would keep a
// black sky).
TEST_F(DemoAussenansicht, TheFrameThatChangesTheViewShowsTheSky) {
  VirtuellerLauf lauf(true, kBreite, kHoehe);
  ASSERT_TRUE(lauf.Flaeche);
  ASSERT_NE(Uebernehmen(lauf, "2701"), nullptr);
  TSpielSteuerung& st = *lauf.Grafik->Steuerung;
  st.TasteGedrueckt(uint16_t(Taste::F1 + 10));
  lauf.Bilder(1);
  ASSERT_EQ(st.Ansichtsart(), AnsichtAussen);
  const Bild b = Aufnehmen(lauf, "demo_aussen_erstes_bild.png");
  EXPECT_GT(b.Anteil(0, 0, kBreite, kHoehe / 3, IstHimmel), 0.5) << "no sky above";
  lauf.Beenden();
}

// Turned all the way round either end, the camera steps out beside the train
// wherever it would stand in or against a vehicle.
TEST_F(DemoAussenansicht, ATurnedCameraNeverStandsInOrAgainstAVehicle) {
  VirtuellerLauf lauf(true, kBreite, kHoehe);
  ASSERT_TRUE(lauf.Flaeche);
  TZug* zug = Uebernehmen(lauf, "2701");
  ASSERT_NE(zug, nullptr);
  ASSERT_GE(zug->Zusammenstellung.size(), 3u);
  TSpielSteuerung& st = *lauf.Grafik->Steuerung;
  for (int art : {1, 2}) {
    for (int schritt = 0; schritt < 16; ++schritt) {
      st.Aussenwinkel = float(schritt) * std::numbers::pi_v<float> / 8;
      ASSERT_EQ(st.StandortSetzen(2, art, {}), 0u);
      ASSERT_EQ(st.Ansichtsart(), AnsichtAussen);
      EXPECT_GE(KleinsterAbstand(*zug, lauf.Grafik->Zentrale->Kamera->Position()), 3.9f)
          << "kind " << art << ", angle " << st.Aussenwinkel;
    }
  }
  lauf.Beenden();
}

}  // namespace

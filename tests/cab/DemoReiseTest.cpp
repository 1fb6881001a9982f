// RB 2701 driven headless from Nordheim to Suedtal by a driver who obeys
// the signals, the speed boards and the protection with the README's keys:
// the demo's interlocking must never put a magnet back into action in front
// of the train (a route released while its train still runs in it), so the
// journey ends at the platform without a single forced braking. The same
// journeys run through the real window in the application's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoLauf.h"
#include "TempDir.h"
#include "engine3d/RovuTimer.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/input/Keyboard.h"
#include "support/Reisefahrer.h"

namespace {

using platform::input::KeyboardFeed;
using testsupport::Fahrertaste;
using testsupport::TReisefahrer;

class DemoReise : public TDemoTest {
 protected:
  // Drives the train of `lauf` with a frame every `bild` seconds of the
  // virtual wall clock until its run ends (or `bilder` frames have passed).
  // With `wanduhr` the driver also waits for his keys on that clock, as in
  // the real window.
  std::string Fahren(TDemoLauf& lauf, TReisefahrer::TOptionen optionen, double bild, int bilder, bool wanduhr) {
    // Keys let go once their hold time has passed.
    struct TOffen {
      uint8_t code;
      double zeit;
    };
    std::vector<TOffen> offen;
    double jetzt = 0;
    fahrer_ = std::make_unique<TReisefahrer>(
        *lauf.Zug, optionen,
        [&](Fahrertaste t, double halten) {
          const auto c = testsupport::FahrertasteCode(t);
          if (!c.Scancode) return lauf.Steuerung().TasteGedrueckt(Taste::F1);
          KeyboardFeed::scanCode(c.Scancode, true);
          offen.push_back({c.Scancode, jetzt + halten});
        },
        [&lauf] { return lauf.Lauf.Grafik->Zentrale->Timer->Simzeit() * 86400.0; });
    fahrer_->ZeitrafferAn = [&] { return lauf.Steuerung().Zeitraffer; };
    if (wanduhr) fahrer_->Wanduhr = [&] { return jetzt; };
    for (int i = 0; i < bilder && !lauf.Zug->Beendet; ++i) {
      lauf.Lauf.Bilder(1, bild);
      jetzt += bild;
      std::erase_if(offen, [&](const TOffen& o) {
        if (o.zeit > jetzt) return false;
        KeyboardFeed::scanCode(o.code, false);
        return true;
      });
      fahrer_->Blick();
    }
    std::string protokoll;
    for (const std::string& z : fahrer_->Protokoll) protokoll += z + "\n";
    return protokoll;
  }
  std::unique_ptr<TReisefahrer> fahrer_;
};

TEST_F(DemoReise, RB2701RunsToSuedtalWithoutAForcedBraking) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_TRUE(lauf.Beginnen());
  const std::string protokoll = Fahren(lauf, {}, 0.05, 6000, false);
  const TReisefahrer& fahrer = *fahrer_;
  const auto simzeit = [&] { return lauf.Lauf.Grafik->Zentrale->Timer->Simzeit() * 86400.0; };
  EXPECT_TRUE(lauf.Zug->Beendet) << "the run did not reach its end\n" << protokoll;
  EXPECT_EQ(fahrer.Zwangsbremsungen, 0) << protokoll;
  EXPECT_GT(fahrer.Wachsam, 0) << "no 1000 Hz magnet on the way";
  EXPECT_GT(fahrer.vMax, 90.0f);
  // Arrived on time: planned 08:06, allowed a minute late.
  const double plan = fahrer.Ziel()->Ank * 86400.0;
  EXPECT_LT(simzeit(), plan + 60) << protokoll;
}

// VT 2803 as the window journey drives it on a starved machine: a frame only
// every 0.15 s of wall time, so that under time lapse each frame steps the
// run by a whole second and every key the driver taps acts seconds later. He still brings
// the train to its platform at Nordheim, where the doors of the selected side
// open before the run ends: braked into it under time lapse, the train stood
// short of the platform, near enough to the exit signal for the run to end
// there with the doors closed.
TEST_F(DemoReise, VT2803StopsAtItsPlatformAtAStarvedFrameRate) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\VT2803.trn");
  ASSERT_TRUE(lauf.Beginnen());
  TReisefahrer::TOptionen o;
  o.Lok = false;
  const std::string protokoll = Fahren(lauf, o, 0.15, 8000, true);
  ASSERT_TRUE(lauf.Zug->Beendet) << "the run did not reach its end\n" << protokoll;
  bool links = false, rechts = false;
  std::string bahnsteig;
  lauf.Zug->BahnsteigAbfragen(links, rechts, bahnsteig);
  EXPECT_EQ(bahnsteig, fahrer_->Ziel()->Betrst) << "the train stopped off its platform\n" << protokoll;
  auto* tueren = fahrer_->Funktion<TFstFunktionTuerSystem2seitig>();
  ASSERT_NE(tueren, nullptr);
  EXPECT_FALSE(tueren->TuerenGeschlossen()) << "the doors did not open at the platform\n" << protokoll;
  EXPECT_EQ(fahrer_->Zwangsbremsungen, 0) << protokoll;
}

}  // namespace

// RB 2701 driven headless from Nordheim to Suedtal by a driver who obeys
// the signals, the speed boards and the protection with the README's keys:
// the demo's interlocking must never put a magnet back into action in front
// of the train (a route released while its train still runs in it), so the
// journey ends at the platform without a single forced braking. The same
// journeys run through the real window in the application's tests.
#include <gtest/gtest.h>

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

class DemoReise : public TDemoTest {};

TEST_F(DemoReise, RB2701RunsToSuedtalWithoutAForcedBraking) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_TRUE(lauf.Beginnen());
  constexpr double kSchritt = 0.05;
  // Keys let go once their hold time has passed.
  struct TOffen {
    uint8_t code;
    double zeit;
  };
  std::vector<TOffen> offen;
  double jetzt = 0;
  const auto simzeit = [&] { return lauf.Lauf.Grafik->Zentrale->Timer->Simzeit() * 86400.0; };
  TReisefahrer fahrer(
      *lauf.Zug, {},
      [&](Fahrertaste t, double halten) {
        const auto c = testsupport::FahrertasteCode(t);
        if (!c.Scancode) return lauf.Steuerung().TasteGedrueckt(Taste::F1);
        KeyboardFeed::scanCode(c.Scancode, true);
        offen.push_back({c.Scancode, jetzt + halten});
      },
      simzeit);
  fahrer.ZeitrafferAn = [&] { return lauf.Steuerung().Zeitraffer; };
  for (int bild = 0; bild < 6000 && !lauf.Zug->Beendet; ++bild) {
    lauf.Lauf.Bilder(1, kSchritt);
    jetzt += kSchritt;
    std::erase_if(offen, [&](const TOffen& o) {
      if (o.zeit > jetzt) return false;
      KeyboardFeed::scanCode(o.code, false);
      return true;
    });
    fahrer.Blick();
  }
  std::string protokoll;
  for (const std::string& z : fahrer.Protokoll) protokoll += z + "\n";
  EXPECT_TRUE(lauf.Zug->Beendet) << "the run did not reach its end\n" << protokoll;
  EXPECT_EQ(fahrer.Zwangsbremsungen, 0) << protokoll;
  EXPECT_GT(fahrer.Wachsam, 0) << "no 1000 Hz magnet on the way";
  EXPECT_GT(fahrer.vMax, 90.0f);
  // Arrived on time: planned 08:06, allowed a minute late.
  const double plan = fahrer.Ziel()->Ank * 86400.0;
  EXPECT_LT(simzeit(), plan + 60) << protokoll;
}

}  // namespace

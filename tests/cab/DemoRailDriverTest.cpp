// The demo timetable driven from a RailDriver desk (on the fake HID layer):
// the desk found at the start takes the demo's layout, its buttons set the
// direction and the main switch, its throttle lever moves the demo
// locomotive's combined controller, and its display shows the speed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "DemoLauf.h"
#include "Globale.h"
#include "TempDir.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/PIRailDriver.h"
#include "platform/input/HidFake.h"

namespace {

// The LED's three characters as a number ("45.0" for 4, 5 with the point).
double LedWert(const std::vector<uint8_t>& r) {
  std::string t;
  for (size_t byte : {4u, 3u, 2u}) {
    for (char k : std::string("0123456789-"))
      if (SiebenSegmente(k) == (r[byte] & 0x7F)) t += k;
    if (r[byte] & 0x80) t += '.';
  }
  return t.empty() ? -1 : std::stod(t);
}

int32_t Position(TDemoLauf& l, const std::string& funktion) {
  for (const auto& f : l.Fuehrerstand()->Funktionen) {
    if (f->Name != funktion) continue;
    if (auto* k = dynamic_cast<TFstFunktionKombischalter*>(f.get())) return k->Position;
    if (auto* s = dynamic_cast<TFstFunktionSchalter*>(f.get())) return s->Position;
  }
  return -99;
}

class DemoRailDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
    platform::input::KeyboardFeed::focusLost();
  }

  testsupport::ScopedRegistryFolder registry_;
  platform::input::FakeHidBackend hid_;

  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

TEST_F(DemoRailDriver, TheThrottleDrivesTheDemoLocomotiveAndTheDisplayShowsItsSpeed) {
  platform::input::FakeHidState& pult = hid_.add(RailDriverHersteller, RailDriverProdukt, 12);
  // The desk reads against the run's clock and starts without pauses.
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn", [](TDemoLauf& l) {
    l.Geraete.FahrpultEinrichten = [zeit = l.Lauf.Zeit](TFahrpult& p) {
      p.Echtzeit = [zeit] { return zeit->sekunden; };
      p.Pausieren = [](int32_t) {};
    };
  });
  ASSERT_FALSE(lauf.Geraete.Fahrpulte.empty());
  auto* rd = dynamic_cast<TPIRailDriver*>(lauf.Geraete.Fahrpulte[0].get());
  ASSERT_NE(rd, nullptr);
  EXPECT_EQ(rd->Zuordnungen[1][0].Taste, 11);  // the demo's layout: throttle on the controller
  ASSERT_TRUE(lauf.Beginnen());

  // A report: levers in their middle unless given, bytes set.
  const auto bericht = [](uint8_t drossel, size_t byte = 0, uint8_t bits = 0) {
    std::vector<uint8_t> r(16, 0);
    for (size_t i = 1; i <= 7; ++i) r[i] = 128;
    r[2] = drossel;
    if (byte) r[byte] = bits;
    return r;
  };
  // Held for half a second, then let go: two reads of the desk each way.
  const auto druecken = [&](size_t byte, uint8_t bit) {
    pult.send(bericht(128, byte, bit));
    lauf.Lauf.Bilder(20, kBild);
    pult.send(bericht(128));
    lauf.Lauf.Bilder(20, kBild);
  };
  pult.send(bericht(128));
  lauf.Lauf.Bilder(20, kBild);
  EXPECT_EQ(Position(lauf, "Fahrschalter"), 0);
  druecken(12, 1 << 2);  // "Range up": forwards
  EXPECT_EQ(Position(lauf, "Richtungsschalter"), 2);
  druecken(8, 1 << 3);   // "Button  4": main switch on
  EXPECT_EQ(lauf.Lok()->Groessen[PhysikGroesse::Hauptschalter], 0.0f);

  pult.send(bericht(0));  // the throttle fully up
  lauf.Lauf.Bilder(20, kBild);
  const int32_t auf = Position(lauf, "Fahrschalter");
  EXPECT_GT(auf, 0);
  lauf.Lauf.Bilder(800, kBild);
  const float kmh = lauf.Lok()->Groessen[PhysikGroesse::Geschwindigkeit] * 3.6f;
  EXPECT_GT(kmh, 5.0f);
  // The display showed the speed of the last read, a quarter second ago at most.
  ASSERT_FALSE(pult.written.empty());
  EXPECT_EQ(pult.written.back()[1], 134);
  EXPECT_NEAR(LedWert(pult.written.back()), kmh, 2.0);

  pult.send(bericht(128));  // back to the middle: power off
  lauf.Lauf.Bilder(20, kBild);
  EXPECT_EQ(Position(lauf, "Fahrschalter"), 0);
}

}  // namespace

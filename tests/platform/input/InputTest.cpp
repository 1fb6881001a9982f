// The input layer: the key table, the shared key states with focus loss,
// and game controllers read through SDL's virtual joysticks.
#include <gtest/gtest.h>

#include <set>

#include "platform/input/GameController.h"
#include "platform/input/KeyTable.h"
#include "platform/input/Keyboard.h"
#include "VirtuellerJoystick.h"

namespace {

using namespace platform::input;

TEST(KeyTable, EveryKeyOnceWithItsLinuxCode) {
  // Two sets, because the table must be unique in both directions: insert().second is false for a
  // duplicate.
  std::set<int> codes, linux;
  for (const KeyRow& r : keyTable()) {
    EXPECT_TRUE(codes.insert(r.scanCode).second) << int(r.scanCode);
    EXPECT_TRUE(linux.insert(r.linuxKeyCode).second) << int(r.scanCode);
    EXPECT_FALSE(r.name.empty());
  }
  EXPECT_EQ(codes.size(), 105u);
  struct Fall {
    uint32_t linux;
    uint8_t scan;
  };
  // Linux code 103, cursor up, maps to 200 = 72 + 128, which keeps it apart from Num 8 at 72.
  // Codes without a row, such as 84 and 240, give 0.
  for (const Fall f : {Fall{1, 1}, Fall{72, 72}, Fall{96, 156}, Fall{103, 200}, Fall{111, 211}, Fall{127, 221},
                       Fall{86, 86}, Fall{84, 0}, Fall{240, 0}})
    EXPECT_EQ(scanCodeFromLinuxKey(f.linux), f.scan) << f.linux;
  EXPECT_EQ(keyName(72), "Num 8");
  EXPECT_EQ(keyName(84), "");
}

TEST(Keyboard, ReadsTheFedStatesUntilTheFocusIsLost) {
  // The feed is static and outlives each test, so keys left down earlier are released first.
  KeyboardFeed::focusLost();
  Keyboard k;
  KeyStates s{};
  EXPECT_FALSE(k.read(s));  // not acquired
  ASSERT_TRUE(k.acquire());
  KeyboardFeed::linuxKey(103, true);  // cursor up
  ASSERT_TRUE(k.read(s));
  EXPECT_NE(s[200], 0);
  KeyboardFeed::focusLost();
  EXPECT_FALSE(k.read(s));
  EXPECT_FALSE(k.acquired());
  // The refusal counts attempts: with 1, the next acquire fails and the one after it succeeds.
  Keyboard::refuseAcquire(1);
  EXPECT_FALSE(k.acquire());
  ASSERT_TRUE(k.acquire());
  ASSERT_TRUE(k.read(s));
  EXPECT_EQ(s[200], 0);  // lost focus released the key
}

TEST(GameController, ObjectsInStableOrderWithScaledValues) {
  auto system = InputSystem::create();
  ASSERT_TRUE(system);
  // Seven axes, two buttons and one hat make the ten objects below: axes at 0 to 6, buttons at 7
  // and 8, the hat at 9.
  VirtuellerJoystick v(7, 2, 1);
  ControllerInfo info;
  // Controllers really attached to the machine may be listed too, so the virtual one is picked by
  // its instance id.
  for (const auto& c : system->controllers())
    if (c.instanceId == v.Instanz()) info = c;
  auto c = GameController::open(*system, info);
  ASSERT_TRUE(c);
  const auto& o = c->objects();
  ASSERT_EQ(o.size(), 10u);
  EXPECT_EQ(o[0].kind, ObjectKind::XAxis);
  EXPECT_EQ(o[5].kind, ObjectKind::ZRotation);
  EXPECT_EQ(o[6].kind, ObjectKind::Slider);
  EXPECT_EQ(o[7].kind, ObjectKind::Button);
  EXPECT_EQ(o[9].kind, ObjectKind::Hat);
  EXPECT_TRUE(isAxis(ObjectKind::Slider));
  EXPECT_FALSE(isAxis(ObjectKind::Hat));

  // The raw range of -32768 to 32767 is scaled to -1000 to 1000, so 16384, half way, reads as 500.
  v.Achse(0, -32768);
  v.Achse(1, 32767);
  v.Achse(2, 0);
  v.Achse(3, 16384);
  v.Taste(1, true);
  // Hats read in hundredths of a degree clockwise from up: right-down is 135 degrees, hence 13500.
  // Centred gives -1, which is no angle.
  v.Hat(0, SDL_HAT_RIGHTDOWN);
  std::vector<int32_t> w(o.size());
  ASSERT_TRUE(c->read(w));
  EXPECT_EQ(w[0], -1000);
  EXPECT_EQ(w[1], 1000);
  EXPECT_EQ(w[2], 0);
  EXPECT_EQ(w[3], 500);
  EXPECT_EQ(w[7], 0);
  EXPECT_EQ(w[8], 0x80);
  EXPECT_EQ(w[9], 13500);
  v.Hat(0, SDL_HAT_CENTERED);
  ASSERT_TRUE(c->read(w));
  EXPECT_EQ(w[9], -1);

  // The buffer needs one entry per object; three for ten objects makes the read fail.
  std::vector<int32_t> falsch(3);
  EXPECT_FALSE(c->read(falsch));
}

TEST(GameController, ADetachedControllerFailsToRead) {
  auto system = InputSystem::create();
  ASSERT_TRUE(system);
  VirtuellerJoystick v(1, 1);
  ControllerInfo info{v.Instanz(), "virtuell"};
  auto c = GameController::open(*system, info);
  ASSERT_TRUE(c);
  std::vector<int32_t> w(c->objects().size());
  EXPECT_TRUE(c->read(w));
  // Unplugging ends the open controller's reads, and the info taken earlier no longer opens one.
  v.Abziehen();
  EXPECT_FALSE(c->read(w));
  EXPECT_FALSE(GameController::open(*system, info));
}

}  // namespace

// The demo trains' air brakes worked as a new user works them, headless: the
// keys of the README held as a person holds them, through the input-device
// manager of a first start. The brake applied with F must release with R,
// and after a forced braking of the protection or of the vigilance device
// the README's recovery (stop, Frei once the pipe has been empty for 6 s,
// R) must let the train go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DemoLauf.h"
#include "TempDir.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "foundation/RovuBediendaten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/input/Keyboard.h"
#include "vehicle/RovuBremseLuftIndirekt.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

using platform::input::KeyboardFeed;

// The demo layout's keys by scan code.
enum : uint8_t {
  kF = 33, kR = 19, kW = 17, kX = 45, kBildAuf = 201, kU = 22, kH = 35, kLeer = 57, kFrei = 83, kWachsam = 156,
};

constexpr double kTakt = 0.1;  // s per frame while the test only waits

class DemoBremsen : public TDemoTest {};

// A key pressed, held 100 ms and let go, as a person taps it.
void Tippen(TDemoLauf& l, uint8_t taste) {
  KeyboardFeed::scanCode(taste, true);
  l.Lauf.Bilder(4, kBild);
  KeyboardFeed::scanCode(taste, false);
  l.Lauf.Bilder(4, kBild);
}

float Hll(TDemoLauf& l) { return l.Lok()->AntriebBremse.DruckHll(); }
// The highest cylinder pressure of the train's indirect brakes (the multiple
// unit's holding brake stays applied at standstill with the power off).
float Zylinder(TDemoLauf& l) {
  float c = 0;
  for (TFahrzeugInfo* f : l.Zug->Zusammenstellung) {
    for (TBremseBasis* b : f->Fahrzeug->AntriebBremse.Bremsen)
      if (auto* i = dynamic_cast<TBremseLuftIndirektBasis*>(b)) c = std::max(c, i->Zylinderdruck);
  }
  return c;
}
// Frames of `kTakt` until `fertig` holds or `sekunden` have passed; the time it took.
template <class F>
double Warten(TDemoLauf& l, double sekunden, F fertig) {
  double t = 0;
  for (; t < sekunden && !fertig(); t += kTakt) l.Lauf.Bilder(1, kTakt);
  return t;
}
bool Geloest(TDemoLauf& l) { return Hll(l) >= 4.95f && Zylinder(l) <= 0.05f; }

// Whether the cab's control record forces braking (protection or vigilance).
bool Zwangsbremsung(TDemoLauf& l) {
  TBediendaten bd{};
  l.Fuehrerstand()->BediendatenErmitteln(bd);
  return bd.Zwangsbremsung != 0;
}
// The 1000 Hz lamp on the desk as the last frames showed it.
int32_t Lampe1000Hz(TDemoLauf& l) {
  for (const auto& e : l.Fuehrerstand()->AktuelleGrafik->Elemente)
    if (e->Name == "PZB 1000 Hz") return e->AktuellerWert();
  return -1;
}
// Whether the 1000 Hz lamp changes during two seconds.
bool Blinkt(TDemoLauf& l) {
  const int32_t erst = Lampe1000Hz(l);
  bool anders = false;
  for (int i = 0; i < 20; ++i) {
    l.Lauf.Bilder(1, kTakt);
    anders = anders || Lampe1000Hz(l) != erst;
  }
  return anders;
}

// F twice at standstill brakes; R twice back to the running position
// refills the pipe to 5 bar and empties the cylinders of every vehicle.
TEST_F(DemoBremsen, TheBrakeAppliedWithFReleasesWithRInEveryDemoCab) {
  for (const char* zug : {"RB2701", "RB2705", "VT2803", "GZ4711"}) {
    SCOPED_TRACE(zug);
    TDemoLauf lauf(std::string("Fahrplaene\\Demo\\Demo\\") + zug + ".trn");
    ASSERT_TRUE(lauf.Beginnen());
    Tippen(lauf, kF);
    Tippen(lauf, kF);
    Warten(lauf, 20, [] { return false; });
    EXPECT_LT(Hll(lauf), 4.2f);
    EXPECT_GT(Zylinder(lauf), 0.8f);
    Tippen(lauf, kR);
    Tippen(lauf, kR);
    const double t = Warten(lauf, 90, [&] { return Geloest(lauf); });
    EXPECT_TRUE(Geloest(lauf)) << "HL " << Hll(lauf) << " bar, C " << Zylinder(lauf) << " bar after " << t << " s";
  }
}

// A 1000 Hz magnet passed and not acknowledged: each demo cab's protection
// (the relay Indusi, the computer-controlled PZB, the LZB's PZB part) brakes
// and vents the pipe. The README's recovery: once the pipe has been empty
// for more than 6 s Frei ends the forced braking, and the brake valve
// (R, its filling stroke) refills the pipe and releases every brake. With
// the pipe charged again the 1000 Hz lamp no longer blinks.
TEST_F(DemoBremsen, AfterAForcedBrakingFreiAndRReleaseTheBrakes) {
  for (const char* zug : {"RB2701", "VT2803", "RB2705"}) {
    SCOPED_TRACE(zug);
    TDemoLauf lauf(std::string("Fahrplaene\\Demo\\Demo\\") + zug + ".trn");
    ASSERT_TRUE(lauf.Beginnen());
    Tippen(lauf, kBildAuf);  // forwards: the protection in operation
    Warten(lauf, 2, [] { return false; });
    lauf.Fuehrerstand()->EreignisVerarbeiten({1000, 0, ""});
    Warten(lauf, 8, [&] { return Zwangsbremsung(lauf); });
    ASSERT_TRUE(Zwangsbremsung(lauf));
    Warten(lauf, 10, [&] { return Hll(lauf) < 0.2f; });
    EXPECT_LT(Hll(lauf), 0.2f);
    EXPECT_TRUE(Blinkt(lauf)) << "the 1000 Hz lamp does not blink with the pipe empty";
    Warten(lauf, 6, [] { return false; });
    Tippen(lauf, kFrei);
    EXPECT_FALSE(Zwangsbremsung(lauf));
    Tippen(lauf, kR);
    const double t = Warten(lauf, 90, [&] { return Geloest(lauf); });
    EXPECT_TRUE(Geloest(lauf)) << "HL " << Hll(lauf) << " bar, C " << Zylinder(lauf) << " bar after " << t << " s";
    EXPECT_FALSE(Blinkt(lauf)) << "the 1000 Hz lamp still blinks with the pipe charged";
  }
}

}  // namespace

#include "platform/input/Keyboard.h"

#include <mutex>

#include "platform/input/KeyTable.h"

namespace platform::input {
namespace {

// The feed is written by the window and read by the poll, both on the main
// thread; the lock only guards against a stray caller on another thread.
struct SharedState {
  std::mutex lock;
  KeyStates keys{};
  Keyboard::ChangeCounts changes{};
  uint64_t focusGeneration = 1;
  int refuse = 0;
};

SharedState& shared() {
  static SharedState s;
  return s;
}

}  // namespace

void KeyboardFeed::linuxKey(uint32_t linuxKeyCode, bool down) {
  const uint8_t sc = scanCodeFromLinuxKey(linuxKeyCode);
  if (sc != 0) scanCode(sc, down);
}

void KeyboardFeed::scanCode(uint8_t scanCode, bool down) {
  SharedState& s = shared();
  std::lock_guard g(s.lock);
  const uint8_t state = down ? 0x80 : 0;
  if (s.keys[scanCode] != state) ++s.changes[scanCode];
  s.keys[scanCode] = state;
}

void KeyboardFeed::focusLost() {
  SharedState& s = shared();
  std::lock_guard g(s.lock);
  for (size_t k = 0; k < s.keys.size(); ++k) {
    if (s.keys[k] != 0) ++s.changes[k];
  }
  s.keys.fill(0);
  ++s.focusGeneration;
}

Keyboard::Keyboard() = default;
Keyboard::~Keyboard() = default;

std::array<std::string, 256> Keyboard::keyNames() {
  std::array<std::string, 256> names;
  for (const KeyRow& r : keyTable()) names[r.scanCode] = std::string(r.name);
  return names;
}

bool Keyboard::acquire() {
  SharedState& s = shared();
  std::lock_guard g(s.lock);
  if (s.refuse > 0) {
    --s.refuse;
    acquired_ = false;
    return false;
  }
  generation_ = s.focusGeneration;
  acquired_ = true;
  // What happened before acquiring is not this device's input.
  reported_ = s.keys;
  seen_ = s.changes;
  return true;
}

bool Keyboard::acquired() const {
  SharedState& s = shared();
  std::lock_guard g(s.lock);
  return acquired_ && generation_ == s.focusGeneration;
}

bool Keyboard::read(KeyStates& states) {
  SharedState& s = shared();
  std::lock_guard g(s.lock);
  if (!acquired_ || generation_ != s.focusGeneration) {
    acquired_ = false;
    return false;
  }
  for (size_t k = 0; k < states.size(); ++k) {
    const bool down = s.keys[k] != 0;
    // Same state as last read but changed meanwhile: the state between was
    // missed, so it is read now and the present one next time.
    if (down == (reported_[k] != 0) && s.changes[k] != seen_[k]) states[k] = down ? 0 : 0x80;
    else states[k] = s.keys[k];
    reported_[k] = states[k];
    seen_[k] = s.changes[k];
  }
  return true;
}

void Keyboard::refuseAcquire(int count) {
  SharedState& s = shared();
  std::lock_guard g(s.lock);
  s.refuse = count;
}

}  // namespace platform::input

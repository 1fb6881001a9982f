#pragma once
// The keyboard as a polled device. The window that has the keyboard focus
// feeds every key press and release into the one shared key-state table;
// a keyboard device reads the whole table at once, as 256 state bytes by
// scan code (non-zero = down). A key that went down and up again (or up and
// down) since a device's last read reads as the state it missed, and its
// present state at the next read: a tap shorter than a frame is read as a
// press and then a release, never lost. Losing the focus loses the input:
// every key counts as released and each device must acquire again before
// it reads.
#include <array>
#include <cstdint>
#include <string>

namespace platform::input {

using KeyStates = std::array<uint8_t, 256>;

// Fed from the window system on the main thread.
class KeyboardFeed {
 public:
  // A key went down or up; keys without a scan code are ignored.
  static void linuxKey(uint32_t linuxKeyCode, bool down);
  static void scanCode(uint8_t scanCode, bool down);
  // The window lost the focus: all keys up, every acquired device lost.
  static void focusLost();
};

class Keyboard {
 public:
  Keyboard();
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The name of each key by scan code (empty where the keyboard has none).
  static std::array<std::string, 256> keyNames();
  // Takes the input; true on success (always, unless a test refuses it).
  bool acquire();
  bool acquired() const;
  // The state of all keys; false (and nothing read) while not acquired or
  // after the input was lost.
  bool read(KeyStates& states);

  // How often each key changed since the program started; a device compares
  // it with the count at its last read.
  using ChangeCounts = std::array<uint32_t, 256>;

  // Tests: makes the next `count` acquire calls fail.
  static void refuseAcquire(int count);

 private:
  uint64_t generation_ = 0;  // the feed's focus generation at acquiring
  bool acquired_ = false;
  KeyStates reported_{};    // what the last read gave
  ChangeCounts seen_{};     // the change counts at the last read
};

}  // namespace platform::input

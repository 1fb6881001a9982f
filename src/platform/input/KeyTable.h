#pragma once
// The one table between the keys of this machine and the scan codes the
// input layouts store: set-1 scan codes as the layouts count them (extended
// keys with 128 added, 200 = cursor up), their display names, and the Linux
// input-event key code that the window system reports for the same key.
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::input {

struct KeyRow {
  uint8_t scanCode;       // as stored in the layout files
  uint16_t linuxKeyCode;  // evdev KEY_* code
  std::string_view name;
};

// Every key of a full 105-key keyboard, in scan-code order.
std::span<const KeyRow> keyTable();
// The scan code of a Linux key code; 0 when the key has none.
uint8_t scanCodeFromLinuxKey(uint32_t linuxKeyCode);
// The display name of a scan code; empty for codes without a key.
std::string_view keyName(int scanCode);

}  // namespace platform::input

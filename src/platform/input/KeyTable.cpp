/*
 * Translates between Linux key codes, scan codes and key names by searching one constant table
 * from the top. Nothing is built or changed at run time, so the functions need no setup and may be
 * called in any order.
 */
#include "platform/input/KeyTable.h"

#include <array>

namespace platform::input {
namespace {

// Columns are scan code, Linux key code and name. Up to 88 the two codes are equal; above that
// they differ and must be looked up. Num Enter, for example, is 156 (Enter's 28 plus 128) but 96
// on Linux. Each code appears once in its column, so the first match is the only one.
constexpr KeyRow kKeys[] = {
    {1, 1, "Esc"},
    {2, 2, "1"},
    {3, 3, "2"},
    {4, 4, "3"},
    {5, 5, "4"},
    {6, 6, "5"},
    {7, 7, "6"},
    {8, 8, "7"},
    {9, 9, "8"},
    {10, 10, "9"},
    {11, 11, "0"},
    {12, 12, "-"},
    {13, 13, "="},
    {14, 14, "Backspace"},
    {15, 15, "Tab"},
    {16, 16, "Q"},
    {17, 17, "W"},
    {18, 18, "E"},
    {19, 19, "R"},
    {20, 20, "T"},
    {21, 21, "Y"},
    {22, 22, "U"},
    {23, 23, "I"},
    {24, 24, "O"},
    {25, 25, "P"},
    {26, 26, "["},
    {27, 27, "]"},
    {28, 28, "Enter"},
    {29, 29, "Ctrl"},
    {30, 30, "A"},
    {31, 31, "S"},
    {32, 32, "D"},
    {33, 33, "F"},
    {34, 34, "G"},
    {35, 35, "H"},
    {36, 36, "J"},
    {37, 37, "K"},
    {38, 38, "L"},
    {39, 39, ";"},
    {40, 40, "'"},
    {41, 41, "`"},
    {42, 42, "Shift"},
    {43, 43, "\\"},
    {44, 44, "Z"},
    {45, 45, "X"},
    {46, 46, "C"},
    {47, 47, "V"},
    {48, 48, "B"},
    {49, 49, "N"},
    {50, 50, "M"},
    {51, 51, ","},
    {52, 52, "."},
    {53, 53, "/"},
    {54, 54, "Right Shift"},
    {55, 55, "Num *"},
    {56, 56, "Alt"},
    {57, 57, "Space"},
    {58, 58, "Caps Lock"},
    {59, 59, "F1"},
    {60, 60, "F2"},
    {61, 61, "F3"},
    {62, 62, "F4"},
    {63, 63, "F5"},
    {64, 64, "F6"},
    {65, 65, "F7"},
    {66, 66, "F8"},
    {67, 67, "F9"},
    {68, 68, "F10"},
    {69, 69, "Num Lock"},
    {70, 70, "Scroll Lock"},
    {71, 71, "Num 7"},
    {72, 72, "Num 8"},
    {73, 73, "Num 9"},
    {74, 74, "Num -"},
    {75, 75, "Num 4"},
    {76, 76, "Num 5"},
    {77, 77, "Num 6"},
    {78, 78, "Num +"},
    {79, 79, "Num 1"},
    {80, 80, "Num 2"},
    {81, 81, "Num 3"},
    {82, 82, "Num 0"},
    {83, 83, "Num Del"},
    {86, 86, "<>"},
    {87, 87, "F11"},
    {88, 88, "F12"},
    {156, 96, "Num Enter"},
    {157, 97, "Right Ctrl"},
    {181, 98, "Num /"},
    {183, 99, "Print"},
    {184, 100, "Right Alt"},
    {197, 119, "Pause"},
    {199, 102, "Home"},
    {200, 103, "Up"},
    {201, 104, "Page Up"},
    {203, 105, "Left"},
    {205, 106, "Right"},
    {207, 107, "End"},
    {208, 108, "Down"},
    {209, 109, "Page Down"},
    {210, 110, "Insert"},
    {211, 111, "Delete"},
    {219, 125, "Left Windows"},
    {220, 126, "Right Windows"},
    {221, 127, "Application"},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const KeyRow> keyTable() { return kKeys; }

uint8_t scanCodeFromLinuxKey(uint32_t linuxKeyCode) {
  for (const KeyRow& r : kKeys)
    if (r.linuxKeyCode == linuxKeyCode) return r.scanCode;
  // No row uses scan code 0, so it cannot be mistaken for a key.
  return 0;
}

std::string_view keyName(int scanCode) {
  // The argument is compared as an int and not narrowed first, so -1 or 257 finds nothing instead
  // of wrapping onto another key. The returned view points at a string literal and does not
  // expire.
  for (const KeyRow& r : kKeys)
    if (r.scanCode == scanCode) return r.name;
  return {};
}

}  // namespace platform::input

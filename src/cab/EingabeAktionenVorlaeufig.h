#pragma once
// Stand-in for the kinds of an input event until the input-event unit lands
// on this branch; removed then in favour of its header.
#include <cstdint>

inline constexpr uint8_t AktionGedrueckt = 1;    // push button pressed; 2 released
inline constexpr uint8_t AktionAuf = 3;          // upward input pressed; 4 released
inline constexpr uint8_t AktionAb = 5;           // downward input pressed; 6 released
inline constexpr uint8_t AktionZustand = 7;      // state in Wert (network, plug-ins)
inline constexpr uint8_t AktionAchse = 8;        // axis position in Wert

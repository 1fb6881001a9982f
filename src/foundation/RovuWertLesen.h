#pragma once
// The checked readers of data-file values for fields that take only part of
// what the text can say: a whole number of a range (a byte, an index into a
// table, a count that cannot be negative). A value outside is refused the one
// way readers refuse (XMLWertAblehnen): said with the item and its place, the
// file marked read in part, and the field keeps what it held; a text that is
// no whole number is refused as such (IntegerGelesen) and changes nothing.
#include <cstdint>
#include <string>

#include "foundation/RovuAllgKonstanten.h"

// True when the item's value was taken into `feld`.
bool IntegerLesen(const TParse& item, int32_t& feld, int32_t min, int32_t max);
bool ByteLesen(const TParse& item, uint8_t& feld, uint8_t max = 255);
bool WortLesen(const TParse& item, uint16_t& feld);
// A 32-bit value the writer writes unsigned (render states): a decimal up to
// 4294967295, or a negative one taken by its bit pattern.
bool Wort32Lesen(const TParse& item, uint32_t& feld);

// The refusal of a number outside [min, max] (its bounds as written) that
// leaves the field at `bleibt`: "<name> <value> liegt außerhalb von <min>
// bis <max>; es bleibt <bleibt>".
void BereichAblehnen(const TParse& item, const std::string& min, const std::string& max, const std::string& bleibt);

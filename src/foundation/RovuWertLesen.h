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
// A whole number that the field takes its own way where it lies outside
// [0, max] (`gekappt`: limited to the range, else its low byte; a text that
// is no whole number counts as 0, as ReadInteger gives it): the field gets
// that value, and a number outside is said as a refusal, since a save writes
// the field's value in place of the file's.
bool ByteNehmen(const TParse& item, uint8_t& feld, uint8_t max, bool gekappt);
// A 32-bit value the writer writes unsigned (render states): a decimal up to
// 4294967295, or a negative one taken by its bit pattern.
bool Wort32Lesen(const TParse& item, uint32_t& feld);

// An element that stands once in its parent, met a second time: its content
// goes over what the first gave, and a save writes only that, so it is
// refused the one way. `gelesen` keeps a bit for each such element of the
// parent (clear before the parent is read); `bit` is this one's.
void EinmaligesElement(const TParse& item, uint32_t& gelesen, unsigned bit);

// The refusal of a number outside [min, max] (its bounds as written):
// "<name> <value> liegt außerhalb von <min> bis <max>; <folge>", where
// `folge` says what the field holds now ("es bleibt 5", "es gilt 4").
void BereichAblehnen(const TParse& item, const std::string& min, const std::string& max, const std::string& folge);

#pragma once
// Tolerant reading of the attribute texts of data files: numbers, dates,
// booleans and colours. A text that is not what it should be is reported as a
// warning and read as the neutral value, so the caller goes on with defaults.
// None of these depends on, or changes, process-wide locale settings.
#include <cstdint>
#include <string>
#include <string_view>

// Telling whether the text was a value of the kind: true with the value in
// `wert`; false, refused as the forms below say, with `wert` as it was.
bool IntegerGelesen(std::string_view text, int32_t& wert);
bool Int64Gelesen(std::string_view text, int64_t& wert);
bool SingleGelesen(std::string_view text, float& wert);

// The forms below are read for every number of every file: defined here, so
// that a read costs one call, not one per form.
//
// The forms for a field that keeps a value of its own where the text is none
// of the kind: the text is refused as below (reported; in a running read its
// file is marked read in part), and `vorgabe` comes back in place of 0.
inline int32_t ReadInteger(std::string_view text, int32_t vorgabe) {
  IntegerGelesen(text, vorgabe);
  return vorgabe;
}
inline float ReadSingle(std::string_view text, float vorgabe) {
  SingleGelesen(text, vorgabe);
  return vorgabe;
}
// Whole text as a decimal integer with optional sign ("$" or "0x" for
// hexadecimal), blanks around it allowed; "" gives 0 silently; anything else
// that is no integer of the range gives 0 with a warning.
inline int32_t ReadInteger(std::string_view text) { return ReadInteger(text, 0); }
// As ReadInteger, 64-bit; an empty text is reported too.
inline int64_t ReadInt64(std::string_view text) {
  int64_t wert = 0;
  Int64Gelesen(text, wert);
  return wert;
}
// Whole text as a decimal number with "." or "," as separator and an optional
// exponent; "" gives 0 silently; "inf", "nan", hex floats and other texts give
// 0 with a warning.
inline float ReadSingle(std::string_view text) { return ReadSingle(text, 0.0f); }

// "yyyy-mm-dd" with an optional "hh:nn[:ss[.zzz]]" after a blank, as days
// since 1899-12-30; a date alone is midnight. Failures (and "") give 0 with a warning.
double ReadDateTime(std::string_view text);
// The time of day of a date-time (days; the date part dropped) as "hh:nn:ss",
// rounded to the second; 00:00:00 for a value that is not a number.
std::string UhrzeitText(double tage);

// True exactly for "1" (the cells of the editors' grids).
bool ReadBoolean(std::string_view text);
// A boolean of a data file: "1" true and "0" false, the only texts the writer
// has ever written; any other text, an empty one too, is refused as above
// and gives `vorgabe`.
bool ReadBoolean(std::string_view text, bool vorgabe);
std::string BooleanText(bool wert);

// "" -> 0; a text starting with "0" is hexadecimal (HexWert); else decimal.
// A hexadecimal text with a character that is no hexadecimal digit is read
// by HexWert's rule (as 0) and refused as above: a save would write the
// colour so.
uint32_t ReadFarbe(std::string_view text);
// HexWert of a value read from a data file: a text with a character that is
// no hexadecimal digit is read by HexWert's rule and refused as above.
uint32_t HexWertGeprueft(std::string_view text);
// Hexadecimal digits, the last one lowest; the shift wraps after eight digits,
// so a leading ninth "0" is harmless. Other characters count as 0.
uint32_t HexWert(std::string_view text);

// The lowest `stellen` bits as "1"/"0", highest first; 0 digits means all 32
// without leading zeros ("0" for the value 0).
std::string BinaerText(uint32_t wert, int stellen);
// Every "1" at position i from the right sets bit i.
uint32_t BinaerWert(std::string_view text);

// Blanks (and tabs when asked) removed at both ends.
std::string LeerzeichenEntfernen(std::string_view text, bool mitTabs);

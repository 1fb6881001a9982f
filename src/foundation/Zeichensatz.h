#pragma once
// Conversions between the UTF-8 the program keeps in memory and the
// Windows-1252 code page of older files and of the files it writes for
// Windows tools.
#include <cstdint>
#include <string>
#include <string_view>

// Every byte becomes its character; the five bytes Windows-1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, so the conversion back gives the same bytes.
std::string Windows1252NachUtf8(std::string_view text);

// Characters without a Windows-1252 code, and bytes that are not valid UTF-8,
// become '?'.
std::string Utf8NachWindows1252(std::string_view text);

// Appends the character `c` (at most U+10FFFF, no surrogate) in UTF-8.
void Utf8Anhaengen(std::string& out, char32_t c);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IstUtf8(std::string_view text);

// The number of characters of well-formed UTF-8 `text`, or -1 when it is not
// (as IstUtf8 says).
int64_t Utf8Zeichenzahl(std::string_view text);

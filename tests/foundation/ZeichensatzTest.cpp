#include "foundation/Zeichensatz.h"

#include <gtest/gtest.h>

#include <string>

TEST(Zeichensatz, Windows1252RoundTripsEveryByte) {
  std::string alle;
  for (int b = 0; b < 256; ++b) alle += static_cast<char>(b);
  const std::string utf8 = Windows1252NachUtf8(alle);
  EXPECT_TRUE(IstUtf8(utf8));
  EXPECT_EQ(Utf8NachWindows1252(utf8), alle);
}

TEST(Zeichensatz, ConvertsTheGermanAndTypographicCharacters) {
  struct Fall {
    std::string cp1252, utf8;
  } faelle[] = {
      {"Gr\xFC\xDF" "e \xC4\xD6\xDC", "Grüße ÄÖÜ"},
      {"\x80 \x84\x93\x94 \x96", "€ „“” –"},
      {"m/s\xB2", "m/s²"},
      {"", ""},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Windows1252NachUtf8(f.cp1252), f.utf8);
    EXPECT_EQ(Utf8NachWindows1252(f.utf8), f.cp1252);
  }
}

TEST(Zeichensatz, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8NachWindows1252("a\xE2\x86\x92" "b"), "a?b");          // U+2192 has no code
  EXPECT_EQ(Utf8NachWindows1252("\xF0\x9F\x9A\x82"), "?");              // outside the BMP
  EXPECT_EQ(Utf8NachWindows1252("x\xFC" "y"), "x?y");                  // a lone Windows-1252 byte
  EXPECT_EQ(Utf8NachWindows1252("\xC3"), "?");                         // cut off at the end
}

TEST(Zeichensatz, IstUtf8RejectsWhatIsNotWellFormed) {
  struct Fall {
    std::string text;
    bool gueltig;
  } faelle[] = {
      {"plain", true},         {"Führerstand", true},   {"\xF4\x8F\xBF\xBF", true},
      {"F\xFChrer", false},    {"\xC0\xAF", false},      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xE2\x82", false},
      {"\x80", false},
  };
  for (const auto& f : faelle) EXPECT_EQ(IstUtf8(f.text), f.gueltig) << f.text;
}

TEST(Zeichensatz, CharactersAreCountedWhereverTheyStandInLongRuns) {
  // ASCII runs are passed in blocks: a character of several bytes, or a byte
  // that is not UTF-8, must be found at every place inside and after one.
  for (size_t vorne = 0; vorne < 40; ++vorne) {
    const std::string a(vorne, 'a');
    EXPECT_EQ(Utf8Zeichenzahl(a + "\xE2\x82\xAC" + a + "b"), static_cast<int64_t>(2 * vorne + 2)) << vorne;
    EXPECT_EQ(Utf8Zeichenzahl(a + "\xFC" + a), -1) << vorne;
  }
}

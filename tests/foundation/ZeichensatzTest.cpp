#include "foundation/Zeichensatz.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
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

namespace {

// Well-formed UTF-8 decoded byte by byte, as the standard's table of
// well-formed sequences gives it: the characters, or -1.
int64_t ZeichenzahlNachTabelle(const std::string& text) {
  int64_t zeichen = 0;
  for (size_t i = 0; i < text.size(); ++zeichen) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t laenge = 1;
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (b < 0x80) laenge = 1;
    else if (b >= 0xC2 && b <= 0xDF) laenge = 2;
    else if (b == 0xE0) laenge = 3, min2 = 0xA0;
    else if (b >= 0xE1 && b <= 0xEC) laenge = 3;
    else if (b == 0xED) laenge = 3, max2 = 0x9F;
    else if (b >= 0xEE && b <= 0xEF) laenge = 3;
    else if (b == 0xF0) laenge = 4, min2 = 0x90;
    else if (b >= 0xF1 && b <= 0xF3) laenge = 4;
    else if (b == 0xF4) laenge = 4, max2 = 0x8F;
    else return -1;
    if (text.size() - i < laenge) return -1;
    for (size_t k = 1; k < laenge; ++k) {
      const auto f = static_cast<unsigned char>(text[i + k]);
      if (f < (k == 1 ? min2 : 0x80) || f > (k == 1 ? max2 : 0xBF)) return -1;
    }
    i += laenge;
  }
  return zeichen;
}

}  // namespace

TEST(Zeichensatz, MixedBlocksCountAsTheTableSays) {
  // Two-byte characters are checked a block of sixteen bytes at a time; a
  // sequence at a block's edge, a stray continuation, an overlong start and
  // longer sequences must still be judged as byte by byte.
  const std::string stuecke[] = {"\xC3\xBC", "\xC3\x9F", "\xC2\x80", "\xDF\xBF", "\xC1\xBF", "\xC0\x80",
                                 "\x80",     "\xBF",     "\xC3",     "\xE2\x82\xAC", "\xED\xA0\x80",
                                 "\xF0\x9F\x9A\x82", "\xF4\x90\x80\x80", "\xE0\x80\xAF", "\xC3\xC3", "\xFF"};
  for (size_t vorne = 0; vorne < 40; ++vorne) {
    for (const std::string& stueck : stuecke) {
      for (const std::string& zweites : {std::string("\xC3\xA4"), stueck}) {
        const std::string text = std::string(vorne, 'x') + stueck + "ab" + zweites + std::string(20, 'y');
        EXPECT_EQ(Utf8Zeichenzahl(text), ZeichenzahlNachTabelle(text)) << vorne << " " << stueck.size();
      }
    }
  }
  // Random texts of ASCII, umlauts and faulty bytes, long enough for every
  // path; a fixed seed keeps failures repeatable.
  std::mt19937 zufall(4711);
  const char* const teile[] = {"a", "Z", " ", "\xC3\xBC", "\xC3\x9F", "\xC3\x84", "\xE2\x80\x9E", "\x80", "\xC3", "\xC1\x81", "\xF0\x9F\x98\x80"};
  for (int runde = 0; runde < 400; ++runde) {
    std::string text;
    const bool fehlerErlaubt = runde % 2 == 0;
    const size_t laenge = zufall() % 200;
    while (text.size() < laenge) {
      const size_t wahl = zufall() % (fehlerErlaubt ? std::size(teile) : 7);
      // Mostly ASCII runs, as in the data files.
      text += zufall() % 4 == 0 ? std::string(teile[wahl]) : std::string(zufall() % 12, 'q');
    }
    EXPECT_EQ(Utf8Zeichenzahl(text), ZeichenzahlNachTabelle(text)) << runde;
  }
}

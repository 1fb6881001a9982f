#include "foundation/RovuParsen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "MeldungsMitschnitt.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXML.h"

namespace {

struct Fall {
  const char* text;
  double wert;
  bool gemeldet;
};

// Reads every case and checks the value and whether a warning naming the text came.
template <typename Leser>
void Pruefen(const char* routine, Leser leser, std::initializer_list<Fall> faelle) {
  for (const Fall& f : faelle) {
    testsupport::MeldungsMitschnitt mitschnitt;
    EXPECT_DOUBLE_EQ(static_cast<double>(leser(f.text)), f.wert) << routine << " \"" << f.text << "\"";
    EXPECT_EQ(mitschnitt.Anzahl(), f.gemeldet ? 1u : 0u) << routine << " \"" << f.text << "\"";
    if (f.gemeldet && mitschnitt.Anzahl() == 1) {
      EXPECT_EQ(mitschnitt.Eintraege()[0].schwere, 2);
      EXPECT_NE(mitschnitt.Eintraege()[0].text.find(f.text), std::string::npos) << mitschnitt.Eintraege()[0].text;
    }
  }
}

// The full grammar of a float text, read independently of the reader: blanks
// around, sign, digits with one separator ('.' or ','), exponent; the double
// nearest to it, or nothing where the text is none or out of range.
std::optional<double> VollLesen(std::string_view text) {
  static const std::regex kGrammatik(R"([ \t]*([+-]?)(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?[ \t]*)");
  for (const char trenner : {'.', ','}) {
    std::string t(text);
    if (trenner == ',') {
      if (t.find('.') != std::string::npos) continue;
      std::replace(t.begin(), t.end(), ',', '.');
    }
    std::smatch m;
    if (!std::regex_match(t, m, kGrammatik)) continue;
    const std::string zahl = (m[1] == "-" ? "-" : "") + m[2].str() + m[3].str();
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
    if (ende != zahl.data() + zahl.size() || fehler != std::errc()) return std::nullopt;
    if (!(std::fabs(wert) <= std::numeric_limits<float>::max())) return std::nullopt;
    return wert;
  }
  return std::nullopt;
}

// Warnings go nowhere while it lives (the message recording still sees them).
struct WarnungenStumm {
  WarnungenStumm() { WarnungsFensterSetzen([](const std::string&) {}); }
  ~WarnungenStumm() { WarnungsFensterSetzen({}); }
};

}  // namespace

TEST(RovuParsen, ReadIntegerTakesTheWholeText) {
  Pruefen("ReadInteger", static_cast<int32_t (*)(std::string_view)>(ReadInteger),
          {{"", 0, false},
           {"42", 42, false},
           {"  -17", -17, false},
           {"+5 ", 5, false},
           {"$1F", 31, false},
           {"0x1f", 31, false},
           {"$FFFFFFFF", -1, false},
           {"999999999", 999999999, false},
           {"-0", 0, false},
           {"2147483647", 2147483647, false},
           {"-2147483648", -2147483648.0, false},
           {"2147483648", 0, true},
           {"12a", 0, true},
           {"abc", 0, true},
           {"1,5", 0, true},
           {"1.5", 0, true},
           {"-", 0, true},
           {"$", 0, true}});
}

TEST(RovuParsen, ReadInt64ReportsEvenTheEmptyText) {
  Pruefen("ReadInt64", ReadInt64,
          {{"", 0, true}, {"9000000000", 9000000000.0, false}, {"-$10", -16, false}, {"9x", 0, true}});
}

TEST(RovuParsen, ReadSingleAcceptsPointOrCommaAndNothingElse) {
  Pruefen("ReadSingle", static_cast<float (*)(std::string_view)>(ReadSingle),
          {{"", 0, false},
           {"1,5", 1.5, false},
           {"1.5", 1.5, false},
           {" -2.25 ", -2.25, false},
           {"1e3", 1000, false},
           {"2,5E-1", 0.25, false},
           {".5", 0.5, false},
           {"5.", 5, false},
           {"-.5", -0.5, false},
           {"7", 7, false},
           {"abc", 0, true},
           {"12a", 0, true},
           {"1.000,5", 0, true},
           {"1,5.2", 0, true},
           {"inf", 0, true},
           {"nan", 0, true},
           {"0x1p3", 0, true},
           {"1e", 0, true},
           {"1e39", 0, true},
           {"-", 0, true},
           {".", 0, true},
           {"-.", 0, true},
           {"1.5-", 0, true}});
}

TEST(RovuParsen, ReadSingleRoundsAsTheFullDecimalConversion) {
  // Short texts take a quicker way; at and past its limits (19 digits, 2^53,
  // 10^22) the value must still be the correctly rounded double made float.
  for (const char* text :
       {"0.1", "-0", "0.30000000000000004", "16777217", "9007199254740992", "9007199254740993",
        "1234567890123456789", "12345678901234567890", "0.000000000000000000001", "4.5e-22", "1e-23", "1e22",
        "1e23", "3,4028234e38", "123456.7890123", "-2.5E+5", "0000000000000000000000012.5"}) {
    std::string punkt = text;
    std::replace(punkt.begin(), punkt.end(), ',', '.');
    double genau = 0;
    std::from_chars(punkt.data(), punkt.data() + punkt.size(), genau);
    testsupport::MeldungsMitschnitt mitschnitt;
    const float wert = ReadSingle(text);
    EXPECT_EQ(std::bit_cast<uint32_t>(wert), std::bit_cast<uint32_t>(static_cast<float>(genau))) << text;
    EXPECT_EQ(mitschnitt.Anzahl(), 0u) << text;
  }
}

TEST(RovuParsen, ReadSingleMatchesTheFullConversionOverManyTexts) {
  // The short way takes writer texts at their fixed shapes and estimates the
  // quotient, dividing only near a midpoint between two floats: texts written
  // by the writer, random short decimals, decimals at and around such
  // midpoints, and texts of every length around the 8- and 16-byte marks
  // with '-', '.' anywhere and a stray byte anywhere must all give the bits
  // of the correctly rounded double made float, or 0 and one warning where
  // the full grammar takes no number.
  std::vector<std::string> texte;
  uint64_t zustand = 0x9E3779B97F4A7C15ull;
  const auto zufall = [&zustand] {
    zustand ^= zustand << 13, zustand ^= zustand >> 7, zustand ^= zustand << 17;
    return zustand;
  };
  char puffer[64];
  for (int i = 0; i < 20000; ++i) {
    const float x = std::bit_cast<float>(static_cast<uint32_t>(zufall()) & 0x4FFFFFFFu);  // up to ~1e10
    texte.push_back(TRovuXML::SingleText(x));
    texte.push_back(TRovuXML::SingleGenauText(x));
    if (!(x > 1e-30f)) continue;
    const double mitte = (static_cast<double>(x) + static_cast<double>(std::nextafter(x, 1e30f))) / 2;
    for (int stellen : {9, 12, 15, 16, 17}) {
      std::snprintf(puffer, sizeof puffer, "%.*f", stellen - 1 - static_cast<int>(std::floor(std::log10(mitte))),
                    mitte);
      texte.push_back(puffer);
    }
    std::string ziffern = std::to_string(zufall() % 10000000000000000000ull);
    ziffern.resize(1 + zufall() % ziffern.size());
    ziffern.insert(zufall() % (ziffern.size() + 1), ".");
    texte.push_back((zufall() & 1 ? "-" : "") + ziffern);
  }
  const std::string kZiffern = "90876543219087654321";
  for (size_t laenge = 1; laenge <= 20; ++laenge) {
    for (size_t punkt = 0; punkt <= laenge + 1; ++punkt) {
      std::string text = kZiffern.substr(0, laenge);
      if (punkt <= laenge) text.insert(punkt, ".");
      for (const std::string vorn : {"", "-"}) {
        texte.push_back(vorn + text);
        if (punkt != 0 && punkt != laenge / 2 && punkt != laenge && punkt != laenge + 1) continue;
        // Bytes next to the digits and the '.', and ones only their low bits share.
        for (size_t stelle = 0; stelle < text.size(); ++stelle) {
          for (const char fremd : {'/', ':', '-', '+', ',', '.', ' ', 'e', 'a', '\0', '\x80', '\xAE', '\xB0', '\xFF'}) {
            std::string falsch = text;
            falsch[stelle] = fremd;
            texte.push_back(vorn + falsch);
          }
        }
      }
    }
  }
  for (const char* text : {"0", "-0", "-0.0", "00000000", "0000000000000000", "-9007199254740992", "9007199254740993",
                           "900719925474099.3", ".9007199254740993", "99999999", "9999999999999999"}) {
    texte.push_back(text);
  }
  const WarnungenStumm stumm;  // thousands of bad texts: their warnings are counted, not printed
  for (const std::string& text : texte) {
    const std::optional<double> genau = VollLesen(text);
    testsupport::MeldungsMitschnitt mitschnitt;
    const float wert = ReadSingle(text);
    if (genau) {
      ASSERT_EQ(std::bit_cast<uint32_t>(wert), std::bit_cast<uint32_t>(static_cast<float>(*genau))) << text;
      ASSERT_EQ(mitschnitt.Anzahl(), 0u) << text;
    } else {
      ASSERT_EQ(std::bit_cast<uint32_t>(wert), 0u) << text;
      ASSERT_EQ(mitschnitt.Anzahl(), 1u) << text;
    }
  }
}

TEST(RovuParsen, ShortDecimalsAsTheDoubleMadeFloat) {
  // Up to seven decimals and a mantissa below 2^24 are multiplied by the
  // rounded power of ten without a check of the product; that must give the
  // bits of the double rounded to float, for
  // random texts and for the largest mantissas, where floats lie furthest
  // apart relative to the decimals.
  uint64_t zustand = 0x243F6A8885A308D3ull;
  const auto zufall = [&zustand] {
    zustand ^= zustand << 13, zustand ^= zustand >> 7, zustand ^= zustand << 17;
    return zustand;
  };
  std::vector<std::pair<uint64_t, int>> faelle;
  for (int i = 0; i < 200000; ++i) faelle.emplace_back(zufall() % (uint64_t{1} << 24), static_cast<int>(zufall() % 8));
  for (uint64_t m = (uint64_t{1} << 24) - 2000; m < (uint64_t{1} << 24) + 2; ++m) {
    for (int k = 0; k <= 8; ++k) faelle.emplace_back(m, k);
  }
  for (const auto& [mantisse, nachkomma] : faelle) {
    std::string text = std::to_string(mantisse);
    const auto stellen = static_cast<size_t>(nachkomma);
    if (stellen > 0) {
      if (text.size() <= stellen) text.insert(0, stellen + 1 - text.size(), '0');
      text.insert(text.size() - stellen, ".");
    }
    double genau = 0;
    std::from_chars(text.data(), text.data() + text.size(), genau);
    ASSERT_EQ(std::bit_cast<uint32_t>(ReadSingle(text)), std::bit_cast<uint32_t>(static_cast<float>(genau))) << text;
    ASSERT_EQ(std::bit_cast<uint32_t>(ReadSingle("-" + text)), std::bit_cast<uint32_t>(static_cast<float>(-genau)))
        << text;
  }
}

TEST(RovuParsen, ReadInt64TakesTheWholeRange) {
  Pruefen("ReadInt64", ReadInt64,
          {{"9223372036854775807", 9223372036854775807.0, false},
           {"-9223372036854775808", -9223372036854775808.0, false},
           {"9223372036854775808", 0, true},
           {"$FFFFFFFFFFFFFFFF", -1, false},
           {"0x10000000000000000", 0, true},
           {"99999999999999999999", 0, true}});
}

TEST(RovuParsen, IntegersOfEveryLengthAsTheFullConversion) {
  // Short integer texts are read at once, by a loop or eight digits at a
  // time: every length around those marks, with '-' and with a stray byte
  // anywhere, must give the full conversion's value, or 0 and a warning.
  const WarnungenStumm stumm;
  const std::string kZiffern = "90876543219087654321";
  std::vector<std::string> texte;
  for (size_t laenge = 1; laenge <= 20; ++laenge) {
    for (const std::string vorn : {"", "-", "0", "-00"}) {
      const std::string text = vorn + kZiffern.substr(0, laenge);
      texte.push_back(text);
      texte.push_back(vorn + std::string(laenge, '9'));
      for (size_t stelle = 0; stelle < text.size(); ++stelle) {
        for (const char fremd : {'/', ':', '.', 'g', '\0', '\x80', '\xB0', '\xFF'}) {
          std::string falsch = text;
          falsch[stelle] = fremd;
          texte.push_back(falsch);
        }
      }
    }
  }
  for (const char* text : {"2147483647", "-2147483648", "2147483648", "-2147483649", "4294967295", "9999999999",
                           "-9999999999", "9223372036854775807", "-9223372036854775808", "9223372036854775808"}) {
    texte.push_back(text);
  }
  const auto pruefen = [](const std::string& text, auto leser, auto muster) {
    decltype(muster) genau = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), genau);
    const bool gueltig = !text.empty() && ende == text.data() + text.size() && fehler == std::errc();
    testsupport::MeldungsMitschnitt mitschnitt;
    ASSERT_EQ(leser(text), gueltig ? genau : 0) << text;
    ASSERT_EQ(mitschnitt.Anzahl(), gueltig ? 0u : 1u) << text;
  };
  for (const std::string& text : texte) {
    pruefen(text, static_cast<int32_t (*)(std::string_view)>(ReadInteger), int32_t{});
    pruefen(text, ReadInt64, int64_t{});
  }
}

TEST(RovuParsen, ReadDateTimeGivesDaysSince18991230) {
  Pruefen("ReadDateTime", ReadDateTime,
          {{"1899-12-30", 0, false},
           {"1900-01-01", 2, false},
           {"2000-01-01", 36526, false},
           {"2000-01-01 12:00:00", 36526.5, false},
           {" 2000-01-01 06:00 \t", 36526.25, false},
           {"2024-02-29 18:00:00", 45351.75, false},
           {"1899-12-29 06:00:00", -1.25, false},
           {"", 0, true},
           {"2023-02-29", 0, true},
           {"2000-13-01", 0, true},
           {"2000-01-01 25:00:00", 0, true},
           {"2000-01-01 23:60:00", 0, true},
           {"0000-01-01", 0, true},
           {"01.01.2000", 0, true},
           {"2000-01-01x", 0, true}});
}

TEST(RovuParsen, ReadDateTimeReadsTheWritersFormsAsTheGeneralGrammar) {
  // The writer's two forms are read at their fixed places; the same text
  // with a blank in front takes the general grammar. Both must give the same
  // bits, or both 0 and a warning, and the day count of every date must be
  // the calendar's.
  const WarnungenStumm stumm;
  using namespace std::chrono;
  const sys_days null = 1899y / December / 30;
  const auto vergleichen = [](const std::string& text) {
    testsupport::MeldungsMitschnitt fest;
    const double wert = ReadDateTime(text);
    const size_t festGemeldet = fest.Anzahl();
    testsupport::MeldungsMitschnitt allgemein;
    EXPECT_EQ(std::bit_cast<uint64_t>(wert), std::bit_cast<uint64_t>(ReadDateTime(" " + text))) << text;
    EXPECT_EQ(festGemeldet, allgemein.Anzahl()) << text;
    return wert;
  };
  char text[32];
  for (int jahr : {1, 1899, 1900, 2000, 2023, 2024, 9999}) {
    for (sys_days t = year(jahr) / January / 1; t <= sys_days(year(jahr) / December / 31); t += days(1)) {
      const year_month_day ymd(t);
      std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                    static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
      ASSERT_EQ(vergleichen(text), static_cast<double>((t - null).count())) << text;
      const unsigned sekunde = static_cast<unsigned>((t - null).count() * 7919 % 86400);
      std::snprintf(text + 10, sizeof text - 10, " %02u:%02u:%02u", sekunde / 3600, sekunde / 60 % 60, sekunde % 60);
      vergleichen(text);
    }
  }
  for (const char* tag : {"2024-02-29", "1899-12-29", "1899-12-30", "2023-03-15"}) {
    for (unsigned sekunde = 0; sekunde < 86400; ++sekunde) {
      std::snprintf(text, sizeof text, "%s %02u:%02u:%02u", tag, sekunde / 3600, sekunde / 60 % 60, sekunde % 60);
      vergleichen(text);
    }
  }
  // Out of range, no digit where one must be, other separators.
  for (const char* falsch :
       {"2023-00-10", "2023-13-10", "2023-19-10", "2023-01-00", "2023-01-32", "2023-02-29", "2024-02-30",
        "2023-04-31", "0000-01-01", "2023-01-01 24:00:00", "2023-01-01 23:60:00", "2023-01-01 23:59:60",
        "2023-01-01 99:99:99", "/023-01-01", "2:23-01-01", "2023-0:-01", "2023-01-0/", "2023/01/01", "2023-01/01",
        "2023-01-01T12:00:00", "2023-01-01 12-00-00", "2023-01-01 12:00/00", "2023-01-01 1:00:000",
        "2023-01-01 12:0a:00", "2023-01-01 12:00:0\x80", "\xB2""023-01-01", "2023-01-01\x20\x20\x20:00:00"}) {
    vergleichen(falsch);
  }
}

TEST(RovuParsen, HexWertTakesEveryByteAtEveryPlace) {
  // Eight digits (after a leading one that counts as 0) are read at once:
  // every byte value at every place must count as its digit or as 0, the
  // last digit lowest and a ninth wrapping onto the first.
  const auto erwartet = [](const std::string& text) {
    uint32_t wert = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[text.size() - 1 - i];
      const int z = std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : 0;
      wert |= static_cast<uint32_t>(z) << (4 * (i % 8));
    }
    return wert;
  };
  for (const std::string vorn : {"", "0", "G", "1", "F", "00"}) {
    for (size_t stelle = 0; stelle < 8; ++stelle) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text = vorn + "9aF05bE7";
        text[vorn.size() + stelle] = static_cast<char>(byte);
        ASSERT_EQ(HexWert(text), erwartet(text)) << text;
      }
    }
  }
}

TEST(RovuParsen, ColoursBooleansAndBits) {
  Pruefen("ReadFarbe", ReadFarbe,
          {{"", 0, false},
           {"0FF00FF00", 0xFF00FF00u, false},
           {"00000FF", 0xFF, false},
           {"255", 255, false},
           {"4278190335", 4278190335.0, false},
           {"-1", 0xFFFFFFFFu, false}});
  // The writer's colours, up to eight digits behind one "0", are read at
  // once; every other text as HexWert reads it, refused where it holds what
  // is no digit or a leading digit the wrap would add in.
  Pruefen("HexWertGeprueft", HexWertGeprueft,
          {{"", 0, false},
           {"FF00FF00", 0xFF00FF00u, false},
           {"0FF00FF00", 0xFF00FF00u, false},
           {"0000000012", 0x12, false},
           {"1FF00FF00", 0xFF00FF01u, true},
           {"0FF1EBE?F", 0xFF1EBE0Fu, true},
           {"aG", 0xA0, true}});
  EXPECT_EQ(HexWert("1FFFFFFFF"), 0xFFFFFFFFu);  // the ninth digit wraps onto the lowest
  EXPECT_EQ(HexWert("aBc"), 0xABCu);
  EXPECT_EQ(HexWert("G1234567F"), 0x1234567Fu);  // other characters count as 0
  EXPECT_EQ(HexWert("1x"), 0x10u);
  EXPECT_EQ(HexWert("0000000012"), 0x12u);

  EXPECT_TRUE(ReadBoolean("1"));
  for (const char* nein : {"0", "", "true", " 1", "2"}) EXPECT_FALSE(ReadBoolean(nein)) << nein;
  EXPECT_EQ(BooleanText(true), "1");
  EXPECT_EQ(BooleanText(false), "0");

  EXPECT_EQ(BinaerText(5, 4), "0101");
  EXPECT_EQ(BinaerText(0x1D, 4), "1101");
  EXPECT_EQ(BinaerText(5, 0), "101");
  EXPECT_EQ(BinaerText(0, 0), "0");
  EXPECT_EQ(BinaerWert("0101"), 5u);
  EXPECT_EQ(BinaerWert(BinaerText(0x80000001u, 32)), 0x80000001u);

  EXPECT_EQ(LeerzeichenEntfernen(" \ta b\t ", false), "\ta b\t");
  EXPECT_EQ(LeerzeichenEntfernen(" \ta b\t ", true), "a b");
}

TEST(RovuParsen, FailuresReportTheLanguageTableTexts) {
  struct Erwartung {
    std::string text;
    void (*lesen)();
  } faelle[] = {
      {"Konvertierung von \"12a\" in ganze Zahl fehlgeschlagen", [] { ReadInteger("12a"); }},
      {"Konvertierung von \"abc\" in Gleitkommazahl fehlgeschlagen", [] { ReadSingle("abc"); }},
      {"Konvertierung von \"01.01.2000\" in ganze Datum/Zeit fehlgeschlagen", [] { ReadDateTime("01.01.2000"); }},
  };
  for (const Erwartung& f : faelle) {
    testsupport::MeldungsMitschnitt mitschnitt;
    f.lesen();
    ASSERT_EQ(mitschnitt.Anzahl(), 1u) << f.text;
    EXPECT_EQ(mitschnitt.Eintraege()[0].text, f.text);
  }
}

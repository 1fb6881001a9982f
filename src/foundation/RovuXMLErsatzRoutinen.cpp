// Stand-ins for the tolerant parsers and folder texts of the general routines.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXMLIntern.h"

namespace RovuXMLIntern {
namespace {

// Only blanks and tabs at the two ends go; a text of nothing else comes back empty. A CR or LF
// stays and later makes the conversion fail.
std::string Getrimmt(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

void Fehler(const char* schluessel, const char* muster, const std::string& text) {
  SystemFehlerMeldung(0, Formatieren(Text(schluessel, muster), {text}), 2);
}

// Takes leading blanks, one sign, an optional "$" for hexadecimal, then digits up to the very end:
// " -12" and "$1F" are read, "12 " and "+" are refused. The digits are read as an unsigned amount
// first, so that range and sign can be checked before `wert` is set.
bool GanzzahlLesen(const std::string& text, int64_t& wert, int64_t min, int64_t max) {
  std::string t = text;
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  t = t.substr(a);
  bool negativ = false;
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') negativ = t[i++] == '-';
  int basis = 10;
  if (i < t.size() && t[i] == '$') {
    basis = 16;
    ++i;
  }
  uint64_t betrag = 0;
  const auto [ende, ec] = std::from_chars(t.data() + i, t.data() + t.size(), betrag, basis);
  if (ec != std::errc() || ende != t.data() + t.size() || i == t.size()) return false;
  if (basis == 16 && !negativ) {
    // An unsigned hexadecimal may fill all bits of the target type and is then taken as two's
    // complement. For 32 bits, "$FFFFFFFF" is 4294967295, above max, and less 4294967296 gives -1.
    // For 64 bits the cast has already wrapped, so the subtraction, which would overflow there, is
    // not reached.
    if (betrag > static_cast<uint64_t>(max) * 2 + 1) return false;
    wert = static_cast<int64_t>(betrag);
    if (wert > max) wert -= (max + 1) * 2;
    return true;
  }
  // The negative side reaches one further: with 32 bits "-2147483648" passes and "2147483648" does
  // not.
  if (negativ ? betrag > static_cast<uint64_t>(max) + 1 : betrag > static_cast<uint64_t>(max)) return false;
  wert = negativ ? -static_cast<int64_t>(betrag) : static_cast<int64_t>(betrag);
  return wert >= min;
}

bool KommazahlLesen(std::string t, float& wert) {
  t = Getrimmt(t);
  if (t.empty()) return false;
  // from_chars ignores the locale and knows only the point. It stops at a comma, so "1,5" sets
  // `wert` to 1 and still returns false; use `wert` only after true.
  const auto [ende, ec] = std::from_chars(t.data(), t.data() + t.size(), wert);
  return ec == std::errc() && ende == t.data() + t.size();
}

}  // namespace

int32_t ReadInteger(const std::string& text) {
  if (text.empty()) return 0;
  int64_t wert = 0;
  if (!GanzzahlLesen(text, wert, INT32_MIN, INT32_MAX)) {
    Fehler("RovuAllgStandardoperationen.ReadInteger", "Konvertierung von \"%s\" in ganze Zahl fehlgeschlagen",
           text);
    return 0;
  }
  return static_cast<int32_t>(wert);
}

int64_t ReadInt64(const std::string& text) {
  // Unlike in ReadInteger, an empty text is reported here before 0 is returned.
  int64_t wert = 0;
  if (!GanzzahlLesen(text, wert, INT64_MIN, INT64_MAX)) {
    Fehler("RovuAllgStandardoperationen.ReadInteger", "Konvertierung von \"%s\" in ganze Zahl fehlgeschlagen",
           text);
    return 0;
  }
  return wert;
}

float ReadSingle(const std::string& text) {
  if (text.empty()) return 0;
  float wert = 0;
  if (KommazahlLesen(text, wert)) return wert;
  // Second try with each comma as a point: "1,5" gives 1.5, while "1.234,5" becomes "1.234.5", is
  // refused and reported.
  std::string punkt = text;
  for (char& c : punkt) {
    if (c == ',') c = '.';
  }
  if (KommazahlLesen(punkt, wert)) return wert;
  Fehler("RovuAllgStandardoperationen.ReadSingle", "Konvertierung von \"%s\" in Gleitkommazahl fehlgeschlagen",
         text);
  return 0;
}

double ReadDateTime(const std::string& text) {
  const std::string t = Getrimmt(text);
  int j = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
  // %n stores how many characters were consumed and does not count in the result. A date alone
  // means midnight; anything after it must be a full time that ends exactly at the text's end.
  bool ok = std::sscanf(t.c_str(), "%d-%d-%d%n", &j, &mo, &d, &n) == 3 && n > 0;
  if (ok && static_cast<size_t>(n) < t.size()) {
    int n2 = 0;
    ok = std::sscanf(t.c_str() + n, " %d:%d:%d%n", &h, &mi, &s, &n2) == 3 && static_cast<size_t>(n + n2) == t.size();
  }
  ok = ok && j >= 1 && j <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 &&
       mi < 60 && s >= 0 && s < 60;
  if (!ok) {
    Fehler("RovuAllgStandardoperationen.ReadDateTime",
           "Konvertierung von \"%s\" in ganze Datum/Zeit fehlgeschlagen", text);
    return 0;
  }
  // Days from 1970-01-01, then shifted to the 1899-12-30 origin.
  const int y = mo <= 2 ? j - 1 : j;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // The year is counted from March, so a leap day falls at its end. For 1970-01-01, y is 1969, era
  // 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0, and the shift gives 25569.
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const double tage = static_cast<double>(era) * 146097 + doe - 719468 + 25569;
  return tage + (h * 3600 + mi * 60 + s) / 86400.0;
}

bool ReadBoolean(const std::string& text) { return text == "1"; }

// A leading "0" selects hexadecimal, even for "0100", which gives 256. Other texts go through
// ReadInt64 and keep their low 32 bits, so "-1" gives 0xFFFFFFFF.
uint32_t ReadFarbe(const std::string& text) {
  if (text.empty()) return 0;
  if (text[0] == '0') {
    uint32_t wert = 0;
    unsigned schieben = 0;
    for (size_t i = text.size(); i-- > 0;) {
      const char c = text[i];
      uint32_t ziffer = 0;
      if (c >= '0' && c <= '9') ziffer = static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') ziffer = static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') ziffer = static_cast<uint32_t>(c - 'A' + 10);
      // A character that is no hexadecimal digit, such as the "x" in "0x12345678", counts as 0 but
      // takes a place. The remainder keeps the shift below 32, so places beyond the eighth are
      // merged into the lowest ones again.
      wert |= ziffer << (schieben % 32);
      schieben += 4;
    }
    return wert;
  }
  return static_cast<uint32_t>(ReadInt64(text));
}

std::string DatenverzeichnisText() { return {}; }
std::string ProgrammverzeichnisText() { return {}; }

}  // namespace RovuXMLIntern

#include "foundation/RovuParsen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuXML.h"

namespace {

bool IstZiffer(char c) { return c >= '0' && c <= '9'; }

// The value of every hexadecimal digit, -1 for every other byte.
constexpr std::array<int8_t, 256> HexZiffern = [] {
  std::array<int8_t, 256> t{};
  t.fill(-1);
  for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) t['a' + i] = t['A' + i] = static_cast<int8_t>(10 + i);
  return t;
}();

int HexZiffer(char c) { return HexZiffern[static_cast<unsigned char>(c)]; }

bool IstLeer(char c) { return c == ' ' || c == '\t'; }

// Blanks and tabs at both ends removed.
std::string_view OhneBlanks(std::string_view t) {
  while (!t.empty() && IstLeer(t.front())) t.remove_prefix(1);
  while (!t.empty() && IstLeer(t.back())) t.remove_suffix(1);
  return t;
}

// The language text of `key` with its "%s" (or "%d") replaced by `wert`. When the
// table has no text, the key and the value still say what went wrong.
std::string TextMitWert(std::string_view key, std::string_view wert) {
  std::string text = Mehrsprachig.Text(key);
  if (text.empty()) return std::string(key) + ": \"" + std::string(wert) + "\"";
  for (const char* platzhalter : {"%s", "%d"}) {
    const size_t pos = text.find(platzhalter);
    if (pos != std::string::npos) return text.replace(pos, 2, wert);
  }
  return text;
}

void MeldungFehlschlag(std::string meldung, int fehlerCode);

void Fehlschlag(std::string_view key, std::string_view text, int fehlerCode) {
  MeldungFehlschlag(TextMitWert(key, text), fehlerCode);
}

void MeldungFehlschlag(std::string meldung, int fehlerCode) {
  // A value read from a file names the place, and the file is one read in
  // part: the value it held is not what the object keeps.
  if (const std::string stelle = XMLLeseStelle(); !stelle.empty()) {
    meldung += " in " + stelle;
    char puffer[256];
    if (XMLAblehnungMelden(fehlerCode != 0 ? strerror_r(fehlerCode, puffer, sizeof puffer) : "", meldung)) return;
  }
  SystemFehlerMeldung(static_cast<uint32_t>(fehlerCode), meldung, 2);
}

// Sign, then decimal digits or "$"/"0x" and hex digits, blanks around; a hex
// value may use all 64 bits (its bit pattern is taken). False when the text is
// anything else or the value does not fit `grenze`.
bool GanzzahlLesen(std::string_view t, uint64_t grenzePositiv, uint64_t grenzeNegativ, uint64_t grenzeHex,
                   int64_t& ergebnis) {
  t = OhneBlanks(t);
  bool negativ = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negativ = t.front() == '-';
    t.remove_prefix(1);
  }
  int basis = 10;
  if (!t.empty() && t.front() == '$') {
    basis = 16;
    t.remove_prefix(1);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    basis = 16;
    t.remove_prefix(2);
  }
  if (t.empty()) return false;
  uint64_t wert = 0;
  const uint64_t grenze = basis == 16 ? grenzeHex : (negativ ? grenzeNegativ : grenzePositiv);
  for (char c : t) {
    const int z = basis == 16 ? HexZiffer(c) : (IstZiffer(c) ? c - '0' : -1);
    if (z < 0) return false;
    uint64_t neu;
    if (__builtin_mul_overflow(wert, static_cast<uint64_t>(basis), &neu) ||
        __builtin_add_overflow(neu, static_cast<uint64_t>(z), &neu) || neu > grenze) {
      return false;
    }
    wert = neu;
  }
  ergebnis = static_cast<int64_t>(negativ ? (~wert + 1) : wert);
  return true;
}

// The decimal grammar of data files: blanks, sign, digits with at most one
// separator (at least one digit), optional exponent, blanks.
bool ZahlGenauLesen(std::string_view t, char trenner, double& ergebnis) {
  t = OhneBlanks(t);
  std::string normal;
  normal.reserve(t.size());
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') normal += '-';
    ++i;
  }
  size_t ziffern = 0;
  while (i < t.size() && IstZiffer(t[i])) normal += t[i++], ++ziffern;
  if (i < t.size() && t[i] == trenner) {
    normal += '.';
    ++i;
    while (i < t.size() && IstZiffer(t[i])) normal += t[i++], ++ziffern;
  }
  if (ziffern == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) normal += t[i++];
    size_t exponentZiffern = 0;
    while (i < t.size() && IstZiffer(t[i])) normal += t[i++], ++exponentZiffern;
    if (exponentZiffern == 0) return false;
  }
  if (i != t.size()) return false;
  double wert = 0;
  const auto [ende, fehler] = std::from_chars(normal.data(), normal.data() + normal.size(), wert);
  if (ende != normal.data() + normal.size()) return false;
  if (fehler == std::errc::result_out_of_range) {
    // Too small underflows to zero; too large is no number of the file.
    errno = ERANGE;
    return false;
  }
  if (fehler != std::errc()) return false;
  ergebnis = wert;
  return true;
}

// Exact doubles, all of them.
constexpr double kZehnerpotenzen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common short numbers of data files without a library conversion: up
// to 19 significant digits that fit in 53 bits, scaled by at most 10^22, are
// both exact doubles, so one multiplication or division rounds correctly and
// gives what the full conversion gives. False for anything else, which
// ZahlGenauLesen then decides.
bool ZahlSchnellLesen(std::string_view t, char trenner, double& ergebnis) {
  // Walked with pointers and one comparison per digit: this runs for every
  // number attribute of every file.
  const char* p = t.data();
  const char* e = p + t.size();
  while (p < e && IstLeer(*p)) ++p;
  while (e > p && IstLeer(e[-1])) --e;
  bool negativ = false;
  if (p < e && (*p == '+' || *p == '-')) negativ = *p++ == '-';
  // More than 19 digits may wrap the mantissa; such texts are left to
  // ZahlGenauLesen before it is used.
  uint64_t mantisse = 0;
  unsigned z = 0;
  const auto ziffernLesen = [&] {
    while (p < e && (z = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10) {
      mantisse = mantisse * 10 + z;
      ++p;
    }
  };
  const char* ganzAnfang = p;
  ziffernLesen();
  size_t ziffern = static_cast<size_t>(p - ganzAnfang);
  size_t nachkomma = 0;
  if (p < e && *p == trenner) {
    const char* bruchAnfang = ++p;
    ziffernLesen();
    nachkomma = static_cast<size_t>(p - bruchAnfang);
    ziffern += nachkomma;
  }
  if (ziffern == 0 || ziffern > 19 || mantisse > (uint64_t{1} << 53)) return false;
  int exponent = -static_cast<int>(nachkomma);
  if (p < e && (*p == 'e' || *p == 'E')) {
    ++p;
    bool exponentNegativ = false;
    if (p < e && (*p == '+' || *p == '-')) exponentNegativ = *p++ == '-';
    int angegeben = 0;
    size_t exponentZiffern = 0;
    for (; p < e && IstZiffer(*p) && exponentZiffern < 4; ++p, ++exponentZiffern) {
      angegeben = angegeben * 10 + (*p - '0');
    }
    if (exponentZiffern == 0) return false;
    exponent += exponentNegativ ? -angegeben : angegeben;
  }
  if (p != e || exponent < -22 || exponent > 22) return false;
  double wert = static_cast<double>(mantisse);
  wert = exponent < 0 ? wert / kZehnerpotenzen[-exponent] : wert * kZehnerpotenzen[exponent];
  ergebnis = negativ ? -wert : wert;
  return true;
}

// A decimal as the writer writes it: its digits as one integer, how many of
// them come after the '.', and the sign.
struct TDezimal {
  uint64_t mantisse = 0;
  unsigned nachkomma = 0;
  bool negativ = false;
};

// The plainest texts of data files, as the writer produces them: an
// optional '-', decimal digits and at most one '.' with digits around it,
// nothing else; up to 19 digits whose mantissa fits in 53 bits, so it is an
// exact double. False for anything else.
inline bool DezimalKurzLesen(std::string_view t, TDezimal& d) {
  const bool negativ = !t.empty() && t.front() == '-';
  const auto* const anfang = reinterpret_cast<const unsigned char*>(t.data()) + negativ;
  const auto* const e = reinterpret_cast<const unsigned char*>(t.data()) + t.size();
  // The digits before the '.' and those after it each in a loop of its own,
  // left once, at the run's end: no test for the '.' at every digit.
  uint64_t mantisse = 0;
  const auto* p = anfang;
  for (unsigned z; p != e && (z = *p - unsigned{'0'}) < 10; ++p) mantisse = mantisse * 10 + z;
  const bool punkt = p != e;
  const auto* nachPunkt = e;
  if (punkt) {
    if (*p != '.') return false;
    nachPunkt = ++p;
    for (unsigned z; p != e && (z = *p - unsigned{'0'}) < 10; ++p) mantisse = mantisse * 10 + z;
    if (p != e) return false;
  }
  const auto ziffern = static_cast<size_t>(e - anfang) - punkt;
  if (ziffern == 0 || ziffern > 19 || mantisse > (uint64_t{1} << 53)) return false;
  d = {mantisse, static_cast<unsigned>(e - nachPunkt), negativ};
  return true;
}

// The reciprocals of the powers of ten, each the double nearest to it.
constexpr double kZehntel[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,
                               1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19};

// The float of a short decimal: the nearest float to the nearest double to
// mantissa / 10^k, as the full conversion gives it. Both are exact doubles,
// so the division would round once and correctly; but a division is slow,
// and a multiplication by the rounded reciprocal is at most two units in the
// double's last place away from it. Rounded to float that differs only where
// the double lies so close to the midpoint between two floats (bits below the
// float's precision about 1000...0) that a few units could cross it: only
// there the division decides.
//
// Most texts have fewer than eight significant digits and at most seven
// decimals, and for them the product alone is right: a quotient of such
// small integers is never a midpoint itself (it would need 25 significant
// bits, and mantissa / 5^k has at most 24), and one that is not lies
// further from every midpoint (relatively at least 1 / (10^7 * 2^24)) than
// the product lies from the quotient (2^-52). The check costs them a few
// operations, and where it does call for the division, that gives the same.
float SingleWert(const TDezimal& d) {
  const double mantisse = static_cast<double>(d.mantisse);
  double wert = mantisse * kZehntel[d.nachkomma];
  constexpr uint64_t kUnterFloat = (uint64_t{1} << 29) - 1;  // the double's 29 bits a float lacks
  constexpr uint64_t kMitte = uint64_t{1} << 28;
  constexpr uint64_t kSpielraum = 8;
  if (((std::bit_cast<uint64_t>(wert) & kUnterFloat) - (kMitte - kSpielraum)) <= 2 * kSpielraum) {
    wert = mantisse / kZehnerpotenzen[d.nachkomma];
  }
  const auto f = static_cast<float>(wert);
  return d.negativ ? -f : f;
}

// An optional '-' and 1..maxZiffern (at most 18) decimal digits, nothing
// else, so the value cannot overflow: the common integer texts without
// GanzzahlLesen's general checks. False for anything else.
inline bool GanzzahlKurzLesen(std::string_view t, size_t maxZiffern, int64_t& ergebnis) {
  const bool negativ = !t.empty() && t.front() == '-';
  const size_t laenge = t.size() - negativ;
  if (laenge == 0 || laenge > maxZiffern) return false;
  // Walked by an index that counts up to 0 at the text's end.
  const auto* const e = reinterpret_cast<const unsigned char*>(t.data()) + t.size();
  int64_t wert = 0;
  for (auto i = -static_cast<ptrdiff_t>(laenge); i != 0; ++i) {
    const unsigned z = e[i] - unsigned{'0'};
    if (z >= 10) return false;
    wert = wert * 10 + static_cast<int64_t>(z);
  }
  ergebnis = negativ ? -wert : wert;
  return true;
}

bool ZahlLesenParsen(std::string_view t, char trenner, double& ergebnis) {
  return ZahlSchnellLesen(t, trenner, ergebnis) || ZahlGenauLesen(t, trenner, ergebnis);
}

constexpr int64_t TageBis1970 = 25569;  // 1899-12-30 .. 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t TageAusDatum(int64_t j, unsigned m, unsigned d) {
  j -= m <= 2;
  const int64_t era = (j >= 0 ? j : j - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(j - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool Schaltjahr(int j) { return (j % 4 == 0 && j % 100 != 0) || j % 400 == 0; }

// Reads 1..maxZiffern decimal digits at `i`.
bool ZiffernLesen(std::string_view t, size_t& i, size_t maxZiffern, int& wert) {
  size_t n = 0;
  wert = 0;
  while (i < t.size() && IstZiffer(t[i]) && n < maxZiffern) wert = wert * 10 + (t[i++] - '0'), ++n;
  return n > 0;
}

// The checked date and time of day as days since 1899-12-30. Taken into its
// callers: the writer's dates then cost no call.
[[gnu::always_inline]] inline bool DatumZeitWert(int jahr, int monat, int tag, int h, int n, int s, int ms,
                                                 double& ergebnis) {
  static constexpr int kTage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (jahr < 1 || monat < 1 || monat > 12 || tag < 1) return false;
  if (tag > kTage[monat - 1] + (monat == 2 && Schaltjahr(jahr) ? 1 : 0)) return false;
  if (h > 23 || n > 59 || s > 59) return false;
  const double zeit = ((h * 3600.0 + n * 60.0 + s) * 1000.0 + ms) / 86400000.0;
  const double tage = static_cast<double>(TageAusDatum(jahr, static_cast<unsigned>(monat),
                                                       static_cast<unsigned>(tag)) + TageBis1970);
  // Before 1899-12-30 the day counts down while the time of day still counts up.
  ergebnis = tage < 0 ? tage - zeit : tage + zeit;
  return true;
}

constexpr uint64_t kJedesByte = 0x0101010101010101ull;

// Eight bytes of a text, the first one lowest.
uint64_t Laden8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// Zero exactly when each byte is a decimal digit: its high half is 3 and
// stays 3 with 6 added.
uint64_t KeineZiffern(uint64_t x) {
  return ((x & 0xF0F0F0F0F0F0F0F0ull) | ((x + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4) ^
         0x3333333333333333ull;
}

// The bytes of `ziffern` (0xFF where a digit must stand) of `x` as their
// digit values, the others 0; false when one of them is no digit.
bool ZiffernWerte(uint64_t x, uint64_t ziffern, uint64_t& werte) {
  const uint64_t nurZiffern = (x & ziffern) | (kJedesByte * '0' & ~ziffern);
  if (KeineZiffern(nurZiffern) != 0) return false;
  werte = nurZiffern - kJedesByte * '0';
  return true;
}

// The two forms the writer writes, "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss",
// read at their fixed places eight bytes at a time. False, with nothing
// read, for any other text.
bool DatumZeitFestLesen(std::string_view t, double& ergebnis) {
  if (t.size() != 10 && t.size() != 19) return false;
  const char* const p = t.data();
  // "yyyy-mm-" and "yy-mm-dd": the digits checked, the '-' compared.
  constexpr uint64_t kDatumZiffern = 0x00FFFF00FFFFFFFFull;
  constexpr uint64_t kTagZiffern = 0xFFFF000000000000ull;
  const uint64_t datum = Laden8(p);
  const uint64_t tag = Laden8(p + 2);
  uint64_t d = 0, dt = 0;
  if (!ZiffernWerte(datum, kDatumZiffern, d) || !ZiffernWerte(tag, kTagZiffern, dt) ||
      (datum & ~kDatumZiffern) != 0x2D00002D00000000ull) {
    return false;
  }
  // Each digit times ten plus the next: the two-digit numbers at bytes 0, 2, 5.
  d = d * 10 + (d >> 8);
  dt = dt * 10 + (dt >> 8);
  const int jahr = static_cast<int>(d & 0xFF) * 100 + static_cast<int>(d >> 16 & 0xFF);
  int h = 0, n = 0, s = 0;
  if (t.size() == 19) {
    // " " and "hh:nn:ss".
    constexpr uint64_t kZeitZiffern = 0xFFFF00FFFF00FFFFull;
    const uint64_t zeit = Laden8(p + 11);
    uint64_t z = 0;
    if (p[10] != ' ' || !ZiffernWerte(zeit, kZeitZiffern, z) || (zeit & ~kZeitZiffern) != 0x00003A00003A0000ull) {
      return false;
    }
    z = z * 10 + (z >> 8);
    h = static_cast<int>(z & 0xFF);
    n = static_cast<int>(z >> 24 & 0xFF);
    s = static_cast<int>(z >> 48 & 0xFF);
  }
  return DatumZeitWert(jahr, static_cast<int>(d >> 40 & 0xFF), static_cast<int>(dt >> 48 & 0xFF), h, n, s, 0,
                       ergebnis);
}

bool DatumZeitLesen(std::string_view t, double& ergebnis) {
  size_t i = 0;
  int jahr = 0, monat = 0, tag = 0;
  if (!ZiffernLesen(t, i, 4, jahr) || i >= t.size() || t[i++] != '-') return false;
  if (!ZiffernLesen(t, i, 2, monat) || i >= t.size() || t[i++] != '-') return false;
  if (!ZiffernLesen(t, i, 2, tag)) return false;
  int h = 0, n = 0, s = 0, ms = 0;
  if (i < t.size()) {
    if (!IstLeer(t[i])) return false;
    while (i < t.size() && IstLeer(t[i])) ++i;
    if (!ZiffernLesen(t, i, 2, h) || i >= t.size() || t[i++] != ':') return false;
    if (!ZiffernLesen(t, i, 2, n)) return false;
    if (i < t.size() && t[i] == ':') {
      ++i;
      if (!ZiffernLesen(t, i, 2, s)) return false;
      if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        ++i;
        if (!ZiffernLesen(t, i, 3, ms)) return false;
      }
    }
    if (i != t.size()) return false;
  }
  return DatumZeitWert(jahr, monat, tag, h, n, s, ms, ergebnis);
}

// The general ways, out of line: the short ways above then need no stack
// frame of their own, and they are what nearly every call takes.
[[gnu::noinline]] bool IntegerAllgemein(std::string_view text, int32_t& ergebnis) {
  int64_t wert = 0;
  if (!GanzzahlLesen(text, 0x7FFFFFFFull, 0x80000000ull, 0xFFFFFFFFull, wert)) {
    Fehlschlag("RovuAllgStandardoperationen.ReadInteger", text, 0);
    return false;
  }
  ergebnis = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wert)));
  return true;
}

[[gnu::noinline]] bool Int64Allgemein(std::string_view text, int64_t& ergebnis) {
  int64_t wert = 0;
  if (!GanzzahlLesen(text, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull, wert)) {
    Fehlschlag("RovuAllgStandardoperationen.ReadInteger", text, 0);
    return false;
  }
  ergebnis = wert;
  return true;
}

[[gnu::noinline]] bool SingleAllgemein(std::string_view text, float& ergebnis) {
  if (text.empty()) {
    ergebnis = 0.0f;
    return true;
  }
  double wert = 0;
  errno = 0;
  if ((ZahlLesenParsen(text, '.', wert) || ZahlLesenParsen(text, ',', wert)) &&
      std::fabs(wert) <= static_cast<double>(std::numeric_limits<float>::max())) {
    ergebnis = static_cast<float>(wert);
    return true;
  }
  Fehlschlag("RovuAllgStandardoperationen.ReadSingle", text, errno);
  return false;
}

[[gnu::noinline]] double DatumZeitAllgemein(std::string_view text) {
  double wert = 0;
  if (DatumZeitLesen(OhneBlanks(text), wert)) return wert;
  Fehlschlag("RovuAllgStandardoperationen.ReadDateTime", text, 0);
  return 0.0;
}

}  // namespace

bool IntegerGelesen(std::string_view text, int32_t& wert) {
  if (text.empty()) {
    wert = 0;
    return true;
  }
  int64_t w = 0;
  // Ten digits fit in 64 bits; those out of range are reported by the general way.
  if (GanzzahlKurzLesen(text, 10, w) && w >= std::numeric_limits<int32_t>::min() &&
      w <= std::numeric_limits<int32_t>::max()) {
    wert = static_cast<int32_t>(w);
    return true;
  }
  return IntegerAllgemein(text, wert);
}


bool Int64Gelesen(std::string_view text, int64_t& wert) {
  if (GanzzahlKurzLesen(text, 18, wert)) return true;
  return Int64Allgemein(text, wert);
}


bool SingleGelesen(std::string_view text, float& wert) {
  // At most 19 digits stay far below the largest float.
  if (TDezimal d; DezimalKurzLesen(text, d)) {
    wert = SingleWert(d);
    return true;
  }
  return SingleAllgemein(text, wert);
}


double ReadDateTime(std::string_view text) {
  double wert = 0;
  if (DatumZeitFestLesen(text, wert)) return wert;
  return DatumZeitAllgemein(text);
}

bool ReadBoolean(std::string_view text) { return text == "1"; }

bool ReadBoolean(std::string_view text, bool vorgabe) {
  if (text == "1") return true;
  if (text == "0") return false;
  Fehlschlag("RovuAllgStandardoperationen.ReadBoolean", text, 0);
  return vorgabe;
}

std::string BooleanText(bool wert) { return wert ? "1" : "0"; }

uint32_t ReadFarbe(std::string_view text) {
  if (text.empty()) return 0;
  if (text.front() == '0') return HexWertGeprueft(text);
  return static_cast<uint32_t>(static_cast<uint64_t>(ReadInt64(text)));
}

uint32_t HexWertGeprueft(std::string_view text) {
  // The writer's colours, up to eight digits behind one "0", are checked and
  // read in one pass; any character that is no digit sends the text the
  // general way, which reports it.
  if (text.size() < 9 || (text.size() == 9 && text[0] == '0')) {
    uint32_t wert = 0;
    int alle = 0;
    for (const char c : text) {
      const int z = HexZiffer(c);
      alle |= z;
      wert = wert << 4 | static_cast<uint32_t>(z & 0xF);
    }
    if (alle >= 0) return wert;
  }
  // More than eight digits wrap onto the lowest ones: only leading zeros may
  // stand before the last eight.
  const size_t vorn = text.size() > 8 ? text.size() - 8 : 0;
  if (std::any_of(text.begin(), text.end(), [](char c) { return HexZiffer(c) < 0; }) ||
      text.substr(0, vorn).find_first_not_of('0') != std::string_view::npos) {
    MeldungFehlschlag("Konvertierung von \"" + std::string(text) +
                          "\" in Hexadezimalzahl fehlgeschlagen; was keine hexadezimale Ziffer ist, zählt als 0, und "
                          "Ziffern vor den letzten acht zählen zu diesen",
                      0);
  }
  return HexWert(text);
}

uint32_t HexWert(std::string_view text) {
  uint32_t wert = 0;
  // Up to eight digits (a ninth, leading one that counts as 0 adds nothing
  // to the lowest digit it wraps onto): read left to right at once.
  if (text.size() <= 8 || (text.size() == 9 && HexZiffer(text[0]) <= 0)) {
    for (const char c : text.substr(text.size() == 9 ? 1 : 0)) {
      const int z = HexZiffer(c);
      wert = wert << 4 | static_cast<uint32_t>(z > 0 ? z : 0);
    }
    return wert;
  }
  unsigned schiebung = 0;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const int z = HexZiffer(*it);
    if (z > 0) wert |= static_cast<uint32_t>(z) << schiebung;
    schiebung = (schiebung + 4) % 32;
  }
  return wert;
}

std::string BinaerText(uint32_t wert, int stellen) {
  std::string text;
  const int n = stellen <= 0 ? 32 : (stellen > 32 ? 32 : stellen);
  for (int i = n - 1; i >= 0; --i) text += (wert >> i) & 1u ? '1' : '0';
  if (stellen <= 0) {
    const size_t erste = text.find('1');
    text = erste == std::string::npos ? "0" : text.substr(erste);
  }
  return text;
}

uint32_t BinaerWert(std::string_view text) {
  uint32_t wert = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n && i < 32; ++i) {
    if (text[n - 1 - i] == '1') wert |= 1u << i;
  }
  return wert;
}

std::string LeerzeichenEntfernen(std::string_view text, bool mitTabs) {
  if (mitTabs) return std::string(OhneBlanks(text));
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string UhrzeitText(double tage) {
  if (!std::isfinite(tage)) tage = 0;
  const int64_t s = RundenGanz64((tage - std::floor(tage)) * 86400.0) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return text;
}

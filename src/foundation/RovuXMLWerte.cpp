// The value texts of the writer: fixed separators, independent of any locale,
// so files read the same everywhere and formatting on one thread never
// affects another.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/RovuRunden.h"
#include "foundation/RovuXML.h"

namespace {

template <typename T>
std::string GanzzahlText(T wert) {
  char puffer[24];
  const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
  (void)fehler;
  return std::string(puffer, ende);
}

// Fixed notation of the exact value of a float, at most 12 significant
// digits and at most `dezimalen` decimals, halves rounded away from zero.
// Values of 10^12 and more keep all their integer digits. No reader takes a
// text that is no finite number, so none is written: a value that is no
// number is written as 0, an infinite one as the largest float of its sign,
// the nearest values a file can hold.
std::string FestText(float wert, int dezimalen) {
  if (std::isnan(wert)) return "0";
  if (std::isinf(wert)) wert = std::copysign(std::numeric_limits<float>::max(), wert);
  const double betrag = std::fabs(static_cast<double>(wert));
  int stellen = dezimalen;
  if (betrag >= 1.0) {
    const int ganzeStellen = static_cast<int>(std::floor(std::log10(betrag))) + 1;
    stellen = std::max(0, std::min(dezimalen, 12 - ganzeStellen));
  }
  // Far more digits than kept: a float's exact expansion never lies so close
  // to a rounding boundary that these extra digits could carry into it.
  // to_chars, not printf: printf follows LC_NUMERIC, which the GUI toolkit
  // sets from the user's environment (a comma under many locales).
  char puffer[128];
  const auto [ende, fehler] =
      std::to_chars(puffer, puffer + sizeof puffer, betrag, std::chars_format::fixed, stellen + 25);
  (void)fehler;  // The largest float needs 39 integer digits plus the decimals: it always fits.
  std::string ziffern(puffer, ende);
  const size_t punkt = ziffern.find('.');
  const size_t letzte = stellen > 0 ? punkt + static_cast<size_t>(stellen) : punkt - 1;
  const bool aufrunden = ziffern[punkt + static_cast<size_t>(stellen) + 1] >= '5';
  ziffern.resize(stellen > 0 ? letzte + 1 : punkt);
  if (aufrunden) {
    size_t i = letzte + 1;
    bool uebertrag = true;
    while (uebertrag && i-- > 0) {
      if (ziffern[i] == '.') continue;
      if (ziffern[i] == '9') {
        ziffern[i] = '0';
      } else {
        ++ziffern[i];
        uebertrag = false;
      }
    }
    if (uebertrag) ziffern.insert(ziffern.begin(), '1');
  }
  const bool null = ziffern.find_first_not_of("0.") == std::string::npos;
  if (wert < 0 && !null) ziffern.insert(ziffern.begin(), '-');
  return TRovuXML::NullenKuerzen(std::move(ziffern));
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void DatumAusTagen(int64_t z, int64_t& jahr, int& monat, int& tag) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  tag = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  monat = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  jahr = yoe + era * 400 + (monat <= 2 ? 1 : 0);
}

}  // namespace

std::string TRovuXML::IntegerText(int32_t wert) { return GanzzahlText(wert); }
std::string TRovuXML::Int64Text(int64_t wert) { return GanzzahlText(wert); }

std::string TRovuXML::FarbeText(uint32_t wert) {
  char puffer[16];
  std::snprintf(puffer, sizeof puffer, "0%08X", wert);
  return puffer;
}

std::string TRovuXML::SingleText(float wert) { return FestText(wert, 4); }
std::string TRovuXML::SingleGenauText(float wert) { return FestText(wert, 6); }
std::string TRovuXML::BooleanText(bool wert) { return wert ? "1" : "0"; }

std::string TRovuXML::DatumZeitText(double wert) {
  // Day 0 is 1899-12-30; the time of day is the fraction's magnitude, also
  // before that day.
  if (!std::isfinite(wert) || std::fabs(wert) > 3.0e6) return {};
  double tage = std::trunc(wert);
  int64_t ms = RundenGanz64(std::fabs(wert - tage) * 86400000.0);
  if (ms >= 86400000) {
    ms -= 86400000;
    tage += 1;
  }
  int64_t jahr = 0;
  int monat = 0, tag = 0;
  DatumAusTagen(static_cast<int64_t>(tage) - 25569, jahr, monat, tag);
  if (jahr < 1 || jahr > 9999) return {};
  char puffer[32];
  const int sekunden = static_cast<int>(ms / 1000);
  if (sekunden == 0 && ms == 0) {
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d", static_cast<int>(jahr), monat, tag);
  } else {
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(jahr), monat, tag,
                  sekunden / 3600, sekunden / 60 % 60, sekunden % 60);
  }
  return puffer;
}

std::string TRovuXML::NullenKuerzen(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

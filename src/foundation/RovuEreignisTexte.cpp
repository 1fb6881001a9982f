/*
 * Turns track events into display text and converts entered values back. Names come from the
 * language table by event number, while the format of a value follows the kind in
 * EreignisDefinitionen. Numbers pass through ZahlText, which applies the decimal separator
 * determined once per program run.
 */
#include "foundation/RovuEreignisTexte.h"

#include <clocale>
#include <cstdio>
#include <locale>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

int32_t WertArtVon(int32_t er) {
  const int zeile = EreignisZeile(er);
  return zeile < 0 ? ErWert_Keiner : EreignisDefinitionen[static_cast<size_t>(zeile)].WertArt;
}

// printf in the C locale, then the user's separator in place of the point.
std::string ZahlText(const char* format, double wert) {
  // Large enough for any finite float with three decimals: sign, 39 digits, point and decimals
  // make 44 characters.
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, format, wert);
  std::string text = puffer;
  const char trenner = DezimalTrennzeichen();
  if (trenner != '.') {
    for (char& c : text) {
      if (c == '.') c = trenner;
    }
  }
  return text;
}

}  // namespace

char DezimalTrennzeichen() {
  // Determined on the first call and then kept, so a later change of the environment has no
  // effect.
  static const char trenner = [] {
    try {
      const std::locale benutzer("");
      const char c = std::use_facet<std::numpunct<char>>(benutzer).decimal_point();
      // Any separator other than a comma becomes a point, so callers meet just these two.
      return c == ',' ? ',' : '.';
    } catch (...) {
      return '.';  // an unknown locale name in the environment
    }
  }();
  return trenner;
}

std::string EreignisBezeichnung(const TEreignis& ereignis) {
  std::string name = Mehrsprachig.Text("Er_Bz_", ereignis.Er);
  if (!name.empty()) return name;
  std::string vorlage = Mehrsprachig.Text("RovuAllgStandardoperationen.UnbekanntesEr");
  if (vorlage.empty()) vorlage = "Unbekanntes Ereignis %d";
  return TextFormatieren(vorlage, {std::to_string(ereignis.Er)});
}

int32_t EreignisNummer(const std::string& name) {
  for (const TEreignisDef& zeile : EreignisDefinitionen) {
    // Compares against the current language's texts, so a name from another language may not be
    // found. If two events share a name, the earlier row wins.
    if (Mehrsprachig.Text("Er_Bz_", zeile.Er) == name) return zeile.Er;
  }
  return 0;
}

std::string EreignisWertText(const TEreignis& ereignis) {
  switch (WertArtVon(ereignis.Er)) {
    case ErWert_Geschwindigkeit:
      return ZahlText("%.0f", static_cast<double>(ereignis.Wert) * 3.6);
    case ErWert_Ganzzahl:
      return ZahlText("%.0f", static_cast<double>(ereignis.Wert));
    default:
      return ZahlText("%.3f", static_cast<double>(ereignis.Wert));
  }
}

void EreignisWertUmrechnen(TEreignis& ereignis) {
  if (WertArtVon(ereignis.Er) == ErWert_Geschwindigkeit) {
    // Call this once per entry: 100 becomes 27.78, and a second call would make it 7.72.
    ereignis.Wert = static_cast<float>(static_cast<double>(ereignis.Wert) / 3.6);
  }
}

std::string EreignisText(const TEreignis& ereignis) {
  std::string text = Mehrsprachig.Text("Er_Bz_", ereignis.Er);
  switch (ereignis.Er) {
    case 1:
    case 3053:
      return text + " (" + ZahlText("%.1f", static_cast<double>(ereignis.Wert) * 3.6) + ")";
    case 13:
      // A delay of zero is left out, so only the name remains.
      if (ereignis.Wert != 0) text += " (" + ZahlText("%.1f", static_cast<double>(ereignis.Wert)) + ")";
      return text;
    case 6:
    case 28:
    case 29:
    case 38:
    case 39:
    case 1000007:
    case 1000008:
    case 1000009:
    case 1000010:
    case 1000011:
    case 1000012:
      return text + " (" + ereignis.Beschr + ")";
    case 31:
      return text + " (" + DateinameOhnePfad(ereignis.Beschr) + ")";
    default:
      return text;
  }
}

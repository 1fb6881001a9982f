/*
 * Gives each relay kind its train-type lamps, its release condition and its speed row. In a step
 * TIndusiAnalog::Ueberwachen goes first; the lamps and the release with Frei are then decided from
 * the state and braking code it left and from the brake-pipe pressure. The lamp names read from
 * the cab file bind the elements that Ueberwachen later lights. A row of Werte holds the 500 Hz
 * speed, the speed at the end of the 1000 Hz time, and that time in seconds.
 */
#include "cab/protection/RovuPZB_IndusiI54.h"

#include "cab/RovuMelderBasis.h"

namespace {

// Brake-pipe pressures (bar): the lamps of the train type need the pipe
// charged; the I60 kinds count their release wait from the last pressure above 2 bar.
constexpr float kHllLampen = 2.2f;
constexpr float kHllLoesen = 2.0f;
// Date-times count in days, so a wait of 6 s is 6 / 86400, about 0.0000694.
constexpr double kSekunde = 1.0 / 86400.0;

// Same order as arten in TIndusiI60::Ueberwachen; name, lamp and type are matched by index alone.
const char* const kNamenLMZugart[] = {"LMZugartO", "LMZugartM", "LMZugartU"};

}  // namespace

// ---- I54 ----

TIndusiI54::TIndusiI54() {
  Name = "Indusi I54";
  // 1 | 2 = 3: only U stays enabled.
  Zugarten = ZugartOGesperrt | ZugartMGesperrt;
  MehrereZugarten = false;
}

bool TIndusiI54::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "LMZugart") {
    NameLMZugart = item.Wert;
    return true;
  }
  return TIndusiAnalog::Lesen(item, daten);
}

bool TIndusiI54::Schreiben(void* daten) {
  SchreibeString("LMZugart", NameLMZugart);
  return TIndusiAnalog::Schreiben(daten);
}

void TIndusiI54::MelderBinden(TInstrument* element) {
  TIndusiAnalog::MelderBinden(element);
  if (element && !element->Name.empty() && element->Name == NameLMZugart) KnopfBinden(element, LMZugart);
}

void TIndusiI54::MelderLoesen() {
  TIndusiAnalog::MelderLoesen();
  LMZugart = nullptr;
}

void TIndusiI54::Ueberwachen(TFstSchritt& schritt) {
  TIndusiAnalog::Ueberwachen(schritt);
  const bool geladen = Zustand == ZugsicherungInBetrieb && schritt.DruckHll > kHllLampen;
  LMZugartModus = geladen ? LampeAn : LampeAus;
  LeuchtmelderSetzen(LMZugart, LMZugartModus, "", LMZugartZustand);
  // The pipe must first have dropped below 2.2 bar: at 3.0 bar a held Frei does nothing, at 2.1
  // bar it releases. The autopilot does not wait for the pressure.
  if (Zwangsbremscode != 0 && Frei && (schritt.DruckHll < kHllLampen || schritt.Autopilot)) ZwangsbremsungLoesen();
}

// ---- I60 ----

TIndusiI60::TIndusiI60() { Name = "Indusi I60"; }

bool TIndusiI60::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    for (size_t i = 0; i < NameLMZugart.size(); ++i) {
      if (item.Name == kNamenLMZugart[i]) {
        NameLMZugart[i] = item.Wert;
        return true;
      }
    }
  }
  return TIndusiAnalog::Lesen(item, daten);
}

bool TIndusiI60::Schreiben(void* daten) {
  for (size_t i = 0; i < NameLMZugart.size(); ++i) SchreibeString(kNamenLMZugart[i], NameLMZugart[i]);
  return TIndusiAnalog::Schreiben(daten);
}

void TIndusiI60::MelderBinden(TInstrument* element) {
  TIndusiAnalog::MelderBinden(element);
  if (!element || element->Name.empty()) return;
  for (size_t i = 0; i < NameLMZugart.size(); ++i) {
    if (element->Name == NameLMZugart[i]) KnopfBinden(element, LMZugart[i]);
  }
}

void TIndusiI60::MelderLoesen() {
  TIndusiAnalog::MelderLoesen();
  LMZugart.fill(nullptr);
}

void TIndusiI60::Ueberwachen(TFstSchritt& schritt) {
  const double jetzt = FstJetzt();
  // Each step above 2 bar restarts the wait. If the pipe last had more than 2 bar at second 100,
  // Frei releases only after second 106; with the autopilot it does so at once.
  if (schritt.DruckHll > kHllLoesen) ZeitHllHoch = jetzt;
  TIndusiAnalog::Ueberwachen(schritt);
  const bool geladen = Zustand == ZugsicherungInBetrieb && schritt.DruckHll > kHllLampen;
  const uint8_t arten[] = {ZugartO, ZugartM, ZugartU};
  for (size_t i = 0; i < LMZugart.size(); ++i) {
    LMZugartModus[i] = geladen && Zugart == arten[i] ? LampeAn : LampeAus;
    LeuchtmelderSetzen(LMZugart[i], LMZugartModus[i], "", LMZugartZustand[i]);
  }
  const bool gewartet = jetzt - ZeitHllHoch > static_cast<double>(Loesewartezeit) * kSekunde;
  if (Zwangsbremscode != 0 && Frei && (gewartet || schritt.Autopilot)) ZwangsbremsungLoesen();
}

// ---- PZB60 ----

TPZB60::TPZB60() {
  Name = "PZB60";
  Zugarten = ZugartUGesperrt;
}

void TPZB60::ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten,
                            TFahrtenschreiber* schreiber, TStreckenvorschau* vorschau, float spAnfang, bool spieler) {
  // U is disabled in this kind by default, and a disabled type would leave the previous one in
  // force, so it is turned into M before the base sees the text.
  TIndusiI60::ZugdatenSetzen(zugart == "U" ? std::string("M") : zugart, daten, schreiber, vorschau, spAnfang,
                             spieler);
}

bool TPZB60::Werte(uint8_t zugart, TIndusiWerte& werte) const {
  if (zugart == ZugartM) {
    werte = {50, 70, 26};
    return true;
  }
  if (zugart == ZugartO) {
    werte = {65, 90, 20};
    return true;
  }
  return TIndusiI60::Werte(zugart, werte);
}

// ---- I60M ----

TIndusiI60M::TIndusiI60M() {
  Name = "Indusi I60M";
  Zugarten = ZugartOGesperrt | ZugartMGesperrt;
  MehrereZugarten = false;
}

bool TIndusiI60M::Werte(uint8_t, TIndusiWerte& werte) const {
  werte = {10, 25, 45};
  return true;
}

// ---- I60DR ----

TIndusiI60DR::TIndusiI60DR() { Name = "Indusi I60DR"; }

// On false werte stays untouched, so the caller has to look at the result before using the row.
bool TIndusiI60DR::Werte(uint8_t zugart, TIndusiWerte& werte) const {
  switch (zugart) {
    case ZugartU:
      werte = {40, 50, 34};
      return true;
    case ZugartM:
      werte = {50, 65, 26};
      return true;
    case ZugartO:
      werte = {65, 90, 20};
      return true;
    default:
      return false;
  }
}

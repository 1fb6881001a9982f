// The prepared list of the speed recorder: text entries, which carry no
// distance, are placed between their neighbouring samples, and missing line
// limits are filled from the neighbours.
#include "run/Fahrtenschreiber.h"

#include "foundation/RovuGeschwindigkeit.h"

namespace {

using Feld = float TFahrtenschreiberEintrag::*;

const TFahrtenschreiberEintrag* Voriger(const std::vector<std::unique_ptr<TFahrtenschreiberEintrag>>& liste,
                                        size_t index, Feld feld) {
  for (size_t i = index; i-- > 0;) {
    if (liste[i].get()->*feld != FahrtKeinWert) return liste[i].get();
  }
  return nullptr;
}

const TFahrtenschreiberEintrag* Naechster(const std::vector<std::unique_ptr<TFahrtenschreiberEintrag>>& liste,
                                          size_t index, Feld feld) {
  for (size_t i = index + 1; i < liste.size(); ++i) {
    if (liste[i].get()->*feld != FahrtKeinWert) return liste[i].get();
  }
  return nullptr;
}

// The value between a and b at the fraction f. A speed that is "none" on
// one side has no value to blend with: the limit of the earlier entry holds.
float Zwischenwert(float a, float b, double f, bool geschwindigkeit) {
  if (geschwindigkeit && (a == FahrtKeinWert || b == FahrtKeinWert)) return a;
  return static_cast<float>(a + f * (static_cast<double>(b) - a));
}

}  // namespace

const TFahrtenschreiberEintrag* TFahrtenschreiber::VorigerEintragMitWert(size_t index) const {
  return Voriger(Eintraege, index, &TFahrtenschreiberEintrag::FahrtWeg);
}

const TFahrtenschreiberEintrag* TFahrtenschreiber::NaechsterEintragMitWert(size_t index) const {
  return Naechster(Eintraege, index, &TFahrtenschreiberEintrag::FahrtWeg);
}

void TFahrtenschreiber::Aufbereiten() {
  if (Aufbereitet) return;
  AufbereiteteEintraege.clear();
  AufbereiteteEintraege.reserve(Eintraege.size());
  for (size_t i = 0; i < Eintraege.size(); ++i) {
    auto kopie = std::make_unique<TFahrtenschreiberEintrag>();
    kopie->Kopieren(*Eintraege[i]);
    if (kopie->FahrtWeg < 0) {
      const TFahrtenschreiberEintrag* vor = VorigerEintragMitWert(i);
      const TFahrtenschreiberEintrag* nach = NaechsterEintragMitWert(i);
      if (!vor) vor = nach;
      if (!nach) nach = vor;
      if (vor) {
        const double dt = nach->FahrtZeit - vor->FahrtZeit;
        const double f = dt == 0 ? 0.5 : (kopie->FahrtZeit - vor->FahrtZeit) / dt;
        kopie->FahrtWeg = Zwischenwert(vor->FahrtWeg, nach->FahrtWeg, f, false);
        kopie->Fahrtsp = Zwischenwert(vor->Fahrtsp, nach->Fahrtsp, f, false);
        kopie->FahrtspStrecke = Zwischenwert(vor->FahrtspStrecke, nach->FahrtspStrecke, f, true);
        kopie->FahrtspSignal = Zwischenwert(vor->FahrtspSignal, nach->FahrtspSignal, f, true);
        kopie->FahrtspZugsicherung = Zwischenwert(vor->FahrtspZugsicherung, nach->FahrtspZugsicherung, f, true);
        kopie->FahrtAutopilot = vor->FahrtAutopilot;
      }
    }
    if (kopie->FahrtspStrecke == FahrtKeinWert) {
      constexpr Feld strecke = &TFahrtenschreiberEintrag::FahrtspStrecke;
      if (const auto* vor = Voriger(Eintraege, i, strecke)) {
        kopie->FahrtspStrecke = GeschwindigkeitMinimum(kopie->FahrtspStrecke, vor->FahrtspStrecke);
      }
      if (const auto* nach = Naechster(Eintraege, i, strecke)) {
        kopie->FahrtspStrecke = GeschwindigkeitMinimum(kopie->FahrtspStrecke, nach->FahrtspStrecke);
      }
    }
    AufbereiteteEintraege.push_back(std::move(kopie));
  }
  Aufbereitet = true;
}

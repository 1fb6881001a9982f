// The prepared list of the speed recorder: text entries, which carry no
// distance, are placed between their neighbouring samples, and missing line
// limits are filled from the neighbours.
#include "run/Fahrtenschreiber.h"

#include "foundation/RovuGeschwindigkeit.h"

namespace {

using FeldFahrtenschreiberAufbereiten = float TFahrtenschreiberEintrag::*;
using TListe = std::vector<std::unique_ptr<TFahrtenschreiberEintrag>>;
constexpr size_t Keiner = static_cast<size_t>(-1);

const TFahrtenschreiberEintrag* Voriger(const TListe& liste, size_t index, FeldFahrtenschreiberAufbereiten feld) {
  for (size_t i = index; i-- > 0;) {
    if (liste[i].get()->*feld != FahrtKeinWert) return liste[i].get();
  }
  return nullptr;
}

const TFahrtenschreiberEintrag* Naechster(const TListe& liste, size_t index, FeldFahrtenschreiberAufbereiten feld) {
  for (size_t i = index + 1; i < liste.size(); ++i) {
    if (liste[i].get()->*feld != FahrtKeinWert) return liste[i].get();
  }
  return nullptr;
}

// For every index the nearest earlier and later entry whose field holds a
// value, found in one pass each way: a long stretch without values (text
// entries, a run without line limits) costs no more than any other.
struct TNachbarn {
  std::vector<size_t> vor, nach;
  TNachbarn(const TListe& liste, FeldFahrtenschreiberAufbereiten feld) : vor(liste.size(), Keiner), nach(liste.size(), Keiner) {
    size_t letzter = Keiner;
    for (size_t i = 0; i < liste.size(); ++i) {
      vor[i] = letzter;
      if (liste[i].get()->*feld != FahrtKeinWert) letzter = i;
    }
    letzter = Keiner;
    for (size_t i = liste.size(); i-- > 0;) {
      nach[i] = letzter;
      if (liste[i].get()->*feld != FahrtKeinWert) letzter = i;
    }
  }
};

const TFahrtenschreiberEintrag* Eintrag(const TListe& liste, size_t i) {
  return i == Keiner ? nullptr : liste[i].get();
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
  // The copies of an earlier preparation are reused: a run grows by a few
  // entries between two drawings, and every copy is overwritten whole.
  AufbereiteteEintraege.resize(Eintraege.size());
  const TNachbarn weg(Eintraege, &TFahrtenschreiberEintrag::FahrtWeg);
  const TNachbarn strecke(Eintraege, &TFahrtenschreiberEintrag::FahrtspStrecke);
  for (size_t i = 0; i < Eintraege.size(); ++i) {
    auto& platz = AufbereiteteEintraege[i];
    if (!platz) platz = std::make_unique<TFahrtenschreiberEintrag>();
    TFahrtenschreiberEintrag* kopie = platz.get();
    kopie->Kopieren(*Eintraege[i]);
    if (kopie->FahrtWeg < 0) {
      const TFahrtenschreiberEintrag* vor = Eintrag(Eintraege, weg.vor[i]);
      const TFahrtenschreiberEintrag* nach = Eintrag(Eintraege, weg.nach[i]);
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
      if (const auto* vor = Eintrag(Eintraege, strecke.vor[i])) {
        kopie->FahrtspStrecke = GeschwindigkeitMinimum(kopie->FahrtspStrecke, vor->FahrtspStrecke);
      }
      if (const auto* nach = Eintrag(Eintraege, strecke.nach[i])) {
        kopie->FahrtspStrecke = GeschwindigkeitMinimum(kopie->FahrtspStrecke, nach->FahrtspStrecke);
      }
    }
  }
  Aufbereitet = true;
}

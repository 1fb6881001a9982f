/*
 * Runs the simple drive's step and works out its efficiency. A step stores the speed, lets the
 * controller find its notch for the set force, runs the base step and then keeps the step's load.
 * Wirkungsgrad reads that stored speed and load, so it describes the last step, while
 * WirkungsgradKennlinie works from its arguments alone and leaves both untouched.
 */
#include "vehicle/RovuAntriebsmodellEinfach.h"

#include <algorithm>

#include "vehicle/RovuAntriebKonstanten.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

TAntriebsmodellEinfach::TAntriebsmodellEinfach()
    : eta_lastabh(std::make_unique<TKennfeld2D>("1", "1")),
      eta_geschwabh(std::make_unique<TKennfeld2D>("km/h", "1", 3.6f, 1.0f)) {
  Bildindex = 7;
  eta_lastabh->Vorauswahl = [](float& a, float& e, int32_t& p, int32_t& k) {
    a = 0, e = 1, p = 2, k = 1;
    return true;
  };
  eta_lastabh->Vorschlagsfunktion = [](float) { return 1.0f; };
  // Reads Hoechstgeschwindigkeit when the preset is asked for, not now, so it must be set before
  // WirkungsgradVorschlagen is called.
  eta_geschwabh->Vorauswahl = [this](float& a, float& e, int32_t& p, int32_t& k) {
    a = 0, e = Hoechstgeschwindigkeit, p = 2, k = 1;
    return true;
  };
  eta_geschwabh->Vorschlagsfunktion = [](float) { return 1.0f; };
  TAntriebsmodellEinfach::StandardwerteSetzen();
}

TAntriebsmodellEinfach::~TAntriebsmodellEinfach() = default;

void TAntriebsmodellEinfach::StandardwerteSetzen() {
  TAntriebsmodellBasis::StandardwerteSetzen();
  LastNormiert = 0;
}

bool TAntriebsmodellEinfach::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "eta_lastabh") {
      eta_lastabh->LadenEingebettet(this, daten);
      return true;
    }
    if (item.Name == "eta_geschwabh") {
      eta_geschwabh->LadenEingebettet(this, daten);
      return true;
    }
  }
  return TAntriebsmodellBasis::Lesen(item, daten);
}

bool TAntriebsmodellEinfach::Schreiben(void* daten) {
  TAntriebsmodellBasis::Schreiben(daten);
  eta_lastabh->SpeichernEingebettet("eta_lastabh", this, daten);
  eta_geschwabh->SpeichernEingebettet("eta_geschwabh", this, daten);
  return true;
}

bool TAntriebsmodellEinfach::KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) {
  if (!VorauswahlGewaehlt) return TAntriebsmodellBasis::KennfeldVorauswahl(xVon, xBis, punkte, stufen);
  xVon = 0;
  xBis = Vorauswahl.vMax;
  punkte = 10;
  stufen = 1;
  return true;
}

float TAntriebsmodellEinfach::KennfeldFunktion(float v) {
  const float fMax = Vorauswahl.MaxKraft * 1000.0f;
  // Example with 1000 kW and 200 kN: at 10 m/s the hyperbola gives 100 kN; at 4 m/s it would give
  // 250 kN, so the cap of 200 kN holds.
  if (v == 0) return fMax;
  // Below 0 the hyperbola has no meaning: the maximum force holds.
  return v > 0 ? std::min(Vorauswahl.Leistung * 1000.0f / v, fMax) : fMax;
}

void TAntriebsmodellEinfach::WirkungsgradVorschlagen() {
  eta_lastabh->DefaultVorschlagen();
  eta_geschwabh->DefaultVorschlagen();
}

void TAntriebsmodellEinfach::EditorUebernehmen() {
  SeiteUebernehmen(Editorseite, *this);
  LeistungBerechnen();
}

float TAntriebsmodellEinfach::Wirkungsgrad() {
  const float etaV = eta_geschwabh->Wert(Geschwindigkeit, true, 1.0f);
  if (LastNormiert == 0) return etaV;
  return eta_lastabh->Wert(LastNormiert, true, 1.0f) * etaV;
}

float TAntriebsmodellEinfach::Energie(uint8_t modus) {
  return TAntriebsmodellBasis::Energie(modus) + TFahrzeugUmgebung::Framezeit() * kHilfsbetriebeLeistung;
}

float TAntriebsmodellEinfach::WirkungsgradKennlinie(float v, float anteil) {
  const float fL = Kennfeldkraft(anteil, v);
  const float f1 = Kennfeldkraft(1.0f, v);
  const float etaV = eta_geschwabh->Wert(v, true, 1.0f);
  // The load is the force at this controller fraction over the full force at the same speed: 50 kN
  // of 200 kN gives 0.25. Where the full force is 0, the speed map alone counts.
  if (f1 == 0) return etaV;
  return eta_lastabh->Wert(fL / f1, true, 1.0f) * etaV;
}

float TAntriebsmodellEinfach::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  Geschwindigkeit = daten.Geschwindigkeit;
  StufeFuerSollkraft();
  const float schlupf = TAntriebsmodellBasis::Berechnen(modus, daten);
  // Set after the base step, so whatever reads LastNormiert during that step still sees the
  // previous load.
  LastNormiert = daten.Antriebslast;
  return schlupf;
}

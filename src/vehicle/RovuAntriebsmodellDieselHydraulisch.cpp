/*
 * Computes the tractive force of a drive that passes engine torque through a list of converters
 * and couplings, of which one, indexed by Gang, is active. Each detailed step runs the engine with
 * the active element's fill, lets the element set the engine's next target and say whether to
 * shift, has the base compute force and adhesion, and only then shifts. The diagrams and the map
 * preset reuse this same step, repeated until the shifting has settled, so they change the engine
 * and Gang as they go.
 */
#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/DebugZeile.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "vehicle/RovuAntriebKonstanten.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr float kPiAntriebsmodellDieselHydraulisch = std::numbers::pi_v<float>;
// The brake-pipe pressure of the records with which the diagrams settle, bar.
constexpr float kDruckKennlinie = 5.0f;
constexpr int32_t kKennfeldPunkte = 20;

}  // namespace

TAntriebsmodellDieselHydraulisch::TAntriebsmodellDieselHydraulisch() {
  TAntriebsmodellDieselHydraulisch::StandardwerteSetzen();
}

TAntriebsmodellDieselHydraulisch::~TAntriebsmodellDieselHydraulisch() = default;

void TAntriebsmodellDieselHydraulisch::StandardwerteSetzen() {
  TAntriebsmodellDiesel::StandardwerteSetzen();
  Gang = 0;
}

bool TAntriebsmodellDieselHydraulisch::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && (item.Name == "Wandler" || item.Name == "Kupplung")) {
    std::unique_ptr<TFoettinger> e;
    if (item.Name == "Wandler") e = std::make_unique<TFoettingerWandler>();
    else e = std::make_unique<TFoettingerKupplung>();
    e->LadenEingebettet(this, daten);
    // Elements are kept in file order, and Gang counts along that order, so the order of the nodes
    // is the shifting order.
    Elementliste.push_back(std::move(e));
    return true;
  }
  return TAntriebsmodellDiesel::Lesen(item, daten);
}

bool TAntriebsmodellDieselHydraulisch::Schreiben(void* daten) {
  TAntriebsmodellDiesel::Schreiben(daten);
  for (const auto& e : Elementliste) {
    if (dynamic_cast<TFoettingerWandler*>(e.get())) {
      e->SpeichernEingebettet("Wandler", this, daten);
    } else if (dynamic_cast<TFoettingerKupplung*>(e.get())) {
      // A coupling is written only with a fill-controlled engine; otherwise a message is issued
      // and the saved file lacks it.
      if (Motor->FuellungsGeregelt) {
        e->SpeichernEingebettet("Kupplung", this, daten);
      } else {
        MeldungAusgeben("",
                        "Kupplung wurde nicht gespeichert, da diese nur mit f\xC3\xBCllungsgeregelten Motoren "
                        "verwendet werden kann.",
                        2);
      }
    } else {
      MeldungAusgeben("", "Unbekannter F\xC3\xB6ttinger", 0);
    }
  }
  return true;
}

void TAntriebsmodellDieselHydraulisch::WandlerfuellungSetzen(float fuellung) {
  // A locked controller overrides the request with 0, and the target goes to every element, not
  // just the active one.
  const float ziel = Nachlaufsteuerung->Gesperrt ? 0.0f : fuellung;
  for (const auto& e : Elementliste) e->Sollfuellung = ziel;
}

// Replaces the base's map lookup: a factor of 50 with an MMax of 2000 Nm gives 100000 N. Gang is
// not checked here, so it must lie within the list, which Berechnen ensures by clamping it.
float TAntriebsmodellDieselHydraulisch::ZugkraftBerechnen() {
  if (Elementliste.empty()) return 0.0f;
  return Elementliste[static_cast<size_t>(Gang)]->Zugkraftfaktor() * static_cast<float>(Motor->MMax);
}

float TAntriebsmodellDieselHydraulisch::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  const int32_t anzahl = static_cast<int32_t>(Elementliste.size());
  int8_t wunsch = 0;
  TFoettinger* e = nullptr;
  if (modus == 0 && anzahl > 0) {
    Gang = std::clamp(Gang, 0, anzahl - 1);
    e = Elementliste[static_cast<size_t>(Gang)].get();
    Motor->Berechnen(modus, daten, *Nachlaufsteuerung, e->Fuellung);
    // True only in the first element while it is partly filled: 0.3 counts, 0 and 0.5 do not.
    Anfahrfuellung = e->Fuellung > 0 && e->Fuellung < 0.5f && Gang == 0;
    const bool runter = Gang > 0;
    const bool rauf = Gang < anzahl - 1;
    const bool simulation = TFahrzeugUmgebung::SimulationLaeuft();
    // Outside a running simulation the load comes from the record, which is how Einschwingen
    // passes in the fraction of a diagram.
    const float b = simulation ? Nachlaufsteuerung->Stufenanteil() : daten.Antriebslast;
    const float v = daten.Geschwindigkeit;
    const float mMax = static_cast<float>(Motor->MMax);
    const float nMax = static_cast<float>(Motor->nMax);
    // The coupling between engine and element runs in opposite directions. With fill control the
    // element receives the torque ratio (1500 of 2000 Nm is 0.75) and yields a set speed;
    // otherwise it receives the speed ratio and yields a set torque. A maximum of 0 gives a ratio
    // of 0 instead of a division by zero.
    if (Motor->FuellungsGeregelt) {
      wunsch = e->MomentVorgeben(runter, rauf, v, 0, b, mMax != 0 ? Motor->Drehmoment / mMax : 0.0f, Motor->nMax);
      Motor->SolldrehzahlSetzen(nMax * e->Pumpendrehzahl);
    } else {
      wunsch = e->DrehzahlVorgeben(runter, rauf, v, 0, b, nMax != 0 ? Motor->Drehzahl / nMax : 0.0f, Motor->nMax);
      Motor->Sollmoment = mMax * e->Pumpenmoment;
    }
  }
  // The force of this step is the stepped element's; the shift takes effect
  // in the next step.
  const float schlupf = TAntriebsmodellBasis::Berechnen(modus, daten);
  // Null in the other modes and with an empty list, where the upper bound of the clamp would be
  // -1.
  if (e) {
    Gang = std::clamp(Gang + wunsch, 0, anzahl - 1);
    if (DebugFenster()) DebugZeilen(*e);
  }
  return schlupf;
}

void TAntriebsmodellDieselHydraulisch::DebugZeilen(const TFoettinger& e) {
  TDebugFenster* f = DebugFenster();
  const double mMax = Motor->MMax;
  // Nm times rpm to kW: 2000 Nm at 1500 rpm gives about 314 kW, which the relative torques and
  // speeds below scale down.
  const double leistung = mMax * Motor->nMax * 0.001 / 30.0 * std::numbers::pi;
  DebugZeileAnhaengen(f, ZahlText("Motordrehzahl %f U/min", Motor->Drehzahl));
  DebugZeileAnhaengen(f, ZahlText("Motor-M (Motor) %f Nm", Motor->Drehmoment));
  DebugZeileAnhaengen(f, ZahlText("Motor-M (Wandler) %f Nm", mMax * e.Pumpenmoment));
  DebugZeileAnhaengen(f, ZahlText("Getriebe-M %f Nm", mMax * e.Turbinenmoment));
  DebugZeileAnhaengen(f, ZahlText("Wandler/Kuppl Nr. %.0f", Gang));
  DebugZeileAnhaengen(f, ZahlText("Motorleistung %f kW", leistung * e.Pumpenmoment * e.Pumpendrehzahl));
  DebugZeileAnhaengen(f, ZahlText("Getriebeleistung %f kW", leistung * e.Turbinenmoment * e.Turbinendrehzahl));
}

// ---- curves and preset ----

float TAntriebsmodellDieselHydraulisch::Einschwingen(float v, float last) {
  TAntriebsschrittDaten d;
  d.Geschwindigkeit = v;
  d.Antriebslast = last;
  d.DruckHll = kDruckKennlinie;
  // One step more than there are elements, so four for three elements, because a shift takes
  // effect only in the step after it.
  for (size_t i = 0; i <= Elementliste.size(); ++i) Berechnen(0, d);
  Geschwindigkeit = v;
  // Computed anew because the last step may still have shifted, and the base updates its stored
  // force only while the simulation runs.
  return ZugkraftBerechnen();
}

float TAntriebsmodellDieselHydraulisch::LeistungKennlinie(float v, float anteil) {
  return v * Einschwingen(v, anteil);
}

float TAntriebsmodellDieselHydraulisch::WirkungsgradKennlinie(float v, float anteil) {
  TAntriebsschrittDaten d;
  d.Antriebslast = anteil;
  Motor->ZustandSetzen(d);
  const float kraft = Einschwingen(v, anteil);
  // Engine power in W: 1000 Nm at 1800 rpm gives about 188.5 kW. At 10 m/s and 15 kN the wheel
  // takes 150 kW, so an engine efficiency of 0.4 yields about 0.32 overall.
  const float pm = Motor->Drehmoment * Motor->Drehzahl / 60.0f * 2.0f * kPiAntriebsmodellDieselHydraulisch;
  return pm != 0 ? v * kraft * Motor->Wirkungsgrad() / pm : 0.0f;
}

float TAntriebsmodellDieselHydraulisch::KennfeldFunktion(float v) {
  TAntriebsschrittDaten d;
  d.Antriebslast = 1.0f;
  Motor->ZustandSetzen(d);
  return Einschwingen(v, 1.0f);
}

bool TAntriebsmodellDieselHydraulisch::KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte,
                                                          int32_t& stufen) {
  if (!VorauswahlGewaehlt) return TAntriebsmodellDiesel::KennfeldVorauswahl(xVon, xBis, punkte, stufen);
  xVon = 0;
  // The preset's top speed is in km/h, the map's axis in m/s: 120 becomes 33.3. A map-only preset
  // keeps the range the map already has.
  xBis = Vorauswahl.NurKennfeld ? Kennfeld->MaxX() : Vorauswahl.vMax / 3.6f;
  punkte = kKennfeldPunkte;
  stufen = 1;
  return true;
}

void TAntriebsmodellDieselHydraulisch::VorauswahlAnwenden(const TVorauswahlDieselhydr& werte) {
  Vorauswahl = werte;
  // Must be set before the map is filled below, since KennfeldVorauswahl offers the range of this
  // preset only with the flag set.
  VorauswahlGewaehlt = true;
  if (!werte.NurKennfeld) {
    TDieselmotor& m = *Motor;
    m.nMin = werte.nMin;
    m.nMax = werte.nMax;
    m.FuellungsGeregelt = werte.FuellungsGeregelt;
    m.KennfeldVorschlagen();
    const double omega = static_cast<double>(werte.nMax) * 2.0 * std::numbers::pi / 60.0;
    // Torque at rated power and top speed: 1000 kW at 2000 rpm is 209.4 rad/s and gives 4775 Nm. A
    // speed of 0 or less gives 0.
    m.MMax = omega > 0 ? RundenGanz(werte.Motorleistung * 1000.0 / omega) : 0;
    m.StandardwerteSetzen();
    Gang = 0;
    Elementliste.clear();
    const int32_t wandler = std::max(0, werte.Wandler);
    // Couplings are dropped without fill control, matching Schreiben, which would not save them.
    const int32_t kupplungen = werte.FuellungsGeregelt ? std::max(0, werte.Kupplungen) : 0;
    const int32_t n = wandler + kupplungen;
    const float vMax = werte.vMax / 3.6f;
    float uVorher = -1;
    for (int32_t i = 1; i <= n; ++i) {
      // The speeds grow with the square of the position: three elements at 33.3 m/s get 3.7, 14.8
      // and 33.3. The upper shift speeds are 1.5 times that, 5.6 and 22.2, each passed on as the
      // next element's lower one; -1 stands at both outer ends. With no elements the loop is
      // skipped, so n is never 0 here.
      const float mi = vMax * static_cast<float>(i * i) / static_cast<float>(n * n);
      const float ui = i < n ? 1.5f * mi : -1.0f;
      std::unique_ptr<TFoettinger> e;
      if (i <= wandler) e = std::make_unique<TFoettingerWandler>();
      else e = std::make_unique<TFoettingerKupplung>();
      e->Vorauswahl(uVorher, ui, mi, werte.nMax, werte.Motorleistung * 1000.0f);
      Elementliste.push_back(std::move(e));
      uVorher = ui;
    }
  }
  // Comes after the engine and elements are built, because the proposed curve is computed by
  // running them at full load.
  Kennfeld->DefaultVorschlagen();
  FMaxZugkraft = Kennfeld->MaxY();
  // Filling the map shifted through the elements: start again in the first.
  StandardwerteSetzen();
}

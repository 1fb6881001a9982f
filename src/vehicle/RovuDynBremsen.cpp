/*
 * Gives the hydrodynamic, three-phase and series-wound brakes their own limits and electrical
 * values on top of TDynBremseBasis. In the step, each kind first settles whether it is cut off;
 * the electric kinds then derive voltage and current from the step record, and the base step
 * follows. VoltSetzen keeps the current system and its voltage in step. The current and voltage
 * diagrams run this same Berechnen with a record made by Diagrammschritt, so they overwrite the
 * results of the last real step.
 */
#include "vehicle/RovuDynBremsen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/RovuParsen.h"

namespace {
// The current system "unbestimmt": no voltage, yet the brake is not cut off.
constexpr uint8_t kUnbestimmt = 1;
// What the diagrams put into the test step.
constexpr float kDiagrammDruckHll = 5.0f;
}  // namespace

// ---- hydrodynamic ----

TDynBremseHydrodynamisch::TDynBremseHydrodynamisch() { Bildindex = 10; }

std::string TDynBremseHydrodynamisch::BaumBeschriftung() { return "Hydrodynamische Bremse"; }

bool TDynBremseHydrodynamisch::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "MaxLeistung") {
    MaxLeistung = ReadSingle(item.Wert);
    return true;
  }
  return TDynBremseBasis::Lesen(item, daten);
}

bool TDynBremseHydrodynamisch::Schreiben(void* daten) {
  SchreibeSingle("MaxLeistung", MaxLeistung);
  return TDynBremseBasis::Schreiben(daten);
}

void TDynBremseHydrodynamisch::LeistungBerechnen() { Leistung = MaxLeistung; }

float TDynBremseHydrodynamisch::ZugkraftBerechnen() {
  const float kraft = TDynBremseBasis::ZugkraftBerechnen();
  // Force times speed must not exceed MaxLeistung: 500000 W at 25 m/s cap the force at 20000 N. At
  // standstill there is no such cap, and the test avoids the division by 0.
  return Geschwindigkeit > 0 ? std::min(MaxLeistung / Geschwindigkeit, kraft) : kraft;
}

float TDynBremseHydrodynamisch::LeistungKennlinie(float v, float anteil) {
  // The same cap expressed as power; multiplying by v needs no special case at standstill.
  return std::min(MaxLeistung, v * Kennfeldkraft(anteil, v));
}

float TDynBremseHydrodynamisch::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  // This brake needs no line supply, so neither main switch nor current collector is consulted
  // here.
  Abgeschaltet = false;
  return TDynBremseBasis::Berechnen(modus, daten);
}

// ---- electric ----

TDynBremseElektr::TDynBremseElektr() {
  Bildindex = 11;
  VoltSetzen(0);
  TDynBremseElektr::StandardwerteSetzen();
}

void TDynBremseElektr::StandardwerteSetzen() {
  TDynBremseBasis::StandardwerteSetzen();
  Motorstrom = 0;
  Motorspannung = 0;
}

void TDynBremseElektr::VoltSetzen(uint8_t volt) {
  // An unknown system falls back to 0, which keeps the table access below within range.
  Volt = volt < FahrleitungsSpannung.size() ? volt : 0;
  Spannung = FahrleitungsSpannung[Volt];
}

bool TDynBremseElektr::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "Volt") {
    // Checked as a full integer before narrowing: 257 cast to a byte would become 1 and pass for a
    // known system.
    const int32_t volt = ReadInteger(item.Wert);
    // A system beyond the table has no voltage to take: it counts as "ohne".
    if (volt < 0 || volt >= static_cast<int32_t>(FahrleitungsSpannung.size())) {
      XMLWertAblehnen("Volt " + item.Wert + " ist kein bekanntes Stromsystem; es gilt 0 (ohne)");
      VoltSetzen(0);
    } else {
      VoltSetzen(static_cast<uint8_t>(volt));
    }
    return true;
  }
  return TDynBremseBasis::Lesen(item, daten);
}

bool TDynBremseElektr::Schreiben(void* daten) {
  SchreibeInteger("Volt", Volt);
  return TDynBremseBasis::Schreiben(daten);
}

void TDynBremseElektr::SollZugkraftSetzen(float kraft) {
  TDynBremseBasis::SollZugkraftSetzen(kraft);
  StufeFuerSollkraft();
}

// Builds a step with supply present: main switch closed, collector factor 1. The value a serves
// both as the curve parameter and as the drive load.
TAntriebsschrittDaten TDynBremseElektr::Diagrammschritt(float x, float a) {
  TAntriebsschrittDaten d;
  const float vmax = Kennfeld->MaxX();
  d.Geschwindigkeit = x;
  d.Zugkraftsumme = Kennfeld->Wert(x, true, a);
  // The share of the map's top speed, for example 0.5 at 20 m/s of 40 m/s; an empty speed range
  // gives 0 instead of a division by 0.
  d.Geschwindigkeitsanteil = vmax != 0 ? x / vmax : 0.0f;
  d.Antriebslast = a;
  // Lies above the 3 bar emergency limit, so the base step does not demand the full brake and
  // distort the curve.
  d.DruckHll = kDiagrammDruckHll;
  d.HauptschalterAus = 0;
  d.Stromabnehmerfaktor = 1.0f;
  return d;
}

// ---- three-phase ----

TDynBremseElektrDrehstrom::TDynBremseElektrDrehstrom() { TDynBremseElektrDrehstrom::StandardwerteSetzen(); }

void TDynBremseElektrDrehstrom::StandardwerteSetzen() {
  TDynBremseElektr::StandardwerteSetzen();
  Oberstrom = 0;
  Frequenz = 0;
}

std::string TDynBremseElektrDrehstrom::BaumBeschriftung() { return "Elektrische Drehstrom-Bremse"; }

bool TDynBremseElektrDrehstrom::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    const std::string& n = item.Name;
    float* ziel = n == "etaTrafo"           ? &etaTrafo
                  : n == "etaMotor"         ? &etaMotor
                  : n == "Motorkonstante"   ? &Motorkonstante
                  : n == "MotorMinFrequenz" ? &MotorMinFrequenz
                  : n == "MotorMaxFrequenz" ? &MotorMaxFrequenz
                  : n == "MotorMaxSpannung" ? &MotorMaxSpannung
                  : n == "spUmschalt"       ? &spUmschalt
                                            : nullptr;
    if (ziel) {
      *ziel = ReadSingle(item.Wert);
      return true;
    }
  }
  return TDynBremseElektr::Lesen(item, daten);
}

bool TDynBremseElektrDrehstrom::Schreiben(void* daten) {
  SchreibeSingleImmer("etaTrafo", etaTrafo);
  SchreibeSingleImmer("etaMotor", etaMotor);
  SchreibeSingleImmer("Motorkonstante", Motorkonstante);
  SchreibeSingleImmer("MotorMinFrequenz", MotorMinFrequenz);
  SchreibeSingleImmer("MotorMaxFrequenz", MotorMaxFrequenz);
  SchreibeSingleImmer("MotorMaxSpannung", MotorMaxSpannung);
  SchreibeSingleImmer("spUmschalt", spUmschalt);
  return TDynBremseElektr::Schreiben(daten);
}

// Exactly 0 at r = 0, from where the exponential term takes it towards etaMotor as r grows, given
// a positive constant.
float TDynBremseElektrDrehstrom::WirkungsgradMotor(float r) const {
  return (1.0f - std::exp(-Wirkungsgradkonstante * r)) * etaMotor;
}

float TDynBremseElektrDrehstrom::WirkungsgradTrafo(float r) const {
  // The floor of 0.3 holds at low speed, where the exponential term alone would give 0 at
  // standstill.
  return std::max((1.0f - std::exp(-Wirkungsgradkonstante * r)) * etaTrafo, 0.3f);
}

float TDynBremseElektrDrehstrom::WirkungsgradKennlinie(float v, float) {
  // The load parameter is unnamed because this efficiency depends on speed alone.
  const float vmax = Kennfeld->MaxX();
  if (vmax == 0) return 0.0f;
  return WirkungsgradMotor(v / vmax) * WirkungsgradTrafo(v / vmax);
}

float TDynBremseElektrDrehstrom::OberstromKennlinie(float v, float anteil) {
  // A real step with a made-up record: besides Oberstrom it also changes Motorstrom,
  // Motorspannung, Frequenz and Abgeschaltet.
  Berechnen(0, Diagrammschritt(v, anteil));
  return Oberstrom;
}

float TDynBremseElektrDrehstrom::MotorstromKennlinie(float v, float anteil) {
  Berechnen(0, Diagrammschritt(v, anteil));
  return Motorstrom;
}

float TDynBremseElektrDrehstrom::MotorspannungKennlinie(float v, float anteil) {
  Berechnen(0, Diagrammschritt(v, anteil));
  return Motorspannung;
}

float TDynBremseElektrDrehstrom::AktuellerOberstrom() { return Oberstrom; }

// Braking power flows from the wheels to the line, so both efficiencies multiply it before the
// division by the line voltage. With efficiencies of 0.9 each, 100000 N at 20 m/s and 15000 V give
// 108 A.
float TDynBremseElektrDrehstrom::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  const float v = daten.Geschwindigkeit;
  const float r = daten.Geschwindigkeitsanteil;
  // The square root further down needs a load that is not negative.
  const float L = std::max(daten.Antriebslast, 0.0f);
  float F = daten.Zugkraftsumme;
  // A brake that needs no line voltage (a diesel-electric vehicle's) is not
  // switched off by the line's main switch: the coordinator takes that out
  // on every line without catenary, where such a vehicle still brakes.
  Abgeschaltet = Volt != 0 && (daten.Stromabnehmerfaktor == 0 || daten.HauptschalterAus != 0);
  // System 0 also ends up here without being cut off: its electrical values become 0, while the
  // base step can still brake. F is a local copy, so the record passed on keeps its force.
  if (Abgeschaltet || (Spannung == 0 && Volt != kUnbestimmt)) {
    F = 0;
    Oberstrom = 0;
    Frequenz = MotorMinFrequenz;
    Motorspannung = 0;
  } else {
    // "unbestimmt" has no voltage to divide by: no line current, as without supply.
    Oberstrom = Spannung != 0 ? WirkungsgradTrafo(r) * WirkungsgradMotor(r) * F * v / Spannung : 0.0f;
    Frequenz = MotorMinFrequenz + (MotorMaxFrequenz - MotorMinFrequenz) * r;
    // The voltage follows the root of the load: a quarter of the load gives half the maximum
    // voltage.
    const float voll = std::sqrt(L) * MotorMaxSpannung;
    // Below the switching speed the voltage grows with speed; at a switching
    // speed of 0 that leaves nothing below it, so standstill gives 0.
    if (v > spUmschalt) Motorspannung = voll;
    else Motorspannung = spUmschalt > 0 ? voll * v / spUmschalt : 0.0f;
  }
  // Is 0 at standstill, without load or when cut off; the current is then set to 0 instead of
  // being divided by 0.
  const float nenner = Motorspannung * Motorkonstante;
  Motorstrom = nenner != 0 ? F * Frequenz / nenner : 0.0f;
  // Catches what the zero tests miss, such as an overflow or NaN from extreme values in the file,
  // so that neither current passes it on.
  if (!std::isfinite(Oberstrom)) Oberstrom = 0;
  if (!std::isfinite(Motorstrom)) Motorstrom = 0;
  return TDynBremseElektr::Berechnen(modus, daten);
}

// ---- series-wound ----

TDynBremseElektrReihenschluss::TDynBremseElektrReihenschluss() = default;

std::string TDynBremseElektrReihenschluss::BaumBeschriftung() { return "E-Bremse Reihenschluß"; }

bool TDynBremseElektrReihenschluss::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "Bremswiderstand") Bremswiderstand = ReadSingle(item.Wert);
    else if (item.Name == "Fremderregt") Fremderregt = ReadBoolean(item.Wert, Fremderregt);
    else return TDynBremseElektr::Lesen(item, daten);
    return true;
  }
  return TDynBremseElektr::Lesen(item, daten);
}

bool TDynBremseElektrReihenschluss::Schreiben(void* daten) {
  SchreibeSingle("Bremswiderstand", Bremswiderstand);
  SchreibeBooleanImmer("Fremderregt", Fremderregt);
  return TDynBremseElektr::Schreiben(daten);
}

float TDynBremseElektrReihenschluss::MotorstromKennlinie(float v, float anteil) {
  // Overwrites the voltage and cut-off state along with the current, as it runs a full step.
  Berechnen(0, Diagrammschritt(v, anteil));
  return Motorstrom;
}

float TDynBremseElektrReihenschluss::MotorspannungKennlinie(float v, float anteil) {
  Berechnen(0, Diagrammschritt(v, anteil));
  return Motorspannung;
}

// Treats the brake as a resistor that takes up the whole braking power, so voltage times current
// equals P. 36000 N at 10 m/s into 4 ohms give 1200 V and 300 A. Without a voltage for the system
// both stay 0, yet that alone does not set Abgeschaltet.
float TDynBremseElektrReihenschluss::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  // A self-excited brake works without supply.
  Abgeschaltet = Fremderregt && (daten.Stromabnehmerfaktor == 0 || daten.HauptschalterAus != 0);
  // Rolling backwards while the drives pull gives a negative power: no
  // real voltage or current belongs to it, so both stay 0.
  const float P = Abgeschaltet || Spannung == 0 ? 0.0f : std::max(daten.Zugkraftsumme * daten.Geschwindigkeit, 0.0f);
  // A negative resistance counts as 0, which keeps both roots real; at 0 the voltage is 0 and the
  // current is set to 0 without dividing.
  const float R = std::max(Bremswiderstand, 0.0f);
  Motorspannung = std::sqrt(P * R);
  Motorstrom = R != 0 ? std::sqrt(P / R) : 0.0f;
  return TDynBremseElektr::Berechnen(modus, daten);
}

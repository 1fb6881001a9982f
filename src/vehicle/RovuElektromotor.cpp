/*
 * Works out a traction motor's frequency, current, iron losses and power factor for one step from
 * the speed and summed force in the step record. The voltage must already stand in Spannung,
 * because the step only reads it. Both motor types turn the force into a current by their own
 * formula, have the base class derive the losses from it, and then add the losses' share to the
 * current. When reading and writing, each class handles its own values and passes the rest to its
 * base class.
 */
#include "vehicle/RovuElektromotor.h"

#include <cmath>
#include <numbers>

#include "foundation/RovuParsen.h"
#include "vehicle/RovuAntriebKonstanten.h"
#include "vehicle/RovuAntriebsmodellBasis.h"

namespace {
constexpr float kZweiPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

TElektromotor::TElektromotor() { TElektromotor::StandardwerteSetzen(); }

void TElektromotor::StandardwerteSetzen() {
  Strom = Spannung = Frequenz = Verlustleistung = 0;
  Leistungsfaktor = 1.0f;
}

void TElektromotor::EditorFuellen() {
  if (Editorseite) Editorseite->Fuellen();
}

float TElektromotor::Verluste(float v, float i) {
  // Losses do not depend on the direction of travel.
  const float b = std::fabs(v);
  // With the default constants, 20 m/s and 100 A give 0.01 * 400 * 100 = 400 W plus 0.0003 * 20 *
  // 10000 = 60 W.
  return MotorkWirbelstrom * b * b * i + MotorkHysterese * b * i * i;
}

void TElektromotor::Berechnen(uint8_t, const TAntriebsschrittDaten& daten) {
  Verlustleistung = Verluste(daten.Geschwindigkeit, Strom);
}

bool TElektromotor::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) return TAntriebskomponente::Lesen(item, daten);
  if (n == "MotorMaxSpannung") MotorMaxSpannung = ReadSingle(item.Wert);
  else if (n == "Motorkonstante") Motorkonstante = ReadSingle(item.Wert);
  else if (n == "MotorkHysterese") MotorkHysterese = ReadSingle(item.Wert);
  else if (n == "MotorkWirbelstrom") MotorkWirbelstrom = ReadSingle(item.Wert);
  else return TAntriebskomponente::Lesen(item, daten);
  return true;
}

bool TElektromotor::Schreiben(void* daten) {
  SchreibeSingleImmer("MotorMaxSpannung", MotorMaxSpannung);
  // Six decimals; read as 0.01 when missing, so 0 is written too.
  if (Motorkonstante == 0.0f) SchreibeString("Motorkonstante", "0");
  else SchreibeSingleGenau("Motorkonstante", Motorkonstante);
  SchreibeSingleImmer("MotorkHysterese", MotorkHysterese);
  SchreibeSingleImmer("MotorkWirbelstrom", MotorkWirbelstrom);
  return TAntriebskomponente::Schreiben(daten);
}

// ---- three-phase ----

TDrehstrommotor::TDrehstrommotor() { Leistungsfaktor = 0.9f; }

float TDrehstrommotor::FrequenzBerechnen(float anteil) const {
  // The fraction is not clamped: 0.5 gives 60.2 Hz with the defaults, and a value above 1 goes
  // beyond MotorMaxFrequenz.
  return MotorMinFrequenz + (MotorMaxFrequenz - MotorMinFrequenz) * anteil;
}

float TDrehstrommotor::SpannungBerechnen(float v, float last) const {
  // A speed below 0 counts by its magnitude; a load below 0 gives no voltage
  // (its root has none).
  const float betrag = std::fabs(v);
  const float r = spUmschalt > 0 ? betrag / spUmschalt : 0.0f;
  // With the defaults and load 1, standstill gives 330 V and 10 m/s gives 250 + 330 * exp(-2),
  // about 295 V. A load of 0.25 halves either value.
  const float u0 = betrag > spUmschalt ? MotorMaxSpannung
                                       : MotorMaxSpannung * r + MotorAnfahrspannung * std::exp(-Abklingfaktor * r);
  return last > 0 ? Endlich(std::pow(last, Lastexponent) * u0) : 0.0f;
}

float TDrehstrommotor::StromAusKraft(float f) const {
  const float nenner = Spannung * Motorkonstante;
  return nenner != 0 ? Endlich(f * Frequenz / nenner) : 0.0f;
}

void TDrehstrommotor::Berechnen(uint8_t, const TAntriebsschrittDaten& daten) {
  // The frequency has to come first, since StromAusKraft multiplies by it. The losses are then
  // taken from the current before their own share is added.
  Frequenz = FrequenzBerechnen(daten.Geschwindigkeitsanteil);
  Strom = StromAusKraft(daten.Zugkraftsumme);
  Verlustleistung = Verluste(daten.Geschwindigkeit, Strom);
  if (Spannung != 0) Strom = Endlich(Strom + Verlustleistung / Spannung);
}

bool TDrehstrommotor::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) return TElektromotor::Lesen(item, daten);
  if (n == "MotorMinFrequenz") MotorMinFrequenz = ReadSingle(item.Wert);
  else if (n == "MotorMaxFrequenz") MotorMaxFrequenz = ReadSingle(item.Wert);
  else if (n == "MotorAnfahrspannung") MotorAnfahrspannung = ReadSingle(item.Wert);
  else if (n == "spUmschalt") spUmschalt = ReadSingle(item.Wert);
  else return TElektromotor::Lesen(item, daten);
  return true;
}

bool TDrehstrommotor::Schreiben(void* daten) {
  SchreibeSingleImmer("MotorMinFrequenz", MotorMinFrequenz);
  SchreibeSingleImmer("MotorMaxFrequenz", MotorMaxFrequenz);
  SchreibeSingleImmer("MotorAnfahrspannung", MotorAnfahrspannung);
  SchreibeSingleImmer("spUmschalt", spUmschalt);
  return TElektromotor::Schreiben(daten);
}

// ---- series-wound ----

TReihenschlussmotor::TReihenschlussmotor() { Leistungsfaktor = 1.0f; }

float TReihenschlussmotor::Phasenwinkel(float v) const {
  // The term v / 2π * Motorkonstante acts as a resistance that grows with speed, so the angle
  // shrinks: with the defaults its cosine rises from about 0.15 at standstill to 0.87 at 20 m/s.
  return std::atan(MotorX / (v / kZweiPi * Motorkonstante + MotorRaRf));
}

float TReihenschlussmotor::StromAusKraft(float f) const {
  // A negative force (a map below 0) or a motor without constant draws no current.
  if (f <= 0 || Motorkonstante <= 0) return 0.0f;
  // Inverts force = Motorkonstante * current² / 2π; 1000 N at 0.01 needs about 793 A.
  return Endlich(std::sqrt(f * kZweiPi / Motorkonstante));
}

float TReihenschlussmotor::Vollastzugkraft(float v) {
  const float c = v / kZweiPi * Motorkonstante + MotorRaRf;
  // The same force law with the current at MotorMaxSpannung, voltage over impedance; the defaults
  // give about 973 kN at standstill and 247 kN at 20 m/s.
  return Endlich(Motorkonstante * MotorMaxSpannung * MotorMaxSpannung / (kZweiPi * (c * c + MotorX * MotorX)));
}

void TReihenschlussmotor::Berechnen(uint8_t, const TAntriebsschrittDaten& daten) {
  Leistungsfaktor = Endlich(std::cos(Phasenwinkel(daten.Geschwindigkeit)));
  Strom = StromAusKraft(daten.Zugkraftsumme);
  Verlustleistung = Verluste(daten.Geschwindigkeit, Strom);
  const float p = Spannung * Leistungsfaktor;
  // Without voltage the current becomes 0 here, whereas the three-phase motor keeps the one found
  // from the force.
  Strom = p != 0 ? Endlich(Strom + Verlustleistung / p) : 0.0f;
}

bool TReihenschlussmotor::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) return TElektromotor::Lesen(item, daten);
  if (n == "MotorX") MotorX = ReadSingle(item.Wert);
  else if (n == "MotorRaRf") MotorRaRf = ReadSingle(item.Wert);
  else return TElektromotor::Lesen(item, daten);
  return true;
}

bool TReihenschlussmotor::Schreiben(void* daten) {
  SchreibeSingleImmer("MotorX", MotorX);
  SchreibeSingleImmer("MotorRaRf", MotorRaRf);
  return TElektromotor::Schreiben(daten);
}

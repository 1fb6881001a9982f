/*
 * Steps a force-controlled drive: the set force becomes a controller target, then the three-phase
 * motor, the diesel engine and finally the drive base are stepped. The base moves the controller,
 * looks up the force and adds the energy, which here includes a constant auxiliary load.
 */
#include "vehicle/RovuAntriebsmodellDieselElektrisch.h"

#include "vehicle/RovuAntriebKonstanten.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

TAntriebsmodellDieselElektrischDrehstrom::TAntriebsmodellDieselElektrischDrehstrom()
    : Drehstrommotor(std::make_unique<TDrehstrommotor>()) {}

TAntriebsmodellDieselElektrischDrehstrom::~TAntriebsmodellDieselElektrischDrehstrom() = default;

void TAntriebsmodellDieselElektrischDrehstrom::StandardwerteSetzen() {
  TAntriebsmodellDiesel::StandardwerteSetzen();
  if (Drehstrommotor) Drehstrommotor->StandardwerteSetzen();
}

bool TAntriebsmodellDieselElektrischDrehstrom::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && item.Name == "Drehstrommotor") {
    Drehstrommotor->LadenEingebettet(this, daten);
    return true;
  }
  return TAntriebsmodellDiesel::Lesen(item, daten);
}

bool TAntriebsmodellDieselElektrischDrehstrom::Schreiben(void* daten) {
  TAntriebsmodellDiesel::Schreiben(daten);
  Drehstrommotor->SpeichernEingebettet("Drehstrommotor", this, daten);
  return true;
}

// The base's step calls this override, so the auxiliary share reaches Energiesumme in every mode,
// even where the base part is 0.
float TAntriebsmodellDieselElektrischDrehstrom::Energie(uint8_t modus) {
  return TAntriebsmodellBasis::Energie(modus) + TFahrzeugUmgebung::Framezeit() * kHilfsbetriebeLeistung;
}

float TAntriebsmodellDieselElektrischDrehstrom::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  // Set ahead of the base's step because StufeFuerSollkraft looks up the map at this speed;
  // otherwise it would use the previous step's.
  Geschwindigkeit = daten.Geschwindigkeit;
  StufeFuerSollkraft();
  // The motor's voltage is not set by this model: its current stays 0.
  Drehstrommotor->Berechnen(modus, daten);
  Motor->Berechnen(modus, daten, *Nachlaufsteuerung, 1.0f);
  return TAntriebsmodellBasis::Berechnen(modus, daten);
}

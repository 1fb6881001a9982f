/*
 * Moves a power controller notch by notch towards a target at a limited speed. The commands only
 * set target and rate; Schritt moves the continuous position, stops it on the target and rounds it
 * to the notch in force. Abschalten runs the controller down and may lock it, after which new
 * commands are refused until Schritt finds it at zero with Freigabe given.
 */
#include "vehicle/RovuNachlaufSteuerung.h"

#include <algorithm>

#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {
// Difficulty option: the power controller need not return to zero after a
// switch-off.
constexpr int kKeinNullstellungszwang = 5;
}  // namespace

// Virtual calls in a constructor do not reach derived classes, so one with defaults of its own has
// to set them itself.
TNachlaufSteuerung::TNachlaufSteuerung() { TNachlaufSteuerung::StandardwerteSetzen(); }

TNachlaufSteuerung::~TNachlaufSteuerung() = default;

std::string TNachlaufSteuerung::BaumBeschriftung() { return "Nachlaufsteuerung"; }

void TNachlaufSteuerung::StandardwerteSetzen() {
  TFahrzeugBasisKomponente::StandardwerteSetzen();
  Freigabe = true;
  Zielstufe = 0;
  Rate = 0;
  Position = 0;
  Stufe = 0;
  Gesperrt = false;
}

void TNachlaufSteuerung::ZielstufeSetzen(int32_t n) {
  // The rate stays untouched, so a run-down in progress goes on.
  if (Gesperrt) {
    Zielstufe = 0;
    return;
  }
  // A target beyond the last notch would drive the map past full power.
  Zielstufe = std::clamp(n, 0, std::max(AnzahlSchaltstufen, 0));
  // If the position is already on the target, the downward rate takes it just below, and Schritt
  // puts it back and clears the rate.
  Rate = static_cast<float>(Zielstufe) > Position ? GeschwAuf : -GeschwAb;
}

void TNachlaufSteuerung::ZielanteilSetzen(float x) {
  ZielstufeSetzen(RundenGanz(static_cast<double>(AnzahlSchaltstufen) * x));
}

// The rate is in notches per second. A rate of 0 holds the position even though the target becomes
// 0, because Schritt then neither moves nor stops on the target.
void TNachlaufSteuerung::Fahren(float rate) {
  if (Gesperrt) return;
  Zielstufe = rate > 0 ? AnzahlSchaltstufen : 0;
  Rate = rate;
}

void TNachlaufSteuerung::Abschalten() {
  // Must come before the lock, since Fahren does nothing once locked.
  Fahren(-GeschwAb);
  if (!TFahrzeugUmgebung::SchwierigkeitsgradAktiv(kKeinNullstellungszwang)) Gesperrt = true;
}

// A controller without notches has no fraction to give: 0, as when locked.
float TNachlaufSteuerung::Anteil(float wert) const {
  if (Gesperrt || AnzahlSchaltstufen <= 0) return 0.0f;
  return wert / static_cast<float>(AnzahlSchaltstufen);
}

// At position 7.4 of 10 notches this gives 0.7, while Positionsanteil gives 0.74.
float TNachlaufSteuerung::Stufenanteil() const { return Anteil(static_cast<float>(Stufe)); }
float TNachlaufSteuerung::Positionsanteil() const { return Anteil(Position); }

bool TNachlaufSteuerung::AufNull() const { return Stufe == 0 && Freigabe; }

void TNachlaufSteuerung::Schritt() {
  if (Gesperrt) Zielstufe = 0;
  Position += TFahrzeugUmgebung::Framezeit() * Rate;
  const float ziel = static_cast<float>(Zielstufe);
  // Passed the target: stop on it.
  if ((ziel > Position && Rate < 0) || (ziel < Position && Rate > 0)) {
    Position = ziel;
    Rate = 0;
  }
  // The notch changes about halfway: position 2.6 already counts as 3.
  const int32_t neu = RundenGanz(Position);
  // One sound per step, however many notches were passed.
  if (neu < Stufe) SoundAbspielen(SoundAbschaltenIndex);
  else if (neu > Stufe) SoundAbspielen(SoundAufschaltenIndex);
  Stufe = neu;
  // The lock opens as soon as the position rounds to 0, but not while Freigabe is missing.
  if (AufNull()) Gesperrt = false;
}

void TNachlaufSteuerung::SoundsStarten(bool nurAussen) {
  SoundAnmelden(SoundAufschalten.get(), SoundAufschaltenIndex, nurAussen);
  SoundAnmelden(SoundAbschalten.get(), SoundAbschaltenIndex, nurAussen);
}

void TNachlaufSteuerung::SoundsStoppen(bool nurInnen) {
  if (!nurInnen || !SoundDreiD(SoundAufschalten.get())) SoundAbmelden(SoundAufschaltenIndex);
  if (!nurInnen || !SoundDreiD(SoundAbschalten.get())) SoundAbmelden(SoundAbschaltenIndex);
}

bool TNachlaufSteuerung::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    // If reading the sound fails, the node is passed on to the base class.
    if (n == "SoundAufschalten" && SoundLesen(SoundAufschalten, daten)) return true;
    if (n == "SoundAbschalten" && SoundLesen(SoundAbschalten, daten)) return true;
    return TFahrzeugBasisKomponente::Lesen(item, daten);
  }
  if (n == "AnzahlSchaltstufen") AnzahlSchaltstufen = ReadInteger(item.Wert);
  else if (n == "GeschwAuf") GeschwAuf = ReadSingle(item.Wert);
  else if (n == "GeschwAb") GeschwAb = ReadSingle(item.Wert);
  else return TFahrzeugBasisKomponente::Lesen(item, daten);
  return true;
}

bool TNachlaufSteuerung::Schreiben(void* daten) {
  SchreibeIntegerImmer("AnzahlSchaltstufen", AnzahlSchaltstufen);
  SchreibeSingleImmer("GeschwAuf", GeschwAuf);
  SchreibeSingleImmer("GeschwAb", GeschwAb);
  bool kinder = TFahrzeugBasisKomponente::Schreiben(daten);
  // |= makes the call in any case; with || a true value would skip writing the sounds.
  kinder |= SoundSchreiben("SoundAufschalten", SoundAufschalten.get(), daten);
  kinder |= SoundSchreiben("SoundAbschalten", SoundAbschalten.get(), daten);
  return kinder;
}

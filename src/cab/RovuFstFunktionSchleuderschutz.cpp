/*
 * Compares wheel speed with train speed at each step, keeps the result in a flag and turns it into
 * lamp, sound and entries in the control record. Berechnen sets the flag and BediendatenSchreiben
 * only reads it, so the record reflects the last step calculated. The brake kind at the end gets a
 * name and none of this behaviour.
 */
#include "cab/RovuFstFunktionSchleuderschutz.h"

#include "cab/RovuMelderBasis.h"
#include "foundation/RovuBediendaten.h"
#include "sound/RovuSoundDaten.h"

TFstFunktionSchleuderschutzBasis::TFstFunktionSchleuderschutzBasis() { Bildindex = 23; }

// ---- lamp ----

bool TFstFunktionSchleuderschutzMitLampe::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "NameLM") {
    NameLM = item.Wert;
    return true;
  }
  return TFstFunktionSchleuderschutzBasis::Lesen(item, daten);
}

bool TFstFunktionSchleuderschutzMitLampe::Schreiben(void* daten) {
  SchreibeString("NameLM", NameLM);
  return TFstFunktionSchleuderschutzBasis::Schreiben(daten);
}

void TFstFunktionSchleuderschutzMitLampe::MelderBinden(TInstrument* element) {
  // The element is offered to the switch and then to the lamp, whatever came of the first.
  TFstFunktionSchleuderschutzBasis::MelderBinden(element);
  MelderBindenAls(element, NameLM, Lampenelement);
}

void TFstFunktionSchleuderschutzMitLampe::MelderLoesen() {
  TFstFunktionSchleuderschutzBasis::MelderLoesen();
  Lampenelement = nullptr;
}

void TFstFunktionSchleuderschutzMitLampe::LampeZeigen(bool an) {
  if (Lampenelement) Lampenelement->WertSetzen("@@", an ? 1.0f : 0.0f);
}

// ---- electronic ----

TFstFunktionSchleuderschutzElektronisch::TFstFunktionSchleuderschutzElektronisch() {
  Name = "Elektronischer Schleuderschutz";
}

void TFstFunktionSchleuderschutzElektronisch::Berechnen(float geschwindigkeit, float radgeschwindigkeit) {
  // The difference has to exceed 0.5 m/s: at 10 m/s, wheels at 10.5 do not count as spinning yet,
  // wheels at 10.6 do.
  Aktiv = Schleudert(geschwindigkeit, radgeschwindigkeit);
  LampeZeigen(Aktiv);
}

void TFstFunktionSchleuderschutzElektronisch::BediendatenSchreiben(TBediendaten& bd) {
  // Without slip the record keeps what it already holds; during slip both entries are replaced at
  // every call.
  if (!Aktiv) return;
  bd.Fahrschalter = {Bedienfunktion::FahrstufeAb, 0.0f};
  bd.Zugkraft = {Bedienfunktion::ZugkraftAb, 0.0f};
}

// ---- throttling ----

TFstFunktionSchleuderschutzDrosselung::TFstFunktionSchleuderschutzDrosselung() {
  Name = "Schleuderschutz (Motordrosselung)";
}
TFstFunktionSchleuderschutzDrosselung::~TFstFunktionSchleuderschutzDrosselung() = default;

bool TFstFunktionSchleuderschutzDrosselung::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && item.Name == "Sound") return SoundLesen(Sound, daten);
  return TFstFunktionSchleuderschutzMitLampe::Lesen(item, daten);
}

bool TFstFunktionSchleuderschutzDrosselung::Schreiben(void* daten) {
  const bool kinder = TFstFunktionSchleuderschutzMitLampe::Schreiben(daten);
  // SoundSchreiben stands on the left because || stops at the first true value; the other way
  // round, a true `kinder` would leave this sound unwritten.
  return SoundSchreiben("Sound", Sound.get(), daten) || kinder;
}

void TFstFunktionSchleuderschutzDrosselung::Berechnen(float geschwindigkeit, float radgeschwindigkeit) {
  const bool vorher = Abgeschaltet;
  Abgeschaltet = Schleudert(geschwindigkeit, radgeschwindigkeit);
  // The sound starts when the cut-off begins and stops when it ends: started
  // anew every step it would never get past its first moment.
  if (Abgeschaltet && !vorher) SoundAbspielen(SoundIndex);
  if (!Abgeschaltet && vorher) SoundStoppen(SoundIndex);
  LampeZeigen(Abgeschaltet);
}

void TFstFunktionSchleuderschutzDrosselung::BediendatenSchreiben(TBediendaten& bd) {
  // Sets the lock but never clears it, so a lock that another function, such as a door system, has
  // put into the same record survives.
  if (Abgeschaltet) bd.Zugkraftsperre = 1;
}

void TFstFunktionSchleuderschutzDrosselung::Starten(bool laufStart) {
  TFstFunktionSchleuderschutzMitLampe::Starten(laufStart);
  SoundErzeugen(Sound.get(), SoundIndex, laufStart);
}

void TFstFunktionSchleuderschutzDrosselung::Stoppen(bool laufStart) {
  TFstFunktionSchleuderschutzMitLampe::Stoppen(laufStart);
  SoundFreigeben(SoundIndex);
}

// ---- brake ----

TFstFunktionSchleuderschutzBremse::TFstFunktionSchleuderschutzBremse() { Name = "Schleuderschutzbremse"; }

/*
 * Evaluates one dependency: it picks its quantity out of the step's values and either maps it
 * through the curve or, as a trigger, compares it with the value remembered from the evaluation
 * before. Auswerten moves that memory on, while ZustandAuswerten only reads it, so the two answer
 * different questions: what just happened, and what holds now. Reading keeps the quantity's index
 * inside the table, on which the unchecked access during evaluation relies.
 */
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "sound/RovuAllgSound.h"

std::string OperatorText(uint8_t op) {
  switch (op) {
    case OperatorPlus: return "+";
    case OperatorMinus: return "-";
    case OperatorMal: return "x";
    case OperatorDurch: return "/";
    case OperatorOder: return "OR";
    case OperatorUnd: return "AND";
    default: return "?";
  }
}

TRovuAllgSoundAbhaengigkeit::TRovuAllgSoundAbhaengigkeit() : Kennfeld("", "", 1.0f, 1.0f) {}

bool TRovuAllgSoundAbhaengigkeit::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    if (n == "Kennfeld") {
      Kennfeld.LadenEingebettet(this, daten);
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  if (n == "PhysikGroesse") {
    // An index beyond the table would read past the quantities every step.
    int32_t wert = 0;
    // Checked at full width, before the narrowing: as a byte, 256 would turn into 0 and pass.
    if (IntegerGelesen(item.Wert, wert) && (wert < 0 || wert >= static_cast<int32_t>(AnzahlPhysikGroessen))) {
      XMLWertAblehnen("Physikalische Größe " + item.Wert + " gibt es nicht; es gilt 0");
      wert = 0;
    }
    PhysikGroesse = static_cast<uint8_t>(wert);
  } else if (n == "LautstaerkeAbh") LautstaerkeAbh = ReadBoolean(item.Wert, LautstaerkeAbh);
  else if (n == "SoundGeschwAbh") SoundGeschwAbh = ReadBoolean(item.Wert, SoundGeschwAbh);
  else if (n == "SoundOperator") ByteLesen(item, SoundOperator);
  else if (n == "Trigger") ByteLesen(item, Trigger);
  else if (n == "TriggerGrenze") TriggerGrenze = ReadSingle(item.Wert);
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TRovuAllgSoundAbhaengigkeit::Schreiben(void* daten) {
  SchreibeInteger("PhysikGroesse", PhysikGroesse);
  SchreibeBoolean("LautstaerkeAbh", LautstaerkeAbh);
  SchreibeBoolean("SoundGeschwAbh", SoundGeschwAbh);
  SchreibeInteger("SoundOperator", SoundOperator);
  SchreibeInteger("Trigger", Trigger);
  SchreibeSingle("TriggerGrenze", TriggerGrenze);
  TRovuXMLObjekt::Schreiben(daten);
  Kennfeld.SpeichernEingebettet("Kennfeld", this, daten);
  return true;
}

float TRovuAllgSoundAbhaengigkeit::KennfeldWert(TPhysikWerte werte) const {
  return Kennfeld.Wert(werte[PhysikGroesse], true, 1.0f);
}

float TRovuAllgSoundAbhaengigkeit::Auswerten(TPhysikWerte werte) {
  if (!IstTrigger()) return KennfeldWert(werte);
  const float q = werte[PhysikGroesse];
  const float p = LetzterWert;
  const float t = TriggerGrenze;
  // Strict for the old value and inclusive for the new one, so reaching the threshold fires once.
  // With threshold 10, 8 then 10 is a rise; 10 then 12 is none. As the memory starts at 0, a first
  // value of 20 also counts as a rise.
  const bool steigend = p < t && q >= t;
  const bool fallend = p > t && q <= t;
  // Uses up the crossing: a second call with the same values returns 0.
  LetzterWert = q;
  switch (Trigger) {
    case TriggerBeide: return steigend || fallend ? 1.0f : 0.0f;
    case TriggerSteigendAn: return steigend ? 1.0f : 0.0f;
    case TriggerSteigendAus: return steigend ? -1.0f : 0.0f;
    case TriggerFallendAn: return fallend ? 1.0f : 0.0f;
    case TriggerFallendAus: return fallend ? -1.0f : 0.0f;
    // An unknown kind from a file still counts as a trigger, yet never fires.
    default: return 0.0f;
  }
}

float TRovuAllgSoundAbhaengigkeit::ZustandAuswerten(TPhysikWerte werte) const {
  if (!IstTrigger()) return KennfeldWert(werte);
  const float p = LetzterWert;
  const float t = TriggerGrenze;
  switch (Trigger) {
    case TriggerBeide: return 1.0f;
    // Exactly on the threshold the state is neither on nor off: with both at 10, the four directed
    // kinds give 0.
    case TriggerSteigendAn: return p > t ? 1.0f : 0.0f;
    case TriggerSteigendAus: return p > t ? -1.0f : 0.0f;
    case TriggerFallendAn: return p < t ? 1.0f : 0.0f;
    case TriggerFallendAus: return p < t ? -1.0f : 0.0f;
    default: return 0.0f;
  }
}

std::string TRovuAllgSoundAbhaengigkeit::Beschreibung() const {
  std::string art = "??";
  if (IstTrigger()) art = "Trigger";
  else if (SoundGeschwAbh) art = "Abspielgeschwindigkeit";
  else if (LautstaerkeAbh) art = "Lautstaerke";
  return Mehrsprachig.Text("phys_", PhysikGroesse) + "  (" + art + ")";
}

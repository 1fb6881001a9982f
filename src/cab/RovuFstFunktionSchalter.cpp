/*
 * Moves a position between 0 and Anzahl - 1 and mirrors it on a bound display element. Clicks and
 * driver commands both end in Betaetigen, which picks Auf or Ab; these change the position, show
 * it and play the detent sound. Starten has to create that sound first, and Stoppen frees it.
 */
#include "cab/RovuFstFunktionSchalter.h"

#include "cab/RovuMelderBasis.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"
#include "sound/RovuSoundDaten.h"
#include "foundation/RovuEingabeEreignis.h"

namespace {
// Command values of the speed-control buttons, whose absolute settings a
// switch on the same group must not take.
constexpr uint8_t kAFBAufDown = 11;
constexpr uint8_t kAFBAbUp = 14;
}  // namespace

TFstFunktionSchalter::TFstFunktionSchalter() { Bildindex = 9; }
TFstFunktionSchalter::~TFstFunktionSchalter() = default;

bool TFstFunktionSchalter::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "RastSound") return SoundLesen(RastSound, daten);
  } else if (item.Name == "Taster") {
    Taster = ReadBoolean(item.Wert, Taster);
    return true;
  } else if (item.Name == "NameSchalter") {
    NameSchalter = item.Wert;
    return true;
  }
  return TFstFunktionBasis::Lesen(item, daten);
}

bool TFstFunktionSchalter::Schreiben(void* daten) {
  SchreibeBooleanImmer("Taster", Taster);  // some kinds are push buttons unless the file says not
  SchreibeString("NameSchalter", NameSchalter);
  TFstFunktionBasis::Schreiben(daten);
  return SoundSchreiben("RastSound", RastSound.get(), daten);
}

void TFstFunktionSchalter::SchalterGrundstellung() {
  Position = 0;
  PositionAlt = 0;
  Anzeigen();
}

void TFstFunktionSchalter::Grundstellung() { SchalterGrundstellung(); }

void TFstFunktionSchalter::Anzeigen() {
  if (Element) Element->WertSetzen("@@", static_cast<float>(Position));
}

void TFstFunktionSchalter::Auf() {
  // With two positions, a press repeated at 1 changes nothing and makes no sound.
  if (Position >= Anzahl - 1) return;
  ++Position;
  Anzeigen();
  SoundAbspielen(RastSoundIndex);
}

void TFstFunktionSchalter::Ab() {
  if (Position < 1) return;
  --Position;
  Anzeigen();
  SoundAbspielen(RastSoundIndex);
}

void TFstFunktionSchalter::Betaetigen(bool gedrueckt) {
  if (gedrueckt) {
    // A push-button steps up on the press and down on the release. A latching switch ignores the
    // release and toggles on the press: 0 goes to 1, and any higher position one step down.
    if (Taster || Position <= 0) {
      Auf();
    } else {
      Ab();
    }
  } else if (Taster) {
    Ab();
  }
}

void TFstFunktionSchalter::MelderEreignis(TInstrument* element, bool, bool gedrueckt) {
  // Element is null while nothing is bound; without the first test a null event would match it.
  if (element && element == Element) Betaetigen(gedrueckt);
}

void TFstFunktionSchalter::Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) {
  if (gruppe != Tastaturzuordnung) return;
  if (aktion == AktionGedrueckt) {
    Betaetigen(true);
  } else if (aktion == AktionGedrueckt + 1) {
    Betaetigen(false);
  } else if (aktion == AktionZustand) {
    // A latching switch at 0 that is told 1 is pressed once; told 1 again it stays, where another
    // press would turn it off.
    if ((kommando >= kAFBAufDown && kommando <= kAFBAbUp) || wert == Position) return;
    Betaetigen(true);
  }
}

void TFstFunktionSchalter::MelderBinden(TInstrument* element) { MelderBindenAls(element, NameSchalter, Element); }

void TFstFunktionSchalter::Starten(bool laufStart) {
  Anzeigen();
  SoundErzeugen(RastSound.get(), RastSoundIndex, laufStart);
}

void TFstFunktionSchalter::Stoppen(bool) { SoundFreigeben(RastSoundIndex); }

void TFstFunktionSchalter::Zuweisen(const TFstFunktionBasis& quelle) {
  TFstFunktionBasis::Zuweisen(quelle);
  const auto* s = dynamic_cast<const TFstFunktionSchalter*>(&quelle);
  if (!s) return;
  Element = s->Element;
  NameSchalter = s->NameSchalter;
  Anzahl = s->Anzahl;
  PositionAlt = s->PositionAlt;
  Position = s->Position;
  Taster = s->Taster;
  // The sound data has a single owner, so the copy gets its own object, whereas Element then
  // points to the same display element in both functions.
  if (s->RastSound) {
    RastSound = std::make_unique<TSoundDatenKlasse>();
    RastSound->Kopieren(*s->RastSound);
  } else {
    RastSound.reset();
  }
  RastSoundIndex = s->RastSoundIndex;
}

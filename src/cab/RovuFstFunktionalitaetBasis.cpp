/*
 * Gives every cab function its shared ground: the name and command group are read and written
 * here, reactions to events do nothing unless a kind overrides them, and helpers handle sounds and
 * display elements. A function holds a sound only as an index into the sound manager, with -1 for
 * none. Creating fills that index, and playing, ending the loop and stopping need it. They set it
 * back to -1 when the manager answers false.
 */
#include "cab/RovuFstFunktionalitaetBasis.h"

#include "cab/RovuFstMeldung.h"
#include "cab/RovuMelderBasis.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuXML.h"
#include "sound/RovuAllgSound.h"

TFstFunktionBasis::TFstFunktionBasis() = default;
TFstFunktionBasis::~TFstFunktionBasis() = default;

bool TFstFunktionBasis::Lesen(const TParse& item, void* daten) {
  // Only attributes are matched here. Child elements and unknown attributes go on to the base
  // class. The file version must be known before the name arrives, since it decides which
  // attribute counts as the name.
  if (!IstKnoten(item)) {
    // Files of version "A.0" call the name "Name".
    const char* nameAttribut = Info.Version == "A.0" ? "Name" : "FktName";
    if (item.Name == nameAttribut) {
      Name = item.Wert;
      return true;
    }
    if (item.Name == "Tastaturzuordnung") {
      // Any integer gives its low byte.
      ByteNehmen(item, Tastaturzuordnung, 255, false);
      return true;
    }
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TFstFunktionBasis::Schreiben(void* daten) {
  SchreibeString("FktName", Name);
  // Each kind has its own group; none (0) is written.
  SchreibeIntegerImmer("Tastaturzuordnung", Tastaturzuordnung);
  return TRovuXMLObjekt::Schreiben(daten);
}

void TFstFunktionBasis::GeaendertSetzen(bool wert) {
  // A false never clears the flag, so a change noted earlier in the step survives later calls
  // until GeaendertZuruecksetzen.
  if (wert) FGeaendert = true;
}

void TFstFunktionBasis::SchrittBerechnen(TFstSchritt&) { Render(); }
void TFstFunktionBasis::Eingabe(uint8_t, uint8_t, int32_t, uint8_t) {}
void TFstFunktionBasis::BediendatenSchreiben(TBediendaten&) {}

void TFstFunktionBasis::Koppeln(TFstFunktionBasis*) { MeldungAusgeben("", "Abstrakte Funktion aufgerufen", 0); }

void TFstFunktionBasis::Starten(bool) {}
void TFstFunktionBasis::Stoppen(bool) {}

void TFstFunktionBasis::Zuweisen(const TFstFunktionBasis& quelle) {
  Name = quelle.Name;
  Bildindex = quelle.Bildindex;
  Tastaturzuordnung = quelle.Tastaturzuordnung;
}

void TFstFunktionBasis::GroessenUebernehmen(const TPhysikGroessen&, uint8_t) {}
void TFstFunktionBasis::SoundAktualisieren(const TPhysikGroessen&) {}
void TFstFunktionBasis::EreignisVerarbeiten(const TEreignis&) {}

// ---- sounds ----

void TFstFunktionBasis::SoundErzeugen(TSoundDatenKlasse* daten, int32_t& index, bool laufStart) {
  // An index other than -1 means a sound is already held; registering again would overwrite it and
  // leave the first one without an owner.
  if (laufStart || !daten || index != -1) return;
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  if (!v) return;
  // The function keeps its index to play the sound again, so a stop must not free it in the
  // manager.
  daten->Sounddaten.FreigabeNachStopp = false;
  index = v->SoundErzeugen(daten->Sounddaten);
}

void TFstFunktionBasis::SoundFreigeben(int32_t& index) {
  // Without a run the index keeps its value. With a run it becomes -1 even when no manager is
  // there.
  if (!ZentralObjekt) return;
  if (index != -1) {
    if (TSoundVerwaltungDienste* v = SoundVerwaltungDienste()) v->SoundFreigeben(index);
  }
  index = -1;
}

void TFstFunktionBasis::SoundAbspielen(int32_t& index) {
  if (index == -1) return;
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  if (v && !v->Abspielen(index)) index = -1;
}

void TFstFunktionBasis::SoundLoopBeenden(int32_t& index) {
  if (index == -1) return;
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  if (v && !v->LoopAbbrechen(index)) index = -1;
}

void TFstFunktionBasis::SoundStoppen(int32_t& index) {
  if (index == -1) return;
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  if (v && !v->Stoppen(index)) index = -1;
}

bool TFstFunktionBasis::MelderBindenAls(TInstrument* element, const std::string& name, TMelderDX*& ziel) {
  // The test for an empty name keeps a function with no element configured from matching an
  // unnamed element.
  if (!element || name.empty() || element->Name != name) return false;
  if (auto* melder = dynamic_cast<TMelderDX*>(element)) {
    ziel = melder;
  } else {
    FstMelden("RovuFstFunktionalitaetBasis_NoMelder", "Angegebenes Bedienelement (\"%s\") ist nicht vom Typ Melder",
              {name}, 0, 2);
  }
  // Also true for an element of the wrong kind: the name was matched, though `ziel` stays as it
  // was.
  return true;
}

namespace {
bool DreiD(const TRovuAllgSound& sound) {
  TSounddaten d;
  sound.SounddatenHolen(d);
  return d.dreiD;
}
}  // namespace

void TFstFunktionBasis::AllgSoundStarten(bool laufStart, TRovuAllgSound& sound) {
  // At the start of a run only 3D sounds pass; on entering the view the rest follow, and the index
  // check skips those already created.
  if ((laufStart && !DreiD(sound)) || sound.Index != -1) return;
  sound.SoundErzeugen();
  // A sound with triggers waits for them; one whose dependencies only shape
  // its volume and pitch runs from now on and follows its curves.
  if (sound.AnzahlTrigger() == 0) SoundAbspielen(sound.Index);
}

void TFstFunktionBasis::AllgSoundStoppen(bool laufStart, TRovuAllgSound& sound) {
  // Leaving the view keeps 3D sounds alive; a call with false frees both kinds.
  if (laufStart && DreiD(sound)) return;
  sound.SoundFreigeben();
}

bool TFstFunktionBasis::SoundLesen(std::unique_ptr<TSoundDatenKlasse>& daten, void* kontext) {
  if (!daten) daten = std::make_unique<TSoundDatenKlasse>();
  daten->LadenEingebettet(this, kontext);
  return true;
}

bool TFstFunktionBasis::SoundSchreiben(const std::string& name, TSoundDatenKlasse* daten, void* kontext) {
  if (!daten) return false;
  daten->SpeichernEingebettet(name, this, kontext);
  return true;
}

// The combined controller reads a booked time of 0 as "nothing booked", so without a clock a move
// with no time lock is not booked at all.
double FstJetzt() { return ZentralObjekt && ZentralObjekt->Timer ? ZentralObjekt->Timer->Simzeit() : 0.0; }

void TFstFunktionBasis::BaumknotenErzeugen(TFstFunktionBaum& baum) {
  Baum = &baum;
  Baumknoten = baum.KnotenHinzufuegen(Name, Bildindex, this);
}

void TFstFunktionBasis::NameAnzeigen() {
  // Both pointers are set by BaumknotenErzeugen; before that a renaming has no node to update.
  if (Baum && Baumknoten) Baum->KnotenTextSetzen(Baumknoten, Name);
}

/*
 * Each constructor presets a cab function's name and, for operated functions, the command group it
 * listens to; afterwards BediendatenSchreiben turns the current position or value into a field of
 * the control record. Some functions only raise their field, others overwrite it at every
 * position, which matters when several write the same record. Functions with sounds of their own
 * read and write them as child nodes, create them in Starten and release them in Stoppen through
 * the stored index. The cab sound instead hands loading, saving and calculation to the sound
 * object it owns.
 */
#include "cab/RovuFstFunktionenWeitere.h"

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"
#include "sound/RovuAllgSound.h"

namespace {

constexpr uint8_t kAFBEinAusDown = 16;
constexpr uint8_t kAFBEinAusUp = 17;
constexpr uint8_t kErsteIndividuelleGruppe = 22;
constexpr uint8_t kLetzteIndividuelleGruppe = 41;

template <class T>
void Vorbelegen(T& f, const char* name, uint8_t gruppe, bool taster = false) {
  f.Name = name;
  f.Tastaturzuordnung = gruppe;
  f.Taster = taster;
}

uint8_t Flag(bool wert) { return wert ? 1 : 0; }

// The own sounds of the switch functions loop until they are ended.
TSoundDatenKlasse* AlsLoopFstFunktionenWeitere(const std::unique_ptr<TSoundDatenKlasse>& daten) {
  // The loop flag is set here at start, so it overrides whatever was loaded with the sound data.
  // Without a sound the result is a null pointer.
  if (daten) daten->Sounddaten.Loop = true;
  return daten.get();
}

}  // namespace

TFstFunktionSander::TFstFunktionSander() { Vorbelegen(*this, "Sander", 9); }
void TFstFunktionSander::BediendatenSchreiben(TBediendaten& bd) {
  // At position 0 the field is left alone, so a 1 already in the record survives.
  if (Position == 1) bd.Sanden = 1;
}

TFstFunktionMgBremseManuell::TFstFunktionMgBremseManuell() { Vorbelegen(*this, "Mg-Bremse manuell", 20); }
// Written at every position: any value already in the record is replaced, by 0 as well as by 1.
void TFstFunktionMgBremseManuell::BediendatenSchreiben(TBediendaten& bd) { bd.MgBremse = Flag(Position == 1); }

TFstFunktionLokbremseEntlueften::TFstFunktionLokbremseEntlueften() {
  Vorbelegen(*this, "Lokbremse entlüften", 21);
}

TFstFunktionLuefter::TFstFunktionLuefter() { Vorbelegen(*this, "Lüfter", 14); }
void TFstFunktionLuefter::BediendatenSchreiben(TBediendaten& bd) { bd.Luefter = Flag(Position == 1); }

TFstFunktionLuftpresserAus::TFstFunktionLuftpresserAus() { Vorbelegen(*this, "Luftpresser aus", 45); }
void TFstFunktionLuftpresserAus::BediendatenSchreiben(TBediendaten& bd) {
  if (Position == 1) bd.LuftpresserAus = 1;
}

TFstFunktionAngleicher::TFstFunktionAngleicher() { Vorbelegen(*this, "Angleicher", 4, true); }
void TFstFunktionAngleicher::BediendatenSchreiben(TBediendaten& bd) {
  if (Position == 1) bd.Angleicher = 1;
}

// ---- speed control on/off ----

TFstFunktionAFBEinAus::TFstFunktionAFBEinAus() { Vorbelegen(*this, "AFB", 3); }
TFstFunktionAFBEinAus::~TFstFunktionAFBEinAus() = default;

bool TFstFunktionAFBEinAus::Lesen(const TParse& item, void* daten) {
  // The node test comes first, so an attribute named "Sound" goes to the base class instead.
  if (IstKnoten(item) && item.Name == "Sound") return SoundLesen(Sound, daten);
  return TFstFunktionSchalter::Lesen(item, daten);
}

bool TFstFunktionAFBEinAus::Schreiben(void* daten) {
  const bool kinder = TFstFunktionSchalter::Schreiben(daten);
  // SoundSchreiben stands left of the || so that it runs even when the base class has already
  // returned true; swapped, the sound would be dropped from the output in that case.
  return SoundSchreiben("Sound", Sound.get(), daten) || kinder;
}

void TFstFunktionAFBEinAus::Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) {
  // The group is shared with the speed controller: only its own button counts.
  if (kommando == kAFBEinAusDown || kommando == kAFBEinAusUp) {
    TFstFunktionSchalter::Eingabe(gruppe, aktion, wert, kommando);
  }
}

void TFstFunktionAFBEinAus::BediendatenSchreiben(TBediendaten& bd) { bd.AFBAn = Flag(Position == 1); }

void TFstFunktionAFBEinAus::Starten(bool laufStart) {
  TFstFunktionSchalter::Starten(laufStart);
  SoundErzeugen(AlsLoopFstFunktionenWeitere(Sound), SoundIndex, laufStart);
}

void TFstFunktionAFBEinAus::Stoppen(bool laufStart) {
  TFstFunktionSchalter::Stoppen(laufStart);
  SoundFreigeben(SoundIndex);
}

// ---- cruise control ----

TFstFunktionTempomatEinAus::TFstFunktionTempomatEinAus() { Vorbelegen(*this, "Tempomat", 3, true); }

bool TFstFunktionTempomatEinAus::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "TempomatTyp") {
    TempomatTyp = ReadInteger(item.Wert);
    return true;
  }
  return TFstFunktionSchalter::Lesen(item, daten);
}

bool TFstFunktionTempomatEinAus::Schreiben(void* daten) {
  // Written as a plain value and not as a node, matching the test in Lesen, so it does not affect
  // the returned result.
  SchreibeInteger("TempomatTyp", TempomatTyp);
  return TFstFunktionSchalter::Schreiben(daten);
}

void TFstFunktionTempomatEinAus::BediendatenSchreiben(TBediendaten& bd) { bd.TempomatAn = Flag(Position == 1); }

// ---- whistle ----

TFstFunktionPfeife::TFstFunktionPfeife() { Vorbelegen(*this, "Pfeife/Glocke", 12); }
TFstFunktionPfeife::~TFstFunktionPfeife() = default;

bool TFstFunktionPfeife::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "SoundHoch") return SoundLesen(SoundHoch, daten);
    if (item.Name == "SoundTief") return SoundLesen(SoundTief, daten);
  }
  return TFstFunktionSchalter::Lesen(item, daten);
}

bool TFstFunktionPfeife::Schreiben(void* daten) {
  bool kinder = TFstFunktionSchalter::Schreiben(daten);
  kinder = SoundSchreiben("SoundHoch", SoundHoch.get(), daten) || kinder;
  return SoundSchreiben("SoundTief", SoundTief.get(), daten) || kinder;
}

void TFstFunktionPfeife::Render() {
  // The tone reacts to changes between two calls: 0 to 1 starts it, a further call at 1 does
  // nothing, and 1 to 0 ends it. The end does not depend on Pfeifenmodus, so a tone already
  // running still stops after the mode has changed.
  if (Anzahl == 2) {
    if (PositionAlt == 0 && Position == 1 && Pfeifenmodus == 2) {
      SoundAbspielen(SoundTiefIndex);
    } else if (PositionAlt == 1 && Position == 0) {
      SoundLoopBeenden(SoundTiefIndex);
    }
  }
  // Stored on every call, even when no tone is handled, because the next call compares against it.
  PositionAlt = Position;
}

void TFstFunktionPfeife::BediendatenSchreiben(TBediendaten& bd) {
  if (Position == 1) bd.Pfeife = 1;
}

void TFstFunktionPfeife::Starten(bool laufStart) {
  TFstFunktionSchalter::Starten(laufStart);
  SoundErzeugen(AlsLoopFstFunktionenWeitere(SoundHoch), SoundHochIndex, laufStart);
  SoundErzeugen(AlsLoopFstFunktionenWeitere(SoundTief), SoundTiefIndex, laufStart);
}

void TFstFunktionPfeife::Stoppen(bool laufStart) {
  TFstFunktionSchalter::Stoppen(laufStart);
  SoundFreigeben(SoundHochIndex);
  SoundFreigeben(SoundTiefIndex);
}

// ---- individual function ----

TFstFunktionIndividuell::TFstFunktionIndividuell() {
  Name = "Individuell";
  Tastaturzuordnung = kErsteIndividuelleGruppe;
}

void TFstFunktionIndividuell::Eingabe(uint8_t gruppe, uint8_t, int32_t wert, uint8_t) {
  // Action and command code are ignored. The value stays until the next command of the same group,
  // so it is written again on each pass. Whole numbers beyond 16777216 may be rounded in the
  // float.
  if (gruppe == Tastaturzuordnung) Wert = static_cast<float>(wert);
}

void TFstFunktionIndividuell::BediendatenSchreiben(TBediendaten& bd) {
  // The group doubles as the array index: 22 gives index 0 and 41 gives 19. A group outside this
  // range would index outside those 20 entries, so it writes nothing.
  if (Tastaturzuordnung >= kErsteIndividuelleGruppe && Tastaturzuordnung <= kLetzteIndividuelleGruppe) {
    bd.Individuell[Tastaturzuordnung - kErsteIndividuelleGruppe] = Wert;
  }
}

// ---- cab sound ----

TFstFunktionSound::TFstFunktionSound() : Sound(std::make_unique<TRovuAllgSound>()) {
  Name = "Sound";
  Bildindex = 29;
}

TFstFunktionSound::~TFstFunktionSound() = default;

uint32_t TFstFunktionSound::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  const uint32_t r = Sound->LadenEingebettet(eltern, daten);
  // The name can only be formed after loading, which supplies the file name; it is set whatever
  // result loading returned.
  Name = "Sound (" + Sound->Dateiname() + ")";
  // Both change marks are cleared last, so loading and renaming do not leave the function marked
  // as changed.
  FGeaendert = false;
  TRovuXMLObjekt::Geaendert = false;
  return r;
}

uint32_t TFstFunktionSound::SpeichernEingebettet(const std::string& name, TRovuXMLObjekt* eltern, void* daten) {
  return Sound->SpeichernEingebettet(name, eltern, daten);
}

void TFstFunktionSound::Render() { MeldungAusgeben("", "Abstrakte Funktion TFstFunktionSound.Render aufgerufen", 0); }

void TFstFunktionSound::Starten(bool laufStart) { AllgSoundStarten(laufStart, *Sound); }
void TFstFunktionSound::Stoppen(bool laufStart) { AllgSoundStoppen(laufStart, *Sound); }

void TFstFunktionSound::GroessenUebernehmen(const TPhysikGroessen& groessen, uint8_t) { Sound->Berechnen(groessen); }

void TFstFunktionSound::SoundAktualisieren(const TPhysikGroessen& groessen) { Sound->Aktualisieren(groessen); }

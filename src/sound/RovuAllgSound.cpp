/*
 * Turns a vehicle's physical quantities, or the simulated clock, into the volume, speed, start and
 * end of one sound in the sound manager. A step runs from Berechnen through
 * AbhaengigkeitenAuswerten, which folds the dependencies into three result fields, to calls on the
 * manager with Index. Index is -1 while no sound is registered; SoundErzeugen has to run before a
 * step can be heard, and Pruefen drops the index again once a call fails. The order of the
 * dependency list is part of the sound, since it decides how the values combine.
 */
#include "sound/RovuAllgSound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuPhysikGroessen.h"

namespace pg = PhysikGroesse;

// The manager is looked up afresh for each use, and callers test for null: without a manager, or
// with one lacking this interface, the cast gives null.
TSoundVerwaltungDienste* SoundVerwaltungDienste() {
  if (!ZentralObjekt) return nullptr;
  return dynamic_cast<TSoundVerwaltungDienste*>(ZentralObjekt->SoundVerwaltung.get());
}

TRovuAllgSound::TRovuAllgSound() : Sounddaten(std::make_unique<TSoundDatenKlasse>()) {}

// Only the editor is told. The manager's sound stays registered here, because a copy may go while
// its source still uses the same Index.
TRovuAllgSound::~TRovuAllgSound() {
  if (Editor) Editor->SoundEntfernt(*this);
}

// ---- reading and writing ----------------------------------------------------

bool TRovuAllgSound::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "Sound") {
      Sounddaten->LadenEingebettet(this, daten);
      return true;
    }
    if (item.Name == "Abhaengigkeit") {
      auto abh = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
      abh->LadenEingebettet(this, daten);
      Abhaengigkeiten.push_back(std::move(abh));
      return true;
    }
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TRovuAllgSound::Schreiben(void* daten) {
  TRovuXMLObjekt::Schreiben(daten);
  // Every speed-driven sound needs a buffer whose frequency can change.
  Sounddaten->Sounddaten.GeschwAendern =
      std::any_of(Abhaengigkeiten.begin(), Abhaengigkeiten.end(), [](const auto& a) { return a->SoundGeschwAbh; });
  Sounddaten->SpeichernEingebettet("Sound", this, daten);
  for (const auto& a : Abhaengigkeiten) a->SpeichernEingebettet("Abhaengigkeit", this, daten);
  return true;
}

// ---- the sound in the manager -------------------------------------------------

void TRovuAllgSound::Pruefen(bool ergebnis) {
  if (!ergebnis) Index = -1;
}

void TRovuAllgSound::SoundErzeugen() {
  if (Index != -1) return;
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  if (!v) return;
  Index = v->SoundErzeugen(Sounddaten->Sounddaten);
  v->LautstaerkeSetzen(Index, 0.0f);
}

void TRovuAllgSound::SoundFreigeben() {
  if (ZentralObjekt) {
    if (TSoundVerwaltungDienste* v = SoundVerwaltungDienste()) {
      v->Stoppen(Index);
      v->SoundFreigeben(Index);
    }
  }
  Index = -1;
}

// `a` is the value so far and `b` the newcomer. A division by exactly 0 gives the neutral 1
// instead of infinity. The two logical operators count a value as on above 0.5 and return only 1
// or 0, so 0.5 OR 0.7 is 1 and 0.5 AND 0.7 is 0.
float TRovuAllgSound::Verknuepfen(uint8_t op, float a, float b) {
  switch (op) {
    case OperatorPlus: return a + b;
    case OperatorMinus: return a - b;
    case OperatorMal: return a * b;
    case OperatorDurch: return b == 0.0f ? 1.0f : a / b;
    case OperatorOder: return a > 0.5f || b > 0.5f ? 1.0f : 0.0f;
    case OperatorUnd: return a > 0.5f && b > 0.5f ? 1.0f : 0.0f;
    default: return b;  // a damaged file's operator: the newer value stands
  }
}

void TRovuAllgSound::AbhaengigkeitenAuswerten(TPhysikWerte werte) {
  float lautstaerke = 1.0f, geschwindigkeit = 1.0f;
  int16_t trigger = 0;
  bool lautstaerkeGesehen = false, geschwindigkeitGesehen = false;
  for (const auto& a : Abhaengigkeiten) {
    if (a->IstTrigger()) {
      const float v = a->Auswerten(werte);
      // The last trigger in the list that fired wins; a later one returning 0 does not undo it.
      if (v != 0.0f) trigger = static_cast<int16_t>(std::nearbyint(v));
    }
    if (a->LautstaerkeAbh) {
      float v = a->Auswerten(werte);
      if (lautstaerkeGesehen) v = Verknuepfen(a->SoundOperator, lautstaerke, v);
      lautstaerke = v;
      lautstaerkeGesehen = true;
    }
    if (a->SoundGeschwAbh) {
      float v = a->Auswerten(werte);
      if (geschwindigkeitGesehen) v = Verknuepfen(a->SoundOperator, geschwindigkeit, v);
      geschwindigkeit = v;
      geschwindigkeitGesehen = true;
    }
  }
  Lautstaerkefaktor = lautstaerke;
  Geschwindigkeitsfaktor = geschwindigkeit;
  TriggerWert = trigger;
}

void TRovuAllgSound::Berechnen(TPhysikWerte werte) {
  AbhaengigkeitenAuswerten(werte);
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  if (!v) return;
  if (TriggerWert == 1) Pruefen(v->Abspielen(Index));
  else if (TriggerWert == -1) Pruefen(v->LoopAbbrechen(Index));
  // Speed and volume follow a start in the same step. If that start failed, Index is -1 by now and
  // these calls fail as well without touching another sound.
  Pruefen(v->FrequenzSetzen(Index, Geschwindigkeitsfaktor));
  Pruefen(v->LautstaerkeSetzen(Index, Lautstaerkefaktor));
}

void TRovuAllgSound::UhrzeitBerechnen() {
  if (!ZentralObjekt || !ZentralObjekt->Timer) return;
  const TRovuTimer& uhr = *ZentralObjekt->Timer;
  std::array<float, AnzahlPhysikGroessen> werte{};
  werte[pg::UhrzeitStunde] = uhr.UhrzeitStunde(false);
  werte[pg::UhrzeitMinute] = uhr.UhrzeitMinute(false);
  werte[pg::UhrzeitSekunde] = uhr.UhrzeitSekunde();
  Berechnen(werte);
}

void TRovuAllgSound::Aktualisieren(TPhysikWerte werte) {
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  TriggerWert = 0;
  if (Sounddaten->Sounddaten.Loop) {
    // Reads the triggers through ZustandAuswerten, so no remembered value moves and the next
    // Berechnen still sees a crossing that is due.
    for (const auto& a : Abhaengigkeiten) {
      if (!a->IstTrigger()) continue;
      const float z = a->ZustandAuswerten(werte);
      if (z != 0.0f) TriggerWert = static_cast<int16_t>(std::nearbyint(z));
    }
    if (TriggerWert > 0) {
      if (v) Pruefen(v->AbspielenOhneAnlauf(Index));
      TriggerWert = 0;
    }
  } else if (v) {
    v->Stoppen(Index);
  }
}

int32_t TRovuAllgSound::AnzahlTrigger() const {
  return static_cast<int32_t>(
      std::count_if(Abhaengigkeiten.begin(), Abhaengigkeiten.end(), [](const auto& a) { return a->IstTrigger(); }));
}

std::string TRovuAllgSound::Dateiname() const {
  const std::string& name = Sounddaten->Sounddaten.Datei.Dateiname;
  const size_t trenner = name.find_last_of("\\/");
  return trenner == std::string::npos ? name : name.substr(trenner + 1);
}

// ---- copies ---------------------------------------------------------------------

void TRovuAllgSound::Kopieren(const TRovuAllgSound& quelle) {
  Sounddaten->Kopieren(*quelle.Sounddaten);
  Abhaengigkeiten = quelle.Abhaengigkeiten;
  // Copy and source now address the same sound in the manager; nothing is registered here. Editor
  // is not taken over, so a copy's destructor reports nothing to the source's editor.
  Index = quelle.Index;
  Lautstaerkefaktor = quelle.Lautstaerkefaktor;
  Geschwindigkeitsfaktor = quelle.Geschwindigkeitsfaktor;
  TriggerWert = quelle.TriggerWert;
}

std::unique_ptr<TSzenenSoundBasis> TRovuAllgSound::Kopie() const {
  auto kopie = std::make_unique<TRovuAllgSound>();
  kopie->Kopieren(*this);
  return kopie;
}

void TRovuAllgSound::AbhaengigkeitenFreigeben() { Abhaengigkeiten.clear(); }

// ---- editing the list -------------------------------------------------------------

void TRovuAllgSound::EditorAuffrischen() {
  if (Editor) Editor->AbhaengigkeitenAnzeigen();
}

void TRovuAllgSound::AbhaengigkeitLoeschen(int32_t index) {
  if (index < 0 || index >= AnzahlAbhaengigkeiten()) return;
  Abhaengigkeiten.erase(Abhaengigkeiten.begin() + index);
  EditorAuffrischen();
}

void TRovuAllgSound::AbhaengigkeitEinfuegen(int32_t index) {
  auto neu = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  // With three entries, index 1 pushes the old second entry to third place, while -1 or 3 appends.
  if (index >= 0 && index < AnzahlAbhaengigkeiten()) Abhaengigkeiten.insert(Abhaengigkeiten.begin() + index, neu);
  else Abhaengigkeiten.push_back(neu);
  EditorAuffrischen();
}

void TRovuAllgSound::AbhaengigkeitNachOben(int32_t index) {
  if (index < 1 || index >= AnzahlAbhaengigkeiten()) return;
  // A swap can change the result: the entry that becomes first for its target loses its operator,
  // and the one it displaced gains its own.
  std::swap(Abhaengigkeiten[index], Abhaengigkeiten[index - 1]);
  EditorAuffrischen();
}

void TRovuAllgSound::AbhaengigkeitNachUnten(int32_t index) {
  if (index < 0 || index + 1 >= AnzahlAbhaengigkeiten()) return;
  std::swap(Abhaengigkeiten[index], Abhaengigkeiten[index + 1]);
  EditorAuffrischen();
}

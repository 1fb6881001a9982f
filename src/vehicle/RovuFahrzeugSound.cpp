/*
 * Connects a vehicle's sounds and individual values to its array of physical quantities.
 * Individual values pick up their number from the cab control record and write it into the array,
 * from which the sounds are then evaluated. The sound component itself mostly forwards to the
 * sound object it owns, while position and velocity go to the central sound manager.
 */
#include "vehicle/RovuFahrzeugSound.h"

#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "sound/RovuAllgSound.h"
#include "sound/RovuSoundVerwaltung.h"

namespace {
constexpr uint8_t kErsteIndividuelle = PhysikGroesse::Individuell01;
constexpr uint8_t kLetzteIndividuelle = PhysikGroesse::Individuell20;
}  // namespace

// The sound object exists from construction on; the other methods use it without checking.
TFahrzeugSound::TFahrzeugSound() {
  Bildindex = 12;
  Sound = std::make_unique<TRovuAllgSound>();
}

TFahrzeugSound::~TFahrzeugSound() = default;

uint32_t TFahrzeugSound::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  const uint32_t r = Sound->LadenEingebettet(eltern, daten);
  // The component has just taken over the stored state, so it counts as unchanged, whatever result
  // the sound returned.
  Geaendert = false;
  return r;
}

uint32_t TFahrzeugSound::SpeichernEingebettet(const std::string& name, TRovuXMLObjekt* eltern, void* daten) {
  const uint32_t r = Sound->SpeichernEingebettet(name, eltern, daten);
  Geaendert = false;
  return r;
}

void TFahrzeugSound::SoundsStarten(bool nurAussen) {
  SoundStarten(nurAussen, *Sound);
}

void TFahrzeugSound::SoundsStoppen(bool nurInnen) {
  SoundStoppen(nurInnen, *Sound);
}

void TFahrzeugSound::SoundPositionSetzen(const std::array<float, 3>& position,
                                         const std::array<float, 3>& geschwindigkeit) {
  const int32_t index = Sound->Index;
  // An index of -1 means there is no sound to place, and without a manager there is nobody to
  // tell.
  if (index == -1 || !ZentralObjekt || !ZentralObjekt->SoundVerwaltung) return;
  ZentralObjekt->SoundVerwaltung->PositionSetzen(index, {position[0], position[1], position[2]});
  // The velocity is set only on a TSoundVerwaltung; a manager of another type receives just the
  // position.
  if (auto* v = dynamic_cast<TSoundVerwaltung*>(ZentralObjekt->SoundVerwaltung.get())) {
    v->GeschwindigkeitSetzen(index, {geschwindigkeit[0], geschwindigkeit[1], geschwindigkeit[2]});
  }
}

std::string TFahrzeugSound::BaumBeschriftung() {
  return "Sound (" + Sound->Dateiname() + ")";
}

void TFahrzeugSound::GroessenAuswerten(const TPhysikGroessen& groessen) {
  Sound->Berechnen(groessen);
}

void TFahrzeugSound::Initialisieren(const TPhysikGroessen& groessen) {
  Sound->Aktualisieren(groessen);
}

// ---- individual value ----

TFahrzeugIndividuell::TFahrzeugIndividuell() { Bildindex = 14; }

bool TFahrzeugIndividuell::Lesen(const TParse& item, void* daten) {
  // Child nodes and attributes other than its own are left to the base class.
  if (IstKnoten(item) || item.Name != "PhysikGroesse") return TFahrzeugBasisKomponente::Lesen(item, daten);
  ByteLesen(item, PhysikGroesse);
  return true;
}

bool TFahrzeugIndividuell::Schreiben(void* daten) {
  SchreibeInteger("PhysikGroesse", PhysikGroesse);
  return TFahrzeugBasisKomponente::Schreiben(daten);
}

std::string TFahrzeugIndividuell::BaumBeschriftung() {
  return "Individuell (" + Mehrsprachig.Text("phys_", PhysikGroesse) + ")";
}

void TFahrzeugIndividuell::BediendatenLesen(const TBediendaten& bd) {
  if (PhysikGroesse >= kErsteIndividuelle && PhysikGroesse <= kLetzteIndividuelle) {
    // Quantity 57 takes index 57 - 55 = 2, the third value of the record.
    Wert = bd.Individuell[PhysikGroesse - kErsteIndividuelle];
  }
}

void TFahrzeugIndividuell::GroesseEintragen(TPhysikGroessen& groessen) {
  if (PhysikGroesse < groessen.size()) groessen[PhysikGroesse] = Wert;
}

/*
 * Supplies the behaviour components share: empty hooks for sound and reset, the link to a node of
 * the editor tree, and helpers for sounds held by the sound manager. An index of -1 stands for "no
 * manager sound": creating one goes ahead only at -1, playing and freeing only at another value.
 * Sound data are kept apart from that index, so they can be read, written and registered
 * independently.
 */
#include "vehicle/RovuFahrzeugBasisKomponente.h"

#include "engine3d/SzenenZugriff.h"
#include "sound/RovuAllgSound.h"

TFahrzeugBasisKomponente::TFahrzeugBasisKomponente() { TFahrzeugBasisKomponente::StandardwerteSetzen(); }

TFahrzeugBasisKomponente::~TFahrzeugBasisKomponente() = default;

void TFahrzeugBasisKomponente::SoundsStarten(bool) {}
void TFahrzeugBasisKomponente::SoundsStoppen(bool) {}
void TFahrzeugBasisKomponente::SoundPositionSetzen(const std::array<float, 3>&, const std::array<float, 3>&) {}
void TFahrzeugBasisKomponente::EditorSeiteErzeugen(TKomponentenSeiten& seiten, const TEditorKontext& kontext) {
  seiten.SeitenErzeugen(*this, kontext);
}
void TFahrzeugBasisKomponente::StandardwerteSetzen() {}

void TFahrzeugBasisKomponente::BaumknotenErzeugen(TKomponentenBaum& baum) {
  Baum = &baum;
  Baumknoten = baum.KnotenHinzufuegen(BaumBeschriftung(), Bildindex, this);
}

void TFahrzeugBasisKomponente::BaumBeschriftungAktualisieren() {
  // Both pointers stay null until BaumknotenErzeugen has run, so a caption change outside the
  // editor is ignored here.
  if (Baum && Baumknoten) Baum->KnotenTextSetzen(Baumknoten, BaumBeschriftung());
}

bool TFahrzeugBasisKomponente::KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) {
  xVon = 0;
  xBis = 0;
  punkte = 1;
  stufen = 1;
  return false;
}

float TFahrzeugBasisKomponente::KennfeldFunktion(float) { return 0.0f; }

namespace {
bool AllgSoundDreiD(const TRovuAllgSound& sound) {
  TSounddaten d;
  sound.SounddatenHolen(d);
  return d.dreiD;
}
}  // namespace

void TFahrzeugBasisKomponente::SoundStarten(bool nurAussen, TRovuAllgSound& sound) {
  // The 3D test uses the sound's own data, so it works before any manager sound exists. The index
  // test that follows keeps a sound that is already registered from being created a second time.
  if (nurAussen && !AllgSoundDreiD(sound)) return;
  if (sound.Index != -1) return;
  sound.SoundErzeugen();
  // Only a trigger starts a sound later; one whose dependencies merely shape
  // its volume and pitch runs from now on and follows its curves.
  if (sound.AnzahlTrigger() == 0) SoundAbspielen(sound.Index);
}

void TFahrzeugBasisKomponente::SoundStoppen(bool nurInnen, TRovuAllgSound& sound) {
  // The mirror of SoundStarten: `nurInnen` spares the 3D sounds, so a stop with true leaves those
  // heard outside running.
  if (sound.Index == -1 || (nurInnen && AllgSoundDreiD(sound))) return;
  sound.SoundFreigeben();
}

bool TFahrzeugBasisKomponente::SoundDreiD(const TSoundDatenKlasse* daten) {
  return daten && daten->Sounddaten.dreiD;
}

void TFahrzeugBasisKomponente::SoundAnmelden(TSoundDatenKlasse* daten, int32_t& index, bool nurDreiD) {
  if (!daten || index != -1) return;
  if (nurDreiD && !SoundDreiD(daten)) return;
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  if (!v) return;
  // Must come before registration, which is handed these data. The flag is changed in the
  // component's own data and stays off after the call.
  daten->Sounddaten.StreamenErlaubt = false;
  index = v->SoundErzeugen(daten->Sounddaten);
}

void TFahrzeugBasisKomponente::SoundAbmelden(int32_t& index) {
  // Without a run there is no manager whose sound could be freed.
  if (!SzenenZentraleVorhanden()) return;
  if (index != -1) {
    if (TSoundVerwaltungDienste* v = SoundVerwaltungDienste()) v->SoundFreigeben(index);
  }
  // Reset even when no manager answered, so SoundAnmelden can register the sound again; it refuses
  // every index other than -1.
  index = -1;
}

void TFahrzeugBasisKomponente::SoundAbspielen(int32_t index) {
  if (index == -1) return;
  if (TSoundVerwaltungDienste* v = SoundVerwaltungDienste()) v->Abspielen(index);
}

bool TFahrzeugBasisKomponente::SoundLesen(std::unique_ptr<TSoundDatenKlasse>& daten, void* kontext) {
  // An existing object is filled again rather than replaced, so pointers to it stay valid.
  if (!daten) daten = std::make_unique<TSoundDatenKlasse>();
  daten->LadenEingebettet(this, kontext);
  return true;
}

bool TFahrzeugBasisKomponente::SoundSchreiben(const std::string& name, TSoundDatenKlasse* daten, void* kontext) {
  if (!daten) return false;
  daten->SpeichernEingebettet(name, this, kontext);
  return true;
}

/*
 * Keeps the sounds in numbered slots on one output device and passes each call on to the sound
 * behind its index. The device is opened by the first sound made or by an explicit call, and
 * without one the sounds are registered all the same. FSounds holds the slots and FLebend the
 * indices of the occupied ones; creating and freeing must change both together. The pause flag
 * outlives the call that sets it, so sounds started later are held back too.
 */
#include "sound/RovuSoundVerwaltung.h"

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "platform/gfx/Math.h"

TSoundVerwaltung::TSoundVerwaltung() = default;

TSoundVerwaltung::~TSoundVerwaltung() { Beenden(); }

void TSoundVerwaltung::DirectSoundErstellen() {
  DirectSoundErstellenBeiBedarf();
  GeraetOeffnen();
}

void TSoundVerwaltung::DirectSoundErstellenBeiBedarf(TGeraetOeffner oeffner) {
  FOeffner = oeffner ? std::move(oeffner) : TGeraetOeffner(&platform::sound::Device::openDefault);
}

void TSoundVerwaltung::GeraetOeffnen() {
  if (!FOeffner) return;
  // The opener is taken out before it runs, so one opener is tried only once: after a failure the
  // next sound does not try again or repeat the warning. A moved-from function has no specified
  // content, hence the explicit nullptr.
  const TGeraetOeffner oeffner = std::move(FOeffner);
  FOeffner = nullptr;
  std::string fehler;
  auto geraet = oeffner(fehler);
  if (!geraet) {
    // No error of the program: it runs on without sound, and says so as a
    // warning in the words of its user; the system's reason follows.
    MeldungAusgeben(fehler, "Keine Tonausgabe: das Programm läuft ohne Ton", 2);
    FGeraet.reset();
    FVerfuegbar = false;
    return;
  }
  GeraetSetzen(std::move(geraet));
}

void TSoundVerwaltung::GeraetSetzen(std::unique_ptr<platform::sound::Device> geraet) {
  // Drops a waiting opener, else the next sound made would open another output over the device
  // given here.
  FOeffner = nullptr;
  FGeraet = std::move(geraet);
  FVerfuegbar = FGeraet != nullptr;
}

void TSoundVerwaltung::Beenden() {
  FOeffner = nullptr;
  FVerfuegbar = false;
  // The sounds go before the device, because their buffers live on it.
  AlleSoundsFreigeben();
  FGeraet.reset();
}

int32_t TSoundVerwaltung::SoundErzeugen(TSounddaten daten) {
  // A sound's buffers live on the device it was made on: the output opens first.
  GeraetOeffnen();
  daten.StreamenErlaubt = true;
  // A plain 2D sound gets 0x18180; GeschwAendern makes it 0x181A0, and dreiD on top of that
  // 0x381A0.
  daten.PufferFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2 |
                      DSBCAPS_CTRLVOLUME;
  if (daten.GeschwAendern) daten.PufferFlags |= DSBCAPS_CTRLFREQUENCY;
  if (daten.dreiD) daten.PufferFlags |= DSBCAPS_MUTE3DATMAXDISTANCE;
  // Without an output the device pointer is null, yet the sound still gets its slot and a valid
  // index.
  std::unique_ptr<TRovuSound2D> sound = daten.dreiD ? std::make_unique<TRovuSound3D>(daten, FGeraet.get())
                                                    : std::make_unique<TRovuSound2D>(daten, FGeraet.get());
  const auto index = static_cast<int32_t>(FSounds.size());
  // A free-after-stop sound empties its own slot.
  sound->FreigabeRueckruf = [this](TRovuSound2D* s) { SoundEntfernen(s); };
  TRovuSound2D& s = *sound;
  // The size is taken before the next line appends, so it is the very place in FLebend the new
  // index will have.
  FSounds.push_back({std::move(sound), FLebend.size()});
  FLebend.push_back(index);
  s.LadenFallsNoetig();
  if (FPausiert) s.Pausieren();
  return index;
}

TRovuSound2D* TSoundVerwaltung::SoundHolen(int32_t index) const {
  if (index < 0 || index >= Anzahl()) return nullptr;
  return FSounds[static_cast<size_t>(index)].Sound.get();
}

void TSoundVerwaltung::SoundFreigeben(int32_t index) {
  if (!SoundHolen(index)) return;
  TPlatz& platz = FSounds[static_cast<size_t>(index)];
  // The last living sound takes the freed one's place.
  const int32_t letzter = FLebend.back();
  // With FLebend {0, 1, 2, 3}, freeing index 1 puts 3 in its place, sets slot 3's Stelle to 1 and
  // leaves {0, 3, 2}. When the freed sound is itself the last, both assignments change nothing and
  // only the removal counts.
  FLebend[platz.Stelle] = letzter;
  FSounds[static_cast<size_t>(letzter)].Stelle = platz.Stelle;
  FLebend.pop_back();
  // Taken out of its slot first: freeing stops it, and a stop must not find it again.
  std::unique_ptr<TRovuSound2D> sound = std::move(platz.Sound);
  sound.reset();
}

void TSoundVerwaltung::SoundEntfernen(TRovuSound2D* sound) {
  for (const int32_t index : FLebend) {
    if (SoundHolen(index) == sound) {
      // Freeing changes FLebend while this loop walks it, so the function must return at once.
      SoundFreigeben(index);
      return;
    }
  }
}

void TSoundVerwaltung::AlleSoundsFreigeben() {
  // Emptied first, so that a sound calling back while it is destroyed finds no entry in
  // SoundEntfernen and is not freed twice.
  FLebend.clear();
  while (!FSounds.empty()) {
    // The sound outlives its slot by one statement: it is destroyed at the end of the pass, when
    // the list is consistent again.
    std::unique_ptr<TRovuSound2D> sound = std::move(FSounds.back().Sound);
    FSounds.pop_back();
  }
}

bool TSoundVerwaltung::Abspielen(int32_t index) {
  TRovuSound2D* s = SoundHolen(index);
  if (!s) return false;
  s->Abspielen();
  // Started first and paused second, because Pausieren remembers whether the sound was playing and
  // Fortsetzen relies on that.
  if (FPausiert) s->Pausieren();
  return true;
}

bool TSoundVerwaltung::AbspielenOhneAnlauf(int32_t index) {
  TRovuSound2D* s = SoundHolen(index);
  if (!s) return false;
  s->AbspielenOhneAnlauf();
  if (FPausiert) s->Pausieren();
  return true;
}

bool TSoundVerwaltung::Stoppen(int32_t index) {
  TRovuSound2D* s = SoundHolen(index);
  if (!s) return false;
  s->Stoppen();  // may free the sound
  // Tells that the index had a sound when the call came; its slot may be empty by now.
  return true;
}

bool TSoundVerwaltung::LoopAbbrechen(int32_t index) {
  TRovuSound2D* s = SoundHolen(index);
  if (!s) return false;
  s->LoopAbbrechen();
  return true;
}

bool TSoundVerwaltung::FrequenzSetzen(int32_t index, float faktor) {
  TRovuSound2D* s = SoundHolen(index);
  if (!s) return false;
  s->FrequenzSetzen(faktor);
  return true;
}

bool TSoundVerwaltung::LautstaerkeSetzen(int32_t index, float faktor) {
  TRovuSound2D* s = SoundHolen(index);
  if (!s) return false;
  s->LautstaerkeSetzen(faktor);
  return true;
}

bool TSoundVerwaltung::PositionSetzen(int32_t index, const platform::gfx::Vector3& position) {
  TRovuSound2D* s = SoundHolen(index);
  if (!s) return false;
  s->PositionSetzen(position);
  return true;
}

bool TSoundVerwaltung::GeschwindigkeitSetzen(int32_t index, const platform::gfx::Vector3& geschwindigkeit) {
  TRovuSound2D* s = SoundHolen(index);
  if (!s) return false;
  s->GeschwindigkeitSetzen(geschwindigkeit);
  return true;
}

void TSoundVerwaltung::AllePausieren() {
  if (FPausiert) return;
  // While this is set, SoundErzeugen and both play calls pause their sound as well.
  FPausiert = true;
  FuerAlle([&](TRovuSound2D& s) { s.Pausieren(); });
}

void TSoundVerwaltung::AlleFortsetzen() {
  if (!FPausiert) return;
  FPausiert = false;
  FuerAlle([&](TRovuSound2D& s) { s.Fortsetzen(); });
}

// The factor is not stored here: it reaches the sounds living now, and one made later does not
// receive it from the manager.
void TSoundVerwaltung::GesamtlautstaerkeSetzen(float faktor) {
  FuerAlle([&](TRovuSound2D& s) { s.GesamtlautstaerkeSetzen(faktor); });
}

void TSoundVerwaltung::AlleZuruecksetzen() {
  FuerAlle([&](TRovuSound2D& s) { s.Zuruecksetzen(); });
}

void TSoundVerwaltung::ListenerSetzen(const TRovu3DKamera& kamera) {
  if (!FVerfuegbar || !FGeraet) return;
  platform::gfx::Vector3 auge, blick, oben;
  kamera.Ausrichtung(auge, blick, oben);
  // The directions are the camera frame's; the listener needs them in the
  // world, turned as the view is (else a turned vehicle swaps the sides).
  if (const TRovu3DFrame* frame = kamera.Frame()) {
    // Only the two directions are turned; the eye position goes to the listener as Ausrichtung
    // delivers it.
    const platform::gfx::Matrix w = platform::gfx::rotationX(kamera.Kippwinkel) * frame->WeltMatrix();
    blick = platform::gfx::transformNormal(blick, w);
    oben = platform::gfx::transformNormal(oben, w);
  }
  const platform::gfx::Vector3& v = kamera.Zusatzvektor;
  FGeraet->setListenerPosition({auge.x, auge.y, auge.z});
  FGeraet->setListenerVelocity({v.x, v.y, v.z});
  FGeraet->setListenerOrientation({blick.x, blick.y, blick.z}, {oben.x, oben.y, oben.z});
  FGeraet->commit();
}

void TSoundVerwaltung::SoundListe(std::vector<std::string>& liste) const {
  liste.clear();
  // Freed slots get a line too, so a line's place in the list equals the sound's index.
  for (const TPlatz& p : FSounds) liste.push_back(p.Sound ? p.Sound->StatusText() : "-");
}

bool TSprachausgabe::Sprechen(int32_t index, uint8_t) { return FVerwaltung->Abspielen(index); }

// Leaves the loop instead of stopping, so a streamed announcement still plays its run-out.
bool TSprachausgabe::SprechenBeenden(int32_t index) { return FVerwaltung->LoopAbbrechen(index); }

void SoundDiensteEinrichten(TZentralObjekt& zentrale) {
  auto verwaltung = std::make_unique<TSoundVerwaltung>();
  verwaltung->DirectSoundErstellenBeiBedarf();
  // The speech output keeps a plain pointer, so the manager must outlive its use. Handing over the
  // unique_ptr below does not move the manager itself, and the pointer stays valid.
  auto sprache = std::make_unique<TSprachausgabe>(verwaltung.get());
  zentrale.SoundVerwaltungSetzen(std::move(verwaltung));
  zentrale.SprachausgabeSetzen(std::move(sprache));
}

#pragma once
// The program's one sound device and the register of every sound. Clients
// hand it sound data and receive an index; every later operation goes through
// the manager with that index. A sound's index is its place in the list: new
// sounds are appended, a freed sound leaves its slot empty (its index stays
// dead, so a client still holding it reaches nothing), and only freeing all
// sounds at once starts the count from 0 again. What walks every sound walks
// only the living ones, so a long run's freed slots cost nothing per frame.
// The manager also moves
// the 3D listener with the camera once per frame and pauses and resumes all
// sounds together.
//
// Every operation runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/RovuZentralDienste.h"
#include "sound/RovuAllgSound.h"
#include "sound/RovuSound2D.h"
#include "platform/sound/Device.h"

class TRovu3DKamera;
class TZentralObjekt;

class TSoundVerwaltung : public TSoundVerwaltungBasis, public TSoundVerwaltungDienste {
 public:
  TSoundVerwaltung();
  ~TSoundVerwaltung() override;

  // Opens a device; none (with the reason in its argument) when there is no output.
  using TGeraetOeffner = std::function<std::unique_ptr<platform::sound::Device>(std::string& fehler)>;

  // Opens the default output; without one it reports and the program runs
  // silent (sounds are still registered and answer every call).
  void DirectSoundErstellen();
  // Leaves the opening of the output (the default one unless another opener
  // is given) to the first need: the first sound made, or GeraetOeffnen.
  // Opening the output loads the sound server's libraries and starts its
  // threads, which a program start need not wait for.
  void DirectSoundErstellenBeiBedarf(TGeraetOeffner oeffner = {});
  // Opens the output now if it is still waiting to be opened; reports as
  // DirectSoundErstellen does when there is none.
  void GeraetOeffnen();
  // Uses the given device instead (tests hand in a loopback device).
  void GeraetSetzen(std::unique_ptr<platform::sound::Device> geraet);
  // Frees every sound from the last to the first, then the device.
  void Beenden();

  int32_t SoundErzeugen(TSounddaten daten) override;
  // The sound of an index; none for a negative index, one past the list or an empty slot.
  TRovuSound2D* SoundHolen(int32_t index) const;
  void SoundFreigeben(int32_t index) override;
  // The free callback every sound gets: frees the sound and empties its
  // slot; nothing for a sound the manager does not hold.
  void SoundEntfernen(TRovuSound2D* sound);
  // Frees every sound; the next one gets index 0. The device stays open.
  void AlleSoundsFreigeben();

  // Each false when no sound has the index. A sound started while output is
  // paused is paused at once and starts with the others on resume.
  bool Abspielen(int32_t index) override;
  bool AbspielenOhneAnlauf(int32_t index) override;
  bool Stoppen(int32_t index) override;
  bool LoopAbbrechen(int32_t index) override;
  bool FrequenzSetzen(int32_t index, float faktor) override;
  bool LautstaerkeSetzen(int32_t index, float faktor) override;
  bool PositionSetzen(int32_t index, const platform::gfx::Vector3& position) override;
  bool GeschwindigkeitSetzen(int32_t index, const platform::gfx::Vector3& geschwindigkeit);

  // Neither nests: a second pause is ignored, one resume ends any number of pauses.
  void AllePausieren() override;
  void AlleFortsetzen() override;
  void GesamtlautstaerkeSetzen(float faktor);
  void AlleZuruecksetzen();
  // Moves the listener to the camera and commits every deferred 3D value.
  void ListenerSetzen(const TRovu3DKamera& kamera);
  // One status line per slot, "-" for an empty one.
  void SoundListe(std::vector<std::string>& liste) const;

  bool Verfuegbar() const { return FVerfuegbar; }
  bool Pausiert() const { return FPausiert; }
  platform::sound::Device* Geraet() const { return FGeraet.get(); }
  // Slots, living or freed; and the living sounds alone.
  int32_t Anzahl() const { return static_cast<int32_t>(FSounds.size()); }
  int32_t AnzahlLebend() const { return static_cast<int32_t>(FLebend.size()); }

 private:
  struct TPlatz {
    std::unique_ptr<TRovuSound2D> Sound;
    size_t Stelle = 0;  // its place in FLebend while it lives
  };
  std::vector<TPlatz> FSounds;
  // The indices of the living sounds in no particular order: a freed one's
  // place is taken by the last.
  std::vector<int32_t> FLebend;
  // Calls `f` on every living sound.
  template <class F>
  void FuerAlle(F f) const {
    for (int32_t i : FLebend) f(*FSounds[static_cast<size_t>(i)].Sound);
  }
  std::unique_ptr<platform::sound::Device> FGeraet;
  // Set while the output waits for its first need.
  TGeraetOeffner FOeffner;
  bool FVerfuegbar = false;
  bool FPausiert = false;
};

// The speech output: a second door to the same manager.
class TSprachausgabe : public TSprachausgabeBasis {
 public:
  explicit TSprachausgabe(TSoundVerwaltung* verwaltung) : FVerwaltung(verwaltung) {}
  // Plays the announcement of the index; the byte is accepted and not used.
  bool Sprechen(int32_t index, uint8_t art);
  bool SprechenBeenden(int32_t index);

 private:
  TSoundVerwaltung* FVerwaltung;
};

// Creates the sound manager on the default output and the speech output on
// it, and hands both to the central object. The output is opened on the
// manager's first need (GeraetOeffnen opens it earlier).
void SoundDiensteEinrichten(TZentralObjekt& zentrale);

#pragma once
// One playable sound: a wave file in one buffer of the sound device, with a
// run-up (bytes 0 .. "PosAnlauf"), a loop ("PosAnlauf" .. "PosAuslauf", or to
// the end when "PosAuslauf" is 0) and a run-out (from "PosAuslauf"), a volume
// made of three factors and a playback speed. Files of up to one second are
// held whole in their buffer; longer ones are streamed from a copy in memory
// through a ring of one second, refilled half by half on the main thread
// whenever the play position passes one eighth into a half.
//
// Sounds are created, owned and addressed by index through the sound manager;
// the sound data also creates short-lived sounds without a device to examine a
// file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/RovuSoundDaten.h"
#include "platform/gfx/Types.h"
#include "platform/sound/Device.h"

class TStreamThread;

class TRovuSound2D {
 public:
  TRovuSound2D(const TSounddaten& daten, platform::sound::Device* device);
  // Stops the sound, ends its streaming thread and releases its buffer.
  virtual ~TRovuSound2D();
  TRovuSound2D(const TRovuSound2D&) = delete;
  TRovuSound2D& operator=(const TRovuSound2D&) = delete;

  // Reads the file and creates the buffer; not ready when either fails.
  virtual void Laden();
  void LadenFallsNoetig();
  // Plays from a byte offset of the data (loads first when needed).
  void AbspielenAb(int64_t position);
  virtual void Abspielen();
  // Plays from the loop start, skipping the run-up.
  void AbspielenOhneAnlauf();
  // Stops at once; a free-after-stop sound then frees itself through the callback.
  void Stoppen();
  // Leaves the loop: a streamed sound plays its run-out and ends.
  void LoopAbbrechen() { FLoopAbbr = true; }
  // Remembers whether it was playing and stops; Fortsetzen plays on from there.
  void Pausieren();
  void Fortsetzen();
  void Zuruecksetzen();
  void GesamtlautstaerkeSetzen(float faktor);
  void LautstaerkeSetzen(float faktor);
  // Sample rate times the factor, held within 100 .. 200000 Hz.
  void FrequenzSetzen(float faktor);
  // 3D sounds only; no effect in 2D.
  virtual void PositionSetzen(const platform::gfx::Vector3& v);
  virtual void GeschwindigkeitSetzen(const platform::gfx::Vector3& v);
  // One line for the diagnostics window.
  virtual std::string StatusText() const;
  // The file's format, sizes and positions, lines joined by CR LF.
  std::string DateiInfo() const;
  // Which loop position is not a whole sample; empty when both are.
  std::string PositionenPruefen() const;

  // Streaming: handles the notification of event 0 or 1 on the main thread.
  void BenachrichtigungBehandeln(int ereignis);
  // Refills one half of the ring; true when the data ended in it.
  bool Nachfuellen(uint32_t anzahl, int ereignis);

  bool Bereit() const { return FBereit; }
  bool Gestreamt() const { return FGestreamt; }
  bool Letzter() const { return FLetzter; }
  bool LoopAbbr() const { return FLoopAbbr; }
  int32_t AktuelleLautstaerke() const { return FAktLautstaerke; }
  int32_t AktuelleFrequenz() const { return FAktFrequenz; }
  int32_t Samplerate() const { return FSamplerate; }
  const TSounddaten& Sounddaten() const { return FSounddaten; }
  const platform::sound::WaveFormat& Format() const { return FFormat; }
  platform::sound::Buffer* Puffer() const { return FPuffer.get(); }
  bool StreamLaeuft() const { return FThread != nullptr; }

  // Called when a free-after-stop sound stops (the manager frees it then).
  std::function<void(TRovuSound2D*)> FreigabeRueckruf;

 protected:
  // The thread's end on the main thread: the buffer stops.
  void StreamBeendet(TStreamThread* thread);
  // False when the system refused the thread (reported once): the sound
  // then plays nothing for the rest of its life.
  bool StreamStarten();
  void StreamAnhalten();
  void LautstaerkeAnwenden();
  std::string DateinameOhnePfad() const;

  platform::sound::Device* FDevice;
  TSounddaten FSounddaten;
  platform::sound::WaveFormat FFormat;
  uint32_t FDatenGroesse = 0;  // bytes of the data chunk
  uint32_t FPufferBytes = 0;
  std::vector<uint8_t> FDatenStrom;  // streamed sounds: the whole data
  uint32_t FStromPosition = 0;
  int32_t FSamplerate = 100;
  float FGesamtlautstaerke = 1.0f;
  float FLautstaerkefaktor = 1.0f;
  int32_t FAktLautstaerke = 0;
  int32_t FAktFrequenz = 0;
  uint32_t FHalbeGroesse = 0;
  uint32_t FSchreibPosition = 0;
  bool FGestreamt = false;
  bool FBereit = false;
  bool FWarAktiv = false;
  bool FLoopAbbr = false;
  bool FLetzter = false;
  // After the data ended, the next refill wrote silence over the other half;
  // the stream ends at the notification after it.
  bool FStilleGeschrieben = false;
  bool FOhneThread = false;
  std::unique_ptr<platform::sound::Buffer> FPuffer;
  std::unique_ptr<TStreamThread> FThread;

 private:
  friend class TStreamThread;
};

class TRovuSound3D : public TRovuSound2D {
 public:
  using TRovuSound2D::TRovuSound2D;
  void Laden() override;
  // Starts at the listener with no speed, with the sound's radii.
  void Abspielen() override;
  void PositionSetzen(const platform::gfx::Vector3& v) override;
  void GeschwindigkeitSetzen(const platform::gfx::Vector3& v) override;
  std::string StatusText() const override;

 private:
  platform::gfx::Vector3 FPosition{}, FGeschwindigkeit{};
};

// Notifications signalled to streaming threads and not yet handled or
// dropped; tests wait for it to fall to 0 while they pump the main thread.
int32_t OffeneStreamBenachrichtigungen();

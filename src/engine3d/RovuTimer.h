#pragma once
// The simulation clock of a 3D run. Once per frame Aktualisieren measures the
// real time since the last frame on a monotonic clock, derives the simulated
// date-time (days since 1899-12-30) from the wall clock minus an offset,
// applies time lapse and time jump, and keeps the averaged frame time that
// every per-frame calculation uses as its step.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class TSoundVerwaltungBasis;

// Where the clock takes its times from; tests hand in their own.
class TZeitquelle {
 public:
  virtual ~TZeitquelle() = default;
  // Counts per second of the monotonic counter; false when there is none.
  virtual bool ZaehlerFrequenz(int64_t& frequenz) = 0;
  virtual int64_t Zaehler() = 0;
  // Milliseconds since some start, wrapping at 2^32 (used without the counter).
  virtual uint32_t Millisekunden() = 0;
  // The local wall-clock date-time.
  virtual double Ortszeit() = 0;
};

// The machine's clocks: steady_clock in nanoseconds and the local time.
std::unique_ptr<TZeitquelle> SystemZeitquelle();

class TRovuTimer {
 public:
  // Without a source the machine's clocks are used.
  explicit TRovuTimer(std::unique_ptr<TZeitquelle> quelle = nullptr);
  ~TRovuTimer();
  TRovuTimer(const TRovuTimer&) = delete;
  TRovuTimer& operator=(const TRovuTimer&) = delete;

  // Starts so that the simulated time equals `startzeit`.
  void Starten(double startzeit);
  // The per-frame tick.
  void Aktualisieren();

  double Framezeit() const { return FFramezeit; }
  // Frames per second of real time: time lapse and time jump stretch the
  // step, not the frames a person sees.
  float Fps() const { return FFps; }
  double Echtzeit() const { return FEchtzeit; }
  double Simzeit() const { return FSimzeit; }
  float UhrzeitStunde(bool ganz) const;
  float UhrzeitMinute(bool ganz) const;
  float UhrzeitSekunde() const;

  void ZeitrafferSetzen(int32_t faktor);
  void ZeitsprungSetzen(bool an);
  bool ZeitrafferAktiv() const { return Zeitrafferfaktor > 1; }
  void MittelungSetzen(int32_t anzahl) { Mittelungsanzahl = anzahl; }
  void Beenden() { Ende = true; }
  // The pause around modal dialogs and loading; pauses and resumes the sounds.
  bool Pausieren(bool an);
  // The player's pause; the caller pauses the sounds itself.
  void Anhalten();
  void Fortsetzen();

  // Replaying a recorded run: the player's train moves by the recorded
  // distances, one per step, instead of its own.
  bool Wiedergabe = false;
  std::vector<float> Aufzeichnung;  // m per step
  size_t AufzeichnungsIndex = 0;
  // The next recorded distance; 0 once the record is used up.
  float AufzeichnungLesen();

  // The sound manager the pause acts on (the central object sets it).
  void SoundVerwaltungSetzen(TSoundVerwaltungBasis* sound) { sound_ = sound; }

  bool ZaehlerVorhanden = false;
  int64_t Frequenz = 0;
  int64_t LetzterZaehler = 0;
  double LetzteTickzeit = 0;
  double Haltezeit = 0;
  double FEchtzeit = 0;
  double FSimzeit = 0;
  double Versatz = 0;
  float FFramezeit = 0;
  // The same average over the real intervals, unstretched; the frame rate is its inverse.
  float EchteFramezeit = 0;
  float FFps = 0;
  int32_t Zeitrafferfaktor = 1;
  float Zeitsprungschritt = 0.5f;
  bool Zeitsprung = false;
  // Read by the scene loader thread without further lock.
  std::atomic<bool> Ende = false;
  bool Angehalten = true;
  bool Pausiert = false;
  bool NeuBasieren = true;
  int32_t Mittelungsanzahl = 0;
  int32_t Mittelungsgrenze = 30;
  // Capture mode: every tick counts a picture; the run saves one per frame
  // under this number.
  bool Aufnahmemodus = false;
  int32_t Aufnahmebild = 150;

 private:
  double IntervallMessen();

  std::unique_ptr<TZeitquelle> quelle_;
  TSoundVerwaltungBasis* sound_ = nullptr;
};

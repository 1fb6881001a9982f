#pragma once
// The computer-controlled PZB: three sets of train data (basic, substitute
// and the active ones it supervises with), six lamps (train types O, M, U,
// 1000 Hz, 500 Hz, Befehl), a function test, and a train-data entry the
// driver may owe at the start. Its supervision runs as processes (the train
// type's maximum speed, one per magnet passed), whose results it merges each
// step into its lamps, its forced braking and the protection speed.
// "IndusiI60R" is its one kind; an LZB embeds one as its PZB part and puts it
// into the LZB-combined mode.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cab/protection/RovuPZB_IndusiBasis.h"
#include "run/Zugsicherungsparameter.h"

class TPZBProzess;

// Whether the player enters the train data of train protection himself.
bool ManuelleZugdaten();

// Lamps of the computer-controlled PZB in the order of their fields.
enum : uint8_t { PZBLampeO = 0, PZBLampeM = 1, PZBLampeU = 2, PZBLampe500Hz = 3, PZBLampeBefehl = 4 };

class TPZBRechnerGesteuert : public TIndusiDBBasis {
 public:
  TPZBRechnerGesteuert();
  ~TPZBRechnerGesteuert() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  // The buzzer is created and freed with the horn; it loops.
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;
  // The train type, the active data (the substitute or basic data while the
  // driver owes an entry), and a new maximum-speed process.
  void ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten, TFahrtenschreiber* schreiber,
                      TStreckenvorschau* vorschau, float spAnfang, bool spieler) override;
  // Switching on again takes the active data anew.
  uint8_t ZustandSetzen(uint8_t zustand) override;
  // The type, and the look-ahead's PZB speed for it.
  void ZugartSetzen(uint8_t zugart) override;
  // A desk's train data, taken only below 1 m/s: the supervision restarts.
  void ParameterSetzen(const TZugsicherungsparameter& daten) override;
  // A 2000 Hz magnet starts its process.
  void EreignisVerarbeiten(const TEreignis& ereignis) override;
  void LZBBetriebSetzen(bool wert) override;
  // The forced-braking reason, then one line per process.
  std::string Statustext() override;
  // The lamps, state code, data entry and function test; the kind merges
  // its processes before.
  void Ueberwachen(TFstSchritt& schritt) override;

  // Appends a process bound to the look-ahead and the list, initialised
  // with the train type and `x`.
  void ProzessAnhaengen(std::unique_ptr<TPZBProzess> prozess, float x);

  std::array<TMelderDX*, 5> LM{};
  std::array<std::string, 5> NameLM;       // "LMZugartO", "LMZugartM", "LMZugartU", "LM500Hz", "LMBefehl"
  std::array<uint8_t, 5> LMZustand{};
  std::array<uint8_t, 5> LMModus{};
  float Pruefzeit = 0;                     // s Wachsam and Frei held together at standstill
  uint8_t RischaVorher = 0;
  float RueckwaertsZeit = 0;               // s at "RischaR"; 0 not counting
  TIndusiRechnergesteuertParameter Grunddaten;
  TIndusiRechnergesteuertParameter Ersatzzugdaten;  // "IndusiErsatzzugdaten"
  TIndusiRechnergesteuertParameter AktiveDaten;
  bool DateneingabeOffen = false;
  std::unique_ptr<TSoundDatenKlasse> Schnarre;  // "SoundIndusiSchnarre"
  int32_t SchnarreIndex = -1;
  bool Lampentest = false;                 // all train-type lamps on for one step

 protected:
  // The data the driver falls back on without an entry.
  const TIndusiRechnergesteuertParameter& Rueckfalldaten() const;
  // Restarts the maximum-speed process for the current type.
  void VMaxNeuStarten();
  bool FunktionspruefungLaeuft = false;
};

class TIndusiI60R : public TPZBRechnerGesteuert {
 public:
  TIndusiI60R();
  // Also the 1000 Hz and 500 Hz magnets.
  void EreignisVerarbeiten(const TEreignis& ereignis) override;
  // Steps and merges the processes, then the base step.
  void Ueberwachen(TFstSchritt& schritt) override;
};

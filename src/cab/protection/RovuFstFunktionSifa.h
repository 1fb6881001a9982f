#pragma once
// The vigilance devices: the driver operates a pedal or button (the device's
// push-button, command group 16) at least every so often while the train
// moves. When he does not, a lamp lights, then a horn sounds, and at last the
// device forces braking through the control record and writes one entry
// into the speed recorder. The base holds the timer, the enabling by the
// direction switch, the pedal, the lamp and the horn; each kind adds its
// escalation rule.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cab/RovuFstFunktionSchalter.h"

class TFahrtenschreiber;

// A uniform random number in [0, 1). The devices with random times draw
// through it when they are created.
using TSifaZufallsquelle = std::function<double()>;
// Replaces the source (tests make the times repeatable); an empty one
// restores the default, seeded by the machine.
void SifaZufallsquelleSetzen(TSifaZufallsquelle quelle);

class TSifaBasis : public TFstFunktionSchalter {
 public:
  TSifaBasis();
  ~TSifaBasis() override;

  // "NameLM", "Sprachausgabe" and the children "SoundSifa", "SoundSifaZB".
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  void SchrittBerechnen(TFstSchritt& schritt) override {
    Ueberwachen(schritt.Autopilot, schritt.Geschwindigkeit, schritt.DruckHll);
  }
  void BediendatenSchreiben(TBediendaten& bd) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;
  void GroessenUebernehmen(const TPhysikGroessen& groessen, uint8_t richtungsschalter) override;

  virtual void FahrtenschreiberSetzen(TFahrtenschreiber* schreiber) { Fahrtenschreiber = schreiber; }
  // One step of supervision: speed in m/s; the brake-pipe pressure is not used.
  virtual void Ueberwachen(bool autopilot, float geschwindigkeit, float druckHll);
  // From the trainer: 1 suspends the supervision, 2 makes pedal operations
  // ineffective, 0 normal.
  virtual void ModusSetzen(uint8_t modus) { Modus = modus; }

  // Every change of the forced braking goes through here: the start of a
  // braking is written into the speed recorder and starts the forced-braking
  // sound, its end stops the sound.
  void ZwangsbremsungSetzen(uint8_t wert);
  // Lamp and horn as the kind's rule decides; a lamp change marks the change.
  void WarnungSetzen(bool lampe, bool hupe);

  std::string NameLM;          // "NameLM": the lamp element
  TMelderDX* Lampenelement = nullptr;
  bool HupeAlt = false;        // the horn of the last step
  uint8_t Zwangsbremsung = 0;  // non-zero while the device forces braking
  bool Lampe = false;
  std::unique_ptr<TSoundDatenKlasse> SoundSifa;    // warning, looping
  std::unique_ptr<TSoundDatenKlasse> SoundSifaZB;  // forced braking, looping
  int32_t SoundSifaIndex = -1;
  int32_t SoundSifaZBIndex = -1;
  bool Sprachausgabe = false;   // the warning speaks through the speech output
  float Schwelle = 30.0f;       // s without operation until the lamp
  bool Hupe = false;
  TFahrtenschreiber* Fahrtenschreiber = nullptr;
  bool Freigegeben = true;      // by the direction switch
  uint8_t Modus = 0;
  float Zeit = 0;               // s since the last operation
  uint8_t Richtungsschalter = 0;

 private:
  void HupeSchalten();
};

// Lamp after 30 s, horn after 32.5 s, forced braking after 35 s.
class TFstFunktionSifaZeitZeit : public TSifaBasis {
 public:
  TFstFunktionSifaZeitZeit();
  void Ueberwachen(bool autopilot, float geschwindigkeit, float druckHll) override;
};

// Lamp after 30 s; then the horn after 75 m and forced braking after 150 m.
class TFstFunktionSifaZeitWeg : public TSifaBasis {
 public:
  TFstFunktionSifaZeitWeg();
  void Ueberwachen(bool autopilot, float geschwindigkeit, float druckHll) override;

  float Weg = 0;  // m since the lamp lit
};

// Random times drawn at creation: lamp after 40 .. 60 s, horn 3 s later,
// forced braking 3 .. 6 s after that; silent at 15 km/h and below.
class TFstFunktionSifaRZM : public TSifaBasis {
 public:
  TFstFunktionSifaRZM();
  void Ueberwachen(bool autopilot, float geschwindigkeit, float druckHll) override;

  float Zusatzzeit = 0;  // s between horn and forced braking
};

// These kinds supervise with the base alone: they never warn.
class TFstFunktionSifa86 : public TSifaBasis {
 public:
  TFstFunktionSifa86();
};

class TFstFunktionSifa66 : public TSifaBasis {
 public:
  TFstFunktionSifa66();
};

#pragma once
// The door systems: the passenger doors of the train as the cab sees them.
// At a planned stop the train asks for the doors of the platform side(s)
// and gives the dwell time; the doors of a selected side open (by the
// driver's side selection, or by themselves under the autopilot), stay open,
// close when the dwell runs out or the driver presses the door button, and
// lock the traction while they are released. The switch of the family is
// the door-close push-button. The two-sided system carries the sequence; the
// other kinds differ in their sounds and in their answer to the train.
#include <cstdint>
#include <memory>
#include <string>

#include "cab/RovuFstFunktionSchalter.h"

// Door states of one side.
inline constexpr uint8_t TuerZu = 0, TuerOeffnet = 1, TuerOffen = 2, TuerSchliesst = 4;
// Side selections: a bit per side.
inline constexpr uint8_t TuerseiteKeine = 0, TuerseiteLinks = 1, TuerseiteRechts = 2, TuerseiteBeide = 3;

class TFstFunktionTuerSystemeBasis : public TFstFunktionSchalter {
 public:
  TFstFunktionTuerSystemeBasis();
  ~TFstFunktionTuerSystemeBasis() override;

  void SchrittBerechnen(TFstSchritt& schritt) override { Berechnen(schritt.Autopilot, schritt.Radgeschwindigkeit); }
  // One step: the dwell runs down; moving off faster than 1 m/s ends the request.
  virtual void Berechnen(bool autopilot, float radgeschwindigkeit);
  // A stop's request: the sides of the platform and the dwell time (s).
  virtual bool TuerenAnfordern(bool links, bool rechts, float haltezeit);
  virtual bool TuerenGeschlossen() { return true; }

  static constexpr float Oeffnungszeit = 3.0f;    // s
  static constexpr float Schliesszeit = 6.0f;     // s

  bool Traktionssperre = false;  // while doors are released
  uint8_t TuerLinks = TuerZu;
  uint8_t TuerRechts = TuerZu;
  std::unique_ptr<TSoundDatenKlasse> SoundSchliessen;
  int32_t SoundSchliessenIndex = -1;
  bool Autopilot = true;        // the cab's flag of the last step
  float RestHaltezeit = 0;      // s; counts down while positive
  float Radgeschwindigkeit = 0;  // m/s of the last step
  bool AnforderungLinks = false;
  bool AnforderungRechts = false;
  uint8_t GeoeffnetLinks = 0;   // how often the side opened for the current request
  uint8_t GeoeffnetRechts = 0;
};

// The two-sided system: both sides with their sequence, the side selection
// ("NameSchalter" names its display element here) and a closed lamp per side.
// Its closing sound loops while a side closes.
class TFstFunktionTuerSystem2seitig : public TFstFunktionTuerSystemeBasis {
 public:
  TFstFunktionTuerSystem2seitig();
  ~TFstFunktionTuerSystem2seitig() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Berechnen(bool autopilot, float radgeschwindigkeit) override;
  bool TuerenAnfordern(bool links, bool rechts, float haltezeit) override;
  // Both sides stand closed.
  bool TuerenGeschlossen() override;
  // The player taking over starts without a side selection: one the
  // autopilot made would lock the traction with no selection of his own to
  // take back. Open doors still close with the dwell and lock until then.
  void Grundstellung() override;
  void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  void MelderEreignis(TInstrument* element, bool links, bool gedrueckt) override;
  void BediendatenSchreiben(TBediendaten& bd) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;

  std::string NameSeitenwahl;  // "NameSchalter"
  TMelderDX* Seitenwahlmelder = nullptr;
  std::string NameLMLinks;     // "LMLi"
  std::string NameLMRechts;    // "LMRe"
  TMelderDX* MelderLinks = nullptr;
  TMelderDX* MelderRechts = nullptr;
  bool LinksZu = true;
  bool RechtsZu = true;
  uint8_t Seitenwahl = TuerseiteKeine;
  float ZeitLinks = 0;   // s of the running opening or closing
  float ZeitRechts = 0;

 private:
  // One side's sequence of this step; true when the door was closed as it began.
  bool TuerSchritt(uint8_t& tuer, float& zeit, float dt);
  // One side opening on a request of its selected side.
  void Oeffnen(bool anforderung, uint8_t seite, uint8_t& tuer, uint8_t& geoeffnet);
  void Anzeigen();
  void SchliessenKlingen();

  bool FSchliessenKlingt = false;
};

// No sequence of its own and nothing in the record; a looping sound "SoundTB0".
class TFstFunktionTuerSystemTB0 : public TFstFunktionTuerSystemeBasis {
 public:
  TFstFunktionTuerSystemTB0();
  ~TFstFunktionTuerSystemTB0() override;
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;

  std::unique_ptr<TSoundDatenKlasse> SoundTB0;
  int32_t SoundTB0Index = -1;
};

class TFstFunktionTuerSystemICE : public TFstFunktionTuerSystem2seitig {
 public:
  TFstFunktionTuerSystemICE();
};

class TFstFunktionTuerSystemSST : public TFstFunktionTuerSystem2seitig {
 public:
  TFstFunktionTuerSystemSST();
};

// The self-dispatching kinds never report their doors closed to the train.
class TFstFunktionTuerSystemSAT : public TFstFunktionTuerSystem2seitig {
 public:
  TFstFunktionTuerSystemSAT();
  bool TuerenGeschlossen() override { return false; }
};

class TFstFunktionTuerSystemTAV : public TFstFunktionTuerSystem2seitig {
 public:
  TFstFunktionTuerSystemTAV();
  bool TuerenGeschlossen() override { return false; }
};

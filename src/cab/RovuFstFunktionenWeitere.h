#pragma once
// The simple cab functions: switches that each own one command group and set
// one field of the control record, the whistle with its two tones, the free
// individual function that hands a command's integer value to the vehicle,
// and the cab sound driven by the vehicle's physical quantities.
#include <cstdint>
#include <memory>

#include "cab/RovuFstFunktionSchalter.h"

class TRovuAllgSound;

// Sanding: sets the flag at position 1, never clears it.
class TFstFunktionSander : public TFstFunktionSchalter {
 public:
  TFstFunktionSander();
  void BediendatenSchreiben(TBediendaten& bd) override;
};

// Manual magnetic track brake: the flag follows position 1.
class TFstFunktionMgBremseManuell : public TFstFunktionSchalter {
 public:
  TFstFunktionMgBremseManuell();
  void BediendatenSchreiben(TBediendaten& bd) override;
};

// Loco-brake release: a switch with its display and nothing more.
class TFstFunktionLokbremseEntlueften : public TFstFunktionSchalter {
 public:
  TFstFunktionLokbremseEntlueften();
};

// Fan: operated by the mouse only; the flag follows position 1.
class TFstFunktionLuefter : public TFstFunktionSchalter {
 public:
  TFstFunktionLuefter();
  void Eingabe(uint8_t, uint8_t, int32_t, uint8_t) override {}
  void BediendatenSchreiben(TBediendaten& bd) override;
};

// Compressor off: sets the flag at position 1.
class TFstFunktionLuftpresserAus : public TFstFunktionSchalter {
 public:
  TFstFunktionLuftpresserAus();
  void BediendatenSchreiben(TBediendaten& bd) override;
};

// Brake-valve equaliser, a push-button: sets the flag at position 1.
class TFstFunktionAngleicher : public TFstFunktionSchalter {
 public:
  TFstFunktionAngleicher();
  void BediendatenSchreiben(TBediendaten& bd) override;
};

// Automatic speed control on/off: takes only its own two commands of the
// group it shares with the controllers; a looping sound of its own ("Sound").
class TFstFunktionAFBEinAus : public TFstFunktionSchalter {
 public:
  TFstFunktionAFBEinAus();
  ~TFstFunktionAFBEinAus() override;
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  void BediendatenSchreiben(TBediendaten& bd) override;
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;

  std::unique_ptr<TSoundDatenKlasse> Sound;
  int32_t SoundIndex = -1;
};

// Cruise control on/off, a push-button, with the kind of cruise control the
// vehicle offers ("TempomatTyp": 0 unknown, 1 force-limited, 2 automatic force).
class TFstFunktionTempomatEinAus : public TFstFunktionSchalter {
 public:
  TFstFunktionTempomatEinAus();
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void BediendatenSchreiben(TBediendaten& bd) override;

  int32_t TempomatTyp = 0;
};

// Whistle: the flag at position 1; moving to 1 plays the low tone, back to 0
// ends its loop. A trainer station may silence it (mode other than 2).
class TFstFunktionPfeife : public TFstFunktionSchalter {
 public:
  TFstFunktionPfeife();
  ~TFstFunktionPfeife() override;
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Render() override;
  void BediendatenSchreiben(TBediendaten& bd) override;
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;

  uint8_t Pfeifenmodus = 2;
  std::unique_ptr<TSoundDatenKlasse> SoundHoch;
  std::unique_ptr<TSoundDatenKlasse> SoundTief;
  int32_t SoundHochIndex = -1;
  int32_t SoundTiefIndex = -1;
};

// The free individual function: the integer value of its group's last
// command goes to "Individuell 01".."Individuell 20" (groups 22..41).
class TFstFunktionIndividuell : public TFstFunktionBasis {
 public:
  TFstFunktionIndividuell();
  void Render() override {}
  void MelderEreignis(TInstrument*, bool, bool) override {}
  void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  void BediendatenSchreiben(TBediendaten& bd) override;
  void MelderBinden(TInstrument*) override {}
  void MelderLoesen() override {}

  float Wert = 0;
};

// A cab sound: a general sound whose element content is the sound's own;
// named after its wave file.
class TFstFunktionSound : public TFstFunktionBasis {
 public:
  TFstFunktionSound();
  ~TFstFunktionSound() override;
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;
  uint32_t SpeichernEingebettet(const std::string& name, TRovuXMLObjekt* eltern, void* daten) override;
  // Never called by the cab, whose pass skips cab sounds.
  void Render() override;
  void SchrittBerechnen(TFstSchritt&) override {}
  void MelderEreignis(TInstrument*, bool, bool) override {}
  void MelderBinden(TInstrument*) override {}
  void MelderLoesen() override {}
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;
  void GroessenUebernehmen(const TPhysikGroessen& groessen, uint8_t richtungsschalter) override;
  void SoundAktualisieren(const TPhysikGroessen& groessen) override;

  std::unique_ptr<TRovuAllgSound> Sound;
};

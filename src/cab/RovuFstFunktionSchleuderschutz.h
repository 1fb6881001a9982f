#pragma once
// The wheel-slip protection: it compares the wheel speed of the controlling
// vehicle with the train speed and, while the driven wheels spin, takes the
// traction back through the control record and lights its lamp. The kinds
// are stepped switches by descent; their position has no effect.
#include <cstdint>
#include <memory>
#include <string>

#include "cab/RovuFstFunktionSchalter.h"

class TFstFunktionSchleuderschutzBasis : public TFstFunktionSchalter {
 public:
  TFstFunktionSchleuderschutzBasis();

  void SchrittBerechnen(TFstSchritt& schritt) override {
    Berechnen(schritt.Geschwindigkeit, schritt.Radgeschwindigkeit);
  }
  // One step with the train's and the wheels' speed (m/s).
  virtual void Berechnen(float, float) {}

  // The wheels spin: they run more than 0.5 m/s ahead of the train.
  static bool Schleudert(float geschwindigkeit, float radgeschwindigkeit) {
    return radgeschwindigkeit - geschwindigkeit > 0.5f;
  }
};

// The lamp's part shared by the electronic and the throttling protection.
class TFstFunktionSchleuderschutzMitLampe : public TFstFunktionSchleuderschutzBasis {
 public:
  // "NameLM" besides the switch's attributes.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;

  std::string NameLM;
  TMelderDX* Lampenelement = nullptr;

 protected:
  void LampeZeigen(bool an);
};

// Takes power controller and tractive effort back while the wheels spin.
class TFstFunktionSchleuderschutzElektronisch : public TFstFunktionSchleuderschutzMitLampe {
 public:
  TFstFunktionSchleuderschutzElektronisch();
  void Berechnen(float geschwindigkeit, float radgeschwindigkeit) override;
  void BediendatenSchreiben(TBediendaten& bd) override;

  bool Aktiv = false;
};

// Cuts the traction off while the wheels spin, with a sound.
class TFstFunktionSchleuderschutzDrosselung : public TFstFunktionSchleuderschutzMitLampe {
 public:
  TFstFunktionSchleuderschutzDrosselung();
  ~TFstFunktionSchleuderschutzDrosselung() override;
  // "NameLM" and the child "Sound".
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Berechnen(float geschwindigkeit, float radgeschwindigkeit) override;
  void BediendatenSchreiben(TBediendaten& bd) override;
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;

  std::unique_ptr<TSoundDatenKlasse> Sound;
  int32_t SoundIndex = -1;
  bool Abgeschaltet = false;
};

// A wheel-slip brake: a switch with no behaviour of its own.
class TFstFunktionSchleuderschutzBremse : public TFstFunktionSchleuderschutzBasis {
 public:
  TFstFunktionSchleuderschutzBremse();
};

#pragma once
// The stepped switch most cab functions build on: a position moved by driver
// commands or by clicks on its display element, shown on that element, with
// a detent sound at every move. A latching switch toggles between 0 and 1
// with each press; a push-button stands at 1 while held.
#include <cstdint>
#include <memory>
#include <string>

#include "cab/RovuFstFunktionalitaetBasis.h"

class TMelderDX;

class TFstFunktionSchalter : public TFstFunktionBasis {
 public:
  TFstFunktionSchalter();
  ~TFstFunktionSchalter() override;

  // "Taster", "NameSchalter" and the child "RastSound".
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  void Grundstellung() override;
  void Render() override { PositionAlt = Position; }
  void MelderEreignis(TInstrument* element, bool links, bool gedrueckt) override;
  void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override { Element = nullptr; }
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;
  void Zuweisen(const TFstFunktionBasis& quelle) override;
  // A press (true) or release (false) of the switch.
  virtual void Betaetigen(bool gedrueckt);

  // One position up or down, shown and sounded; nothing at the end.
  void Auf();
  void Ab();
  // Shows the position on the bound element.
  void Anzeigen();

  TMelderDX* Element = nullptr;
  std::string NameSchalter;  // the display element that shows and operates it
  int32_t Anzahl = 2;        // number of positions
  int32_t PositionAlt = 0;   // the position at the last Render
  int32_t Position = 0;
  bool Taster = false;       // push-button instead of latching
  std::unique_ptr<TSoundDatenKlasse> RastSound;
  int32_t RastSoundIndex = -1;

 protected:
  // Grundstellung of the switch alone (descendants build on it).
  void SchalterGrundstellung();
};

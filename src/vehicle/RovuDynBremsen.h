#pragma once
// The concrete dynamic brakes: the hydrodynamic brake, limited by its
// largest braking power, and the electric brakes, which depend on the line's
// current system and work out line current, motor current and motor voltage
// for the displays and diagrams.
#include <array>
#include <cstdint>

#include "vehicle/RovuDynBremseBasis.h"

class TDynBremseHydrodynamisch : public TDynBremseBasis {
 public:
  TDynBremseHydrodynamisch();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override;
  void LeistungBerechnen() override;
  float ZugkraftBerechnen() override;
  float LeistungKennlinie(float v, float anteil) override;
  // Needs no supply: it is never switched off.
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;

  float MaxLeistung = 0;  // W
};

// The voltage of each current system of the line, by its index 0..6.
inline constexpr std::array<float, 7> FahrleitungsSpannung{0, 0, 15000, 25000, 1500, 1200, 3000};

class TDynBremseElektr : public TDynBremseBasis {
 public:
  TDynBremseElektr();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  // The set force becomes a controller position at once.
  void SollZugkraftSetzen(float kraft) override;
  // Sets the current system and its voltage.
  void VoltSetzen(uint8_t volt);

  uint8_t Volt = 0;       // current system 0..6
  float Spannung = 0;     // V, of that system
  float Motorstrom = 0;   // A
  float Motorspannung = 0;  // V

 protected:
  // The record the diagrams step the brake with at speed x and fraction a.
  TAntriebsschrittDaten Diagrammschritt(float x, float a);
};

class TDynBremseElektrDrehstrom : public TDynBremseElektr {
 public:
  TDynBremseElektrDrehstrom();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  std::string BaumBeschriftung() override;
  float WirkungsgradKennlinie(float v, float anteil) override;
  float OberstromKennlinie(float v, float anteil) override;
  float MotorstromKennlinie(float v, float anteil) override;
  float MotorspannungKennlinie(float v, float anteil) override;
  float AktuellerOberstrom() override;
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;

  // Efficiencies at a speed normalised to the map's largest speed.
  float WirkungsgradMotor(float r) const;
  float WirkungsgradTrafo(float r) const;

  float Motorkonstante = 0;   // N Hz / (A V)
  float etaTrafo = 1.0f;
  float etaMotor = 1.0f;
  float MotorMaxFrequenz = 0;  // Hz
  float MotorMinFrequenz = 0;  // Hz
  float MotorMaxSpannung = 0;  // V
  float spUmschalt = 0;        // m/s, below it the motor voltage grows with speed
  float Wirkungsgradkonstante = 15.0f;
  float Oberstrom = 0;         // A
  float Frequenz = 0;          // Hz
};

class TDynBremseElektrReihenschluss : public TDynBremseElektr {
 public:
  TDynBremseElektrReihenschluss();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override;
  float MotorstromKennlinie(float v, float anteil) override;
  float MotorspannungKennlinie(float v, float anteil) override;
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;

  float Bremswiderstand = 0;  // Ohm
  bool Fremderregt = true;    // separately excited: needs the line
};

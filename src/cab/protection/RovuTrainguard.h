#pragma once
// Trainguard-type cab signalling: track events switch it between three
// modes (ITC, CTC and the automatic mode, which the driver acknowledges with
// the PZB "Frei" key); every step it derives the governing target from the
// train's look-ahead along braking parabolas of 0.5 m/s², shows target
// speed, permitted speed and target distance on the cab's instruments, and
// demands braking while the train runs faster than the permitted speed.
// The train-protection base keeps the step's speed, the blink phase, the
// look-ahead and the braking demand.
#include <array>
#include <cstdint>
#include <string>

#include "cab/protection/RovuZugsicherungBasis.h"

class TInstrument;
class TMelderDX;
class TStreckenvorschau;

// Modes, named after the track events that set them.
inline constexpr uint8_t TrainguardITC = 0, TrainguardCTC = 1, TrainguardAuto = 2;

// What the target computation yields (m/s, m; -1 speeds: none).
struct TTrainguardZiel {
  float ZielGeschw = -1;
  float ZielEntfernung = 0;
  float SollGeschw = -1;
};

class TTrainguard : public TZugsicherungBasis {
 public:
  TTrainguard();
  ~TTrainguard() override;

  // The five element names (and their "A.0" forms) besides the base's attributes.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  void MelderEreignis(TInstrument*, bool, bool) override {}
  // The PZB "Frei" key, whatever its group, acknowledges the automatic mode.
  void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  // The mode lamp must be an indicator; the instruments may be of any kind,
  // and one element may serve under several names.
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  // The mode events and the balise's speed.
  void EreignisVerarbeiten(const TEreignis& ereignis) override;

  // It knows no train types.
  void ZugartenAuflisten(TTextListe&, bool) override {}
  // One supervision step after the base's: the acknowledgement time runs
  // down, the mode lamp, the target, the braking demand and the instruments.
  void Ueberwachen(TFstSchritt& schritt) override;
  // The target from the look-ahead (nothing without one).
  virtual void ZielBerechnen();
  void ZuglaengeSetzen(float laenge) { Zuglaenge = laenge; }

  // The governing target of a look-ahead for a train of `zuglaenge` metres
  // in `modus` (the balise's speed limiting signals in the ITC mode).
  static TTrainguardZiel Ziel(TStreckenvorschau& vorschau, uint8_t modus, float baliseGeschw, float zuglaenge,
                              int32_t abstandVersatz, int32_t anfangsZielweg, float minSollGeschw);

  static constexpr float Verzoegerung = -0.5f;     // m/s² of the braking parabolas
  static constexpr double Quittierfrist = 5.0;      // s to acknowledge the automatic mode

  uint8_t Modus = TrainguardITC;
  int32_t AbstandVersatz = 0;     // m off the braking point and the target distance
  float ZielGeschw = -1;          // m/s
  float SollGeschw = -1;          // m/s, the permitted speed
  float MinSollGeschw = 0;        // m/s, the permitted speed's floor in the ITC mode
  float BaliseGeschw = -1;        // m/s, of the last balise; -1 none
  float ZielEntfernung = 0;       // m
  int32_t AnfangsZielweg = 0;     // m, the target distance without a target
  bool Quittiert = false;
  double Quittierzeit = 0;        // s left to acknowledge; 0 not running
  float Zuglaenge = 0;            // m
  // "LMTGModus", "NameInstrTGZielGeschw", "NameInstrTGSollGeschw",
  // "NameInstrTGZielweg", "NameBalkenTGZielweg".
  std::array<std::string, 5> Namen;
  TMelderDX* Moduslampe = nullptr;
  std::array<TInstrument*, 4> Instrumente{};  // target speed, permitted speed, target distance, its bar

 private:
  void ModuslampeZeigen(float wert);
};

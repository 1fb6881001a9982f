#pragma once
// The base of every train-protection function of a cab (PZB/Indusi, LZB):
// a cab function that the cab also gives the train data at the start of a
// run, every track event the train passes, one supervision call per step
// and the trainer's and desks' protection commands. It owns what all kinds
// share: the forced braking (a code with its reason, entered in the speed
// recorder), the operating state below a permitted maximum, the running
// supervision processes, the blink phase of the protection's lamps and the
// lamp routine. It supervises nothing itself.
#include <cstdint>
#include <string>

#include "cab/RovuFstFunktionalitaetBasis.h"
#include "cab/protection/RovuZugsicherungProzess.h"
#include "foundation/RovuAufzaehlungen.h"

class TFahrtenschreiber;
class TInstrument;
class TStreckenvorschau;

// Forced-braking codes.
inline constexpr uint16_t ZwangsbremsungWachsam = 1;      // 1000 Hz not acknowledged within 4 s
inline constexpr uint16_t Zwangsbremsung1000Hz = 2;       // above the 1000 Hz supervision
inline constexpr uint16_t Zwangsbremsung500Hz = 3;        // above the 500 Hz supervision
inline constexpr uint16_t Zwangsbremsung2000Hz = 4;       // a 2000 Hz magnet passed without authority
inline constexpr uint16_t Zwangsbremsung15s = 5;          // the 15-second rule after a release in motion
inline constexpr uint16_t ZwangsbremsungVMax = 6;         // above the train type's maximum speed
inline constexpr uint16_t ZwangsbremsungPruefung = 7;     // function test running
inline constexpr uint16_t ZwangsbremsungLZBHalt = 9;      // LZB stop overrun

// Operating states.
inline constexpr uint8_t ZugsicherungAus = 0;          // switched off
inline constexpr uint8_t ZugsicherungRueckwaerts = 1;  // reverse running, reduced supervision
inline constexpr uint8_t ZugsicherungAusgesetzt = 2;   // an LZB has taken over
inline constexpr uint8_t ZugsicherungInBetrieb = 3;

// Lamp modes.
inline constexpr uint8_t LampeAus = 0, LampeAn = 1, LampeBlinkt = 2, LampeGegenblinkt = 3;

class TZugsicherungBasis : public TFstFunktionBasis {
 public:
  TZugsicherungBasis();
  ~TZugsicherungBasis() override;

  // ---- cab-function operations ----
  // Train protection is supervised, never rendered: reported (and discarded).
  void Render() override;
  void SchrittBerechnen(TFstSchritt& schritt) override { Ueberwachen(schritt); }
  // A forced braking sets the record's forced-braking byte, a braking
  // demand its demand byte.
  void BediendatenSchreiben(TBediendaten& bd) override;
  void GeaendertZuruecksetzen() override;
  // A child element leaves the function's name as it was.
  uint32_t KnotenLesen(void* daten, const TXMLLeseHandler& handler) override;

  // ---- protection operations ----
  // Marks the function changed for a new code; stores code and reason and
  // enters the reason in the speed recorder.
  virtual void ZwangsbremsungSetzen(uint16_t code, const std::string& grund);
  virtual void ZwangsbremsungLoesen();
  // With true the next network status is written in full.
  virtual void VollstaendigSenden(bool wert);
  // The state, never above the permitted maximum; returns it.
  virtual uint8_t ZustandSetzen(uint8_t zustand);
  virtual std::string Zwangsbremsgrund() { return Grund; }
  // Start of a run: the train's type text, data, recorder and look-ahead,
  // its start speed and whether the player drives it.
  virtual void ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten,
                              TFahrtenschreiber* schreiber, TStreckenvorschau* vorschau, float spAnfang,
                              bool spieler);
  // The train types the function knows, each only when enabled if asked so.
  virtual void ZugartenAuflisten(TTextListe& liste, bool nurFreigegeben) = 0;
  // One supervision step: keeps the speed and the blink phase. The kinds
  // supervise here and may set the step's protection outputs.
  virtual void Ueberwachen(TFstSchritt& schritt);
  // The reason and CR LF while a forced braking holds, else nothing.
  virtual std::string Statustext();
  // New train data from a desk or the trainer.
  virtual void ParameterSetzen(const TZugsicherungsparameter& daten);
  // 1 switches the protection off, 2 on again; it takes effect at the next
  // change of state.
  virtual void Schalten(uint8_t wert);

  // Shows a lamp in its mode (off, on, blinking, blinking in opposite
  // phase) on the element, if any; a change of the shown value marks the
  // function changed.
  void LeuchtmelderSetzen(TInstrument* element, uint8_t modus, const std::string& text, uint8_t& zustand);
  // Frees every process, the last first.
  void ProzesseFreigeben();

  std::string Grund;                 // forced-braking reason
  uint16_t Zwangsbremscode = 0;      // 0 none
  bool VollSenden = true;
  uint8_t Zustand = ZugsicherungInBetrieb;
  float Geschwindigkeit = 0;         // m/s of the last step
  uint8_t Bremsanforderung = 0;
  float Blinkperiode = 1.0f;         // s
  bool Blinkphase = false;           // the first half of the period
  TStreckenvorschau* Vorschau = nullptr;
  TFahrtenschreiber* Fahrtenschreiber = nullptr;
  uint8_t MaxZustand = ZugsicherungInBetrieb;  // 0 while the trainer has switched it off
  TZugsicherungProzessListe Prozesse;

 protected:
  // The blink phase at the simulated time.
  void BlinkphaseBerechnen();

 private:
  int32_t FKnotentiefe = 0;  // elements being read: 1 the function's own
};

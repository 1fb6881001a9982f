#pragma once
// The supervision processes of the computer-controlled PZB: one object per
// running supervision (the train type's maximum speed, a 2000 Hz, 1000 Hz or
// 500 Hz magnet passed, the function test), stepped once per step by its
// owner, which merges their info records into lamps and forced braking.
//
// Every process applies the release rules: a forced braking is released only
// with the brake pipe vented below 0.2 bar, and a release in motion below
// 30 km/h arms the 15-second rule, which brakes again when the train has run
// below 30 km/h for more than 15 s without stopping.
#include <cstdint>
#include <string>

#include "cab/protection/RovuZugsicherungProzess.h"

// What a PZB process hands back each step.
struct TPZBProzessInfo {
  uint8_t LM1000Hz = 0;    // lamp modes
  uint8_t LMBefehl = 0;
  uint8_t LM500Hz = 0;
  bool Hupe = false;
  uint16_t Zwangsbremscode = 0;
  bool Bremsanforderung = false;
  bool Restriktiv = false;  // shown in the status text only
  bool Beendet = false;
  bool Halten = false;      // released in motion: kept while the 15-second rule may act
  float vZul = -1;          // permitted speed, m/s; -1 none
  std::string Grund;
};

class TPZBProzess : public TZugsicherungProzess {
 public:
  // `zugart` 1 U, 2 M, 3 O; `x` is read by the maximum-speed process only.
  virtual void Initialisieren(uint8_t zugart, float x);
  // The base step: way, release rules and the 15-second rule.
  virtual void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot);
  // Permitted speed, way since the start, the restrictive mark and the reason.
  virtual void Statustext(std::string& text);

  double DruckZeit = 0;    // simulated date-time of the last brake-pipe pressure above 0.2 bar
  float LangsamZeit = 0;   // s below 30 km/h without interruption
  bool Regel15s = false;   // the 15-second rule has braked the train
  TPZBProzessInfo Info;
};

// The train type's maximum speed; it never ends.
class TRovuPZB_vMaxProzess : public TPZBProzess {
 public:
  void Initialisieren(uint8_t zugart, float x) override;
  void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot) override;

  float UeberZeit = 0;     // s above the permitted speed
  float vZulArt = 0;       // the train type's permitted speed, m/s
  float vZwangsbremsung = 0;  // the train type's braking threshold, m/s
};

// The computer-controlled PZB's kind: it demands braking after 7 s above the
// permitted speed.
class TRovuPZB_vMaxProzessI60R : public TRovuPZB_vMaxProzess {
 public:
  void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot) override;
};

// A 2000 Hz magnet: passed without Befehl, or with it above 45 km/h, brakes.
class TRovuPZB_2000Hz_Prozess : public TPZBProzess {
 public:
  void Initialisieren(uint8_t zugart, float x) override;
  void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot) override;

  bool PruefungOffen = false;
};

// The function test: braked until the brake pipe is vented, then, once it
// is charged again above 3.5 bar, every lamp in turn.
class TRovuPZB_FunktionspruefungProzess : public TPZBProzess {
 public:
  void Initialisieren(uint8_t zugart, float x) override;
  void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot) override;

  float Zeit = 0;
  uint8_t Phase = 1;
  uint8_t LMU = 0, LMM = 0, LMO = 0;
  bool LM1000HzBlinkt = false;
};

// A 1000 Hz magnet: acknowledged within 4 s, then a permitted speed that
// falls from the type's start speed to its end speed over its duration.
class TIndusiI60R_1000HzProzess : public TPZBProzess {
 public:
  void Initialisieren(uint8_t zugart, float x) override;
  void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot) override;

  float Zeit = 0;          // s since the magnet
  bool Quittiert = false;
  float vStart = 0, Dauer = 0, vEnde = 0;  // m/s, s, m/s
  // Its limit still to be shown to the look-ahead: once the PZB supervises.
  bool PunktOffen = false;
};

// A 500 Hz magnet: a braking curve from the magnet down to 45 km/h.
class TIndusiI60R_500HzProzess : public TPZBProzess {
 public:
  void Initialisieren(uint8_t zugart, float x) override;
  void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot) override;
  // The permitted speed (m/s) of train type `zugart` at `s` metres past the magnet.
  static float Kurve(uint8_t zugart, float s);

  float Zeit = 0;
  uint8_t Zugart = 0;
  bool PunktOffen = false;  // as in the 1000 Hz process
};

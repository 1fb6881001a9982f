#pragma once
// The processes of the LZB80: the guidance, which derives the permitted
// speed, the target speed and the target distance from the targets of the
// train's look-ahead with braking parabolas, and the end procedure, which
// hands the train back to the PZB where cab signalling ends.
#include <cstdint>
#include <string>

#include "cab/protection/RovuZugsicherungProzess.h"

// The LZB80's record adds the "Ende" lamp.
class TLZB80ProzessInfo : public TLZBProzessInfo {
 public:
  uint8_t EndeModus = 0;
  uint8_t EndeZustand = 0;
};

class TLZB80Prozess : public TLZBProzess {
 public:
  TLZB80Prozess();
  TLZB80ProzessInfo& Info80() { return static_cast<TLZB80ProzessInfo&>(*Info); }
  // The deceleration of the braking parabolas (m/s^2, negative) for the
  // brake percentage and the maximum speed (km/h).
  static float Bremsverzoegerung(uint16_t brh, uint16_t vmz);
};

class TLZB80ProzessFahrt : public TLZB80Prozess {
 public:
  void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot) override;
  void Statustext(std::string& text) override;
  // The speed (m/s) on the parabola of deceleration `a` at `s` metres before
  // a point to be passed at `vEnde`.
  static float Bremskurvengeschwindigkeit(float a, float s, float vEnde);

  int32_t Haltemarge = 15;  // m before a stop target
};

class TLZB80ProzessEnde : public TLZB80Prozess {
 public:
  // `k`: the distance of the last named signal before the end of LZB; the
  // procedure starts 1760 m before it.
  void EndeSetzen(float k);
  void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot) override;
  void Statustext(std::string& text) override;

  float Zeit = 0;         // s since the start; 0 not started
  bool Quittiert = false;
  float Startpunkt = 0;   // m of the process's own way
};

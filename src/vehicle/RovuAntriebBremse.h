#pragma once
// The coordinator every vehicle owns between the driver's controls and its
// brakes, compressor, dynamic brakes and drives. Once per step the train's
// controlling vehicle hands it the cab control record, which it turns into
// set-points (brake valve and compressor, direct and magnetic brake, dynamic
// brakes, drives, automatic speed control and cruise control); it returns
// the multiple-traction data with which the train drives its other vehicles.
// It also keeps the vehicle's pneumatic state and the sums over its
// components that the physical quantities show, and runs the per-step
// calculation of brakes and drives.
#include <cstdint>
#include <vector>

#include "foundation/RovuBediendaten.h"
#include "vehicle/RovuAntriebsmodellBasis.h"

class TBremseBasis;
class TLuftpresserRolle;

// Automatic speed control.
struct TAFBZustand {
  uint8_t Schalter = 0;       // the switch as last seen
  uint8_t Aktiv = 0;
  uint8_t Halten = 0;         // traction held off
  float Sollgeschwindigkeit = 0;  // m/s
  float Kraft = 0;            // force demand, N; negative = braking
  float MaxBeschleunigung = 0.5f;  // m/s²
  uint8_t Ausgesetzt = 0;     // held by the continuous train control
};

// Cruise control.
struct TTempomatZustand {
  // 0 none, 1 with tractive-effort limit, 2 with its own tractive-effort control.
  uint8_t Typ = 0;
  uint8_t Schalter = 0;
  uint8_t Aktiv = 0;
  float Sollgeschwindigkeit = 0;
  float Kraft = 0;
  float MaxBeschleunigung = 0.5f;
  float LetzterZugkraftwert = 0;  // the tractive-effort handle as last seen
};

// What the controlling vehicle hands the train for its other vehicles.
struct TMehrfachtraktionsdaten {
  float ZugkraftSoll = 0;
  float Griffanteil = 0;          // positive traction, negative dynamic braking
  float Ergaenzungsdruck = -1.0f;  // supplementary cylinder pressure, bar; -1 none
  uint8_t Stromabnehmer = 0;      // pantograph state
};

// The train's totals, handed in by the train.
struct TZugSummen {
  float Masse = 0;             // kg
  float Rotationsmasse = 0;    // kg
  float Laenge = 0;            // m
  float vMax = -1;             // lowest top speed, m/s; -1 none
  float Leistung = 0;          // W
  float Anfahrzugkraft = 0;    // N
  float MaxBremskraft = 0;     // N
  float Bremsgewicht = 0;      // kg
  float cwA = 0;               // m²
  int32_t Antriebsachsen = 1;
  // Per step.
  float Zugkraft = 0;          // the vehicles' tractive efforts, negated while driving in reverse
  float Druckluftbremskraft = 0;
  float DynBremskraft = 0;
  float MgBremskraft = 0;
  float Hangabtrieb = 0;
  float Rollwiderstand = 0;
  float Bogenwiderstand = 0;
  float Luftwiderstand = 0;
};

class TAntriebBremse {
 public:
  TAntriebBremse();

  void Zuruecksetzen();
  // Stores the brake position; both own pipe volumes follow the length.
  void GrunddatenSetzen(uint8_t stellung, float laenge);
  // Sorts the vehicle's brakes and drives into the coordinator's lists; the
  // first compressor becomes the compressor, a second one is neither stepped
  // nor shown.
  void KomponentenZuordnen(const std::vector<TBremseBasis*>& bremsen,
                           const std::vector<TAntriebsmodellBasis*>& antriebe);
  // The controlling vehicle's step with the cab control record.
  void BediendatenSetzen(uint8_t unnoetig, const TBediendaten& bd, TMehrfachtraktionsdaten& ergebnis,
                         float leistungsanteil, float schutzgeschwindigkeit, float zuggeschwindigkeit,
                         const TZugSummen& summen);
  // The step of every other vehicle of the train.
  void MehrfachtraktionsdatenSetzen(uint8_t eins, const TMehrfachtraktionsdaten& daten);
  // The per-step calculation of brakes and drives at a level of detail
  // (0 controlling vehicle, 1 other vehicles, 2 simplified train).
  void Berechnen(uint8_t stufe, float zugLuftentnahme, float zielHBL, float zielHll, float vmax, float v);
  // Trainer command: 1 puts the compressor out of service, 2 back in.
  void LuftpresserSchalten(uint8_t befehl);

  static float SollBeschleunigung(float aMax, float weg, float v, float ziel);
  TAFBZustand AFBBerechnen(const TAFBZustand& alt, const TBediendaten& bd, bool leistungNull, bool schaltwerkNull,
                           float druckHll, float v, const TZugSummen& summen) const;
  TTempomatZustand TempomatBerechnen(const TTempomatZustand& alt, const TBediendaten& bd, bool leistungNull,
                                     float druckHll, float v, const TZugSummen& summen) const;

  // Sums over the components (every entry, in service or not).
  float Leistung() const;
  float MaxAnfahrkraft() const;
  float MaxBremskraft() const;
  int32_t Antriebsachsen() const;
  // The drives' traction energy, Wh (what the speed recorder and the energy
  // best list expect).
  double Energiebedarf() const;
  // Traction work the computer's force model did for this vehicle (J),
  // shared among its drives by their power.
  void ArbeitAnrechnen(double arbeit);
  // The largest force among the air brakes (the magnetic brake's comes apart).
  float Druckluftbremskraft() const;
  float DynBremskraft() const;
  float MgBremskraft() const;
  float Bremsgewicht() const;
  float Fahrstufe() const;
  float AFBSollGeschwindigkeit() const;
  bool AFBAn() const;
  float DruckHBL() const { return DruckHBLLeitung; }
  float DruckHll() const { return Schritt.DruckHll; }
  float DruckZylinder() const;
  float DruckHilfsluftbehaelter(int32_t n) const;
  float DruckA(int32_t n) const;
  float VolumenHll() const { return FVolumenHll; }
  float VolumenHBL() const { return FVolumenHBL; }
  float LuftmengeHll() const { return FLuftmengeHll; }
  float LuftmengeHBL() const { return FLuftmengeHBL; }
  uint8_t LuftpresserLaeuft() const;
  float GetriebeMelder() const;
  bool Schleudern() const { return Schlupffaktor > 1.0f; }
  float ZugkraftSoll() const { return FZugkraftSoll; }
  float DynBremskraftSoll() const { return FDynBremskraftSoll; }
  float Oberstrom() const { return FOberstrom; }
  float Motorstrom() const { return FMotorstrom; }
  float Motorspannung() const { return FMotorspannung; }
  float DynBremskraftSumme() const { return FDynBremskraftSumme; }
  float Motordrehzahl() const { return FMotordrehzahl; }
  float Motordrehmoment() const { return FMotordrehmoment; }
  float MotorlastNormiert() const { return FMotorlast; }

  std::vector<TAntriebsmodellBasis*> Antriebe;
  std::vector<TAntriebsmodellBasis*> DynBremsen;
  std::vector<TBremseBasis*> Bremsen;  // without the compressor
  float VolumenHllEigen = 1.0f;        // l, the vehicle's own stretch of brake pipe
  float VolumenHBLEigen = 0;           // l, of main-reservoir pipe
  float FVolumenHll = 1.0f;
  float FVolumenHBL = 1.0f;
  float FLuftmengeHll = 0;
  float FLuftmengeHBL = 0;
  float DruckHBLLeitung = 9.0f;        // main-reservoir-pipe pressure, bar
  float LuftstromHll = 0;              // the step's air flows, accumulated by the brakes
  float LuftstromHBL = 0;
  float DruckaenderungHll = 0;         // bar/s
  uint8_t Bremsstellung = 1;
  float FOberstrom = 0;
  float FMotorstrom = 0;
  float FMotorspannung = 0;
  float FDynBremskraftSumme = 0;
  float FMotordrehzahl = 0;
  float FMotordrehmoment = 0;
  float FMotorlast = 0;
  float Schlupffaktor = 1.0f;          // mean over the drives in service
  float FZugkraftSoll = 0;
  float FDynBremskraftSoll = 0;
  TAFBZustand AFB;
  TTempomatZustand Tempomat;
  TBremseBasis* Luftpresser = nullptr;
  TLuftpresserRolle* LuftpresserBedienung = nullptr;
  // Speed to direction code: what every drive receives each step.
  TAntriebsschrittDaten Schritt;
  float LuftstromFbv = 0;              // -1..1, set by the train
  float LuftstromZbv = 0;              // summed over the air brakes each step
};

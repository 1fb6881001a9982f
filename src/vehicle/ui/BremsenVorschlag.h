#pragma once
// What the brake proposals compute from a few vehicle values: the speed
// characteristic of the brake force by kind of brake block, the brake-force
// ratio of an air brake from the stopping distance of its brake weight
// percentage, and the force maps of the dynamic brakes from power, force and
// motor data. Speeds in m/s unless a name says km/h.
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/RovuKennfeld2D.h"

class TDynBremseElektrDrehstrom;
class TDynBremseElektrReihenschluss;

// The kinds of the speed characteristic, in the order of the dialog's choice.
enum class TKennungArt { Grauguss = 0, Kunststoff = 1, Scheibe = 2, Magnet = 3 };
// The brake-force-ratio dialog's six choices, in table order.
enum class TPsiArt { ScheibePR = 0, EinfachKlotzP, DoppelklotzP, EinfachKlotzR, DoppelklotzR, StellungG };

std::span<const TKennfeldPunkt> KennungTabelle(TKennungArt art);
std::span<const TKennfeldPunkt> PsiTabelle(TPsiArt art);

// Linear inter- and extrapolation on the first interval whose upper x is not
// below x (or the last one); a table of one point gives its y.
float TabellenWert(std::span<const TKennfeldPunkt> tabelle, float x);

// The factor of the speed characteristic at x; `art` -1 (nothing chosen)
// gives 0 and a report. Grey cast iron is scaled for the vehicle's top speed.
float KennungVorschlag(int art, float x, float vmax);

// The brake-force ratio (N/bar) proposed for a top speed, a mass and a brake
// weight (t) and a psi row (-1: none chosen, reported, ratio 0). Position G
// with a brake weight percentage of 5 or less has no stopping distance: none.
std::optional<float> BremsuebersetzungVorschlag(float vmaxKmh, float masseT, float bremsgewichtT, int psi,
                                                float maxZylinderdruck);

// The hydrodynamic brake's proposal.
struct TVorschlagHydrodynamisch {
  float LeistungKW = 0, vMaxKmh = 0, MaxKraftKN = 0;
  bool Optimiert = false;
  float Exponent = 1.65f, vAusKmh = 20;
  // Derived by Berechnen.
  float k1 = 0, k2 = 0;
  void Berechnen();
  float Wert(float x) const;
};

// The three-phase brake's proposal.
struct TVorschlagDrehstromBremse {
  int Stromsystem = 2;
  float LeistungKW = 0, vMaxKmh = 100, MaxKraftKN = 100, etaTrafo = 80, vUebergangKmh = 10, MaxSpannung = 500,
        etaMotor = 97, MaxFrequenz = 120, MinFrequenz = 0.4f;
  // Motor, transformer and line data into the brake.
  void Anwenden(TDynBremseElektrDrehstrom& bremse) const;
  float Wert(float x) const;
};

// The series-wound brake's proposal.
struct TVorschlagReihenschlussBremse {
  int Stromsystem = 2;
  float LeistungKW = 0, vMaxKmh = 100, Motorkonstante = 0, vUebergangKmh = 18, MaxSpannung = 500,
        Widerstand = 0, Blindwiderstand = 0;
  bool Fremderregt = true;
  // R := U² / P; line data and excitation into the brake.
  void Anwenden(TDynBremseElektrReihenschluss& bremse);
  float Wert(float x) const;
  // The brake resistance from the last Anwenden (the proposal function uses it).
  float R = 0;
};

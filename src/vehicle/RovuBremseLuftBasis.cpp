#include "vehicle/RovuBremseLuftBasis.h"

#include <cmath>

#include "foundation/RovuParsen.h"
#include "foundation/RovuZahlen.h"
#include "vehicle/RovuBremsenHilfen.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {
// Venting is linear down to this pressure difference, then exponential.
constexpr float kEntlueftGrenze = 2.0f;
// The cylinder pressure at which the largest brake force is given.
constexpr float kMaxBremskraftDruck = 3.5f;
}  // namespace

TBremseLuftBasis::TBremseLuftBasis() {
  Bildindex = 2;
  TBremseLuftBasis::StandardwerteSetzen();
}

void TBremseLuftBasis::StandardwerteSetzen() {
  TBremseBasis::StandardwerteSetzen();
  Zylinderdruck = 0;
  Entlueften = false;
  HystereseAktuell = Hysterese;
}

bool TBremseLuftBasis::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    // The cylinder's air is divided by its volume: none or a negative one
    // is refused and the default kept.
    if (item.Name == "VolumenZylinder") BremsvolumenLesen(item, VolumenZylinder);
    else if (item.Name == "FBremsuebersetzung") FBremsuebersetzung = ReadSingle(item.Wert);
    else if (item.Name == "HBLAnschluss") HBLAnschluss = ReadBoolean(item.Wert, HBLAnschluss);
    else return TBremseBasis::Lesen(item, daten);
    return true;
  }
  return TBremseBasis::Lesen(item, daten);
}

bool TBremseLuftBasis::Schreiben(void* daten) {
  SchreibeSingle("VolumenZylinder", VolumenZylinder);
  SchreibeSingleImmer("FBremsuebersetzung", FBremsuebersetzung);
  SchreibeBoolean("HBLAnschluss", HBLAnschluss);
  return TBremseBasis::Schreiben(daten);
}

void TBremseLuftBasis::ZylinderdruckSetzen(float druck) {
  if (druck != -1.0f) Zylinderdruck = druck;
}

void TBremseLuftBasis::SteuerventilAuswerten(float) { HystereseAktuell = Hysterese; }

void TBremseLuftBasis::BremseBerechnen(float&, float&, float DruckHll, float, float, float, float, float,
                                       float geschwindigkeit) {
  Geschwindigkeit = geschwindigkeit;
  SteuerventilAuswerten(DruckHll);
  if (Entlueften) {
    const float T = Bremsstellung == BremsstellungG ? ZeitkonstanteEntlueftenG : ZeitkonstanteEntlueftenPR;
    Zylinderdruck = PT1Glied(Zylinderdruck, 0.0f, TFahrzeugUmgebung::Framezeit(), T, kEntlueftGrenze);
  }
  // A curve ending below the top speed holds its last factor beyond it.
  Bremskraft = Bremsenkennung->Wert(Geschwindigkeit, true, 1.0f) * Zylinderdruck * FBremsuebersetzung;
}

float TBremseLuftBasis::MaxBremskraft() { return FBremsuebersetzung * kMaxBremskraftDruck; }

/*
 * Drives one brake cylinder towards a target pressure set by the independent brake valve or by the
 * holding-brake rule. BediendatenSetzen turns the cab controls into SollDruck, and BremseBerechnen
 * moves the cylinder towards it step by step. Two values flow back: the valve's middle position
 * copies the cylinder pressure reached so far, and the holding brake tests the speed that the last
 * BremseBerechnen stored.
 */
#include "vehicle/RovuBremseLuftDirekt.h"

#include <algorithm>
#include <cmath>

#include "foundation/RovuBediendaten.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuZahlen.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace bf = Bedienfunktion;

namespace {
constexpr float kZbvDruck = 4.1f;           // bar, full application of the valve
constexpr float kHaltegeschwindigkeit = 0.3f;  // m/s, below it the vehicle counts as standing
constexpr float kZeitkonstante = 1.5f;      // s, filling and releasing alike
constexpr float kGrenze = 2.0f;
constexpr float kLuftstromFaktor = 0.5f;
}  // namespace

TBremseLuftDirekt::TBremseLuftDirekt() {
  Bildindex = 6;
  TBremseLuftDirekt::StandardwerteSetzen();
}

void TBremseLuftDirekt::StandardwerteSetzen() {
  TBremseLuftBasis::StandardwerteSetzen();
  SollDruck = 0;
}

std::string TBremseLuftDirekt::BaumBeschriftung() { return "Direkte Druckluftbremse"; }

bool TBremseLuftDirekt::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "Haltebremse") Haltebremse = ReadBoolean(item.Wert, Haltebremse);
    else if (item.Name == "HaltebremseAFB") HaltebremseAFB = ReadBoolean(item.Wert, HaltebremseAFB);
    else if (item.Name == "HaltebremseDruck") HaltebremseDruck = ReadSingle(item.Wert);
    else return TBremseLuftBasis::Lesen(item, daten);
    return true;
  }
  return TBremseLuftBasis::Lesen(item, daten);
}

bool TBremseLuftDirekt::Schreiben(void* daten) {
  SchreibeBoolean("Haltebremse", Haltebremse);
  SchreibeBoolean("HaltebremseAFB", HaltebremseAFB);
  SchreibeSingle("HaltebremseDruck", HaltebremseDruck);
  return TBremseLuftBasis::Schreiben(daten);
}

void TBremseLuftDirekt::ZylinderdruckSetzen(float) {}

void TBremseLuftDirekt::BediendatenSetzen(const TBediendaten& bd, float DruckHBL) {
  const uint8_t zbv = bd.Zbv.Funktion;
  // Without a valve command the previous target stays. The middle position makes the present
  // pressure the target, so the cylinder stops where it is.
  if (zbv == bf::ZbvLoesen) SollDruck = 0;
  else if (zbv == bf::ZbvMittel) SollDruck = Zylinderdruck;
  else if (zbv == bf::ZbvBremsen) SollDruck = std::min(DruckHBL, kZbvDruck);

  if (!Haltebremse || !(zbv == bf::Nichts || zbv == bf::ZbvLoesen) ||
      !(std::fabs(Geschwindigkeit) < kHaltegeschwindigkeit) || (HaltebremseAFB && !bd.AFBAn)) {
    return;
  }
  const uint8_t zk = bd.Zugkraft.Funktion;
  const uint8_t fs = bd.Fahrschalter.Funktion;
  const bool keineTraktion = zk == bf::ZugkraftSchnellAus || (zk == bf::Zugkraft && bd.Zugkraft.Wert == 0) ||
                             fs == bf::FahrstufeSchnellAus || (fs == bf::Fahrstufe && bd.Fahrschalter.Wert == 0);
  if (keineTraktion) {
    // This comes after the valve's choice and so overrides a release at the valve. With
    // HaltebremseDruck 0 the target is 4.1 bar, but a main-reservoir pipe at 3 bar limits it to 3.
    SollDruck = std::min(DruckHBL, HaltebremseDruck != 0 ? HaltebremseDruck : kZbvDruck);
  } else if (zbv == bf::Nichts) {
    SollDruck = 0;
  }
}

void TBremseLuftDirekt::BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL,
                                        float ZugDruckHll, float ZugDruckHBL, float Luftentnahme,
                                        float DruckaenderungHll, float geschwindigkeit) {
  // The base computes the force from the cylinder pressure before this step's move, so the force
  // follows the cylinder one step later.
  TBremseLuftBasis::BremseBerechnen(LuftHll, LuftHBL, DruckHll, DruckHBL, ZugDruckHll, ZugDruckHBL, Luftentnahme,
                                    DruckaenderungHll, geschwindigkeit);
  if (SollDruck != Zylinderdruck) {
    Zylinderdruck = PT1Glied(Zylinderdruck, SollDruck, TFahrzeugUmgebung::Framezeit(), kZeitkonstante, kGrenze);
  }
  // Measured on the gap left after the move: 1 bar below the target gives 0.5, 2 bar or more gives
  // 1, and releasing gives negative values.
  LuftstromZbv = std::clamp((SollDruck - Zylinderdruck) * kLuftstromFaktor, -1.0f, 1.0f);
}

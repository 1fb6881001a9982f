#pragma once
// The simulator settings a vehicle and its cab follow while they run: the
// rail's adhesion, the difficulty simplifications and the desk modes of the
// doors, the vigilance device and train protection. The values given here
// are those that hold without a settings object (editors, tools).
#include <cstdint>

struct TFahrzeugEinstellungen {
  float mueHaftreibungSchiene = 0.4f;
  uint32_t Schwierigkeitsgrade = 0;  // bits 0 to 8
  bool TuerenFahrpultmodus = false;
  bool SifaFahrpultmodus = false;
  bool ZugsicherungManuell = false;

  bool SchwierigkeitsgradAktiv(int32_t bit) const {
    return (Schwierigkeitsgrade >> (static_cast<uint32_t>(bit) & 31u)) & 1u;
  }
};

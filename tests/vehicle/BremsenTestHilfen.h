#pragma once
// Stepping one brake as the coordinator does, in the brake tests.
#include "vehicle/RovuBremseBasis.h"

namespace fahrzeugtest {

struct TBremsLuft {
  float Hll = 0;  // air drawn from the brake pipe in the step, bar x l
  float HBL = 0;
};

// One step of `b` at brake pipe `hll`, main-reservoir pipe `hbl` and speed `v`.
inline TBremsLuft BremsSchritt(TBremseBasis& b, float hll, float hbl = 9.0f, float v = 0, float entnahme = 0,
                               float rate = 0) {
  TBremsLuft luft;
  b.BremseBerechnen(luft.Hll, luft.HBL, hll, hbl, hll, hbl, entnahme, rate, v);
  return luft;
}

}  // namespace fahrzeugtest

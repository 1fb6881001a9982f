#pragma once
// The drive models of the demo vehicles, each made from the rated values of
// its kind's preset, as a vehicle editor's preset dialog would.
#include <memory>

#include "vehicle/RovuAntriebsmodellBasis.h"

// A three-phase drive for 15 kV: 5600 kW, 140 km/h, 84 t on four axles.
std::unique_ptr<TAntriebsmodellBasis> DemoAntriebElektrolok();
// A diesel-hydraulic drive with a speed-controlled 600 kW engine and two
// converters, 120 km/h, two driven axles.
std::unique_ptr<TAntriebsmodellBasis> DemoAntriebTriebwagen();

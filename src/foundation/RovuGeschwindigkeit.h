#pragma once
// Speeds (m/s) against speed limits. A limit of -1 or below means "no limit",
// except -999, which is compared as a number. Speeds are compared at
// hundredths: r(v) = v x 100 rounded half to even. The limit always comes first.
#include <string>

bool GeschwindigkeitGleich(float a, float b);
// The speed lies below the limit (never for a negative speed).
bool GeschwindigkeitKleiner(float grenze, float v);
// The speed lies at or below the limit (always when there is no limit).
bool GeschwindigkeitKleinerGleich(float grenze, float v);
// The speed lies above the limit.
bool GeschwindigkeitGroesser(float grenze, float v);
// The value marks "no limit" (-1, the end of cab signalling -2, ...).
bool GeschwindigkeitOhneGrenze(float grenze);
// The lower of two limits; b when neither is set.
float GeschwindigkeitMinimum(float a, float b);
// A positive speed in whole km/h; 0 and markers such as -1 as whole numbers unchanged.
std::string KmhText(float v);

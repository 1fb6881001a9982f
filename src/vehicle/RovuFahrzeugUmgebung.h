#pragma once
// What the vehicle physics reads of its surroundings: whether a simulation
// runs (the central object exists), the averaged step of the clock, and the
// simulator settings it depends on, each with the value that holds without
// them (in the editors and in tools). The settings come from whoever owns
// them: it installs what gives them, asked anew for each value, so that a
// change in the settings dialog holds from the next step on.
#include <functional>

#include "foundation/FahrzeugEinstellungen.h"

struct TFahrzeugUmgebung {
  using TEinstellungsGeber = std::function<TFahrzeugEinstellungen()>;

  // True while a 3D run has its central object.
  static bool SimulationLaeuft();
  // The clock's averaged step in seconds; 0 without a run.
  static float Framezeit();
  // Installs what gives the settings (an empty one: the values without
  // settings); returns the one installed before.
  static TEinstellungsGeber EinstellungenGeben(TEinstellungsGeber geber);
  static TFahrzeugEinstellungen Einstellungen();
  // The rail's adhesion coefficient "mueHaftreibungSchiene"; 0.4 without settings.
  static float HaftreibungSchiene();
  // Whether difficulty option `bit` is set; false without settings.
  static bool SchwierigkeitsgradAktiv(int bit);
};

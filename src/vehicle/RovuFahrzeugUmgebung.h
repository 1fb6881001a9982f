#pragma once
// What the vehicle physics reads of its surroundings: whether a simulation
// runs (the central object exists), the averaged step of the clock, and the
// simulator settings it depends on, each with the value that holds without
// them (in the editors and in tools).
struct TFahrzeugUmgebung {
  // True while a 3D run has its central object.
  static bool SimulationLaeuft();
  // The clock's averaged step in seconds; 0 without a run.
  static float Framezeit();
  // The rail's adhesion coefficient "mueHaftreibungSchiene"; 0.4 without settings.
  static float HaftreibungSchiene();
  // Whether difficulty option `bit` is set; false without settings.
  static bool SchwierigkeitsgradAktiv(int bit);
};

#pragma once
// What the central object owns but the 3D engine core does not build itself:
// the sound manager, the speech output and the render sort tree come from
// their own units and are handed in through these bases.

// The sound manager as the clock and the scene use it.
class TSoundVerwaltungBasis {
 public:
  virtual ~TSoundVerwaltungBasis() = default;
  // Pauses every sound; nothing when already paused.
  virtual void AllePausieren() = 0;
  // Restarts the sounds that played when they were paused; nothing when not paused.
  virtual void AlleFortsetzen() = 0;
};

// The speech output; freed before the sound manager it speaks through.
class TSprachausgabeBasis {
 public:
  virtual ~TSprachausgabeBasis() = default;
};

// The render sort tree of the frame.
class TSortierBaumBasis {
 public:
  virtual ~TSortierBaumBasis() = default;
};

#pragma once
// What the central object owns but the 3D engine core does not build itself:
// the sound manager and the speech output come from their own units and are
// handed in through these bases. The central object builds the render sort
// tree itself; `TSortierBaumBasis` is only that tree's root class.
#include <cstdint>
#include <memory>

#include "platform/gfx/Types.h"

// The sound manager as the clock and the scene use it.
class TSoundVerwaltungBasis {
 public:
  virtual ~TSoundVerwaltungBasis() = default;
  // Pauses every sound; nothing when already paused.
  virtual void AllePausieren() = 0;
  // Restarts the sounds that played when they were paused; nothing when not paused.
  virtual void AlleFortsetzen() = 0;
  // The scene's calls on one registered sound (by its index); each is false
  // when no sound has that index. Playing starts from the beginning and stays
  // paused while the output is paused; a position has no effect on 2D sounds.
  virtual bool Abspielen(int32_t index) = 0;
  virtual bool Stoppen(int32_t index) = 0;
  virtual bool PositionSetzen(int32_t index, const platform::gfx::Vector3& position) = 0;
};

// A scenery sound of a landscape file as the landscape object uses it: the
// file's copy is copied per object, registered with the sound manager while
// the object lives and evaluated on the simulation clock.
class TSzenenSoundBasis {
 public:
  virtual ~TSzenenSoundBasis() = default;
  // A new sound with this one's data (the dependencies shared, not copied).
  virtual std::unique_ptr<TSzenenSoundBasis> Kopie() const = 0;
  // Registers the sound with the manager when it is not yet (volume 0).
  virtual void SoundErzeugen() = 0;
  // Stops and unregisters it; the index becomes -1.
  virtual void SoundFreigeben() = 0;
  // Sets its frequency and volume from its dependencies on the time of day.
  virtual void UhrzeitBerechnen() = 0;
  // The index under which the manager holds it; -1 for none.
  int32_t Index = -1;
};

// The speech output; freed before the sound manager it speaks through.
class TSprachausgabeBasis {
 public:
  virtual ~TSprachausgabeBasis() = default;
};

// The root of the render sort tree of the frame.
class TSortierBaumBasis {
 public:
  virtual ~TSortierBaumBasis() = default;
};

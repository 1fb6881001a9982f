/*
 * Examines a wave file through a temporary sound on a null device, which is gone when the call
 * returns.
 */
#include "sound/RovuSound2D.h"
#include "sound/RovuSoundDaten.h"

std::string TSoundDatenKlasse::Pruefen() const {
  TRovuSound2D sound(Sounddaten, nullptr);
  sound.LadenFallsNoetig();
  return sound.PositionenPruefen();
}

std::string TSoundDatenKlasse::Eigenschaften() const {
  TRovuSound2D sound(Sounddaten, nullptr);
  sound.LadenFallsNoetig();
  return sound.DateiInfo();
}

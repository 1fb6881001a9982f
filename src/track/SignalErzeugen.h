#pragma once
// Putting a signal from a signal file on a track element, with or without
// the placement assistant. The track layer only asks its questions through
// `TSignalassistentFragen`; the editor answers them with its dialog.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"
#include "track/Signal.h"

// A place with its angles (radians): the marked anchor point in module
// coordinates, or a placement relative to the track end.
struct TSignalStandort {
  platform::gfx::Vector3 p;
  platform::gfx::Vector3 phi;
};

// The answers of the assistant's first page.
struct TSignalGrunddaten {
  std::string Betriebsstelle;
  std::string Stellwerk;
  std::string Signalname;
  // 0 the placement below, 1 the marked anchor point, 2.. the options of
  // the file's position entry.
  int32_t Standort = 0;
  TSignalStandort Platzierung;  // relative to the track end
  uint8_t SignalTyp = 0;
};

// What the signal creation asks the user. Each page answers false for
// "Ende": after page 1 the signal keeps what the file gave it.
class TSignalassistentFragen {
 public:
  virtual ~TSignalassistentFragen() = default;
  // `d` holds the given names ("@" = none) on the way in.
  virtual bool Grunddaten(const std::vector<std::string>& betriebsstellen, const std::vector<std::string>& stellwerke,
                          const TSignalAssistent& assistent, bool ankerMarkiert, TSignalGrunddaten& d) = 0;
  // One answer per entry other than the position entry, in file order: the
  // chosen option (radio) or the check mask.
  virtual bool Optionen(const TSignalAssistent& assistent, const std::string& signaldatei,
                        std::vector<int32_t>& antworten) = 0;
};

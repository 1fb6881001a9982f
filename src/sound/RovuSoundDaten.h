#pragma once
// The description of one sound: which wave file, 2D or 3D, looping with its
// loop bounds, volume, whether its speed may change and its audible radii.
// Clients hand the record to the sound manager to create a sound; each sound
// keeps its own copy. `TSoundDatenKlasse` carries the record as a data-file
// object so that vehicle components, cab functions, landscape files and the
// general sounds read and write it as a child element of their own files
// under a name they choose.
#include <cstdint>
#include <string>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuXMLObjekt.h"

struct TSounddaten {
  TDatei Datei;               // wave file, relative to the data folder
  bool dreiD = false;         // 3D sound: mono file placed in space
  bool Loop = false;          // repeats its loop until the loop is ended
  float Lautstaerke = 1.0f;   // file volume factor, 0..1
  int32_t PosAnlauf = 0;      // byte offset where the loop begins
  int32_t PosAuslauf = 0;     // byte offset where the run-out begins; 0: the loop runs to the end
  bool StreamenErlaubt = true;  // a looping in-memory sound may use a streaming thread
  bool GeschwAendern = false;   // playback speed may change
  bool FreigabeNachStopp = false;  // the sound frees itself in the manager when stopped
  float MinRadius = 0;        // metres: full volume below this distance
  float MaxRadius = 0;        // metres: muted beyond this distance
  uint32_t PufferFlags = 0;   // buffer capabilities, filled by the sound manager
};

// Buffer capability bits the sound manager and the sounds use.
inline constexpr uint32_t DSBCAPS_CTRL3D = 0x10;
inline constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
inline constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
inline constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;
inline constexpr uint32_t DSBCAPS_MUTE3DATMAXDISTANCE = 0x20000;

class TSoundDatenKlasse : public TRovuXMLObjekt {
 public:
  TSoundDatenKlasse() = default;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Copies the other object's whole record.
  void Kopieren(const TSoundDatenKlasse& quelle) { Sounddaten = quelle.Sounddaten; }
  // Examines the wave file without a sound device: the lines that say which
  // loop position is not a whole sample; empty when both are (and when the
  // file cannot be read, which loading reports).
  std::string Pruefen() const;
  // The description of the file's format, sizes and positions, as the
  // properties box shows it.
  std::string Eigenschaften() const;

  TSounddaten Sounddaten;
};

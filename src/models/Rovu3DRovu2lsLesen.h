#pragma once
// The reader of the previous generation's ".ls" text landscapes: a list of
// linked files and a list of flat coloured polygons, one value per line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine3d/Rovu3DObjekt.h"
#include "platform/gfx/Types.h"

// One polygon of the file.
struct TRovu2Element {
  uint8_t Art = 0;
  // Empty unless the element has two or more points.
  std::vector<platform::gfx::Vector3> Punkte;
  uint32_t Farbe = 0;
  uint32_t Leuchtfarbe = 0;
  float Blinkperiode = 0;  // seconds; 0 = steady

  // The polygon's normal; its sign follows the winding of the outline.
  platform::gfx::Vector3 Normale() const;
};

using TLSRovu2Liste = std::vector<TRovu2Element>;

// What a read yields: the links and elements read up to the end or up to the
// first fault. `FehlerZeile` is 0 when the whole file was read, else the
// (1-based) line at which the fault was found.
struct TLsLeseErgebnis {
  TVerknuepfungsListe Verknuepfungen;
  TLSRovu2Liste Elemente;
  int32_t FehlerZeile = 0;
  std::string Fehler;
  // Elements of more than kLsMaxPunkte points: read past, kept without points.
  int32_t UebergrosseElemente = 0;
};

// Elements with more points than one 16-bit index range can address are
// kept without points rather than drawn wrongly.
inline constexpr int32_t kLsMaxPunkte = 65535;

// Reads the text of a ".ls" file. Link names get `basis` put in front.
// Nothing in the text can make it allocate more than the text's own size.
TLsLeseErgebnis LsDateiLesen(std::string_view text, const std::string& basis);

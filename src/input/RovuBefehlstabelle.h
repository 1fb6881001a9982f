#pragma once
// The shared vocabulary of driver commands: the 47 command groups with their
// sub-functions and the command values each press and release sends.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuEingabeEreignis.h"

inline constexpr int32_t AnzahlTastaturzuordnungen = 47;  // groups 0..46

// One sub-function of a command group in a device's assignment table.
struct TTastaturFktFunktion {
  std::string Name;
  int16_t Taste = -1;  // the device's input index; -1 = not assigned
  uint8_t Aktion = 0;
  uint8_t TstKommandoGedrueckt = 0;
  uint8_t TstKommandoLosgelassen = 0;
};
using TTastaturFktZuordnung = std::vector<TTastaturFktFunktion>;
using TTastaturFktZuordnungen = std::vector<TTastaturFktZuordnung>;

// The standard command table: 47 groups, group 0 empty, every Taste -1.
TTastaturFktZuordnungen BefehlstabelleAufbauen();

// The display colour of a group as 0x00RRGGBB (silver beyond the table).
uint32_t TastaturzuordnungFarbe(int32_t gruppe);
// The display text of a group from the language table.
std::string TastaturzuordnungText(int32_t gruppe);

// The events of one input change of a sub-function (the rule every device
// shares): pressed, released, or an axis with its calibrated value.
TEingabeEreignis EreignisGedrueckt(int32_t gruppe, const TTastaturFktFunktion& f);
TEingabeEreignis EreignisLosgelassen(int32_t gruppe, const TTastaturFktFunktion& f);
TEingabeEreignis EreignisAchse(int32_t gruppe, const TTastaturFktFunktion& f, int32_t wert);

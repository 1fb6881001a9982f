#pragma once
// The shared vocabulary of driver commands: the 47 command groups with their
// sub-functions, the command values, and the 11-byte input event that every
// device, the mouse handling and the network clients produce and that the
// cab consumes. The event's byte layout is a wire format.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t AnzahlTastaturzuordnungen = 47;  // groups 0..46

// Event kinds.
inline constexpr uint8_t AktionEinfach = 0;      // pressed/released told by Wert
inline constexpr uint8_t AktionGedrueckt = 1;    // push button pressed; 2 released
inline constexpr uint8_t AktionAuf = 3;          // upward input pressed; 4 released
inline constexpr uint8_t AktionAb = 5;           // downward input pressed; 6 released
inline constexpr uint8_t AktionZustand = 7;      // state in Wert (network, plug-ins)
inline constexpr uint8_t AktionAchse = 8;        // axis position in Wert

#pragma pack(push, 1)
struct TEingabeEreignis {
  uint8_t Tastaturzuordnung = 0;
  uint8_t Aktion = 0;
  uint8_t TstKommando = 0;
  int32_t Wert = 0;
  float Param = 0.0f;
};
#pragma pack(pop)
static_assert(sizeof(TEingabeEreignis) == 11, "the input event is an 11-byte wire record");

// The events in arrival order; the vector's storage is the packed records
// back to back, as the network copies them.
using TZustandEingabe = std::vector<TEingabeEreignis>;

// Appends one event at the end; nothing else is checked.
void EingabeAnhaengen(const TEingabeEreignis& ereignis, TZustandEingabe& eingaben);
// The events as the bytes the network sends (little-endian, 11 per event).
std::vector<uint8_t> EingabenAlsBytes(const TZustandEingabe& eingaben);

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

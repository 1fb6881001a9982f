#pragma once
// The input event: one driver command as an 11-byte record that every
// device, the game control's mouse handling and the network clients produce
// and that the game control and the cab consume. Its byte layout is a wire
// format (the network and the desk plug-ins copy it byte by byte). The
// command table and the devices that fill it belong to the input devices;
// the record and the input manager's interface live here because the run
// and the cab, below the input devices, use them.
#include <cstdint>
#include <vector>

// Event kinds ("Aktion").
inline constexpr uint8_t AktionEinfach = 0;    // pressed/released told by Wert
inline constexpr uint8_t AktionGedrueckt = 1;  // push button pressed; 2 released
inline constexpr uint8_t AktionAuf = 3;        // upward input pressed; 4 released
inline constexpr uint8_t AktionAb = 5;         // downward input pressed; 6 released
inline constexpr uint8_t AktionZustand = 7;    // state in Wert (network, plug-ins)
inline constexpr uint8_t AktionAchse = 8;      // axis position -1000..1000 in Wert

#pragma pack(push, 1)
struct TEingabeEreignis {
  uint8_t Tastaturzuordnung = 0;  // command group 0..46
  uint8_t Aktion = 0;
  uint8_t TstKommando = 0;        // command value 0..94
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

// What the frame routine and the game control need of the input-device
// manager: the per-frame poll into the frame queue, injected events, the
// frame queue they walk and empty, and the reset of every device's state.
class TEingabeVerwaltungBasis {
 public:
  virtual ~TEingabeVerwaltungBasis() = default;
  // `physik`: the quantities of the player train's controlling vehicle,
  // nullptr when there is none (no device is polled then).
  virtual void EingabenAbfragen(const float* physik) = 0;
  virtual void EingabeHinzufuegen(const TEingabeEreignis& ereignis) = 0;
  virtual TZustandEingabe& FrameEingaben() = 0;
  virtual void GrundzustandAlle() = 0;
};

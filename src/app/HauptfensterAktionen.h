#pragma once
// The commands of the main window: their names, captions, menus, keys and the
// run states in which each may be used.
#include <cstdint>
#include <span>
#include <string_view>

// The run state of the main window.
enum : uint8_t {
  LaufzustandInitial = 0,          // no timetable
  LaufzustandFahrplanGeladen = 1,  // timetable loaded, no train chosen
  LaufzustandZugGewaehlt = 2,
  LaufzustandLaeuft = 3,
  LaufzustandBeendet = 4,
};

// The states as bits for the table below.
constexpr uint8_t Zustand(uint8_t z) { return static_cast<uint8_t>(1u << z); }
// An action that the run state never disables.
constexpr uint8_t ImmerFrei = 0xFF;

struct THauptfensterAktion {
  const char* Name;          // object name, "Action_..."
  const char* Menue;         // top menu ("Simulation" ...), a sub-menu after "/" ("Hilfe/Zugsicherung")
  const char* Beschriftung;  // caption; nullptr marks a separator before the next item of the menu
  int32_t Taste;             // virtual-key code handed to the game control, 0 = none
  uint8_t Zustaende;         // states in which it is enabled (bits), ImmerFrei = not by state
  bool Versteckt;            // hidden by the window at creation
  bool Verfuegbar;           // false: the window behind it is not part of the program yet; always disabled
};

// Every action in menu order (separators included).
std::span<const THauptfensterAktion> HauptfensterAktionen();
// The action of that name, nullptr when none.
const THauptfensterAktion* HauptfensterAktion(std::string_view name);
// Whether the action is enabled in run state `zustand`.
bool AktionFreigegeben(const THauptfensterAktion& aktion, uint8_t zustand);

// Virtual-key codes of the keys the main window forwards.
enum : int32_t {
  VK_Esc = 27,
  VK_F1 = 112,
  VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
};

#pragma once
// A register record of the global register list: the interlocking's state of
// one track section and the train that holds it. Linking creates one per
// register number a direction names; the interlocking gives the states their
// meaning.
#include <cstdint>
#include <memory>
#include <vector>

class TStellwerkZug;

// Register states.
enum : uint8_t {
  RegisterFrei = 0,
  RegisterReserviert = 1,    // by a set route, no train yet
  RegisterBefahren = 2,      // the head of the train entered
  RegisterVerlassen = 3,     // its tail left
  RegisterHaltfall = 4,      // released behind the train at a signal-drop point
  RegisterTeilaufgeloest = 5 // released at a partial release point; counts as free
};

struct TRegister {
  uint8_t Zustand = RegisterFrei;
  TStellwerkZug* Zug = nullptr;
  // Its index in the register list, kept with it by linking, so that a
  // message naming it needs no walk over the list (up to a million entries).
  int32_t Nummer = -1;
};

// Indexed by register number; empty entries are numbers nobody names.
using TRegisterliste = std::vector<std::unique_ptr<TRegister>>;

// Register numbers: 1..4999 local to a module, 5000 and above global. A
// number beyond this one only asks for memory and is refused.
inline constexpr int32_t RegisterLokalMax = 4999;
inline constexpr int32_t RegisterGlobalMin = 5000;
inline constexpr int32_t RegisterNummerMax = 999999;

// The register list of the run: created empty by the main window for each
// run and filled by linking the route (TStrecke::Init).
extern TRegisterliste Registerliste;

// The number of a record of the list; -1 when it is not in it. Constant time.
int32_t RegisterNummer(const TRegister* r);

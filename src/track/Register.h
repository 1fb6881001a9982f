#pragma once
// A register record of the global register list: the interlocking's state of
// one track section and the train that holds it. Linking creates one per
// register number a direction names; the interlocking gives the states their
// meaning.
#include <cstdint>
#include <memory>
#include <vector>

class TZug;

struct TRegister {
  uint8_t Zustand = 0;
  TZug* Zug = nullptr;
};

// Indexed by register number; empty entries are numbers nobody names.
using TRegisterliste = std::vector<std::unique_ptr<TRegister>>;

#pragma once
// The research interface's control parameters of one train. Nothing in this
// program reads or writes them: the interface creates the record, and the
// train editor's dialog edits it.
#include <cstdint>

struct TDLR_ZugInfo {
  uint32_t ZugID = 0;
  float MaxBeschleunigung = 0;      // m/s²
  float MinBeschleunigung = 0;      // m/s²
  float ReglerZeitkonstante = 0;    // s
  float ZugsprungDelta = 0;         // m
};

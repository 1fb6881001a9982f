#pragma once
// Diagnostic lines of the drive and sound models. They are written only while
// a text target (the debug window's label) is registered; the program
// registers none, so callers skip the formatting when DebugFenster() is empty.
#include <string>

struct TDebugFenster {
  std::string Text;
};

// The registered target, or none.
TDebugFenster* DebugFenster();
void DebugFensterSetzen(TDebugFenster* fenster);

// Appends `text` and CR LF to the target's text; nothing without a target.
void DebugZeileAnhaengen(TDebugFenster* fenster, const std::string& text);

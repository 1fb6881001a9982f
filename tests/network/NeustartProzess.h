#pragma once
// A client family for tests: its messages (root 0002) ask for a timetable
// restart while they are read, in the connection's thread, and count their
// executions.
#include <atomic>
#include <memory>

#include "network/RovuClientProzess.h"

namespace testclient {

inline std::atomic<int> NeustartAusgefuehrt{0};

struct NeustartWurzel : TTCPPaketKnoten {
  void EmpfangBeendet(const TNetzwerkRueckrufe& r) override {
    if (Kennung == 0x0002 && r.FahrplanNeustart) r.FahrplanNeustart();
  }
  void Ausfuehren(TNetzwerkKontext*) override { ++NeustartAusgefuehrt; }
};

struct NeustartProzess : TClientProzess {
  using TClientProzess::TClientProzess;
  bool Initialisieren(TEmpfangsThread& t, TFifo& f) override {
    TClientProzess::Initialisieren(t, f);
    t.WurzelKlasse = [] { return std::make_unique<NeustartWurzel>(); };
    return true;
  }
};

}  // namespace testclient

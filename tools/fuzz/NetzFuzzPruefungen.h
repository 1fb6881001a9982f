// Checks shared by the network fuzz drivers: whatever a peer sends, an input
// event reaching the cab's queue lies inside the command vocabulary, and a
// file name handed on to the run stays inside the data folder. Either
// breach aborts, which the fuzzer reports.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/RovuBefehlswertnamen.h"
#include "input/RovuBefehlstabelle.h"
#include "network/TCP_0002_Fahrpult.h"

struct PruefendeEingaben : TEingabeVerwaltungBasis {
  void EingabenAbfragen(const float*) override {}
  void EingabeHinzufuegen(const TEingabeEreignis& e) override {
    if (e.Tastaturzuordnung >= AnzahlTastaturzuordnungen || e.TstKommando >= Befehlswertnamen.size() ||
        e.Aktion > AktionAchse || !std::isfinite(e.Param))
      std::abort();
  }
  TZustandEingabe& FrameEingaben() override { return liste; }
  void GrundzustandAlle() override {}
  TZustandEingabe liste;
};

inline void DateinamePruefen(const std::string& name) {
  std::string fehler;
  if (!name.empty() && !PeerDateinameZulaessig(name, fehler)) std::abort();
}

#pragma once
// What the desk tests share: a clock and pauses the test turns itself, and
// the page of a desk kept in memory.
#include <span>
#include <string>
#include <vector>

#include "input/FahrpultTypen.h"

// Real time of the test's own making; pauses are noted, not waited.
struct TestUhr {
  double jetzt = 10.0;
  std::vector<int32_t> pausen;
  void Einsetzen(TFahrpult& p) {
    p.Echtzeit = [this] { return jetzt; };
    p.Pausieren = [this](int32_t ms) { pausen.push_back(ms); };
  }
};

// Which events a queue holds, as "group/kind/value/Wert" texts.
inline std::vector<std::string> EreignisTexte(const TZustandEingabe& e) {
  std::vector<std::string> t;
  for (const TEingabeEreignis& x : e)
    t.push_back(std::to_string(x.Tastaturzuordnung) + "/" + std::to_string(x.Aktion) + "/" +
                std::to_string(x.TstKommando) + "/" + std::to_string(x.Wert));
  return t;
}

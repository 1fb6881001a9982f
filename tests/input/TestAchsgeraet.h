#pragma once
// An axis device of the tests: `achsen` calibrated axes and nothing to read,
// as a game controller's layout and calibration window see it.
#include <memory>
#include <string>
#include <vector>

#include "input/RovuKalibrierung.h"

struct TestAchsgeraet : TEingabegeraetAchsen {
  explicit TestAchsgeraet(size_t achsen = 1) {
    for (size_t i = 0; i < achsen; ++i) Achsen.push_back(std::make_unique<TKalibrierung>());
  }
  std::vector<std::string> EingaengeAuflisten() override {
    std::vector<std::string> namen;
    for (size_t i = 0; i < Achsen.size(); ++i) namen.push_back("Achse " + std::to_string(i));
    return namen;
  }
  void Abfragen(TZustandEingabe&, const float*) override {}
  void TasteErfassen() override {}
  std::string Bezeichnung() override { return "Achsgerät"; }
  void AchsenAktualisieren() override {}
};

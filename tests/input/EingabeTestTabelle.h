#pragma once
// The assignment grid as the devices see it, kept in memory, and a virtual
// SDL game controller for the tests that need a device.
#include <map>
#include <string>
#include <utility>

#include "VirtuellerJoystick.h"
#include "input/RovuEingabegeraet.h"

class TestTabelle : public TZuordnungsTabelle {
 public:
  void ZeilenzahlSetzen(int32_t z) override { zeilen = z; }
  void ZelleSetzen(int32_t s, int32_t z, const std::string& t) override { zellen[{s, z}] = t; }
  int32_t AktuelleZeile() const override { return zeile; }
  int32_t AktuelleSpalte() const override { return spalte; }
  bool Aktiviert() const override { return aktiviert; }
  void Signalton() override { ++signaltoene; }
  std::string Zelle(int32_t s, int32_t z) const {
    auto it = zellen.find({s, z});
    return it == zellen.end() ? std::string() : it->second;
  }

  int32_t zeilen = 0;
  int32_t zeile = 1;
  int32_t spalte = 1;
  bool aktiviert = true;
  int signaltoene = 0;
  std::map<std::pair<int32_t, int32_t>, std::string> zellen;
};

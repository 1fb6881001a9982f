#pragma once
// The assignment grid as the devices see it, kept in memory, a virtual
// SDL game controller for the tests that need a device, and the demo's
// layouts copied into a test's data folder.
#include <filesystem>
#include <initializer_list>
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

// The demo's layout files of these names ("Rovu-Demo.joystick.xml" as the
// first controller's individual one) into "_setup/input" of `datenordner`.
inline void DemoLayoutsKopieren(const std::filesystem::path& datenordner, std::initializer_list<const char*> dateien) {
  namespace fs = std::filesystem;
  const fs::path ordner = datenordner / "_setup" / "input";
  fs::create_directories(ordner);
  for (std::string datei : dateien) {
    const std::string ziel = datei == "Rovu-Demo.joystick.xml" ? "individuell0.joystick.xml" : datei;
    fs::copy_file(fs::path(ROVU_DEMO) / "_setup" / "input" / datei, ordner / ziel);
  }
}

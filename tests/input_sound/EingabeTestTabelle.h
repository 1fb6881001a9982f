#pragma once
// The assignment grid as the devices see it, kept in memory, and a virtual
// SDL game controller for the tests that need a device.
#include <SDL.h>

#include <map>
#include <string>
#include <utility>

#include "input_sound/RovuEingabegeraet.h"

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

// A virtual controller attached for the life of the object; the test moves
// its axes and buttons through its own handle.
class VirtuellerJoystick {
 public:
  VirtuellerJoystick(int achsen, int tasten, int hats = 0) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, achsen, tasten, hats);
    instanz_ = SDL_JoystickGetDeviceInstanceID(index);
    handle_ = SDL_JoystickOpen(index);
  }
  ~VirtuellerJoystick() {
    Abziehen();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  void Achse(int a, int16_t wert) {
    SDL_JoystickSetVirtualAxis(handle_, a, wert);
  }
  void Taste(int t, bool gedrueckt) { SDL_JoystickSetVirtualButton(handle_, t, gedrueckt ? 1 : 0); }
  void Abziehen() {
    if (!handle_) return;
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == instanz_) SDL_JoystickDetachVirtual(i);
  }
  int32_t Instanz() const { return instanz_; }
  bool Gueltig() const { return handle_ != nullptr; }

 private:
  SDL_Joystick* handle_ = nullptr;
  int32_t instanz_ = -1;
};

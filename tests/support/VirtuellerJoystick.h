#pragma once
// A virtual SDL game controller attached for the life of the object; the
// test moves its axes, buttons and hats through its own handle. The
// joystick subsystem stays started while it lives.
#include <SDL.h>

#include <cstdint>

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
  void Hat(int h, uint8_t wert) { SDL_JoystickSetVirtualHat(handle_, h, wert); }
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

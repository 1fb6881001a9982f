#pragma once
// SDL2's joystick functions, taken from the library when game controllers are
// first asked for: the program does not link SDL, so the library and the
// libraries only it pulls in (sound servers, Wayland, X extensions) are not
// loaded at every start, only when the controllers are listed.
#include <SDL.h>

namespace platform::input {

struct SdlJoystickApi {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_JoystickUpdate) JoystickUpdate;
  decltype(&SDL_NumJoysticks) NumJoysticks;
  decltype(&SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID;
  decltype(&SDL_JoystickNameForIndex) JoystickNameForIndex;
  decltype(&SDL_JoystickOpen) JoystickOpen;
  decltype(&SDL_JoystickClose) JoystickClose;
  decltype(&SDL_JoystickNumAxes) JoystickNumAxes;
  decltype(&SDL_JoystickNumButtons) JoystickNumButtons;
  decltype(&SDL_JoystickNumHats) JoystickNumHats;
  decltype(&SDL_JoystickGetAttached) JoystickGetAttached;
  decltype(&SDL_JoystickGetAxis) JoystickGetAxis;
  decltype(&SDL_JoystickGetButton) JoystickGetButton;
  decltype(&SDL_JoystickGetHat) JoystickGetHat;
};

// The functions, the library loaded on the first call (from any thread);
// nullptr when it or one of them is missing, reported once.
const SdlJoystickApi* sdlJoystick();

}  // namespace platform::input

#include "platform/input/SdlJoystick.h"

#include <string>
#include <type_traits>

#include "platform/Diagnostics.h"
#include "platform/dynlib/DynamicLibrary.h"

namespace platform::input {

namespace {

// The library's run-time name: the one the development package's link name
// points to, so it is the very library a program linked with SDL has loaded
// already (the tests' virtual joysticks are then the ones listed here).
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

bool loadSdlJoystick(DynamicLibrary& library, SdlJoystickApi& api) {
  if (!library.open(kSdlLibrary)) {
    report(Severity::Warning, "input.GameController",
           std::string("no game controllers: SDL2 cannot be loaded (") + library.error() + ")");
    return false;
  }
  bool complete = true;
  const auto take = [&](auto& function, const char* name) {
    function = library.function<std::remove_reference_t<decltype(function)>>(name);
    if (!function) {
      report(Severity::Warning, "input.GameController", std::string("no game controllers: SDL2 lacks ") + name);
      complete = false;
    }
  };
  take(api.SetHint, "SDL_SetHint");
  take(api.InitSubSystem, "SDL_InitSubSystem");
  take(api.QuitSubSystem, "SDL_QuitSubSystem");
  take(api.GetError, "SDL_GetError");
  take(api.JoystickUpdate, "SDL_JoystickUpdate");
  take(api.NumJoysticks, "SDL_NumJoysticks");
  take(api.JoystickGetDeviceInstanceID, "SDL_JoystickGetDeviceInstanceID");
  take(api.JoystickNameForIndex, "SDL_JoystickNameForIndex");
  take(api.JoystickOpen, "SDL_JoystickOpen");
  take(api.JoystickClose, "SDL_JoystickClose");
  take(api.JoystickNumAxes, "SDL_JoystickNumAxes");
  take(api.JoystickNumButtons, "SDL_JoystickNumButtons");
  take(api.JoystickNumHats, "SDL_JoystickNumHats");
  take(api.JoystickGetAttached, "SDL_JoystickGetAttached");
  take(api.JoystickGetAxis, "SDL_JoystickGetAxis");
  take(api.JoystickGetButton, "SDL_JoystickGetButton");
  take(api.JoystickGetHat, "SDL_JoystickGetHat");
  return complete;
}

}  // namespace

const SdlJoystickApi* sdlJoystick() {
  // Loaded once and never closed: SDL's subsystem may run until the process
  // ends, after every static object is gone.
  static auto* library = new DynamicLibrary;
  static SdlJoystickApi api{};
  static const bool loaded = loadSdlJoystick(*library, api);
  return loaded ? &api : nullptr;
}

}  // namespace platform::input

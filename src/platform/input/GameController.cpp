/*
 * Opens joysticks through SDL and turns their state into flat lists of numbers. An InputSystem
 * holds one start of the joystick subsystem and lists what is attached; GameController::open finds
 * a listed controller again by its instance id and builds its object list once. Each later read
 * walks the same counts in the same order, so a value's position matches its object. SDL's state
 * is refreshed before listing, opening and reading.
 */
#include "platform/input/GameController.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/input/SdlJoystick.h"

namespace platform::input {
namespace {

// SDL_InitSubSystem counts its users itself; the hints must be set before the
// first start, and SDL must not take the process's signal handlers.
const SdlJoystickApi* startJoysticks() {
  const SdlJoystickApi* sdl = sdlJoystick();
  if (!sdl) return nullptr;
  static std::once_flag hints;
  // Runs once per process, however many systems are created; later calls go straight to the
  // subsystem start.
  std::call_once(hints, [sdl] {
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl->SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  });
  // Each successful start is paired with one QuitSubSystem in ~InputSystem. A failed start yields
  // no InputSystem, so nothing is stopped for it.
  return sdl->InitSubSystem(SDL_INIT_JOYSTICK) == 0 ? sdl : nullptr;
}

// Indexed by SDL's axis number. The six entries match the bound of 6 in GameController::open; axes
// beyond them become sliders.
constexpr ObjectKind kAxisKinds[] = {ObjectKind::XAxis,     ObjectKind::YAxis,     ObjectKind::ZAxis,
                                     ObjectKind::XRotation, ObjectKind::YRotation, ObjectKind::ZRotation};

const char* axisName(ObjectKind k) {
  switch (k) {
    case ObjectKind::XAxis: return "X Axis";
    case ObjectKind::YAxis: return "Y Axis";
    case ObjectKind::ZAxis: return "Z Axis";
    case ObjectKind::XRotation: return "X Rotation";
    case ObjectKind::YRotation: return "Y Rotation";
    case ObjectKind::ZRotation: return "Z Rotation";
    default: return "Slider";
  }
}

// SDL's -32768..32767 onto -1000..1000, both ends reached, 0 stays 0.
int32_t scaleAxis(int16_t v) {
  // The negative side has one step more, hence two divisors: -32768 gives -1000 and 32767 gives
  // 1000. Rounding goes to the nearest whole number, so 16 (0.49) gives 0 and 17 (0.52) gives 1.
  const double scaled = v < 0 ? v * 1000.0 / 32768.0 : v * 1000.0 / 32767.0;
  return static_cast<int32_t>(std::nearbyint(scaled));
}

// Eight directions, 4500 apart. The centred position and any other combination of bits fall to -1.
int32_t hatValue(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
  }
}

}  // namespace

// Relies on the declaration order of ObjectKind: the axis kinds stand together from XAxis to
// Slider, with Button before and Hat after them.
bool isAxis(ObjectKind kind) { return kind >= ObjectKind::XAxis && kind <= ObjectKind::Slider; }

std::unique_ptr<InputSystem> InputSystem::create() {
  if (!startJoysticks()) return nullptr;
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<InputSystem>(new InputSystem());
}

// A system, and the controllers opened through it, exist only where the
// functions were found.
InputSystem::~InputSystem() { sdlJoystick()->QuitSubSystem(SDL_INIT_JOYSTICK); }

std::vector<ControllerInfo> InputSystem::controllers() {
  const SdlJoystickApi* sdl = sdlJoystick();
  sdl->JoystickUpdate();
  std::vector<ControllerInfo> list;
  const int n = sdl->NumJoysticks();
  for (int i = 0; i < n; ++i) {
    ControllerInfo info;
    info.instanceId = sdl->JoystickGetDeviceInstanceID(i);
    const char* name = sdl->JoystickNameForIndex(i);
    info.productName = name ? name : "";
    // A negative id means SDL could not identify the device at that index, for instance because
    // the list changed meanwhile; such an entry is left out.
    if (info.instanceId >= 0) list.push_back(std::move(info));
  }
  return list;
}

struct GameController::Impl {
  SDL_Joystick* joystick = nullptr;
  int axes = 0, buttons = 0, hats = 0;
  ~Impl() {
    if (joystick) sdlJoystick()->JoystickClose(joystick);
  }
};

std::unique_ptr<GameController> GameController::open(const InputSystem&, const ControllerInfo& info) {
  const SdlJoystickApi* sdl = sdlJoystick();
  sdl->JoystickUpdate();
  const int n = sdl->NumJoysticks();
  for (int i = 0; i < n; ++i) {
    // Device indices shift as controllers come and go, so the index is looked up afresh from the
    // instance id.
    if (sdl->JoystickGetDeviceInstanceID(i) != info.instanceId) continue;
    auto impl = std::make_unique<Impl>();
    impl->joystick = sdl->JoystickOpen(i);
    if (!impl->joystick) return nullptr;
    // SDL reports failure as a negative count. Clamping to 0 keeps the counts equal to the number
    // of objects made from them, which read relies on.
    impl->axes = std::max(0, sdl->JoystickNumAxes(impl->joystick));
    impl->buttons = std::max(0, sdl->JoystickNumButtons(impl->joystick));
    impl->hats = std::max(0, sdl->JoystickNumHats(impl->joystick));
    std::unique_ptr<GameController> c(new GameController());
    for (int a = 0; a < impl->axes; ++a) {
      const ObjectKind k = a < 6 ? kAxisKinds[a] : ObjectKind::Slider;
      std::string name = axisName(k);
      // Slider names count from 1: axis 6 is "Slider 1", axis 7 "Slider 2".
      if (k == ObjectKind::Slider) name += " " + std::to_string(a - 5);
      c->objects_.push_back({k, name});
    }
    for (int b = 0; b < impl->buttons; ++b) c->objects_.push_back({ObjectKind::Button, "Button " + std::to_string(b)});
    for (int h = 0; h < impl->hats; ++h) c->objects_.push_back({ObjectKind::Hat, "Hat " + std::to_string(h)});
    c->impl_ = std::move(impl);
    return c;
  }
  return nullptr;
}

// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
GameController::~GameController() = default;

bool GameController::read(std::span<int32_t> values) {
  // The size equals axes plus buttons plus hats, so once this check passes the index below cannot
  // leave the span. On either false return the values stay untouched.
  if (values.size() != objects_.size()) return false;
  const SdlJoystickApi* sdl = sdlJoystick();
  sdl->JoystickUpdate();
  SDL_Joystick* j = impl_->joystick;
  if (!sdl->JoystickGetAttached(j)) return false;
  size_t o = 0;
  for (int a = 0; a < impl_->axes; ++a) values[o++] = scaleAxis(sdl->JoystickGetAxis(j, a));
  for (int b = 0; b < impl_->buttons; ++b) values[o++] = sdl->JoystickGetButton(j, b) ? 0x80 : 0;
  for (int h = 0; h < impl_->hats; ++h) values[o++] = hatValue(sdl->JoystickGetHat(j, h));
  return true;
}

}  // namespace platform::input

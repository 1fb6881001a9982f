#pragma once
// Game controllers through SDL2's joystick subsystem. A controller is a list
// of objects in a stable order (axes, then buttons, then hats) and is read as
// one 32-bit value per object: axes ranged -1000..1000, buttons 0x80 while
// pressed, hats in hundredths of a degree clockwise from up (-1 centred).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::input {

enum class ObjectKind { Button, XAxis, YAxis, ZAxis, XRotation, YRotation, ZRotation, Slider, Hat, Unknown };

bool isAxis(ObjectKind kind);

struct ObjectInfo {
  ObjectKind kind = ObjectKind::Unknown;
  std::string name;
};

struct ControllerInfo {
  int32_t instanceId = -1;  // stable while the controller stays attached
  std::string productName;
};

// The joystick subsystem; while one exists, controllers can be listed and
// opened. Creating it fails (nullptr) when SDL cannot start the subsystem.
class InputSystem {
 public:
  static std::unique_ptr<InputSystem> create();
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The attached controllers in the order SDL lists them.
  std::vector<ControllerInfo> controllers();

 private:
  InputSystem() = default;
};

class GameController {
 public:
  // nullptr when the controller is gone or cannot be opened.
  static std::unique_ptr<GameController> open(const InputSystem& system, const ControllerInfo& info);
  ~GameController();
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  const std::vector<ObjectInfo>& objects() const { return objects_; }
  // Reads every object's value (values.size() must equal objects().size());
  // false when the controller was detached or the size does not match.
  bool read(std::span<int32_t> values);

 private:
  GameController() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<ObjectInfo> objects_;
};

}  // namespace platform::input

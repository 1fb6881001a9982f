#pragma once
// Sets one of the program's globals (the data folder, the settings, the
// central object) for as long as the object lives and gives the old value
// back at its end, however the test leaves: the one way tests set them.
#include <filesystem>
#include <string>
#include <utility>

#include "foundation/RovuVerzeichnisse.h"

namespace testsupport {

template <class T>
class GlobalSetzen {
 public:
  GlobalSetzen(T& global, T wert) : global_(global), alt_(std::exchange(global, std::move(wert))) {}
  ~GlobalSetzen() { global_ = std::move(alt_); }
  GlobalSetzen(const GlobalSetzen&) = delete;
  GlobalSetzen& operator=(const GlobalSetzen&) = delete;

 private:
  T& global_;
  T alt_;
};

// The data folder, with the closing "/" the program's paths expect.
class Datenordner : public GlobalSetzen<std::string> {
 public:
  explicit Datenordner(const std::filesystem::path& ordner)
      : GlobalSetzen(Datenverzeichnis, Ordnertext(ordner)) {}

  static std::string Ordnertext(const std::filesystem::path& ordner) {
    std::string text = ordner.string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
  }
};

// The program folder, with the closing "/" as well.
class Programmordner : public GlobalSetzen<std::string> {
 public:
  explicit Programmordner(const std::filesystem::path& ordner)
      : GlobalSetzen(Programmverzeichnis, Datenordner::Ordnertext(ordner)) {}
};

}  // namespace testsupport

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

// Installs one of the functions through which an owner hands a lower layer
// what it reads of the program (the settings a vehicle follows, the scene's
// graphics settings) and puts the one before back at its end. `geben` is
// the layer's installer: it takes the new function and returns the old.
template <class Geber>
class GeberSetzen {
 public:
  GeberSetzen(Geber (*geben)(Geber), Geber geber) : geben_(geben), alt_(geben(std::move(geber))) {}
  ~GeberSetzen() { geben_(std::move(alt_)); }
  GeberSetzen(const GeberSetzen&) = delete;
  GeberSetzen& operator=(const GeberSetzen&) = delete;

 private:
  Geber (*geben_)(Geber);
  Geber alt_;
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

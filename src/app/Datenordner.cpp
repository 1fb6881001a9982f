#include "app/Datenordner.h"

#include <filesystem>

#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"

namespace fs = std::filesystem;

namespace {

bool IstDemo(const fs::path& ordner) {
  std::error_code fehler;
  return fs::is_directory(ordner / "data" / "demo" / "Strecken", fehler);
}

std::string MitTrenner(const fs::path& p) {
  std::string s = p.lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

bool DatenordnerEingetragen(bool ini) {
  TRovuRegistry registry(ini, false);
  registry.RootKey(platform::RegistryRoot::LocalMachine);
  return registry.OpenKey("Software", false) && registry.OpenKey("Rovu3", false) &&
         !registry.ReadString("DatenDir").empty();
}

}  // namespace

std::string DemoDatenSuchen(const std::string& programmordner, const std::string& quellordner) {
  if (!programmordner.empty()) {
    // Beside the program, then up the folders (build/<preset>/src/app/rovu).
    fs::path ordner = fs::path(programmordner).lexically_normal();
    if (!ordner.has_filename()) ordner = ordner.parent_path();
    for (int stufe = 0; stufe < 6 && !ordner.empty(); ++stufe) {
      if (IstDemo(ordner)) return MitTrenner(ordner / "data" / "demo");
      if (ordner == ordner.root_path()) break;
      ordner = ordner.parent_path();
    }
  }
  if (!quellordner.empty() && IstDemo(quellordner)) return MitTrenner(fs::path(quellordner) / "data" / "demo");
  return {};
}

bool DatenordnerFestlegen(bool ini, const std::string& quellordner) {
  VerzeichnisseInitialisieren(ini);
  if (DatenordnerEingetragen(ini)) return false;
  const std::string demo = DemoDatenSuchen(Programmverzeichnis, quellordner);
  if (demo.empty()) return false;
  Datenverzeichnis = demo;
  return true;
}

#include "app/Datenordner.h"

#include <filesystem>

#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"

namespace fs = std::filesystem;

namespace {

// Every demo data folder has its routes.
bool IstDemo(const fs::path& ordner) {
  std::error_code fehler;
  return fs::is_directory(ordner / "Strecken", fehler);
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

std::vector<std::string> DemoDatenKandidaten(const std::string& programmordner, const std::string& quellordner) {
  std::vector<std::string> kandidaten;
  if (!programmordner.empty()) {
    fs::path ordner = fs::path(programmordner).lexically_normal();
    if (!ordner.has_filename()) ordner = ordner.parent_path();
    // An installation: "<prefix>/lib/rovu/rovu" beside "<prefix>/share/rovu/demo".
    const std::string installiert = MitTrenner(ordner / ".." / ".." / "share" / "rovu" / "demo");
    // Beside the program, then up the folders (build/<preset>/rovu).
    for (int stufe = 0; stufe < 6 && !ordner.empty(); ++stufe) {
      kandidaten.push_back(MitTrenner(ordner / "data" / "demo"));
      if (ordner == ordner.root_path()) break;
      ordner = ordner.parent_path();
    }
    kandidaten.push_back(installiert);
  }
  if (!quellordner.empty()) kandidaten.push_back(MitTrenner(fs::path(quellordner) / "data" / "demo"));
  return kandidaten;
}

std::string DemoDatenSuchen(const std::vector<std::string>& kandidaten) {
  for (const std::string& k : kandidaten) {
    if (IstDemo(k)) return k;
  }
  return {};
}

std::string DemoDatenSuchen(const std::string& programmordner) {
  return DemoDatenSuchen(DemoDatenKandidaten(programmordner, ROVU_QUELLORDNER));
}

bool DatenordnerFestlegen(bool ini) {
  VerzeichnisseInitialisieren(ini);
  if (DatenordnerEingetragen(ini)) return false;
  const std::string demo = DemoDatenSuchen(Programmverzeichnis);
  if (demo.empty()) return false;
  Datenverzeichnis = demo;
  return true;
}

/*
 * Picks the data folder. DatenordnerFestlegen sets up the folders first, then looks in the
 * registry, and only without an entry there searches for the bundled demo data. The search derives
 * candidate folders from the program's own folder and takes the first that contains "Strecken".
 * The choice is left in Datenverzeichnis and Demoverzeichnis.
 */
#include "app/Datenordner.h"

#include <filesystem>

#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"

namespace fs = std::filesystem;

namespace {

// Every demo data folder has its routes.
bool IstDemo(const fs::path& ordner) {
  std::error_code fehler;
  // With the error code, a missing folder counts as no demo data instead of throwing.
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

std::vector<std::string> DemoDatenKandidaten(const std::string& programmordner, const std::string& bauordner,
                                             const std::string& quellordner) {
  if (programmordner.empty()) return {};
  const fs::path ordner = fs::path(programmordner).lexically_normal();
  std::error_code fehler;
  // Compares the folders on disk, so a symbolic link or another spelling still matches. If the
  // build folder does not exist, the comparison is false and the program counts as installed.
  if (!bauordner.empty() && fs::equivalent(ordner, bauordner, fehler)) {
    if (quellordner.empty()) return {};
    return {MitTrenner(fs::path(quellordner) / "data" / "demo")};
  }
  // "<prefix>/lib/rovu/rovu" beside "<prefix>/share/rovu/demo".
  return {MitTrenner(ordner / ".." / ".." / "share" / "rovu" / "demo")};
}

std::string DemoDatenSuchen(const std::vector<std::string>& kandidaten) {
  for (const std::string& k : kandidaten) {
    if (IstDemo(k)) return k;
  }
  return {};
}

std::string DemoDatenSuchen(const std::string& programmordner) {
  return DemoDatenSuchen(DemoDatenKandidaten(programmordner, ROVU_BAUORDNER, ROVU_QUELLORDNER));
}

bool DatenordnerFestlegen(bool ini) {
  VerzeichnisseInitialisieren(ini);
  // Cleared before the early returns, so false leaves no demo folder from an earlier call.
  Demoverzeichnis.clear();
  if (DatenordnerEingetragen(ini)) return false;
  const std::string demo = DemoDatenSuchen(Programmverzeichnis);
  if (demo.empty()) return false;
  Datenverzeichnis = demo;
  Demoverzeichnis = demo;
  return true;
}

/*
 * Lists the libraries of a folder and asks each one for its texts by loading it briefly. The
 * folder scan collects and sorts paths first, then hands them one by one to DllInfo, which appends
 * exactly one path and one name, so both lists stay parallel.
 */
#include "foundation/RovuDllInfo.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/DataPath.h"

namespace fs = std::filesystem;

namespace {

using TTextFunktion = const char* (*)();

bool IstBibliothek(const fs::path& pfad) {
  std::string endung = pfad.extension().string();
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  std::transform(endung.begin(), endung.end(), endung.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return endung == ".so" || endung == ".dll";
}

// Calls an exported text function; false when the export is missing or answers nothing.
bool TextAbfragen(void* bibliothek, const char* name, std::string& text) {
  auto funktion = reinterpret_cast<TTextFunktion>(dlsym(bibliothek, name));
  if (!funktion) return false;
  const char* ergebnis = funktion();
  if (!ergebnis) return false;
  // The text must be copied here: the returned pointer may lead into the library's memory, which
  // can vanish with dlclose.
  text = ergebnis;
  return true;
}

}  // namespace

void DllListeErstellen(const std::string& ordner, std::vector<std::string>& pfade,
                       std::vector<std::string>& namen) {
  pfade.clear();
  namen.clear();
  std::vector<fs::path> dateien;
  // With the error code a missing or unreadable folder ends the loop instead of throwing.
  std::error_code fehler;
  for (fs::directory_iterator it(platform::resolveDataPath(ordner, Programmverzeichnis), fehler), ende;
       !fehler && it != ende; it.increment(fehler)) {
    if (it->is_regular_file(fehler) && IstBibliothek(it->path())) dateien.push_back(it->path());
  }
  // Directory iteration has no defined order.
  std::sort(dateien.begin(), dateien.end());
  for (const fs::path& datei : dateien) DllInfo(datei.string(), pfade, namen);
}

void DllInfo(const std::string& pfad, std::vector<std::string>& pfade, std::vector<std::string>& namen) {
  pfade.push_back(pfad);
  std::string name = "Fehlerhafte dll";
  // RTLD_NOW makes unresolved symbols fail here rather than during a later call; RTLD_LOCAL keeps
  // the equally named exports of different libraries apart.
  if (void* bibliothek = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    std::string version, autor, bezeichnung;
    if (TextAbfragen(bibliothek, "dllVersion", version) && TextAbfragen(bibliothek, "Autor", autor) &&
        TextAbfragen(bibliothek, "Bezeichnung", bezeichnung)) {
      name = bezeichnung + "  Version " + version + " (" + autor + ")";
    }
    dlclose(bibliothek);
  }
  namen.push_back(name);
}

/*
 * Turns the library name a train carries into a path inside one fixed folder, loads the library
 * from there and calls its exported functions. Drawing a picture and opening the settings both go
 * through the same path check and loader, while the listing walks the folder itself and opens each
 * regular file it finds. A library is held by a local object, so functions fetched from it are
 * called only while that object exists. A picture that cannot be made gives an empty path.
 */
#include "run/BuchfahrplanDll.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/dynlib/DynamicLibrary.h"
#include "run/RunVerzeichnisse.h"

namespace {

using TFahrplanErzeugen = void (*)(const char* datenverzeichnis, const char* rohdatei, const char* bilddatei);
using TText = const char* (*)();
using TConfig = void (*)(void* fenster);

std::string Klein(std::string t) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // bytes of umlauts can be as plain char.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

// Only t is lowered, so ende must be given in lower case.
bool Endet(const std::string& t, const std::string& ende) {
  return t.size() >= ende.size() && Klein(t.substr(t.size() - ende.size())) == ende;
}

void Melden(const std::string& datei, const std::string& text) {
  MeldungAusgeben(datei, text, 2);
}

// Loads the library a train names; false (reported) when it does not load.
bool Laden(platform::DynamicLibrary& lib, const std::string& name) {
  const std::string pfad = BuchfahrplanDllPfad(name);
  if (pfad.empty()) return false;
  if (!lib.open(pfad)) {
    Melden(pfad, "Buchfahrplan-Bibliothek konnte nicht geladen werden (" + lib.error() + ")");
    return false;
  }
  return true;
}

}  // namespace

std::string BuchfahrplanDllOrdner() { return Programmverzeichnis + "_InstSetup/lib/Buchfahrplan/"; }

std::string BuchfahrplanDllPfad(const std::string& name) {
  std::string datei = name;
  // Unifying the slashes first lets one prefix and one separator check serve both spellings:
  // "_InstSetup/lib/Buchfahrplan/abc.dll" becomes "abc.dll". The prefix is compared in lower case,
  // but the rest of the name keeps its case.
  std::replace(datei.begin(), datei.end(), '/', '\\');
  static const std::string kOrdner = "_instsetup\\lib\\buchfahrplan\\";
  if (Klein(datei).rfind(kOrdner, 0) == 0) datei.erase(0, kOrdner.size());
  if (datei.empty()) return {};
  // The folder prefix is gone by now, so a separator still in the name means another place. The
  // colon catches drive forms such as "C:abc.dll", which have no separator.
  if (datei.find('\\') != std::string::npos || datei.find(':') != std::string::npos || datei == "." ||
      datei == "..") {
    Melden(name, "Buchfahrplan-Bibliothek wird nur über ihren Dateinamen im Ordner _InstSetup\\lib\\Buchfahrplan "
                 "geladen: \"" + name + "\" abgelehnt");
    return {};
  }
  const std::string ordner = BuchfahrplanDllOrdner();
  std::error_code ec;
  if (Endet(datei, ".dll")) {
    // "abc.DLL" is looked for as "abc.so" first; if both files are installed, the ".so" is taken.
    const std::string so = datei.substr(0, datei.size() - 4) + ".so";
    if (std::filesystem::is_regular_file(ordner + so, ec)) return ordner + so;
  }
  // A library that is not installed leaves the train without a picture,
  // as one that does not load would.
  if (!std::filesystem::is_regular_file(ordner + datei, ec)) return {};
  return ordner + datei;
}

std::string BuchfahrplanBildErzeugen(const std::string& rohDatei, const std::string& dll, const std::string& name) {
  if (rohDatei.empty() || dll.empty()) return {};
  platform::DynamicLibrary lib;
  if (!Laden(lib, dll)) return {};
  const std::string bild = RunTempVerzeichnis() + DateinamenTeil(name) + ".bmp";
  auto erzeugen = lib.function<TFahrplanErzeugen>("FahrplanErzeugen");
  if (!erzeugen) {
    Melden(dll, "Buchfahrplan-Bibliothek ohne Funktion FahrplanErzeugen");
    return {};
  }
  // Whatever the call leaves under this name is the library's picture.
  std::error_code ec;
  std::filesystem::remove(bild, ec);
  // The function returns nothing, so the file it leaves behind is the only sign of success.
  erzeugen(Datenverzeichnis.c_str(), rohDatei.c_str(), bild.c_str());
  if (!std::filesystem::is_regular_file(bild, ec)) {
    Melden(dll, "Buchfahrplan-Bibliothek hat kein Bild geschrieben");
    return {};
  }
  return bild;
}

std::vector<TBuchfahrplanDll> BuchfahrplanDllsAuflisten() {
  std::vector<TBuchfahrplanDll> liste;
  std::error_code ec;
  // With the error code a missing folder gives an empty list instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(BuchfahrplanDllOrdner(), ec)) {
    if (!e.is_regular_file(ec)) continue;
    TBuchfahrplanDll d{e.path().filename().string(), "Fehlerhafte dll"};
    platform::DynamicLibrary lib;
    if (lib.open(e.path().string())) {
      auto version = lib.function<TText>("dllVersion");
      auto autor = lib.function<TText>("Autor");
      auto bezeichnung = lib.function<TText>("Bezeichnung");
      const char* v = version ? version() : nullptr;
      const char* a = autor ? autor() : nullptr;
      const char* b = bezeichnung ? bezeichnung() : nullptr;
      // All three texts are needed, otherwise the entry keeps its error text. They are copied into
      // a std::string here, while the library object still exists.
      if (v && a && b) d.Text = std::string(b) + "  Version " + v + " (" + a + ")";
    }
    liste.push_back(std::move(d));
  }
  // The directory iterator promises no order.
  std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) { return a.Datei < b.Datei; });
  return liste;
}

void BuchfahrplanDllKonfigurieren(const std::string& dll, void* fenster) {
  platform::DynamicLibrary lib;
  if (!Laden(lib, dll)) return;
  // A library without "Config" is passed over without a message.
  if (auto config = lib.function<TConfig>("Config")) config(fenster);
}

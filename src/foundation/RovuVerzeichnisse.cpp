/*
 * Works out the folders for reading and saving data, and converts file names between the stored
 * form with backslashes and the form used on the disk. VerzeichnisseInitialisieren sets the shared
 * Datenverzeichnis, on which most of the folder functions rely, so it has to run before them.
 * While Datenverzeichnis and Demoverzeichnis name the same folder, saving goes to a folder of the
 * user's own, and LeseVerzeichnis prefers a file found there. Helpers for semicolon lists, file
 * name parts and the local time complete it.
 */
#include "foundation/RovuVerzeichnisse.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRegistry.h"
#include "platform/fs/DataPath.h"

namespace fs = std::filesystem;

namespace {

// An empty path stays empty and does not become "/", so callers can still recognise a missing
// value.
std::string MitTrenner(std::string pfad) {
  if (!pfad.empty() && pfad.back() != '/' && pfad.back() != '\\') pfad += '/';
  return pfad;
}

std::string ProgrammOrdner() {
  std::error_code fehler;
  const fs::path programm = fs::read_symlink("/proc/self/exe", fehler);
  // If the link cannot be read, the current folder stands in for the program's.
  if (fehler) return MitTrenner(fs::current_path(fehler).string());
  return MitTrenner(programm.parent_path().string());
}

std::string HeimOrdner() {
  const char* heim = std::getenv("HOME");
  // "/" stands for an unset or empty HOME; EigenesVerzeichnis relies on that value to recognise
  // that there is no home folder.
  return heim && *heim ? heim : "/";
}

// The documents folder the user chose in "user-dirs.dirs" (XDG_DOCUMENTS_DIR),
// else ~/Documents.
std::string DokumenteOrdner() {
  const std::string heim = HeimOrdner();
  const char* konfig = std::getenv("XDG_CONFIG_HOME");
  const fs::path datei = fs::path(konfig && *konfig ? konfig : heim + "/.config") / "user-dirs.dirs";
  std::ifstream ein(datei);
  std::string zeile;
  while (std::getline(ein, zeile)) {
    const std::string schluessel = "XDG_DOCUMENTS_DIR=";
    if (zeile.rfind(schluessel, 0) != 0) continue;
    std::string wert = zeile.substr(schluessel.size());
    if (wert.size() >= 2 && wert.front() == '"' && wert.back() == '"') wert = wert.substr(1, wert.size() - 2);
    // The file writes paths relative to the home folder with a literal $HOME: with HOME=/home/a,
    // "$HOME/Dokumente" becomes "/home/a/Dokumente". A value that is still not absolute is passed
    // over and the search goes on.
    if (wert.rfind("$HOME", 0) == 0) wert = heim + wert.substr(5);
    if (!wert.empty() && wert.front() == '/') return wert;
  }
  return heim + "/Documents";
}

bool IstTrenner(char c) { return c == '\\' || c == '/'; }

}  // namespace

// Set during static initialisation; initialisers in other source files must not count on it, as
// their order is not fixed.
std::string Programmverzeichnis = ProgrammOrdner();
std::string Datenverzeichnis;
std::string Demoverzeichnis;

std::string StandardDatenVerzeichnis() { return MitTrenner(DokumenteOrdner()) + "Rovu3/"; }

std::string EigenesVerzeichnis() {
  // Empty means that no folder of the user's own applies. The comparison is textual after
  // normalising, so "/a/./b/" equals "/a/b/", but both must agree on the trailing separator.
  if (Demoverzeichnis.empty() ||
      fs::path(Datenverzeichnis).lexically_normal() != fs::path(Demoverzeichnis).lexically_normal())
    return {};
  const char* daten = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored and the default below the home folder used.
  if (daten && *daten == '/') return MitTrenner(daten) + "rovu/demo/";
  const std::string heim = HeimOrdner();
  if (heim == "/") return {};
  return MitTrenner(heim) + ".local/share/rovu/demo/";
}

// Decided for each file: one the user has saved hides the demo file of the same name, the others
// still come from the demo data.
std::string LeseVerzeichnis(std::string_view name) {
  const std::string eigenes = EigenesVerzeichnis();
  return !eigenes.empty() && DateiVorhanden(eigenes, name) ? eigenes : Datenverzeichnis;
}

namespace {

TEigenerOrdnerHinweis& Hinweis() {
  // Created on first use, so the notice can be set at any time, even during static initialisation.
  static TEigenerOrdnerHinweis hinweis;
  return hinweis;
}

}  // namespace

void EigenerOrdnerHinweisSetzen(TEigenerOrdnerHinweis hinweis) { Hinweis() = std::move(hinweis); }

std::string SpeicherVerzeichnis() {
  const std::string eigenes = EigenesVerzeichnis();
  if (eigenes.empty()) return Datenverzeichnis;
  std::error_code fehler;
  // The notice is given only when the folder is created by this call. If that fails, the path is
  // returned all the same and the error shows when something is written there.
  if (!fs::exists(eigenes, fehler) && fs::create_directories(eigenes, fehler)) {
    const std::string text =
        "Die Demodaten gehören zum Programm: was Sie dazu speichern (Tastatur-, Controller- und "
        "Fahrpultbelegungen, die Energiebestenliste), steht in Ihrem eigenen Ordner";
    MeldungAusgeben(DateinameAnzeigen(eigenes), text, 3);
    if (Hinweis()) Hinweis()(text + " " + DateinameAnzeigen(eigenes) + ".");
  }
  return eigenes;
}

void VerzeichnisseInitialisieren(bool ini) {
  Programmverzeichnis = ProgrammOrdner();
  // Cleared first, so a repeated call does not keep the old folder; a missing key and an empty
  // entry both end at the default.
  Datenverzeichnis.clear();
  TRovuRegistry registry(ini, false);
  registry.RootKey(platform::RegistryRoot::LocalMachine);
  if (registry.OpenKey("Software", false) && registry.OpenKey("Rovu3", false)) {
    Datenverzeichnis = MitTrenner(registry.ReadString("DatenDir"));
  }
  if (Datenverzeichnis.empty()) Datenverzeichnis = StandardDatenVerzeichnis();
}

std::string DateiendungEntfernen(std::string_view name) {
  const size_t punkt = name.rfind('.');
  // A leading dot does not start an extension: ".rovu" stays whole, while "a.b.trn" becomes "a.b".
  if (punkt == std::string_view::npos || punkt == 0) return std::string(name);
  return std::string(name.substr(0, punkt));
}

// Changes only the part after the last separator; the folders must keep the names they have on the
// disk. "Züge/Köln*1.trn" becomes "Züge/Koeln1.trn".
std::string DateinameUmsetzen(std::string_view pfad) {
  size_t anfang = 0;
  for (size_t i = 0; i < pfad.size(); ++i) {
    if (IstTrenner(pfad[i])) anfang = i + 1;
  }
  std::string ergebnis(pfad.substr(0, anfang));
  static constexpr std::string_view kVerboten = "\"'*/:<>?@\\`|";
  for (size_t i = anfang; i < pfad.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(pfad[i]);
    if (c >= 0x20 && c <= 0x7E) {
      if (kVerboten.find(static_cast<char>(c)) == std::string_view::npos) ergebnis += static_cast<char>(c);
      continue;
    }
    if (c < 0x80) continue;
    // A UTF-8 sequence: umlauts and sharp s are spelt out, the rest dropped.
    // A stray byte that no valid sequence follows drops alone, so the
    // characters after it survive.
    size_t laenge = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Shortens the sequence to the bytes really present: 0xC3 followed by "a" gets length 1, so
    // only 0xC3 drops and the "a" is kept.
    for (size_t k = 1; k < laenge; ++k) {
      if (i + k >= pfad.size() || (static_cast<unsigned char>(pfad[i + k]) & 0xC0) != 0x80) {
        laenge = k;
        break;
      }
    }
    if (c == 0xC3 && i + 1 < pfad.size()) {
      switch (static_cast<unsigned char>(pfad[i + 1])) {
        case 0x84: ergebnis += "Ae"; break;
        case 0x96: ergebnis += "Oe"; break;
        case 0x9C: ergebnis += "Ue"; break;
        case 0xA4: ergebnis += "ae"; break;
        case 0xB6: ergebnis += "oe"; break;
        case 0xBC: ergebnis += "ue"; break;
        case 0x9F: ergebnis += "ss"; break;
        default: break;
      }
    }
    // One less than the length, as the loop adds the last step itself.
    i += laenge - 1;
  }
  return ergebnis;
}

std::string DateinameBereinigen(std::string_view pfad) { return DateinameUmsetzen(pfad); }

void VerzeichnisseAnlegen(std::string_view pfad) {
  // Starts at 1 so that a leading "/" is not taken for a folder to create. What follows the last
  // separator counts as the file name: "a/b/c.trn" creates "a" and then "a/b". Errors are not
  // passed on.
  for (size_t i = 1; i < pfad.size(); ++i) {
    if (!IstTrenner(pfad[i]) || IstTrenner(pfad[i - 1])) continue;
    std::string teil(pfad.substr(0, i));
    for (char& c : teil) {
      if (c == '\\') c = '/';
    }
    std::error_code fehler;
    if (!fs::exists(teil, fehler)) fs::create_directory(teil, fehler);
  }
}

bool DateiVorhanden(std::string_view basis, std::string_view name) {
  std::error_code fehler;
  return fs::is_regular_file(platform::resolveDataPath(name, std::string(basis)), fehler);
}

void TextZuListe(std::string_view text, std::vector<std::string>& liste) {
  liste.clear();
  size_t anfang = 0;
  for (size_t semikolon; (semikolon = text.find(';', anfang)) != std::string_view::npos; anfang = semikolon + 1) {
    liste.emplace_back(text.substr(anfang, semikolon - anfang));
  }
  // A closing semicolon adds no empty entry, but empty ones in between are kept: "a;;b;" gives
  // "a", "" and "b". This matches ListeZuText, which ends each entry with a semicolon.
  if (anfang < text.size()) liste.emplace_back(text.substr(anfang));
}

std::string ListeZuText(const std::vector<std::string>& liste) {
  std::string text;
  // Works on a copy, as a semicolon inside an entry would split it on reading; it becomes a comma
  // and is not turned back.
  for (std::string eintrag : liste) {
    for (char& c : eintrag) {
      if (c == ';') c = ',';
    }
    text += eintrag + ";";
  }
  return text;
}

std::string DatenordnerRelativ(const std::string& pfad) {
  const std::filesystem::path p(pfad), daten(Datenverzeichnis);
  std::string relativ = p.lexically_normal().lexically_relative(daten.lexically_normal()).string();
  // A path outside the data folder has no relative form to store and is returned unchanged.
  if (relativ.empty() || relativ.rfind("..", 0) == 0) return pfad;
  for (char& c : relativ) {
    if (c == '/') c = '\\';
  }
  return relativ;
}

std::string DateinameAnzeigen(std::string_view gespeichert) {
  std::string name(gespeichert);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

std::string DateinameWieAufDerPlatte(std::string_view gespeichert) {
  if (gespeichert.empty()) return {};
  const std::filesystem::path pfad = platform::resolveDataPath(gespeichert, Datenverzeichnis);
  std::error_code fehler;
  // A file that does not exist has no spelling on the disk to take over, so the stored name is
  // shown with its separators changed.
  if (!std::filesystem::exists(pfad, fehler)) return DateinameAnzeigen(gespeichert);
  if (platform::isAbsoluteStoredName(gespeichert)) return pfad.string();
  return DateinameAnzeigen(
      pfad.lexically_normal().lexically_relative(std::filesystem::path(Datenverzeichnis).lexically_normal()).string());
}

std::string DateinameSpeichern(std::string_view eingabe) {
  std::string name(eingabe);
  // A leading "/" marks an absolute path, which keeps its slashes; "Demo/a.trn" is stored as
  // "Demo\a.trn".
  if (!name.starts_with('/')) std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

double Jetzt() {
  const auto jetzt = std::chrono::system_clock::now();
  const std::time_t sekunden = std::chrono::system_clock::to_time_t(jetzt);
  std::tm ortszeit{};
  localtime_r(&sekunden, &ortszeit);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(jetzt.time_since_epoch()).count() % 1000;
  // Local wall-clock seconds since 1970, then days since 1899-12-30.
  const double lokal = static_cast<double>(sekunden + ortszeit.tm_gmtoff) + static_cast<double>(ms) / 1000.0;
  // 25569 is the number of days from 1899-12-30 to 1970-01-01. Noon on 1970-01-02 local time is
  // 129600 seconds, or 1.5 days, and gives 25570.5.
  return lokal / 86400.0 + 25569.0;
}

// Accepts both separators, so it works on stored names and disk paths alike; a path ending in a
// separator gives an empty name.
std::string DateinameOhnePfad(std::string_view pfad) {
  const auto pos = pfad.find_last_of("\\/");
  return std::string(pos == std::string_view::npos ? pfad : pfad.substr(pos + 1));
}

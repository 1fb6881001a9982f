/*
 * Reads and changes entries of an INI file without keeping its content between calls. Each
 * operation loads the lines afresh through Zeilen, so it sees what was saved before. Reading walks
 * the lines and remembers whether the current section is the wanted one; writing edits the line
 * list in memory and hands the whole text to atomicSave.
 */
#include "foundation/RovuIniDatei.h"

#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include "foundation/RovuMeldungen.h"
#include "platform/fs/AtomicSave.h"

namespace {

bool GleichOhneGross(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds only ASCII letters; other bytes, such as those of umlauts, must match exactly.
    auto klein = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (klein(a[i]) != klein(b[i])) return false;
  }
  return true;
}

std::string_view Getrimmt(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

std::vector<std::string> Zeilen(const std::filesystem::path& pfad) {
  std::vector<std::string> zeilen;
  std::ifstream datei(pfad, std::ios::binary);
  std::string zeile;
  try {
    while (std::getline(datei, zeile)) {
      // Binary mode keeps the "\r" of a CRLF line. It is removed here because Schreiben adds its
      // own, which would otherwise double it.
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      zeilen.push_back(std::move(zeile));
    }
  } catch (const std::bad_alloc&) {
    // Reads never fail: a file too big to hold reads as empty.
    std::vector<std::string>().swap(zeilen);
    SpeichermangelMelden(pfad.string());
  }
  return zeilen;
}

// The section name of a "[name]" line, or nothing.
std::optional<std::string_view> SektionsName(std::string_view zeile) {
  zeile = Getrimmt(zeile);
  // The length check keeps a lone "[" or "]" from being cut. Spaces inside the brackets belong to
  // the name.
  if (zeile.size() >= 2 && zeile.front() == '[' && zeile.back() == ']') return zeile.substr(1, zeile.size() - 2);
  return std::nullopt;
}

// Splits an entry line; false for comments, blank lines and section lines.
bool EintragIniDatei(std::string_view zeile, std::string_view& name, std::string_view& wert) {
  const std::string_view t = Getrimmt(zeile);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  // The first "=" separates, so "a=b=c" gives the name "a" and the value "b=c".
  const size_t gleich = t.find('=');
  if (gleich == std::string_view::npos) return false;
  name = Getrimmt(t.substr(0, gleich));
  wert = Getrimmt(t.substr(gleich + 1));
  return !name.empty();
}

}  // namespace

bool TIniDatei::SektionVorhanden(std::string_view sektion) const {
  bool drin = false;
  for (const std::string& zeile : Zeilen(pfad_)) {
    if (auto s = SektionsName(zeile)) {
      drin = GleichOhneGross(*s, sektion);
      continue;
    }
    std::string_view name, wert;
    // A header alone is not enough: the section counts as present only once it holds an entry.
    if (drin && EintragIniDatei(zeile, name, wert)) return true;
  }
  return false;
}

std::optional<std::string> TIniDatei::Lesen(std::string_view sektion, std::string_view name) const {
  bool drin = false;
  for (const std::string& zeile : Zeilen(pfad_)) {
    if (auto s = SektionsName(zeile)) {
      drin = GleichOhneGross(*s, sektion);
      continue;
    }
    std::string_view n, wert;
    // Copied into a string because the view points into the line list, which ends with the loop.
    if (drin && EintragIniDatei(zeile, n, wert) && GleichOhneGross(n, name)) return std::string(wert);
  }
  return std::nullopt;
}

bool TIniDatei::Schreiben(std::string_view sektion, std::string_view name, std::string_view wert) {
  std::vector<std::string> zeilen = Zeilen(pfad_);
  const std::string neu = std::string(name) + "=" + std::string(wert);
  bool drin = false;
  size_t sektionsEnde = zeilen.size();  // where a new entry of the section goes
  bool sektionGefunden = false;
  bool gesetzt = false;
  for (size_t i = 0; i < zeilen.size() && !gesetzt; ++i) {
    if (auto s = SektionsName(zeilen[i])) {
      // Only the first section of that name is edited. Lesen meets it first too, so it finds the
      // new value.
      if (drin) break;
      drin = GleichOhneGross(*s, sektion);
      if (drin) {
        sektionGefunden = true;
        sektionsEnde = i + 1;
      }
      continue;
    }
    if (!drin) continue;
    std::string_view n, w;
    if (EintragIniDatei(zeilen[i], n, w) && GleichOhneGross(n, name)) {
      zeilen[i] = neu;
      gesetzt = true;
    } else if (!Getrimmt(zeilen[i]).empty()) {
      // Moves past comments and entries but not blank lines. With "[A]", "x=1", "", "[B]" a new
      // entry for A goes to index 2, ahead of the blank line.
      sektionsEnde = i + 1;
    }
  }
  if (!gesetzt) {
    if (sektionGefunden) {
      zeilen.insert(zeilen.begin() + static_cast<std::ptrdiff_t>(sektionsEnde), neu);
    } else {
      zeilen.push_back("[" + std::string(sektion) + "]");
      zeilen.push_back(neu);
    }
  }
  std::ostringstream inhalt;
  // Every line ends in CRLF, including the last one and those that ended in a bare "\n" before.
  for (const std::string& zeile : zeilen) inhalt << zeile << "\r\n";
  return platform::atomicSave(pfad_, inhalt.str());
}

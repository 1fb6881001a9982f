// File-name helpers and the HTML information page of the data-file base.
#include <filesystem>
#include <mutex>

#include "foundation/RovuXMLIntern.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/fs/DataPath.h"

using namespace RovuXMLIntern;

namespace {

// Stored names use backslashes; names of this machine may use slashes.
size_t LetzterTrenner(const std::string& name) { return name.find_last_of("\\/"); }

// The separator stays at the end: "a\b.ls" gives "a\", and a name without one gives an empty text.
std::string Verzeichnis(const std::string& name) {
  const size_t t = LetzterTrenner(name);
  return t == std::string::npos ? std::string() : name.substr(0, t + 1);
}

// Only the letters a to z are folded, byte by byte; other characters, umlauts among them, must
// match exactly. Slash and backslash count as equal.
bool GleichOhneGrossXMLObjektSeite(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x == '/') x = '\\';
    if (y == '/') y = '\\';
    if (x != y) return false;
  }
  return true;
}

// Values put into the page are text, not markup.
std::string HtmlText(const std::string& text) {
  std::string aus;
  aus.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': aus += "&amp;"; break;
      case '<': aus += "&lt;"; break;
      case '>': aus += "&gt;"; break;
      default: aus += c;
    }
  }
  return aus;
}

}  // namespace

std::string TRovuXMLObjekt::DateiVerzeichnis() const { return Verzeichnis(Info.Dateiname); }

// Puts the directory before a name without a backslash; an empty name stays empty, so "no file"
// does not turn into a directory.
void TRovuXMLObjekt::PfadErgaenzen(std::string& dateiname, const std::string& verzeichnis) {
  if (!dateiname.empty() && dateiname.find('\\') == std::string::npos) dateiname = verzeichnis + dateiname;
}

void TRovuXMLObjekt::PfadKuerzen(TDatei& datei, const std::string& verzeichnis) {
  const size_t t = LetzterTrenner(datei.Dateiname);
  if (t == std::string::npos) return;
  // Both sides end in their separator, so only a file directly in the directory is shortened; one
  // in a subdirectory keeps its full path.
  if (GleichOhneGrossXMLObjektSeite(datei.Dateiname.substr(0, t + 1), verzeichnis)) datei.Dateiname.erase(0, t + 1);
}

void TRovuXMLObjekt::PlatzhalterErsetzen(const std::string& platzhalter, const std::string& text,
                                          std::string& seite) {
  seite = AllesErsetzen(seite, platzhalter, text);
}

// Each value is escaped by itself, and the "<p>" between them remains markup.
std::string TRovuXMLObjekt::InfoHTML() {
  const std::string text = HtmlText(Info.DateiTyp) + "<p>" + HtmlText(Info.Dateiname) + "<p>" +
                           HtmlText(Info.Version) + "<p>" + HtmlText(Info.Beschreibung) + "<p>" +
                           HtmlText(Info.DateiKategorie) + "<p>";
  return HTMLSeite(text);
}

std::string TRovuXMLObjekt::HTMLSeite(const std::string& text) {
  const std::string programm = Programmverzeichnis;
  std::string seite, inhalt, fehler;
  // Qualified, because the member DateiLesen would hide the function that reads a whole file.
  if (RovuXMLIntern::DateiLesen(platform::resolveDataPath("_InstSetup\\basis.htm", programm).string(), inhalt,
                                fehler)) {
    seite = ZeilenVerbinden(inhalt);
  } else {
    // Without the template the text alone still describes the file.
    seite = "@TEXT@";
  }

  // The pictures the page names are copied beside the page.
  const std::string temp = TempVerzeichnisHolen();
  if (!temp.empty()) {
    static constexpr std::string_view marke = "src=\"";
    for (size_t pos = seite.find(marke); pos != std::string::npos; pos = seite.find(marke, pos + 1)) {
      const size_t start = pos + marke.size();
      const size_t ende = seite.find('"', start);
      // An unclosed quote ends the search, since no name can be cut out.
      if (ende == std::string::npos) break;
      const std::string name = seite.substr(start, ende - start);
      const std::filesystem::path quelle = platform::resolveDataPath("_InstSetup\\" + name, programm);
      // Only the last part of the path is kept, so all pictures land directly in the temporary
      // directory.
      const std::filesystem::path ziel = std::filesystem::path(temp) / quelle.filename();
      std::error_code ec;
      // With the error code a missing picture does not throw, and the page is still built.
      std::filesystem::copy_file(quelle, ziel, std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
  // Comes after the search for pictures, so a src=" inside the inserted text is not taken for one
  // of the template's.
  PlatzhalterErsetzen("@TEXT@", text, seite);
  return seite;
}

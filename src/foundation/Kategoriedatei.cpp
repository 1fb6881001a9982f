/*
 * Turns the tab-indented text of a category file into a tree of nodes and back, and carries that
 * text between the data folder and memory. Loading resolves the stored name, reads all bytes and
 * hands them to the parser, which hangs each line into the list that the last nodes above it lead
 * to. Saving walks the tree depth-first and gives the finished text to the atomic save. Failed
 * reads and writes are reported and returned as false, while a line indented too far is reported
 * and still kept.
 */
#include "foundation/Kategoriedatei.h"

#include <fstream>
#include <iterator>
#include <new>

#include "foundation/RovuMeldungen.h"
#include "foundation/Zeichensatz.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"

namespace {

// The children list a node of `tiefe` joins: the path of last nodes holds one
// list per level above it.
std::vector<TKategorieKnoten>& Liste(TKategorieBaum& baum, size_t tiefe) {
  // Needs a last node on each level above `tiefe`, because back() of an empty list is undefined;
  // KategorienAusText ensures this by capping the depth first. Depth 2 leads to
  // baum.back().Kinder.back().Kinder.
  std::vector<TKategorieKnoten>* liste = &baum;
  for (size_t i = 0; i < tiefe; ++i) liste = &liste->back().Kinder;
  return *liste;
}

void SchreibenKategoriedatei(const TKategorieBaum& baum, size_t tiefe, std::string& text) {
  for (const TKategorieKnoten& k : baum) {
    text.append(tiefe, '\t');
    for (char c : k.Text) text += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    text += "\r\n";
    SchreibenKategoriedatei(k.Kinder, tiefe + 1, text);
  }
}

}  // namespace

std::string KategorieDateiName(int art) {
  if (art == KategorieDateiFarben) return "_Setup\\colouring.txt";
  if (art == KategorieDateiKategorien) return "_Setup\\categories.txt";
  return {};
}

TKategorieBaum KategorienAusText(std::string_view inhalt, const std::string& dateiname) {
  TKategorieBaum baum;
  // A byte order mark left in place would become part of the first node's text and hide its
  // leading tabs.
  if (inhalt.starts_with("\xEF\xBB\xBF")) inhalt.remove_prefix(3);
  size_t tiefeDavor = 0;  // depth of the last node; meaningless while the tree is empty
  size_t zeilenNummer = 0;
  while (!inhalt.empty()) {
    // Counted before empty lines are passed over, so a reported number matches the line in the
    // file.
    ++zeilenNummer;
    const size_t ende = inhalt.find('\n');
    std::string_view zeile = inhalt.substr(0, ende);
    // The last line may lack a line feed; npos + 1 would wrap to 0, remove nothing and loop
    // forever.
    inhalt.remove_prefix(ende == std::string_view::npos ? inhalt.size() : ende + 1);
    if (zeile.ends_with('\r')) zeile.remove_suffix(1);
    if (zeile.empty()) continue;
    size_t tiefe = zeile.find_first_not_of('\t');
    if (tiefe == std::string_view::npos) tiefe = zeile.size();
    const std::string_view text = zeile.substr(tiefe);
    // After a node of depth 1 at most 2 tabs fit, so a line with 4 is placed at depth 2.
    const size_t erlaubt = baum.empty() ? 0 : tiefeDavor + 1;
    if (tiefe > erlaubt) {
      const std::string eintrag = "Kategoriedatei: Eintrag \"" + std::string(text) + "\" ";
      MeldungAusgeben(dateiname + ", Zeile " + std::to_string(zeilenNummer),
                      baum.empty() ? eintrag + "ist eingerückt, obwohl kein Eintrag davor steht; er wird auf oberster "
                                               "Ebene eingeordnet"
                                   : eintrag + "ist " + std::to_string(tiefe) + " Tabulatoren eingerückt, höchstens " +
                                         std::to_string(erlaubt) + " passen unter den Eintrag davor; er wird dort "
                                                                   "eingeordnet",
                      2);
      tiefe = erlaubt;
    }
    // The encoding is decided line by line, so a file mixing both encodings still reads.
    Liste(baum, tiefe).push_back({IstUtf8(text) ? std::string(text) : Windows1252NachUtf8(text), {}});
    tiefeDavor = tiefe;
  }
  return baum;
}

std::string KategorienAlsText(const TKategorieBaum& baum) {
  std::string text;
  SchreibenKategoriedatei(baum, 0, text);
  return text;
}

bool KategorieDateiLaden(const std::string& datenordner, const std::string& dateiname, TKategorieBaum& baum) {
  const std::filesystem::path pfad = platform::resolveDataPath(dateiname, datenordner);
  std::error_code fehler;
  std::ifstream datei;
  // A directory or absent file leaves the stream closed, which the is_open() check below turns
  // into the report.
  if (std::filesystem::is_regular_file(pfad, fehler)) datei.open(pfad, std::ios::binary);
  std::string inhalt;
  try {
    inhalt.assign(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    SpeichermangelMelden(pfad.string());
    return false;
  }
  if (!datei.is_open() || datei.bad()) {
    MeldungAusgeben(pfad.string(), "Kategoriedatei " + dateiname + " konnte nicht gelesen werden", 2);
    return false;
  }
  // Assigned only after reading has succeeded, which keeps the caller's tree intact on each
  // failure above.
  baum = KategorienAusText(inhalt, dateiname);
  return true;
}

bool KategorieDateiSpeichern(const std::string& datenordner, const std::string& dateiname,
                             const TKategorieBaum& baum) {
  const std::filesystem::path pfad = platform::resolveDataPath(dateiname, datenordner);
  std::string grund;
  if (platform::atomicSave(pfad, KategorienAlsText(baum), &grund)) return true;
  MeldungAusgeben(grund, "Kategoriedatei " + dateiname + " konnte nicht gespeichert werden", 2);
  return false;
}

std::string KategoriePfad(const std::vector<std::string>& teile) {
  std::string pfad;
  for (const std::string& teil : teile) pfad += "\\" + teil;
  return pfad;
}

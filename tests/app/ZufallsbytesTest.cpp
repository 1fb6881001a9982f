// Random bytes in the demo files of the six kinds the editors write
// (timetable, train, vehicle, cab, landscape, input layout): each damaged
// file is loaded as its editor loads it and saved as its editor saves it.
// An editor asks before it writes over a file it read only in part, so the
// one fault is a file written over unasked that then says something else
// than the damaged file said: what the user wrote (an attribute, a train, a
// letter) lost or changed without a question.
//
// What a file says is read here the way a person reads it, independently of
// the program's reader: elements, attributes in double or single quotes with
// their entities, text that is UTF-8 where it is valid and Windows-1252 byte
// by byte where it is not. Numbers are compared as numbers, a missing
// attribute as its neutral value, line ends inside a value as the format
// has them (none). A file a person cannot read for certain (text between
// tags, an attribute without its quotes, a '<' inside a value) written over
// unasked counts too: what the program made of it was a guess.
//
// The suite runs a few damaged files of each kind; ROVU_ZUFALLSRUNDEN=n runs
// n of each kind (260 gives 1,560 editor saves), ROVU_ZUFALLSSAAT another
// set of seeds. The summary names every file written over with another
// meaning and how its meaning changed (with ROVU_ZUFALLSMELDUNGEN set, also
// what the program said while it read and saved it).
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DemoKopie.h"
#include "EditorSpeichern.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/Zeichensatz.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "input/RovuTastatur.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "models/RovuLandschaftBearbeitung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "vehicle/RovuFahrzeug.h"

namespace zufallsbytes {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void Schreiben(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// ---- a file as a person reads it -------------------------------------------------

struct Element {
  std::string name;
  std::map<std::string, std::string> attribute;
  std::vector<Element> kinder;
};

// The length of the valid UTF-8 sequence at the start of `t`, or 0.
size_t Utf8Laenge(std::string_view t) {
  const auto b = [&](size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0u; };
  const auto folge = [&](size_t i) { return (b(i) & 0xC0) == 0x80; };
  const unsigned c = b(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return folge(1) ? 2 : 0;
  if (c == 0xE0) return b(1) >= 0xA0 && b(1) <= 0xBF && folge(2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return folge(1) && folge(2) ? 3 : 0;
  if (c == 0xED) return b(1) >= 0x80 && b(1) <= 0x9F && folge(2) ? 3 : 0;
  if (c == 0xF0) return b(1) >= 0x90 && b(1) <= 0xBF && folge(2) && folge(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return folge(1) && folge(2) && folge(3) ? 4 : 0;
  if (c == 0xF4) return b(1) >= 0x80 && b(1) <= 0x8F && folge(2) && folge(3) ? 4 : 0;
  return 0;
}

// UTF-8 where it is valid, each other byte as the Windows-1252 character.
std::string Dekodieren(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    const size_t n = Utf8Laenge(bytes);
    if (n > 0) {
      text.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    } else {
      text += Windows1252NachUtf8(bytes.substr(0, 1));
      bytes.remove_prefix(1);
    }
  }
  return text;
}

// Line ends are no characters of the format: consecutive lines read as one.
std::string OhneZeilenenden(std::string text) {
  std::string r;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) continue;
    r += text[i];
  }
  return r;
}

class Lesart {
 public:
  explicit Lesart(std::string_view bytes) : text_(OhneZeilenenden(Dekodieren(bytes))), s_(text_) {}

  // The root element, or nothing (with the reason) when the text is no
  // such file to a reader.
  std::optional<Element> Wurzel() {
    // What stands before the first '<' (a byte-order mark) is no content.
    s_.remove_prefix(std::min(s_.find('<'), s_.size()));
    if (s_.starts_with("<?xml")) {
      const size_t ende = s_.find("?>");
      if (ende == std::string_view::npos) return Fehler("Deklaration ohne Ende");
      s_.remove_prefix(ende + 2);
    }
    Leer();
    std::optional<Element> e = ElementLesen(0);
    if (!e) return std::nullopt;
    Leer();
    if (!s_.empty()) return Fehler("Text nach dem Wurzelknoten");
    return e;
  }
  const std::string& Grund() const { return grund_; }

 private:
  static bool IstLeer(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void Leer() {
    while (!s_.empty() && IstLeer(s_.front())) s_.remove_prefix(1);
  }
  std::nullopt_t Fehler(const std::string& grund) {
    if (grund_.empty()) grund_ = grund + " bei \"" + std::string(s_.substr(0, 24)) + "\"";
    return std::nullopt;
  }
  std::string Name() {
    size_t n = 0;
    while (n < s_.size() && !IstLeer(s_[n]) && std::string_view("<>/=\"'").find(s_[n]) == std::string_view::npos) ++n;
    std::string name(s_.substr(0, n));
    s_.remove_prefix(n);
    return name;
  }
  // The entities of XML; any other '&' stays as written.
  static std::string Entitaeten(std::string_view w) {
    static const std::pair<std::string_view, std::string_view> kEntitaeten[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string r;
    while (!w.empty()) {
      bool ersetzt = false;
      for (const auto& [e, z] : kEntitaeten) {
        if (w.starts_with(e)) {
          r += z;
          w.remove_prefix(e.size());
          ersetzt = true;
          break;
        }
      }
      if (!ersetzt) {
        r += w.front();
        w.remove_prefix(1);
      }
    }
    return r;
  }
  std::optional<Element> ElementLesen(int tiefe) {
    if (tiefe > 100) return Fehler("zu tief");
    if (!s_.starts_with("<")) return Fehler("kein Element");
    s_.remove_prefix(1);
    if (s_.starts_with("!--")) return Fehler("Kommentar");
    Element e;
    e.name = Name();
    if (e.name.empty()) return Fehler("Element ohne Namen");
    while (true) {
      Leer();
      if (s_.starts_with("/>")) {
        s_.remove_prefix(2);
        return e;
      }
      if (s_.starts_with(">")) {
        s_.remove_prefix(1);
        break;
      }
      const std::string name = Name();
      if (name.empty()) return Fehler("Attribut ohne Namen");
      Leer();
      if (!s_.starts_with("=")) return Fehler("Attribut " + name + " ohne \"=\"");
      s_.remove_prefix(1);
      Leer();
      if (s_.empty() || (s_.front() != '"' && s_.front() != '\'')) return Fehler("Attribut " + name + " ohne Anführungszeichen");
      const char zeichen = s_.front();
      s_.remove_prefix(1);
      const size_t ende = s_.find(zeichen);
      if (ende == std::string_view::npos) return Fehler("Wert ohne Ende");
      std::string roh(s_.substr(0, ende));
      if (roh.find('<') != std::string::npos) return Fehler("'<' im Wert von " + name);
      s_.remove_prefix(ende + 1);
      if (!e.attribute.emplace(name, Entitaeten(roh)).second) return Fehler("Attribut " + name + " doppelt");
    }
    while (true) {
      Leer();
      if (s_.starts_with("</")) {
        // The name of a closing tag adds nothing: it closes the element.
        s_.remove_prefix(2);
        const size_t ende = s_.find_first_of("<>\"=/");
        if (ende == std::string_view::npos || s_[ende] != '>') return Fehler("Schlusstag ohne '>'");
        s_.remove_prefix(ende + 1);
        return e;
      }
      if (!s_.starts_with("<")) return Fehler(s_.empty() ? "Datei endet im Element " + e.name : "Text zwischen Tags");
      std::optional<Element> kind = ElementLesen(tiefe + 1);
      if (!kind) return std::nullopt;
      e.kinder.push_back(std::move(*kind));
    }
  }

  std::string text_;
  std::string_view s_;
  std::string grund_;
};

// Blanks and tabs around a text are no part of a number or date.
std::string Getrimmt(std::string w) {
  while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.erase(0, 1);
  while (!w.empty() && (w.back() == ' ' || w.back() == '\t')) w.pop_back();
  return w;
}

// The numbers of a date-time "y-m-d[ h:n:s]", or nothing.
std::optional<std::vector<long>> DatumZeit(const std::string& w) {
  std::vector<long> teile;
  std::string zahl;
  for (size_t i = 0; i <= w.size(); ++i) {
    const char c = i < w.size() ? w[i] : ';';
    if (c >= '0' && c <= '9') {
      zahl += c;
      continue;
    }
    const char erwartet = teile.size() < 2 ? '-' : teile.size() == 2 ? ' ' : ':';
    if (zahl.empty() || zahl.size() > 6 || (c != ';' && c != erwartet)) return std::nullopt;
    teile.push_back(std::stol(zahl));
    zahl.clear();
  }
  if (teile.size() != 3 && teile.size() != 6) return std::nullopt;
  return teile;
}

// A number as a person reads it: blanks around, "." or "," as separator.
std::optional<double> Zahl(std::string w) {
  w = Getrimmt(std::move(w));
  for (char& c : w) c = c == ',' ? '.' : c;
  if (w.empty() || w.find_first_not_of("+-.0123456789eE") != std::string::npos) return std::nullopt;
  char* ende = nullptr;
  const double d = std::strtod(w.c_str(), &ende);
  if (ende != w.c_str() + w.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

bool GleicherWert(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Hexadecimal digits in either case.
  if (a.size() == b.size() && a.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos &&
      b.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos &&
      std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::toupper(x) == std::toupper(y); }))
    return true;
  if (const auto x = DatumZeit(Getrimmt(a)), y = DatumZeit(Getrimmt(b)); x && y) return *x == *y;
  const auto x = Zahl(a.empty() ? "0" : a), y = Zahl(b.empty() ? "0" : b);
  if (!x || !y) return false;
  // Single-precision fields are written to the float they hold.
  return *x == *y || static_cast<float>(*x) == static_cast<float>(*y);
}

// The files of the data folder before and after a save, to follow a
// timetable's train to its file.
struct Stand {
  const fs::path& ordner;
  const std::map<fs::path, std::string>& vorher;
  const std::map<fs::path, std::string>& nachher;
};

fs::path Pfad(const fs::path& ordner, std::string name) {
  for (char& c : name) c = c == '\\' ? '/' : c;
  return ordner / name;
}

std::string Unterschied(const Element& a, const Element& b, const std::string& ort, const Stand& stand);

// The file a data file names, its case aside as the program takes it.
const std::string* Datei(const std::map<fs::path, std::string>& dateien, const fs::path& pfad) {
  const auto klein = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  for (const auto& [p, inhalt] : dateien)
    if (klein(p.string()) == klein(pfad.string())) return &inhalt;
  return nullptr;
}

// A timetable names its trains by file: the same train under another file
// name (saved under the number it now has) says the same.
bool GleicherZug(const std::string& a, const std::string& b, const Stand& stand) {
  const std::string* va = Datei(stand.vorher, Pfad(stand.ordner, a));
  const std::string* nb = Datei(stand.nachher, Pfad(stand.ordner, b));
  if (!va || !nb) return false;
  Lesart la(*va), lb(*nb);
  const std::optional<Element> x = la.Wurzel(), y = lb.Wurzel();
  return x && y && Unterschied(*x, *y, "", stand).empty();
}

// Where two readings differ, empty when they say the same. The Info's kind
// and versions are the writer's stamp, and so are the timetable a train file
// names (the one it is saved with) and the companion a landscape names (the
// reader takes the one named after the landscape file).
std::string Unterschied(const Element& a, const Element& b, const std::string& ort, const Stand& stand) {
  const std::string hier = ort + "/" + a.name;
  if (a.name != b.name) return hier + ": Element heißt " + b.name;
  if (hier == "/Rovu/Zug/Datei" || hier == "/Rovu/Landschaft/lsb") return {};
  std::map<std::string, std::string> x = a.attribute, y = b.attribute;
  if (a.name == "Info") {
    for (auto* m : {&x, &y}) {
      m->erase("DateiTyp");
      m->erase("Version");
      m->erase("MinVersion");
    }
  }
  for (const auto* m : {&x, &y}) {
    for (const auto& [name, wert] : *m) {
      const auto ia = x.find(name), ib = y.find(name);
      const std::string wa = ia == x.end() ? "" : ia->second, wb = ib == y.end() ? "" : ib->second;
      if (GleicherWert(wa, wb)) continue;
      if (hier == "/Rovu/Fahrplan/Zug/Datei" && name == "Dateiname" && GleicherZug(wa, wb, stand)) continue;
      return hier + " " + name + ": \"" + wa + "\" -> \"" + wb + "\"";
    }
  }
  for (size_t i = 0; i < std::max(a.kinder.size(), b.kinder.size()); ++i) {
    if (i >= a.kinder.size()) return hier + ": Element " + b.kinder[i].name + " hinzugekommen";
    if (i >= b.kinder.size()) return hier + ": Element " + a.kinder[i].name + " fehlt";
    const std::string u = Unterschied(a.kinder[i], b.kinder[i], hier, stand);
    if (!u.empty()) return u;
  }
  return {};
}

// How the meaning of a file changed from `vorher` to `nachher`; empty when
// it did not.
std::string Bedeutungswandel(const fs::path& datei, const Stand& stand) {
  const std::string& vorher = stand.vorher.at(datei);
  const std::string& nachher = stand.nachher.at(datei);
  if (datei.extension() == ".lsb") return vorher == nachher ? "" : "Geometrie anders";
  Lesart la(vorher), lb(nachher);
  const std::optional<Element> a = la.Wurzel(), b = lb.Wurzel();
  if (!b) return "geschrieben nicht lesbar: " + lb.Grund();
  if (!a) return "beschädigt nicht sicher lesbar (" + la.Grund() + "), ohne Frage überschrieben";
  return Unterschied(*a, *b, "", stand);
}

// ---- the editors -----------------------------------------------------------------

// What an editor did with a damaged file.
enum class Ausgang { NichtGeoeffnet, Gefragt, Unveraendert, Geschrieben };

struct Art {
  const char* name;
  const char* datei;  // the file damaged, below the data folder
  // Loads as the editor does and, unless it would ask, saves as it does.
  std::function<Ausgang(const std::string&)> bearbeiten;
};

template <class T>
Ausgang EinfachBearbeiten(const std::string& datei) {
  auto o = std::make_unique<T>();
  if (o->LadenDatei(Datenverzeichnis, datei, nullptr) != XMLErgebnisOK) return Ausgang::NichtGeoeffnet;
  if (o->Unvollstaendig) return Ausgang::Gefragt;
  EditorSpeichern(nullptr, *o, Datenverzeichnis, datei);
  return Ausgang::Geschrieben;
}

// The timetable editor: the timetable with its trains; it asks when any of
// them was read in part.
Ausgang FahrplanBearbeiten(const std::string&) {
  const std::string datei = "Fahrplaene\\Demo\\Demo.fpn";
  TStwFahrplan f;
  if (f.LadenDatei(Datenverzeichnis, datei, nullptr) != XMLErgebnisOK) return Ausgang::NichtGeoeffnet;
  bool teilweise = f.Unvollstaendig;
  for (const auto& z : f.Zuege) teilweise = teilweise || z->Unvollstaendig;
  if (teilweise) return Ausgang::Gefragt;
  f.SpeichernDatei(Datenverzeichnis, datei, nullptr);
  return Ausgang::Geschrieben;
}

Ausgang FuehrerstandBearbeiten(const std::string& datei) {
  auto f = std::make_unique<TFuehrerstand>();
  bool nurGrafik = false;
  if (f->LadenDatei(Datenverzeichnis, datei, &nurGrafik) != XMLErgebnisOK) return Ausgang::NichtGeoeffnet;
  f->Info.Dateiname = datei;
  f->Laden(true);
  if (f->Unvollstaendig) return Ausgang::Gefragt;
  EditorSpeichern(nullptr, *f, Datenverzeichnis, datei);
  return Ausgang::Geschrieben;
}

Ausgang LandschaftBearbeiten(const std::string& datei) {
  TLandschaftBearbeitung host;
  if (!host.Oeffnen(datei)) return Ausgang::NichtGeoeffnet;
  if (host.Objekt()->Unvollstaendig) return Ausgang::Gefragt;
  host.Speichern();
  return Ausgang::Geschrieben;
}

const Art kArten[] = {
    {"timetable", "Fahrplaene\\Demo\\Demo.fpn", FahrplanBearbeiten},
    {"train", "Fahrplaene\\Demo\\Demo\\VT2803.trn", FahrplanBearbeiten},
    {"vehicle", "Fahrzeuge\\Demo\\Triebwagen.fzg", EinfachBearbeiten<TFahrzeug>},
    {"cab", "Fahrzeuge\\Demo\\Triebwagen.ftd", FuehrerstandBearbeiten},
    {"landscape", "Fahrzeuge\\Demo\\Triebwagen.ls3", LandschaftBearbeiten},
    {"input layout", "_setup\\input\\Rovu-Demo.keyboard.xml", EinfachBearbeiten<TTastatur>},
};


// Every file below the folder with its contents.
std::map<fs::path, std::string> Dateien(const fs::path& ordner) {
  std::map<fs::path, std::string> d;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    if (e.is_regular_file()) d[e.path()] = Lesen(e.path());
  }
  return d;
}

int Zahl(const char* variable, int vorgabe) {
  const char* n = std::getenv(variable);
  return n && std::atoi(n) > 0 ? std::atoi(n) : vorgabe;
}

TEST(Zufallsbytes, NoEditorWritesAFileDamagedByRandomBytesOverUnaskedWithAnotherMeaning) {
  QtAnwendung();
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_setup"});
  const int runden = Zahl("ROVU_ZUFALLSRUNDEN", 12);
  const int saat = Zahl("ROVU_ZUFALLSSAAT", 90);
  // A failed save shows a box: answered, so that the run goes on.
  const testsupport::BoxAntwort boxen(QMessageBox::No);
  const std::map<fs::path, std::string> ganz = Dateien(demo.path());
  std::string zusammenfassung, faelle;
  int gesamt = 0, falsch = 0;
  for (size_t k = 0; k < std::size(kArten); ++k) {
    const Art& art = kArten[k];
    if (const char* nur = std::getenv("ROVU_ZUFALLSART"); nur && std::string(nur) != art.name) continue;
    SCOPED_TRACE(art.name);
    const fs::path pfad = Pfad(demo.path(), art.datei);
    const std::string original = ganz.at(pfad);
    // The undamaged file is saved as it was read: nothing is written.
    ASSERT_EQ(art.bearbeiten(art.datei), Ausgang::Geschrieben);
    ASSERT_EQ(Dateien(demo.path()), ganz);
    std::map<Ausgang, int> ausgaenge;
    int anders = 0;
    for (int runde = Zahl("ROVU_ZUFALLSAB", 0); runde < runden; ++runde) {
      std::mt19937_64 zufall(static_cast<uint64_t>(saat) * 1000003u + k * 10007u + static_cast<uint64_t>(runde));
      std::string beschaedigt = original;
      const int anzahl = 1 + static_cast<int>(zufall() % 3);
      std::string wo;
      for (int i = 0; i < anzahl; ++i) {
        const size_t stelle = zufall() % beschaedigt.size();
        char neu = beschaedigt[stelle];
        while (neu == beschaedigt[stelle]) neu = static_cast<char>(zufall() % 256);
        beschaedigt[stelle] = neu;
        wo += (wo.empty() ? "" : ", ") + std::to_string(stelle) + "=" + std::to_string(static_cast<unsigned char>(neu));
      }
      Schreiben(pfad, beschaedigt);
      const std::map<fs::path, std::string> vorher = Dateien(demo.path());
      Ausgang a;
      std::string gesagt;
      {
        testsupport::MeldungsMitschnitt meldungen;
        a = art.bearbeiten(art.datei);
        for (const auto& m : meldungen.Eintraege())
          if (m.schwere <= 2) gesagt += "\n      gesagt: " + m.text;
      }
      const std::map<fs::path, std::string> nachher = Dateien(demo.path());
      if (a == Ausgang::Geschrieben && nachher == vorher) a = Ausgang::Unveraendert;
      if (std::getenv("ROVU_ZUFALLSBEHALTEN")) {
        for (const auto& [datei, inhalt] : nachher)
          if (!vorher.count(datei) || vorher.at(datei) != inhalt) Schreiben("/tmp/zufall_" + datei.filename().string(), inhalt);
        Schreiben("/tmp/zufall_vorher_" + pfad.filename().string(), beschaedigt);
      }
      ++ausgaenge[a];
      for (const auto& [datei, inhalt] : nachher) {
        const auto v = vorher.find(datei);
        // A file new beside the others (a train saved under the number it
        // now has) writes over nothing.
        if (v == vorher.end() || v->second == inhalt) continue;
        const std::string wandel = Bedeutungswandel(datei, Stand{demo.path(), vorher, nachher});
        if (wandel.empty()) continue;
        ++anders;
        faelle += std::string("  ") + art.name + " Runde " + std::to_string(runde) + " (Bytes " + wo + "): " +
                  datei.lexically_relative(demo.path()).string() + ": " + wandel +
                  (std::getenv("ROVU_ZUFALLSMELDUNGEN") ? gesagt : "") + "\n";
        break;
      }
      // Back to the demo's files for the next round.
      for (const auto& [datei, inhalt] : nachher) {
        const auto g = ganz.find(datei);
        if (g == ganz.end()) fs::remove(datei);
        else if (g->second != inhalt) Schreiben(datei, g->second);
      }
      for (const auto& [datei, inhalt] : ganz) {
        if (!nachher.count(datei)) Schreiben(datei, inhalt);
      }
    }
    gesamt += runden;
    falsch += anders;
    zusammenfassung += std::string("  ") + art.name + ": " + std::to_string(runden) + " Saves, nicht geöffnet " +
                       std::to_string(ausgaenge[Ausgang::NichtGeoeffnet]) + ", gefragt " +
                       std::to_string(ausgaenge[Ausgang::Gefragt]) + ", nichts zu schreiben " +
                       std::to_string(ausgaenge[Ausgang::Unveraendert]) + ", geschrieben " +
                       std::to_string(ausgaenge[Ausgang::Geschrieben]) + ", davon mit anderer Bedeutung " +
                       std::to_string(anders) + "\n";
  }
  std::printf("Zufallsbytes (Saat %d): %d Editor-Saves, %d beschädigte Dateien ungefragt mit anderer Bedeutung "
              "überschrieben\n%s%s",
              saat, gesamt, falsch, zusammenfassung.c_str(), faelle.c_str());
  EXPECT_EQ(falsch, 0) << faelle;
}

}  // namespace zufallsbytes

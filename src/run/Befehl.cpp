// The order configuration and the composition of order templates.
#include "run/Befehl.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"

namespace {

// The text between `anfang` (searched from `von`) and the next `ende`; npos
// in `pos` when there is none.
std::string Zwischen(const std::string& t, size_t von, const std::string& anfang, const std::string& ende,
                     size_t& pos, size_t grenze = std::string::npos) {
  pos = t.find(anfang, von);
  // The limit applies to where the opening marker starts; the text and its end may lie beyond it.
  if (pos == std::string::npos || pos >= grenze) {
    pos = std::string::npos;
    return "";
  }
  const size_t a = pos + anfang.size();
  const size_t e = t.find(ende, a);
  // An opening marker without its end is treated as not found. Otherwise pos is the start of the
  // marker, not of the text, so callers continue at pos + 1 to get past it.
  if (e == std::string::npos) {
    pos = std::string::npos;
    return "";
  }
  return t.substr(a, e - a);
}

// Each "<marke ID=\"name\"" ... "attribut=\"wert\"" in [von, bis).
std::vector<std::pair<std::string, std::string>> Definitionen(const std::string& t, size_t von, size_t bis,
                                                             const std::string& marke, const std::string& attribut) {
  std::vector<std::pair<std::string, std::string>> liste;
  size_t p = von;
  for (;;) {
    size_t pos = 0;
    const std::string id = Zwischen(t, p, "<" + marke + " ID=\"", "\"", pos, bis);
    if (pos == std::string::npos) break;
    size_t wpos = 0;
    const std::string wert = Zwischen(t, pos, attribut + "=\"", "\"", wpos);
    if (wpos == std::string::npos) break;  // no value anywhere after it: dropped
    liste.emplace_back(id, wert);
    p = pos + 1;
  }
  return liste;
}

}  // namespace

// Replaces every occurrence of name. The search resumes behind the inserted value, so a value that
// contains the name itself does not loop forever. An empty name would match everywhere and is
// turned away first.
void AllesErsetzen(std::string& text, const std::string& name, const std::string& wert) {
  if (name.empty()) return;
  for (size_t p = text.find(name); p != std::string::npos; p = text.find(name, p + wert.size())) {
    text.replace(p, name.size(), wert);
  }
}

// ---- configuration ---------------------------------------------------------

bool TBefehlskonfiguration::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) return TRovuXMLObjekt::Lesen(item, daten);
  const std::string& n = item.Name;
  if (n == "Zuordnung") {
    TZuordnung z;
    bool gueltig = true;
    std::string fehler;
    KnotenLesen(daten, [&](const TParse& p, void* d) {
      if (IstKnoten(p)) {
        if (p.Name != "Datei") return false;
        KnotenLesen(d, [&](const TParse& q, void*) { return DateiLesen(q, z.Datei); });
        return true;
      }
      uint8_t* ziel = p.Name == "IDFormular" ? &z.IDFormular
                      : p.Name == "IDStart"  ? &z.IDStart
                      : p.Name == "IDWeg"    ? &z.IDWeg
                      : p.Name == "IDZiel"   ? &z.IDZiel
                                             : nullptr;
      if (!ziel) return false;
      // An ID is hexadecimal: another character would read as a 0 and name
      // another order.
      const std::string_view w = p.Wert;
      if (w.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        fehler = "ID \"" + std::string(w) + "\" ist keine Hexadezimalzahl";
        gueltig = false;
      }
      const uint32_t v = HexWert(w);
      // The cast to a byte below would cut 100 (256) down to 0, which VorlageSuchen takes as
      // matching anything. The test of gueltig keeps the first reason found for this value.
      if (v > 0xFF && gueltig) {
        fehler = "ID über FF";
        gueltig = false;
      }
      *ziel = static_cast<uint8_t>(v);
      return true;
    });
    // An ID that is no byte names no order; the assignment is dropped, and the
    // file is one read in part.
    if (gueltig) {
      Zuordnungen.push_back(std::move(z));
    } else {
      XMLWertAblehnen("Befehlskonfiguration: Zuordnung wird übergangen (" + fehler + ")");
    }
    return true;
  }
  // These five nodes share one shape, so the name only selects the list that receives their Text
  // values.
  std::vector<std::string>* liste = n == "AbfrageFormular"       ? &AbfrageFormular
                                    : n == "AbfrageStart"        ? &AbfrageStart
                                    : n == "AbfrageWeg"          ? &AbfrageWeg
                                    : n == "AbfrageZiel"         ? &AbfrageZiel
                                    : n == "Signalbezeichnungen" ? &Signalbezeichnungen
                                                                 : nullptr;
  if (liste) {
    KnotenLesen(daten, [&](const TParse& p, void* d) {
      if (!IstKnoten(p) || p.Name != "Variante") return false;
      KnotenLesen(d, [&](const TParse& q, void*) {
        if (q.Name != "Text") return false;
        // Texts are appended in file order, and that position is the index by which
        // Signalbezeichnung looks them up. A Variante without a Text adds no entry, so the ones
        // after it move up.
        liste->push_back(q.Wert);
        return true;
      });
      return true;
    });
    return true;
  }
  if (n == "ZugSchlussLaterne") {
    KnotenLesen(daten, [&](const TParse& q, void*) { return DateiLesen(q, ZugSchlussLaterne); });
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

// The returned pointer is never null. With an empty file name nothing is loaded, and the
// configuration stays as constructed.
std::shared_ptr<const TGeleseneBefehlskonfiguration> BefehlskonfigurationLesen(const std::string& datenordner,
                                                                               const std::string& datei) {
  auto gelesen = std::make_shared<TGeleseneBefehlskonfiguration>();
  gelesen->Datei = datei;
  if (!datei.empty()) gelesen->Konfiguration.LadenDatei(datenordner, datei, nullptr);
  return gelesen;
}

// Compares the four bytes of the number, lowest first, with form, start, route and destination. An
// ID of 0 in the assignment matches any byte: with IDFormular 1 and the rest 0, 0x04030201
// matches. The first match in file order wins, so specific assignments must stand before general
// ones. An empty result means that none matched.
std::string TBefehlskonfiguration::VorlageSuchen(uint32_t nummer) const {
  const auto passt = [](uint8_t id, uint32_t wert) { return id == 0 || id == wert; };
  for (const TZuordnung& z : Zuordnungen) {
    if (passt(z.IDFormular, nummer & 0xFF) && passt(z.IDStart, (nummer >> 8) & 0xFF) &&
        passt(z.IDWeg, (nummer >> 16) & 0xFF) && passt(z.IDZiel, (nummer >> 24) & 0xFF)) {
      return z.Datei.Dateiname;
    }
  }
  return "";
}

std::string TBefehlskonfiguration::Signalbezeichnung(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < Signalbezeichnungen.size()
             ? Signalbezeichnungen[static_cast<size_t>(index)]
             : "";
}

// ---- template --------------------------------------------------------------

bool TBefehlsvorlage::VorlageLaden(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  if (!f) return false;
  // Cleared only once the file is open, so a failed load leaves the previous template in place.
  Vorlagen.clear();
  Platzhalter.clear();
  Vorlagentext.clear();
  std::string zeile;
  while (std::getline(f, zeile)) {
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    // Lines are joined without a separator, so a marker broken across two lines can still be found
    // as one string.
    Vorlagentext += zeile;
  }
  const std::string& t = Vorlagentext;
  size_t pos = 0;
  for (size_t p = 0;; p = pos + 1) {
    const std::string name = Zwischen(t, p, "<rovudef ID=\"", "\"/>", pos);
    if (pos == std::string::npos) break;
    Platzhalter.push_back(name);
  }
  for (size_t p = 0;;) {
    const std::string typen = Zwischen(t, p, "<rovubefehl typ=\"", "\">", pos);
    if (pos == std::string::npos) break;
    size_t ende = t.find("</rovubefehl>", pos);
    if (ende == std::string::npos) ende = t.size();
    TBefehlsvorlagedefinition v;
    size_t a = 0;
    // Splits the list at semicolons and skips empty pieces: "1;200" gives 0x1 and 0x200. At the
    // last piece b is the length, so a ends one past it and the loop stops.
    while (a <= typen.size()) {
      size_t b = typen.find(';', a);
      if (b == std::string::npos) b = typen.size();
      if (b > a) v.Typen.push_back(HexWert(typen.substr(a, b - a)));
      a = b + 1;
    }
    // The order of the entries matters: entry j later receives value j of the order's part.
    size_t e = pos;
    for (;;) {
      size_t epos = 0;
      const std::string name = Zwischen(t, e, "<eintrag ID=\"", "\"/>", epos, ende);
      if (epos == std::string::npos) break;
      v.Eintraege.push_back(name);
      e = epos + 1;
    }
    v.Textdefinitionen = Definitionen(t, pos, ende, "textdef", "text");
    v.Formatdefinitionen = Definitionen(t, pos, ende, "formatdef", "format");
    Vorlagen.push_back(std::move(v));
    // 17 is the length of the opening marker up to its quote, so the next search starts behind
    // this one.
    p = pos + 17;
  }
  return true;
}

// Removes the first backslash of the value, and only that one, before putting it in everywhere.
void TBefehlsvorlage::Ersetzen(const std::string& name, std::string wert) {
  const size_t bs = wert.find('\\');
  if (bs != std::string::npos) wert.erase(bs, 1);
  AllesErsetzen(Vorlagentext, name, wert);
}

void TBefehlsvorlage::FormatSetzen(const std::string& id, const std::string& klasse) {
  const std::string anfang = "<rovu id=\"" + id + "\">";
  // Each opening tag with this id becomes a span, and the next closing tag after it becomes the
  // span's end. Without a closing tag the work stops there, with the opening tag already replaced.
  for (size_t p = Vorlagentext.find(anfang); p != std::string::npos; p = Vorlagentext.find(anfang, p)) {
    const std::string span = "<span class=\"" + klasse + "\">";
    Vorlagentext.replace(p, anfang.size(), span);
    p += span.size();
    const size_t e = Vorlagentext.find("</rovu>", p);
    if (e == std::string::npos) break;
    Vorlagentext.replace(e, 7, "</span>");
  }
}

void TBefehlsinhalt::Ausfuellen(const std::vector<std::string>& platzhalter, const TBefehlErsetzen& ersetzen) const {
  // Stops at the shorter list. Placeholders beyond the last value stay in the text and are blanked
  // at the end of Zusammensetzen.
  for (size_t j = 0; j < platzhalter.size() && j < size(); ++j) ersetzen(platzhalter[j], (*this)[j]);
}

void TBefehl::TeilAusfuellen(const std::vector<std::string>& platzhalter, int32_t teil,
                             const TBefehlErsetzen& ersetzen) const {
  // An order may have fewer parts than the four that are asked for; a missing one fills nothing.
  if (teil < 0 || teil >= static_cast<int32_t>(Teile.size())) return;
  Teile[static_cast<size_t>(teil)].Ausfuellen(platzhalter, ersetzen);
}

// Fills the template in place, one step for each byte of the order's number. Vorlagentext holds
// the result afterwards, so another order needs a fresh VorlageLaden first. The definitions were
// copied out while loading, so replacing names inside their tags does not disturb them.
std::string TBefehlsvorlage::Zusammensetzen(const TBefehl& befehl) {
  for (int32_t i = 0; i < 4; ++i) {
    // The byte keeps its position: for 0x04030201 the keys are 0x1, 0x200, 0x30000 and 0x4000000.
    // A block's type therefore also says which part of the order it serves.
    const uint32_t schluessel = befehl.Nummer & (0xFFu << (8 * i));
    const TBefehlsvorlagedefinition* block = nullptr;
    for (const auto& v : Vorlagen) {
      for (uint32_t typ : v.Typen) {
        if (typ == schluessel) block = &v;
      }
      // The first block in the template that lists the key is used; later ones with the same type
      // are ignored.
      if (block) break;
    }
    if (!block) continue;
    befehl.TeilAusfuellen(block->Eintraege, i,
                          [this](const std::string& name, const std::string& wert) { Ersetzen(name, wert); });
    // Runs after the order's own values, so a text definition of the same name only reaches what
    // they left unfilled.
    for (const auto& [name, text] : block->Textdefinitionen) Ersetzen(name, text);
    for (const auto& [id, klasse] : block->Formatdefinitionen) FormatSetzen(id, klasse);
  }
  // Must come last, as it blanks every declared name still standing. A name filled with an empty
  // value is already gone and gets no blank.
  for (const std::string& name : Platzhalter) AllesErsetzen(Vorlagentext, name, "&nbsp;");
  return Vorlagentext;
}

std::string TBefehlsanzeige::KurzesDatum(double tage) const {
  // Days since 1899-12-30.
  const auto tag = std::chrono::sys_days{std::chrono::year{1899} / 12 / 30} +
                   std::chrono::days{static_cast<int>(std::floor(tage))};
  const std::chrono::year_month_day ymd{tag};
  char text[16];
  std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
  return text;
}

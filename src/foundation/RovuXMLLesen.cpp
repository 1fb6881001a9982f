// The reading half of TRovuXML.
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXML.h"
#include "foundation/RovuXMLIntern.h"
#include "foundation/Zeichensatz.h"
#include "platform/fs/DataPath.h"

using namespace RovuXMLIntern;

namespace {

constexpr char Ende = 27;

// TAB, CR, blank, '"', '/', '<', '=' and '>' end names.
constexpr std::array<bool, 256> TrennerTabelle = [] {
  std::array<bool, 256> t{};
  for (const unsigned char c : {'\t', '\r', ' ', '"', '/', '<', '=', '>'}) t[c] = true;
  return t;
}();

inline bool IstTrenner(char c) { return TrennerTabelle[static_cast<unsigned char>(c)]; }
inline bool IstLeerraum(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Characters are counted as the user sees them: every byte that does not
// continue a UTF-8 sequence starts one.
inline int32_t ZeichenZaehlen(const char* von, const char* bis) {
  int32_t n = 0;
  for (; von < bis; ++von) n += (static_cast<unsigned char>(*von) & 0xC0) != 0x80;
  return n;
}

// Element nesting of all reads on this thread, nested file loads included.
thread_local int t_tiefe = 0;

struct TiefenZaehler {
  TiefenZaehler() { ++t_tiefe; }
  ~TiefenZaehler() { --t_tiefe; }
  TiefenZaehler(const TiefenZaehler&) = delete;
  TiefenZaehler& operator=(const TiefenZaehler&) = delete;
};

// Most lines are plain ASCII; only lines with high bytes need the full check.
bool NurAscii(std::string_view text) {
  const char* p = text.data();
  const char* ende = p + text.size();
  uint64_t oder = 0;
  for (; p + 8 <= ende; p += 8) {
    uint64_t block;
    std::memcpy(&block, p, 8);
    oder |= block;
  }
  for (; p < ende; ++p) oder |= static_cast<unsigned char>(*p);
  return (oder & 0x8080808080808080ull) == 0;
}

std::string Unmaskieren(std::string wert) {
  if (wert.find('&') == std::string::npos) return wert;
  wert = AllesErsetzen(wert, "&lt;", "<");
  wert = AllesErsetzen(wert, "&gt;", ">");
  return AllesErsetzen(wert, "&quot;", "\"");
}

}  // namespace

TRovuXML::TRovuXML() = default;
TRovuXML::~TRovuXML() = default;

bool TRovuXML::Laden(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten,
                     const TXMLLeseHandler& handler) {
  if (!Oeffnen(basisVerzeichnis, dateiname)) return false;
  return ParsenStarten(daten, dateiname, handler);
}

bool TRovuXML::Oeffnen(const std::string& basisVerzeichnis, const std::string& dateiname) {
  FPfad = platform::resolveDataPath(dateiname, basisVerzeichnis).string();
  FInhalt.clear();
  FKonvertiert.clear();
  FRest = {};
  FText = {};
  FPosition = 0;
  FZeichen = ' ';
  FEnde = false;
  FEingebettet = false;
  FZeichenGeliefert = 0;
  FZeilen = 0;

  if (const TDateiEingebunden* eingebunden = DateiEingebunden()) {
    FInhalt = eingebunden->Inhalt(dateiname);
    if (!FInhalt.empty()) {
      FEingebettet = true;
      FText = FInhalt;
      return true;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FPfad, ec)) {
    SystemFehlerMeldung(ENOENT, Formatieren("Datei \"%s\" nicht gefunden", {FPfad}), 2);
    return false;
  }
  std::string fehler;
  if (!DateiLesen(FPfad, FInhalt, fehler)) {
    MeldungAusgeben(fehler, Formatieren("Datei \"%s\" konnte nicht gelesen werden", {FPfad}), 2);
    return false;
  }
  FRest = FInhalt;
  return true;
}

bool TRovuXML::ParsenStarten(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler) {
  Parsen(daten, dateiname, handler);
  // The file is "closed": its contents are no longer needed.
  FRest = {};
  FText = {};
  std::string().swap(FInhalt);
  std::string().swap(FKonvertiert);
  FEnde = true;
  return true;
}

bool TRovuXML::NeueZeileHolen() {
  if (FEingebettet) return false;
  while (!FRest.empty()) {
    const size_t lf = FRest.find('\n');
    std::string_view zeile = FRest.substr(0, lf);
    FRest = lf == std::string_view::npos ? std::string_view() : FRest.substr(lf + 1);
    ++FZeilen;
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    if (zeile.empty()) continue;
    if (NurAscii(zeile) || IstUtf8(zeile)) {
      FText = zeile;
    } else {
      FKonvertiert = Windows1252NachUtf8(zeile);
      FText = FKonvertiert;
    }
    FZeichen = FText[0];
    FPosition = 1;
    return true;
  }
  return false;
}

inline void TRovuXML::ZeichenLesen() {
  if (FPosition < FText.size()) {
    FZeichen = FText[FPosition++];
  } else if (!NeueZeileHolen()) {
    FEnde = true;
    FZeichen = Ende;
    return;
  }
  FZeichenGeliefert += (static_cast<unsigned char>(FZeichen) & 0xC0) != 0x80;
}

void TRovuXML::LeerraumUeberspringen() {
  while (!FEnde && IstLeerraum(FZeichen)) ZeichenLesen();
}

void TRovuXML::BisZeichenUeberspringen(char ziel) {
  while (!FEnde && FZeichen != ziel) ZeichenLesen();
}

// Collects characters up to a delimiter; whole runs inside the current line
// are taken at once.
void TRovuXML::NameSammeln(std::string& name) {
  name.clear();
  while (!FEnde && !IstTrenner(FZeichen)) {
    const size_t start = FPosition - 1;
    size_t i = FPosition;
    while (i < FText.size() && !IstTrenner(FText[i])) ++i;
    name.append(FText.data() + start, i - start);
    FZeichenGeliefert += ZeichenZaehlen(FText.data() + FPosition, FText.data() + i);
    FPosition = i;
    ZeichenLesen();
  }
}

bool TRovuXML::Parsen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler) {
  TiefenZaehler tiefe;
  if (t_tiefe > XMLMaxTiefe) {
    MeldungAusgeben("",
                    Formatieren("Zu tief verschachtelte xml-Knoten in Datei \"%s\", Zeile %d (%d. Zeichen); "
                                "der Rest der Datei wird nicht gelesen",
                                {dateiname, std::to_string(FZeilen), std::to_string(FZeichenGeliefert)}),
                    2);
    FEnde = true;
    return false;
  }
  bool ergebnis = false;
  bool ebeneEnde = false;
  // One item per level, reused so long values do not allocate each time.
  TParse item;
  while (!FEnde && !ebeneEnde) {
    if (FZeichenGeliefert == 0) {
      // Whatever stands before the first '<' (the byte-order mark) is passed over.
      BisZeichenUeberspringen('<');
    } else {
      LeerraumUeberspringen();
    }
    if (FEnde) break;
    if (FZeichen == '<') {
      ebeneEnde = KnotenLesen(daten, dateiname, handler, item, ergebnis);
    } else if (IstTrenner(FZeichen) || FZeichen == '?') {
      // "/" or "?" closes an empty element or the declaration; '>' closing a
      // start tag is simply passed over.
      if (FZeichen == '/' || FZeichen == '?') {
        BisZeichenUeberspringen('>');
        ebeneEnde = true;
      }
      ZeichenLesen();
    } else {
      AttributLesen(daten, dateiname, handler, item, ergebnis);
    }
  }
  return ergebnis;
}

// At '<': a closing tag (true: the level ends), an empty element or an
// element with content.
bool TRovuXML::KnotenLesen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler,
                           TParse& item, bool& ergebnis) {
  ZeichenLesen();
  NameSammeln(item.Name);
  if (FZeichen == '/' && item.Name.empty()) {
    BisZeichenUeberspringen('>');
    return true;
  }
  const bool leer = FZeichen == '/';
  if (!leer) ZeichenLesen();
  if (!handler) {
    ergebnis = Parsen(daten, dateiname, handler);
    return false;
  }
  item.Wert = XMLKnotenMarke;
  const bool angenommen = handler(item, daten);
  if (!angenommen) {
    Ablehnung("RovuXML.XMLUnbekanntKnoten", "Unbekannter xml-Knoten \"%s\" in Datei \"%s\", Zeile %d (%d. Zeichen)",
              item.Name, dateiname);
  }
  ergebnis = angenommen;
  if (leer) {
    if (!angenommen && FZeichen == '/') {
      ZeichenLesen();
      ZeichenLesen();
      ergebnis = true;
    }
  } else if (!angenommen) {
    Parsen(daten, dateiname, TXMLLeseHandler());
  }
  return false;
}

void TRovuXML::AttributLesen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler,
                             TParse& item, bool& ergebnis) {
  NameSammeln(item.Name);
  item.Wert.clear();
  LeerraumUeberspringen();
  if (FZeichen != '=') return;
  ZeichenLesen();
  LeerraumUeberspringen();
  if (FZeichen != '"') return;
  // The value runs to the next double quote, across line joins.
  ZeichenLesen();
  while (!FEnde && FZeichen != '"') {
    const size_t start = FPosition - 1;
    size_t bis = FPosition;
    while (bis < FText.size() && FText[bis] != '"') ++bis;
    item.Wert.append(FText.data() + start, bis - start);
    FZeichenGeliefert += ZeichenZaehlen(FText.data() + FPosition, FText.data() + bis);
    FPosition = bis;
    ZeichenLesen();
  }
  if (handler) {
    item.Wert = Unmaskieren(std::move(item.Wert));
    const bool angenommen = handler(item, daten);
    if (!angenommen) {
      Ablehnung("RovuXML.XMLUnbekanntAttribut",
                "Unbekanntes xml-Attribut \"%s\" in Datei \"%s\", Zeile %d (%d. Zeichen)", item.Name, dateiname);
    }
    ergebnis = angenommen;
  }
  ZeichenLesen();
}

void TRovuXML::Ablehnung(const char* schluessel, const char* muster, const std::string& name,
                         const std::string& dateiname) {
  MeldungAusgeben("",
                  Formatieren(Text(schluessel, muster),
                              {name, dateiname, std::to_string(FZeilen), std::to_string(FZeichenGeliefert)}),
                  2);
}

// The reading half of TRovuXML.
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXML.h"
#include "foundation/RovuXMLIntern.h"
#include "foundation/Zeichensatz.h"
#include "platform/fs/DataPath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// continue a UTF-8 sequence (10xxxxxx) starts one. Eight bytes at a time:
// a byte continues one when its bit 7 is set and its bit 6 is not.
int32_t ZeichenZaehlen(const char* von, const char* bis) {
  const auto bytes = static_cast<size_t>(bis - von);
  size_t fortsetzungen = 0;
  for (uint64_t block; bis - von >= 8; von += 8) {
    std::memcpy(&block, von, 8);
    const uint64_t marken = (block & ~(block << 1) & 0x8080808080808080ull) >> 7;
    fortsetzungen += static_cast<size_t>((marken * 0x0101010101010101ull) >> 56);
  }
  for (; von < bis; ++von) fortsetzungen += (static_cast<unsigned char>(*von) & 0xC0) == 0x80;
  return static_cast<int32_t>(bytes - fortsetzungen);
}

// The first `c` in [von, bis), or bis; eight bytes at a time, since the
// values and runs searched are mostly short and a library call costs more.
inline const char* Suchen(const char* von, const char* bis, char c) {
  constexpr uint64_t einsen = 0x0101010101010101ull;
  const uint64_t muster = einsen * static_cast<unsigned char>(c);
  for (uint64_t block; bis - von >= 8; von += 8) {
    std::memcpy(&block, von, 8);
    const uint64_t x = block ^ muster;
    // The lowest byte of x that is zero sets its bit 7 here.
    const uint64_t treffer = (x - einsen) & ~x & (einsen << 7);
    if (treffer != 0) return von + (std::countr_zero(treffer) >> 3);
  }
  for (; von < bis; ++von) {
    if (*von == c) return von;
  }
  return bis;
}

// The first '"' or '&' in [von, bis), or bis: sixteen bytes at a time where
// the processor can, else eight as Suchen.
inline const char* QuoteOderEntitaetSuchen(const char* von, const char* bis) {
#if defined(__SSE2__)
  const __m128i quote16 = _mm_set1_epi8('"');
  const __m128i und16 = _mm_set1_epi8('&');
  for (; bis - von >= 16; von += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von));
    const auto treffer = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, quote16), _mm_cmpeq_epi8(block, und16))));
    if (treffer != 0) return von + std::countr_zero(treffer);
  }
#endif
  constexpr uint64_t einsen = 0x0101010101010101ull;
  constexpr uint64_t quote = einsen * '"';
  constexpr uint64_t und = einsen * '&';
  for (uint64_t block; bis - von >= 8; von += 8) {
    std::memcpy(&block, von, 8);
    const uint64_t x = block ^ quote;
    const uint64_t y = block ^ und;
    const uint64_t treffer = (((x - einsen) & ~x) | ((y - einsen) & ~y)) & (einsen << 7);
    if (treffer != 0) return von + (std::countr_zero(treffer) >> 3);
  }
  for (; von < bis; ++von) {
    if (*von == '"' || *von == '&') return von;
  }
  return bis;
}

// The first character ending a name in [von, bis), or bis. Every character
// that ends one lies at or below '>', names are mostly letters above it: the
// few candidates of sixteen bytes are found at once and looked up.
inline const char* NamenEndeSuchen(const char* von, const char* bis) {
#if defined(__SSE2__)
  const __m128i grenze = _mm_set1_epi8('>');
  for (; bis - von >= 16; von += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von));
    auto kandidaten = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, grenze), block)));
    for (; kandidaten != 0; kandidaten &= kandidaten - 1) {
      const int i = std::countr_zero(kandidaten);
      if (IstTrenner(von[i])) return von + i;
    }
  }
#endif
  while (von < bis && !IstTrenner(*von)) ++von;
  return von;
}

// The end of the line starting at `von` (its '\n', or bis) in one pass;
// `ascii` tells whether the line holds only 7-bit characters, which the
// UTF-8 check then need not look at again.
inline const char* ZeilenendeSuchen(const char* von, const char* bis, bool& ascii) {
  constexpr uint64_t einsen = 0x0101010101010101ull;
  constexpr uint64_t lf = einsen * '\n';
  constexpr uint64_t hoch = einsen << 7;
  uint64_t oder = 0;
#if defined(__SSE2__)
  // Every line of every file passes here: sixteen bytes at a time where the
  // processor can, the rest as below.
  const __m128i lf16 = _mm_set1_epi8('\n');
  unsigned hoch16 = 0;
  for (; bis - von >= 16; von += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von));
    const auto treffer = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf16)));
    const auto oben = static_cast<unsigned>(_mm_movemask_epi8(block));
    if (treffer != 0) {
      const int vorher = std::countr_zero(treffer);
      ascii = (hoch16 | (oben & ((1u << vorher) - 1))) == 0;
      return von + vorher;
    }
    hoch16 |= oben;
  }
  if (hoch16 != 0) oder = hoch;
#endif
  for (uint64_t block; bis - von >= 8; von += 8) {
    std::memcpy(&block, von, 8);
    const uint64_t x = block ^ lf;
    const uint64_t treffer = (x - einsen) & ~x & hoch;
    if (treffer != 0) {
      // Only the bytes before the '\n' belong to the line.
      const int vorher = std::countr_zero(treffer) >> 3;
      if (vorher > 0) oder |= block << (8 * (8 - vorher));
      ascii = (oder & hoch) == 0;
      return von + vorher;
    }
    oder |= block;
  }
  for (; von < bis && *von != '\n'; ++von) oder |= static_cast<unsigned char>(*von);
  ascii = (oder & hoch) == 0;
  return von;
}

// Element nesting of all reads on this thread, nested file loads included.
thread_local int t_tiefe = 0;

struct TiefenZaehler {
  TiefenZaehler() { ++t_tiefe; }
  ~TiefenZaehler() { --t_tiefe; }
  TiefenZaehler(const TiefenZaehler&) = delete;
  TiefenZaehler& operator=(const TiefenZaehler&) = delete;
};

// Replaces "&lt;", "&gt;" and "&quot;" in place, left to right. The three
// have no overlap and no replacement forms a new one, so one pass gives
// what replacing each entity in turn would.
void Unmaskieren(std::string& wert) {
  const char* ende = wert.data() + wert.size();
  size_t lesen = static_cast<size_t>(Suchen(wert.data(), ende, '&') - wert.data());
  if (lesen == wert.size()) return;
  size_t schreiben = lesen;
  const std::string_view text = wert;
  while (lesen < text.size()) {
    const std::string_view rest = text.substr(lesen);
    char c = text[lesen];
    size_t laenge = 1;
    if (c == '&') {
      if (rest.starts_with("&lt;")) c = '<', laenge = 4;
      else if (rest.starts_with("&gt;")) c = '>', laenge = 4;
      else if (rest.starts_with("&quot;")) c = '"', laenge = 6;
    }
    wert[schreiben++] = c;
    lesen += laenge;
  }
  wert.resize(schreiben);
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
  FDatei.reset();
  FKonvertiert.clear();
  FRest = {};
  FText = {};
  FPosition = 0;
  FZeichen = ' ';
  FEnde = false;
  FEingebettet = false;
  FEtwasGeliefert = false;
  FZeichenFrueher = 0;
  FTextZeichen = 0;
  FGezaehltBis = 0;
  FGezaehlt = 0;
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
  size_t groesse = 0;
  if (!DateiLesen(FPfad, FDatei, groesse, fehler)) {
    MeldungAusgeben(fehler, Formatieren("Datei \"%s\" konnte nicht gelesen werden", {FPfad}), 2);
    return false;
  }
  FRest = std::string_view(FDatei.get(), groesse);
  return true;
}

bool TRovuXML::ParsenStarten(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler) {
  Parsen(daten, dateiname, handler);
  // The file is "closed": its contents are no longer needed.
  ZaehlungAbschliessen();
  FPosition = 0;
  FRest = {};
  FText = {};
  if (FTiefe == 0) FItems.clear();
  std::string().swap(FInhalt);
  FDatei.reset();
  std::string().swap(FKonvertiert);
  FEnde = true;
  return true;
}

bool TRovuXML::NeueZeileHolen() {
  if (FEingebettet) return false;
  while (!FRest.empty()) {
    bool ascii = false;
    const char* ende = FRest.data() + FRest.size();
    const char* lf = ZeilenendeSuchen(FRest.data(), ende, ascii);
    std::string_view zeile(FRest.data(), static_cast<size_t>(lf - FRest.data()));
    FRest = lf == ende ? std::string_view() : std::string_view(lf + 1, static_cast<size_t>(ende - lf - 1));
    ++FZeilen;
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    if (zeile.empty()) continue;
    // The line left was delivered whole.
    FZeichenFrueher += FTextZeichen;
    FGezaehltBis = 0;
    FGezaehlt = 0;
    const int64_t zeichen = ascii ? static_cast<int64_t>(zeile.size()) : Utf8Zeichenzahl(zeile);
    if (zeichen >= 0) {
      FText = zeile;
      FTextZeichen = static_cast<int32_t>(zeichen);
    } else {
      // Every Windows-1252 byte is one character.
      FKonvertiert = Windows1252NachUtf8(zeile);
      FText = FKonvertiert;
      FTextZeichen = static_cast<int32_t>(zeile.size());
    }
    FZeichen = FText[0];
    FPosition = 1;
    return true;
  }
  return false;
}

void TRovuXML::ZaehlungAbschliessen() {
  FZeichenFrueher = GelieferteZeichen();
  FTextZeichen = 0;
  FGezaehltBis = 0;
  FGezaehlt = 0;
}

int32_t TRovuXML::GelieferteZeichen() const {
  if (FGezaehltBis < FPosition) {
    FGezaehlt += ZeichenZaehlen(FText.data() + FGezaehltBis, FText.data() + FPosition);
    FGezaehltBis = FPosition;
  }
  return FZeichenFrueher + FGezaehlt;
}

inline void TRovuXML::ZeichenLesen() {
  if (FPosition < FText.size()) {
    FZeichen = FText[FPosition++];
  } else if (!NeueZeileHolen()) {
    FEnde = true;
    FZeichen = Ende;
  }
}

inline void TRovuXML::LeerraumUeberspringen() {
  while (!FEnde && IstLeerraum(FZeichen)) ZeichenLesen();
}

void TRovuXML::BisZeichenUeberspringen(char ziel) {
  while (!FEnde && FZeichen != ziel) {
    const char* ende = FText.data() + FText.size();
    const char* fund = Suchen(FText.data() + FPosition, ende, ziel);
    if (fund != ende) {
      FPosition = static_cast<size_t>(fund - FText.data()) + 1;
      FZeichen = ziel;
      return;
    }
    FPosition = FText.size();
    ZeichenLesen();
  }
}

// Views into the file stay valid for the whole read, but a line converted
// from Windows-1252 is replaced by the next converted one: a text viewed
// there that must outlive its line is copied into the buffer.
inline void TRovuXML::Festhalten(TXMLText& text, std::string& puffer) {
  // Files in UTF-8, the rule, convert no line.
  if (FKonvertiert.empty()) return;
  const std::less_equal<const char*> vor;
  const char* k = FKonvertiert.data();
  if (vor(k, text.data()) && vor(text.data() + text.size(), k + FKonvertiert.size())) {
    puffer.assign(std::string_view(text));
    text = TXMLText(std::string_view(puffer));
  }
}

// Collects characters up to a delimiter.
inline void TRovuXML::NameSammeln(TXMLText& name, std::string& puffer, bool bleibend) {
  if (!FEnde && FPosition > 0 && !IstTrenner(FZeichen)) {
    // Mostly the name ends on its own line: viewed there at once.
    const char* ende = FText.data() + FText.size();
    const char* schluss = NamenEndeSuchen(FText.data() + FPosition, ende);
    if (schluss != ende) {
      const char* anfang = FText.data() + FPosition - 1;
      name = TXMLText(std::string_view(anfang, static_cast<size_t>(schluss - anfang)));
      FZeichen = *schluss;
      FPosition = static_cast<size_t>(schluss - FText.data()) + 1;
      if (bleibend) Festhalten(name, puffer);
      return;
    }
  }
  NameZeilenweiseSammeln(puffer);
  name = TXMLText(std::string_view(puffer));
}

// A name over line joins: whole runs inside each line are taken at once.
void TRovuXML::NameZeilenweiseSammeln(std::string& name) {
  name.clear();
  while (!FEnde && !IstTrenner(FZeichen)) {
    const size_t start = FPosition - 1;
    const size_t i = static_cast<size_t>(NamenEndeSuchen(FText.data() + FPosition, FText.data() + FText.size()) -
                                         FText.data());
    name.append(FText.data() + start, i - start);
    FPosition = i;
    ZeichenLesen();
  }
}

// At the '=' after an attribute name: when the opening quote follows at once
// and the value ends on the same line, takes the value and stops at its
// closing quote, as the character-wise reading would: a view into the line,
// or, when it holds an entity, unescaped in the buffer. False, with nothing
// read, otherwise.
inline bool TRovuXML::WertInZeileLesen(TXMLText& wert, std::string& puffer) {
  if (FZeichen != '=' || FEnde || FPosition >= FText.size() || FText[FPosition] != '"') return false;
  const char* anfang = FText.data() + FPosition + 1;
  const char* ende = FText.data() + FText.size();
  // Looked for here in the line rather than in the value: most values hold
  // no entity and then need no second pass.
  const char* schluss = QuoteOderEntitaetSuchen(anfang, ende);
  const bool entitaeten = schluss != ende && *schluss == '&';
  if (entitaeten) schluss = Suchen(schluss, ende, '"');
  if (schluss == ende) return false;
  const std::string_view text(anfang, static_cast<size_t>(schluss - anfang));
  if (entitaeten) {
    puffer.assign(text);
    Unmaskieren(puffer);
    wert = TXMLText(std::string_view(puffer));
  } else {
    wert = TXMLText(text);
  }
  FPosition = static_cast<size_t>(schluss - FText.data()) + 1;
  FZeichen = '"';
  return true;
}

// Collects a value up to its closing double quote, across line joins.
void TRovuXML::WertSammeln(std::string& wert) {
  while (!FEnde && FZeichen != '"') {
    const size_t start = FPosition - 1;
    const size_t bis =
        static_cast<size_t>(Suchen(FText.data() + FPosition, FText.data() + FText.size(), '"') - FText.data());
    wert.append(FText.data() + start, bis - start);
    FPosition = bis;
    ZeichenLesen();
  }
}

// Taken into Parsen, its one caller: it runs for every attribute of a file.
inline void TRovuXML::AttributLesen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler,
                                    TEbene& ebene, bool& ergebnis) {
  TParse& item = ebene.Item;
  NameSammeln(item.Name, ebene.Name, false);
  if (!WertInZeileLesen(item.Wert, ebene.Wert)) {
    // The value lies on later lines: the name must outlive this one.
    Festhalten(item.Name, ebene.Name);
    ebene.Wert.clear();
    item.Wert = TXMLText();
    LeerraumUeberspringen();
    if (FZeichen != '=') return;
    ZeichenLesen();
    LeerraumUeberspringen();
    if (FZeichen != '"') return;
    ZeichenLesen();
    WertSammeln(ebene.Wert);
    Unmaskieren(ebene.Wert);
    item.Wert = TXMLText(std::string_view(ebene.Wert));
  }
  if (handler) {
    const bool angenommen = handler(item, daten);
    if (!angenommen) {
      Ablehnung("RovuXML.XMLUnbekanntAttribut",
                "Unbekanntes xml-Attribut \"%s\" in Datei \"%s\", Zeile %d (%d. Zeichen)", item.Name, dateiname);
    }
    ergebnis = angenommen;
  }
  ZeichenLesen();
}

bool TRovuXML::Parsen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler) {
  TiefenZaehler tiefe;
  if (t_tiefe > XMLMaxTiefe) {
    MeldungAusgeben("",
                    Formatieren("Zu tief verschachtelte xml-Knoten in Datei \"%s\", Zeile %d (%d. Zeichen); "
                                "der Rest der Datei wird nicht gelesen",
                                {dateiname, std::to_string(FZeilen), std::to_string(GelieferteZeichen())}),
                    2);
    FEnde = true;
    return false;
  }
  if (FItems.size() <= FTiefe) FItems.push_back(std::make_unique<TEbene>());
  TEbene& item = *FItems[FTiefe];
  struct Ebene {
    size_t& tiefe;
    explicit Ebene(size_t& t) : tiefe(t) { ++tiefe; }
    ~Ebene() { --tiefe; }
    Ebene(const Ebene&) = delete;
    Ebene& operator=(const Ebene&) = delete;
  } ebene(FTiefe);
  bool ergebnis = false;
  bool ebeneEnde = false;
  while (!FEnde && !ebeneEnde) {
    if (!FEtwasGeliefert) FEtwasGeliefert = GelieferteZeichen() != 0;
    if (!FEtwasGeliefert) {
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
                           TEbene& ebene, bool& ergebnis) {
  TParse& item = ebene.Item;
  ZeichenLesen();
  NameSammeln(item.Name, ebene.Name, true);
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
  item.Wert = TXMLText(XMLKnotenMarke);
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

void TRovuXML::Ablehnung(const char* schluessel, const char* muster, std::string_view name,
                         const std::string& dateiname) {
  MeldungAusgeben("",
                  Formatieren(Text(schluessel, muster),
                              {name, dateiname, std::to_string(FZeilen), std::to_string(GelieferteZeichen())}),
                  2);
}

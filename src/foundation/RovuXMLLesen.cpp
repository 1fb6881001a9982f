// The reading half of TRovuXML.
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuSpeicherVorgang.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuXML.h"
#include "foundation/RovuXMLIntern.h"
#include "foundation/Zeichensatz.h"
#include "platform/fs/DataPath.h"
#include "platform/fs/FolderLock.h"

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
// Where the search for a name's end stops: its end, or a '\n' over which
// the name may go on.
constexpr std::array<bool, 256> NamenHaltTabelle = [] {
  std::array<bool, 256> t = TrennerTabelle;
  t['\n'] = true;
  return t;
}();

inline bool IstTrennerXMLLesen(char c) { return TrennerTabelle[static_cast<unsigned char>(c)]; }
inline bool IstLeerraum(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Counts, in [von, bis) of a text ending at `schluss`, the characters as
// the user sees them and the '\n's. Every byte that does not continue a UTF-8
// sequence (10xxxxxx) starts a character; in lines (`zeilenweise`) a '\n'
// and a '\r' ending a line are none.
void ZeichenZaehlen(const char* von, const char* bis, const char* schluss, bool zeilenweise, int32_t& zeichen,
                    int32_t& umbrueche) {
  size_t n = 0, lf = 0, cr = 0;
  for (const char* p = von; p < bis; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    n += (b & 0xC0) != 0x80;
    if (b == '\n') ++lf;
    else if (b == '\r' && zeilenweise && (p + 1 == schluss || p[1] == '\n')) ++cr;
  }
  if (zeilenweise) n -= lf + cr;
  zeichen += static_cast<int32_t>(n);
  umbrueche += static_cast<int32_t>(lf);
}

// The first of the characters `z` in [von, bis), or bis: sixteen bytes at a
// time where the processor can, else eight, since the values and runs
// searched are mostly short and a library call costs more.
template <size_t N>
inline const char* ZeichenSuchen(const char* von, const char* bis, const std::array<char, N>& z) {
#if defined(__SSE2__)
  __m128i z16[N];
  for (size_t k = 0; k < N; ++k) z16[k] = _mm_set1_epi8(z[k]);
  for (; bis - von >= 16; von += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von));
    __m128i gleich = _mm_cmpeq_epi8(block, z16[0]);
    for (size_t k = 1; k < N; ++k) gleich = _mm_or_si128(gleich, _mm_cmpeq_epi8(block, z16[k]));
    const auto treffer = static_cast<unsigned>(_mm_movemask_epi8(gleich));
    if (treffer != 0) return von + std::countr_zero(treffer);
  }
#endif
  constexpr uint64_t einsen = 0x0101010101010101ull;
  std::array<uint64_t, N> m;
  for (size_t k = 0; k < N; ++k) m[k] = einsen * static_cast<unsigned char>(z[k]);
  for (uint64_t block; bis - von >= 8; von += 8) {
    std::memcpy(&block, von, 8);
    uint64_t treffer = 0;
    for (size_t k = 0; k < N; ++k) {
      const uint64_t x = block ^ m[k];
      treffer |= (x - einsen) & ~x;
    }
    treffer &= einsen << 7;
    if (treffer != 0) return von + (std::countr_zero(treffer) >> 3);
  }
  for (; von < bis; ++von) {
    for (size_t k = 0; k < N; ++k) {
      if (*von == z[k]) return von;
    }
  }
  return bis;
}

inline const char* DreiSuchen(const char* von, const char* bis, char a, char b, char c) {
  return ZeichenSuchen<3>(von, bis, {a, b, c});
}

// The end of a value in its line: its closing quote, an entity's '&', a '<'
// (which no value of the writer's holds) or the line's end.
inline const char* WertendeSuchen(const char* von, const char* bis) {
  return ZeichenSuchen<4>(von, bis, {'"', '&', '\n', '<'});
}

// The first `c` in [von, bis), or bis.
inline const char* Suchen(const char* von, const char* bis, char c) { return ZeichenSuchen<1>(von, bis, {c}); }

// The first character ending a name or a '\n' in [von, bis), or bis. Every
// such character lies at or below '>', names are mostly letters above it:
// the few candidates of sixteen bytes are found at once and looked up.
// Taken into each caller: it runs for every name, and within the larger
// translation unit it shares with the number readers the compiler would
// otherwise keep it apart and pay a call for it.
[[gnu::always_inline]] inline const char* NamenHaltSuchen(const char* von, const char* bis) {
#if defined(__SSE2__)
  const __m128i grenze = _mm_set1_epi8('>');
  for (; bis - von >= 16; von += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von));
    auto kandidaten = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, grenze), block)));
    for (; kandidaten != 0; kandidaten &= kandidaten - 1) {
      const int i = std::countr_zero(kandidaten);
      if (NamenHaltTabelle[static_cast<unsigned char>(von[i])]) return von + i;
    }
  }
#endif
  while (von < bis && !NamenHaltTabelle[static_cast<unsigned char>(*von)]) ++von;
  return von;
}

// At a closing tag's name: its end, found at once where the first
// character at or below '>' in the next sixteen bytes is the '>' (no
// delimiter, digit or line end in the name); else the first character
// ending a name, or bis.
inline const char* SchlusstagEndeSuchen(const char* von, const char* bis) {
#if defined(__SSE2__)
  if (bis - von >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von));
    const auto kandidaten = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8('>')), block)));
    if (kandidaten != 0 && von[std::countr_zero(kandidaten)] == '>') return von + std::countr_zero(kandidaten);
  }
#endif
  return NamenHaltSuchen(von, bis);
}

// True when the line holds a valid UTF-8 sequence of more than one byte: in a
// line that is not UTF-8 throughout, text of a UTF-8 file beside a byte that
// is none (a Latin-1 letter typed into it), which reading the line as
// Windows-1252 garbles.
bool MitUtf8Folge(std::string_view zeile) {
  const auto folge = [&](size_t i) { return i < zeile.size() && (static_cast<unsigned char>(zeile[i]) & 0xC0) == 0x80; };
  for (size_t i = 0; i < zeile.size(); ++i) {
    const auto c = static_cast<unsigned char>(zeile[i]);
    if (c < 0xC2 || c > 0xF4) continue;
    const auto zweites = i + 1 < zeile.size() ? static_cast<unsigned char>(zeile[i + 1]) : 0u;
    const size_t laenge = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The second byte's range excludes overlong forms and surrogates.
    const bool zweitesGut = c == 0xE0   ? zweites >= 0xA0 && zweites <= 0xBF
                            : c == 0xED ? zweites >= 0x80 && zweites <= 0x9F
                            : c == 0xF0 ? zweites >= 0x90 && zweites <= 0xBF
                            : c == 0xF4 ? zweites >= 0x80 && zweites <= 0x8F
                                        : folge(i + 1);
    bool gut = zweitesGut;
    for (size_t k = 2; gut && k < laenge; ++k) gut = folge(i + k);
    if (gut) return true;
  }
  return false;
}

// The file as read: itself when it is UTF-8 throughout, else with each line
// that is not UTF-8 converted from Windows-1252 (every byte one character),
// line ends kept, so counts of lines and characters stay those of the file.
// `misch` counts the converted lines that held UTF-8 text as well, `erste`
// is the number of the first.
std::string ZeilenKonvertieren(std::string_view datei, int32_t& misch, int32_t& erste) {
  std::string text;
  text.reserve(datei.size() + datei.size() / 8);
  int32_t nummer = 0;
  while (!datei.empty()) {
    ++nummer;
    const size_t lf = datei.find('\n');
    const size_t laenge = lf == std::string_view::npos ? datei.size() : lf + 1;
    std::string_view zeile = datei.substr(0, laenge);
    datei.remove_prefix(laenge);
    // The line's end is not part of what is checked.
    std::string_view inhalt = zeile;
    if (!inhalt.empty() && inhalt.back() == '\n') inhalt.remove_suffix(1);
    if (!inhalt.empty() && inhalt.back() == '\r') inhalt.remove_suffix(1);
    if (Utf8Zeichenzahl(inhalt) >= 0) {
      text.append(zeile);
    } else {
      // A byte-order mark ahead of the first line is no text of it.
      const std::string_view ohneMarke = nummer == 1 && inhalt.starts_with("\xEF\xBB\xBF") ? inhalt.substr(3) : inhalt;
      if (MitUtf8Folge(ohneMarke) && misch++ == 0) erste = nummer;
      text += Windows1252NachUtf8(inhalt);
      text.append(zeile.substr(inhalt.size()));
    }
  }
  return text;
}

// True when the text holds nothing but a byte-order mark, blanks, tabs and
// line ends. Looks no further than the first other character.
bool NurLeerraum(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// True when the text begins as the program's writers begin a file: with
// their declaration, in double quotes (after a byte-order mark). Other tools
// write it in single quotes, or another encoding's name, or none.
bool InProgrammForm(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

// The read running on this thread (the innermost of nested file loads), for
// messages about values.
struct TLeseStelle {
  TRovuXML* Leser = nullptr;
  const std::string* Datei = nullptr;
};
thread_local TLeseStelle t_stelle;

// Element nesting of all reads on this thread, nested file loads included.
thread_local int t_tiefe = 0;

struct TiefenZaehler {
  TiefenZaehler() { ++t_tiefe; }
  ~TiefenZaehler() { --t_tiefe; }
  TiefenZaehler(const TiefenZaehler&) = delete;
  TiefenZaehler& operator=(const TiefenZaehler&) = delete;
};

// What the reference after a '&' stands for (`rumpf` is its rest, as
// ReferenzRumpfLaenge measured it): the character in UTF-8, or empty when
// its number is no character a file may hold.
std::string ReferenzZeichen(std::string_view rumpf) {
  if (rumpf.starts_with("lt;")) return "<";
  if (rumpf.starts_with("gt;")) return ">";
  if (rumpf.starts_with("quot;")) return "\"";
  if (rumpf.starts_with("amp;")) return "&";
  if (rumpf.starts_with("apos;")) return "'";
  const bool hex = rumpf.size() > 1 && rumpf[1] == 'x';
  char32_t c = 0;
  for (size_t i = hex ? 2 : 1; i < rumpf.size() && rumpf[i] != ';'; ++i) {
    const char z = rumpf[i];
    const unsigned ziffer = z <= '9' ? static_cast<unsigned>(z - '0') : static_cast<unsigned>((z | 0x20) - 'a' + 10);
    // Past the last character the number can only grow: held there.
    c = std::min<char32_t>(c * (hex ? 16 : 10) + ziffer, 0x110000);
  }
  const bool zeichen = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
                       (c >= 0x10000 && c <= 0x10FFFF);
  std::string text;
  if (zeichen) Utf8Anhaengen(text, c);
  return text;
}

// Replaces the references of a value in place, left to right: "&lt;",
// "&gt;" and "&quot;" always, and "&amp;" before what would else begin a
// reference, the writer's own escapes. The others ("&amp;", "&apos;", a
// character by its number) stand for their characters in a file another
// tool wrote; in one in the program's own form (`programmForm`), which
// wrote every other "&" as it stood, they stay as written, and the first is
// given to `behalten` for the file's mark. A '&' that begins no reference,
// and a number that is no character, stay as written. What replaces a
// reference is never longer than it, so reading stays ahead of writing.
void Unmaskieren(std::string& wert, bool programmForm, std::string& behalten) {
  const char* ende = wert.data() + wert.size();
  size_t lesen = static_cast<size_t>(Suchen(wert.data(), ende, '&') - wert.data());
  if (lesen == wert.size()) return;
  size_t schreiben = lesen;
  const std::string_view text = wert;
  const auto schreibe = [&](std::string_view teil) {
    for (const char c : teil) wert[schreiben++] = c;
  };
  while (lesen < text.size()) {
    const char c = text[lesen];
    if (c != '&') {
      wert[schreiben++] = c;
      ++lesen;
      continue;
    }
    // The writer's own three first: they are what values hold.
    const std::string_view rest = text.substr(lesen + 1);
    const char eigenes = rest.starts_with("lt;") ? '<' : rest.starts_with("gt;") ? '>' : rest.starts_with("quot;") ? '"' : 0;
    if (eigenes != 0) {
      wert[schreiben++] = eigenes;
      lesen += eigenes == '"' ? 6 : 4;
      continue;
    }
    const size_t laenge = ReferenzRumpfLaenge(rest);
    if (laenge == 0) {
      wert[schreiben++] = c;
      ++lesen;
      continue;
    }
    const std::string_view rumpf = text.substr(lesen + 1, laenge);
    const std::string_view referenz = text.substr(lesen, laenge + 1);
    lesen += laenge + 1;
    const bool escape = rumpf == "amp;" && ReferenzRumpfLaenge(text.substr(lesen)) > 0;
    const std::string zeichen = ReferenzZeichen(rumpf);
    if (zeichen.empty() || (programmForm && !escape)) {
      if (!zeichen.empty() && behalten.empty()) behalten = referenz;
      schreibe(referenz);
    } else {
      schreibe(zeichen);
    }
  }
  wert.resize(schreiben);
}

// One of 64 bits for an attribute name (never empty), from its length and
// its first and last letters: names of one element mostly differ in these.
// (With the first letter and the length alone, a quarter of the elements of
// the demo data had two names on one bit, and each such pair costs a
// comparison with every name before; with the last letter too, one in
// sixteen.)
inline uint64_t NamensBit(std::string_view name) {
  const unsigned enden = static_cast<unsigned char>(name.front()) + static_cast<unsigned char>(name.back());
  return uint64_t{1} << ((enden * 3u + static_cast<unsigned>(name.size()) * 5u) & 63u);
}

}  // namespace

// True when the level's element had an attribute of this name among its
// `anzahl` before.
bool TRovuXML::ZweitesMal(const TEbene& ebene, uint32_t anzahl, std::string_view name) {
  anzahl = std::min(anzahl, TEbene::kMaxAttribute);
  for (uint32_t k = 0; k < anzahl; ++k) {
    if (std::string_view(ebene.AttributAnfang[k], ebene.AttributLaenge[k]) == name) return true;
  }
  return false;
}

TRovuXML::TRovuXML() = default;
TRovuXML::~TRovuXML() = default;

bool TRovuXML::Laden(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten,
                     const TXMLLeseHandler& handler) {
  if (!Oeffnen(basisVerzeichnis, dateiname)) return false;
  return ParsenStarten(daten, dateiname, handler);
}

bool TRovuXML::Oeffnen(const std::string& basisVerzeichnis, const std::string& dateiname) {
  FPfad = platform::resolveDataPath(dateiname, basisVerzeichnis).string();
  FSperre.reset();
  FWarten.reset();
  FInhalt.clear();
  FDatei.reset();
  FKonvertiert.clear();
  FAnfang = FSchluss = FLesen = nullptr;
  FZeichen = ' ';
  FEnde = false;
  FErschoepft = false;
  FZeilenweise = false;
  FEtwasGeliefert = false;
  FUnvollstaendig = false;
  FLeer = false;
  FImUebergangenen = false;
  FStartTagOffen = false;
  FDeklaration = false;
  FMischZeile = FMischZeilen = 0;
  FProgrammForm = false;
  FReferenzGesagt = false;
  FBehalten.clear();
  FAblehnungen = 0;
  FErsteAblehnung.clear();
  FMeldungen.clear();
  FFehler.clear();
  FGezaehltBis = nullptr;
  FGezaehlt = 0;
  FZeilenumbrueche = 0;

  if (const TDateiEingebunden* eingebunden = DateiEingebunden()) {
    FInhalt = eingebunden->Inhalt(dateiname);
    if (!FInhalt.empty()) {
      FAnfang = FLesen = FGezaehltBis = FInhalt.data();
      FSchluss = FAnfang + FInhalt.size();
      FLeer = NurLeerraum(FInhalt);
      FProgrammForm = InProgrammForm(FInhalt);
      return true;
    }
  }
  // The folder is held while the file and what it loads in turn are read,
  // and a save of this file with others cut off halfway is settled first.
  // One load waits for a held folder once and says so once.
  const std::filesystem::path ordner = std::filesystem::path(FPfad).parent_path();
  FWarten = std::make_unique<platform::FolderWaitScope>();
  FSperre = std::make_unique<platform::FolderLock>(platform::FolderLock::forLoad(ordner));
  if (!FSperre->held()) {
    if (platform::FolderWaitScope::firstBusyReport()) {
      Melden(platform::folderBusyText(ordner),
             TSpeicherVorgang::OrdnerBelegt(FPfad) + "; gelesen wird, was dort steht", 2);
    }
  } else {
    TSpeicherVorgang::Bereinigen(FPfad);
  }
  std::error_code ec;
  std::string fehler;
  size_t groesse = 0;
  if (!std::filesystem::exists(FPfad, ec)) {
    FFehler = TextFormatieren("Datei \"%s\" nicht gefunden", {FPfad});
    Melden(std::strerror(ENOENT), FFehler, 2);
    return false;
  }
  // Something else in the file's place (a folder) is there, but no file:
  // said with its own reason.
  if (!std::filesystem::is_regular_file(FPfad, ec) || !DateiLesen(FPfad, FDatei, groesse, fehler)) {
    if (fehler.empty()) fehler = std::strerror(std::filesystem::is_directory(FPfad, ec) ? EISDIR : EINVAL);
    FFehler = TextFormatieren("Datei \"%s\" konnte nicht gelesen werden", {FPfad});
    Melden(fehler, FFehler, 2);
    FFehler += " (" + fehler + ")";
    return false;
  }
  std::string_view text(FDatei.get(), groesse);
  // Files in UTF-8, the rule, are read as they are.
  if (Utf8Zeichenzahl(text) < 0) {
    FKonvertiert = ZeilenKonvertieren(text, FMischZeilen, FMischZeile);
    text = FKonvertiert;
    // Everything is read from the converted text.
    FDatei.reset();
  }
  if (FMischZeilen > 0) {
    // The rule reads such a line as Windows-1252, which garbles its UTF-8
    // letters; a save would write them so.
    AblehnungMelden("", TextFormatieren(Text("RovuXML.GemischteZeile",
                                             "Zeile %d der Datei \"%s\" ist nicht durchgehend UTF-8: ein Byte darin "
                                             "ist kein UTF-8, die Zeile wurde daher als Windows-1252 gelesen und ihre "
                                             "UTF-8-Zeichen (etwa Umlaute) verfälscht"),
                                        {std::to_string(FMischZeile), dateiname}) +
                            (FMischZeilen > 1 ? TextFormatieren("; ebenso %d weitere Zeilen",
                                                                {std::to_string(FMischZeilen - 1)})
                                              : std::string()));
  }
  FAnfang = FLesen = FGezaehltBis = text.data();
  FSchluss = FAnfang + text.size();
  FZeilenweise = true;
  FLeer = NurLeerraum(text);
  FProgrammForm = InProgrammForm(text);
  return true;
}

void TRovuXML::UnvollstaendigMelden(const std::string& meldung) {
  if (FUnvollstaendig) return;
  FUnvollstaendig = true;
  FFehler = meldung;
  Melden("", meldung, 2);
}

void TRovuXML::Melden(const std::string& detail, const std::string& meldung, uint8_t schwere) {
  const bool gesagt = std::find(FVorgemeldet.begin(), FVorgemeldet.end(), meldung) != FVorgemeldet.end();
  // A hostile file may hold millions of refused items: the reports kept to
  // be known again are bounded (those beyond are said again by a second
  // read of the file).
  constexpr size_t kMaxGemerkt = 256;
  if (FMeldungen.size() < kMaxGemerkt) FMeldungen.push_back(meldung);
  if (!gesagt) MeldungAusgeben(detail, meldung, schwere);
}

void TRovuXML::AblehnungMelden(const std::string& detail, const std::string& meldung) {
  if (FAblehnungen++ == 0) FErsteAblehnung = detail.empty() ? meldung : meldung + " (" + detail + ")";
  Melden(detail, meldung, 2);
}

std::string TRovuXML::Ablehnungsgrund() const {
  if (FAblehnungen == 0) return {};
  if (FAblehnungen == 1) return FErsteAblehnung;
  return FErsteAblehnung + TextFormatieren("; dazu %d weitere nicht gelesene Stellen",
                                           {std::to_string(FAblehnungen - 1)});
}

bool XMLAblehnungMelden(const std::string& detail, const std::string& meldung) {
  if (!t_stelle.Leser) return false;
  t_stelle.Leser->AblehnungMelden(detail, meldung);
  return true;
}

void XMLWertAblehnen(const std::string& meldung) {
  if (!t_stelle.Leser) {
    MeldungAusgeben("", meldung, 2);
    return;
  }
  t_stelle.Leser->AblehnungMelden("", meldung + " in " + XMLLeseStelle());
}

void XMLLeseMeldung(const std::string& detail, const std::string& meldung, uint8_t schwere) {
  if (t_stelle.Leser) t_stelle.Leser->Melden(detail, meldung, schwere);
  else MeldungAusgeben(detail, meldung, schwere);
}

std::string XMLLeseStelle() {
  if (!t_stelle.Leser) return {};
  return TextFormatieren("Datei \"%s\", Zeile %d", {*t_stelle.Datei, std::to_string(t_stelle.Leser->GeleseneZeilen())});
}

bool TRovuXML::ParsenStarten(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler) {
  {
    struct Stelle {
      TLeseStelle vorher = t_stelle;
      Stelle(TRovuXML* leser, const std::string* datei) { t_stelle = {leser, datei}; }
      ~Stelle() { t_stelle = vorher; }
      Stelle(const Stelle&) = delete;
      Stelle& operator=(const Stelle&) = delete;
    } stelle(this, &dateiname);
    Parsen(daten, dateiname, handler);
  }
  // The file is "closed": its contents are no longer needed, nor its folder.
  FSperre.reset();
  FWarten.reset();
  FAnfang = FSchluss = FLesen = FGezaehltBis = nullptr;
  FGezaehlt = 0;
  FZeilenumbrueche = 0;
  if (FTiefe == 0) FItems.clear();
  std::string().swap(FInhalt);
  FDatei.reset();
  std::string().swap(FKonvertiert);
  FEnde = true;
  return true;
}

void TRovuXML::Zaehlen(const char* bis) const {
  if (bis > FGezaehltBis) {
    ZeichenZaehlen(FGezaehltBis, bis, FSchluss, FZeilenweise, FGezaehlt, FZeilenumbrueche);
    FGezaehltBis = bis;
  }
}

int32_t TRovuXML::GelieferteZeichen() const {
  Zaehlen(FLesen);
  return FGezaehlt;
}

int32_t TRovuXML::GeleseneZeilen() const {
  // Embedded contents have no lines; nothing read, no line.
  if (!FZeilenweise || FLesen == FAnfang) return 0;
  Zaehlen(FLesen);
  // The line of the current character; at the end, every line the text has
  // (a last one without '\n' included).
  if (FErschoepft) return FZeilenumbrueche + (FSchluss[-1] != '\n' ? 1 : 0);
  return FZeilenumbrueche + 1;
}

// The character-wise steps below are taken into their callers, as
// NamenHaltSuchen is (see there).
[[gnu::always_inline]] inline void TRovuXML::ZeichenLesen() {
  if (FLesen < FSchluss) {
    const char c = *FLesen++;
    if ((c == '\n' || c == '\r') && FZeilenweise) [[unlikely]] {
      // The writer's line end, "\r\n" before the next line's first
      // character, is passed over here.
      if (c == '\r' && FSchluss - FLesen > 1 && FLesen[0] == '\n' && FLesen[1] != '\n' && FLesen[1] != '\r') {
        FZeichen = FLesen[1];
        FLesen += 2;
        return;
      }
      ZeilenendeLesen(c);
      return;
    }
    FZeichen = c;
  } else {
    FEnde = true;
    FErschoepft = true;
    FZeichen = Ende;
  }
}

void TRovuXML::ZeilenendeLesen(char c) {
  for (;;) {
    // A '\r' inside a line is a character like any other.
    if (c == '\r' && !IstZeilenendeCR(FLesen - 1)) {
      FZeichen = c;
      return;
    }
    if (FLesen == FSchluss) {
      FEnde = true;
      FErschoepft = true;
      FZeichen = Ende;
      return;
    }
    c = *FLesen++;
    if (c != '\n' && c != '\r') {
      FZeichen = c;
      return;
    }
  }
}

// After a tag's '>': the writer's line end "\r\n" and the first character of
// the next line at once, as ZeichenLesen would deliver them one by one;
// anything else goes to ZeichenLesen. Every line of a file ends so.
[[gnu::always_inline]] inline void TRovuXML::NachTagLesen() {
  if (FZeilenweise && FSchluss - FLesen > 2 && FLesen[0] == '\r' && FLesen[1] == '\n' && FLesen[2] != '\n' &&
      FLesen[2] != '\r') {
    FZeichen = FLesen[2];
    FLesen += 3;
    return;
  }
  ZeichenLesen();
}

[[gnu::always_inline]] inline void TRovuXML::LeerraumUeberspringen() {
  while (!FEnde && IstLeerraum(FZeichen)) ZeichenLesen();
}

// The target is never a line end, so line ends on the way are passed over
// with everything else.
inline void TRovuXML::BisZeichenUeberspringen(char ziel) {
  if (FEnde || FZeichen == ziel) return;
  // Mostly the next character: "/>" and "?>".
  if (FLesen < FSchluss && *FLesen == ziel) {
    ++FLesen;
    FZeichen = ziel;
    return;
  }
  const char* fund = Suchen(FLesen, FSchluss, ziel);
  if (fund != FSchluss) {
    FLesen = fund + 1;
    FZeichen = ziel;
    return;
  }
  FLesen = FSchluss;
  ZeichenLesen();
}

// Collects characters up to a delimiter.
[[gnu::always_inline]] inline void TRovuXML::NameSammeln(TXMLText& name, std::string& puffer) {
  if (!FEnde && FLesen > FAnfang && !IstTrennerXMLLesen(FZeichen)) {
    // Mostly the name ends in its own line: viewed there at once.
    const char* schluss = NamenHaltSuchen(FLesen, FSchluss);
    if (schluss != FSchluss && *schluss != '\n' && !(*schluss == '\r' && FZeilenweise && IstZeilenendeCR(schluss))) {
      const char* anfang = FLesen - 1;
      name = TXMLText(std::string_view(anfang, static_cast<size_t>(schluss - anfang)));
      FZeichen = *schluss;
      FLesen = schluss + 1;
      return;
    }
  }
  NameZeilenweiseSammeln(puffer);
  name = TXMLText(std::string_view(puffer));
}

// A name over line joins: whole runs inside each line are taken at once.
void TRovuXML::NameZeilenweiseSammeln(std::string& name) {
  name.clear();
  while (!FEnde && !IstTrennerXMLLesen(FZeichen)) {
    const char* start = FLesen - 1;
    const char* i = NamenHaltSuchen(FLesen, FSchluss);
    name.append(start, static_cast<size_t>(i - start));
    FLesen = i;
    ZeichenLesen();
  }
}

// At the '=' after an attribute name: when the opening quote follows at once
// and the value ends in the same line, takes the value and stops at its
// closing quote, as the character-wise reading would: a view into the text,
// or, when it holds an entity, unescaped in the buffer. False, with nothing
// read, otherwise.
inline bool TRovuXML::WertInZeileLesen(TXMLText& wert, std::string& puffer, bool& mitKleiner) {
  if (FZeichen != '=' || FEnde || FLesen >= FSchluss || *FLesen != '"') return false;
  const char* anfang = FLesen + 1;
  // Entities and a '<' are noted in the one pass that finds the value's end:
  // most values hold neither and then need no second pass. A '\n' before
  // the closing quote (in embedded contents too) leaves the value to the
  // character-wise reading.
  bool entitaeten = false;
  bool kleiner = false;
  const char* schluss = anfang;
  for (;;) {
    schluss = WertendeSuchen(schluss, FSchluss);
    if (schluss == FSchluss || *schluss == '"' || *schluss == '\n') break;
    (*schluss == '&' ? entitaeten : kleiner) = true;
    ++schluss;
  }
  if (schluss == FSchluss || *schluss != '"') return false;
  const std::string_view text(anfang, static_cast<size_t>(schluss - anfang));
  mitKleiner = kleiner;
  if (entitaeten) {
    puffer.assign(text);
    Unmaskieren(puffer, FProgrammForm, FBehalten);
    wert = TXMLText(std::string_view(puffer));
  } else {
    wert = TXMLText(text);
  }
  FLesen = schluss + 1;
  FZeichen = '"';
  return true;
}

// Collects a value up to its closing quote `zeichen`, across line joins.
void TRovuXML::WertSammeln(std::string& wert, char zeichen) {
  while (!FEnde && FZeichen != zeichen) {
    const char* start = FLesen - 1;
    const char* bis = DreiSuchen(FLesen, FSchluss, zeichen, '\n', '\r');
    wert.append(start, static_cast<size_t>(bis - start));
    FLesen = bis;
    ZeichenLesen();
  }
}

// From the second character of an attribute name: when the next sixteen
// bytes hold the rest of the name and '="', and the next sixteen or
// thirty-two the value without entity, line end or '<' and its closing
// quote, sets `gleich` to the '=' and `schluss` to that quote. False, with
// nothing set, otherwise.
inline bool TRovuXML::KurzesAttributSuchen(const char*& gleich, const char*& schluss) const {
#if defined(__SSE2__)
  if (FSchluss - FLesen < 16) return false;
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FLesen));
  // A name holds no quote: the value's closing quote is the second in the
  // block. Found from the block alone, so the next attribute's look need
  // not wait for the checks of this one, which run beside it.
  const auto anfuehrung = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('"'))));
  // The name's end is the first byte at or below '>'; it must be the '='
  // with the opening quote after it.
  const auto kandidaten =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8('>')), b)));
  const auto gleichZeichen = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('='))));
  const unsigned namenEnde = kandidaten & (0u - kandidaten);
  if ((namenEnde & gleichZeichen) == 0 || (anfuehrung & (0u - anfuehrung)) != namenEnde << 1) return false;
  // An entity, a line end or a '<' leaves the value to the general way.
  const auto haltMaske = [](__m128i block) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('&')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(block, _mm_set1_epi8('<')))));
  };
  const unsigned halt = haltMaske(b);
  const unsigned zweite = anfuehrung & (anfuehrung - 1);
  int j = 0;
  if (zweite != 0) {
    j = std::countr_zero(zweite);
    if ((halt & (zweite - 1)) != 0) return false;
  } else {
    // A longer value (a date, a name, a large number): the next sixteen
    // bytes, so that the writer's attributes all take this way.
    if (halt != 0 || FSchluss - FLesen < 32) return false;
    const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FLesen + 16));
    const auto ende = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b2, _mm_set1_epi8('"'))));
    if (ende == 0 || (haltMaske(b2) & (ende - 1)) != 0) return false;
    j = 16 + std::countr_zero(ende);
  }
  gleich = FLesen + std::countr_zero(namenEnde);
  schluss = FLesen + j;
  return true;
#else
  (void)gleich;
  (void)schluss;
  return false;
#endif
}

// An attribute in any other form than the writer's, at its name's second
// character: read by the reader's rules into the level's item, with what
// they pass over said. False when no value followed (passed over).
bool TRovuXML::AttributAllgemeinLesen(const std::string& dateiname, const TXMLLeseHandler& handler, TEbene& ebene) {
  TParse& item = ebene.Item;
  bool mitKleiner = false;
  NameSammeln(item.Name, ebene.Name);
  // A name put together in the buffer is overwritten by the next one: the
  // check for names given twice keeps its own copy.
  if (handler && item.Name.data() == ebene.Name.data()) {
    item.Name = TXMLText(std::string_view(ebene.Namenkopien.emplace_back(ebene.Name)));
  }
  const char* wertAnfang = FLesen;
  if (!WertInZeileLesen(item.Wert, ebene.Wert, mitKleiner)) {
    ebene.Wert.clear();
    item.Wert = TXMLText();
    LeerraumUeberspringen();
    // A name without "=" and a value in double quotes is passed over,
    // as is what follows it up to the next name or tag.
    if (FZeichen != '=') {
      if (handler) Uebergangen(item.Name, "ein Name ohne \"=\" und Wert; übergangen", dateiname);
      return false;
    }
    ZeichenLesen();
    LeerraumUeberspringen();
    // The declaration's values in single quotes, as common tools write it,
    // are read as in double quotes; elsewhere the writer's form is kept to.
    const char anfuehrung = FZeichen;
    if (anfuehrung != '"' && !(anfuehrung == '\'' && FDeklaration)) {
      if (handler) Uebergangen(item.Name, "ein Attribut ohne Wert in doppelten Anführungszeichen; übergangen", dateiname);
      return false;
    }
    ZeichenLesen();
    wertAnfang = FLesen - 1;
    WertSammeln(ebene.Wert, anfuehrung);
    mitKleiner = ebene.Wert.find('<') != std::string::npos;
    Unmaskieren(ebene.Wert, FProgrammForm, FBehalten);
    item.Wert = TXMLText(std::string_view(ebene.Wert));
  }
  if (mitKleiner && handler) WertMitKleiner(item.Name, wertAnfang, dateiname);
  if (!FBehalten.empty()) {
    if (handler) ReferenzBehalten(item.Name, dateiname);
    FBehalten.clear();
  }
  // A whole attribute ends a run of damage, unless it is damage itself.
  if (!FStartTagOffen) {
    NachStartTag(item.Name, handler, dateiname);
  } else if (!mitKleiner) {
    FImUebergangenen = false;
  }
  return true;
}

void TRovuXML::NachStartTag(std::string_view name, const TXMLLeseHandler& handler, const std::string& dateiname) {
  if (handler) Uebergangen(name, "ein Attribut nach dem Ende des Start-Tags; gelesen, als stünde es darin", dateiname);
}

// Forced into Parsen, its one caller, as KnotenLesen is: it runs for every
// start tag of a file, and the three as one function save one entry and exit
// with their register saves per element and per start tag (about a
// twentieth of a whole load); the compiler does not take them in of itself.
// Reads the attributes that follow each other, each after one blank, at
// once, and passes the "/>" or '>' after the last: what the loop of Parsen
// would do between them comes to the same. True when "/>" ended the level.
[[gnu::always_inline]] inline bool TRovuXML::AttributLesen(void* daten, const std::string& dateiname,
                                                           const TXMLLeseHandler& handler, TEbene& ebene,
                                                           bool& ergebnis) {
  TParse& item = ebene.Item;
  // The names seen are kept in registers while the attributes follow each
  // other, and given back to the level when the run ends.
  uint64_t bits = ebene.AttributBits;
  uint32_t anzahl = ebene.AnzahlAttribute;
  struct Zurueckgeben {
    TEbene& ebene;
    const uint64_t& bits;
    const uint32_t& anzahl;
    ~Zurueckgeben() {
      ebene.AttributBits = bits;
      ebene.AnzahlAttribute = anzahl;
    }
  } zurueckgeben{ebene, bits, anzahl};
  for (;;) {
    // The writer's form, name="value" in one line without entity, is taken
    // without the general steps; a short one from one look at sixteen bytes.
    const char* anfang = FLesen - 1;
    const char* gleich = nullptr;
    const char* schluss = FSchluss;
    if (!KurzesAttributSuchen(gleich, schluss)) {
      gleich = NamenHaltSuchen(FLesen, FSchluss);
      // A value with an entity or a '<' takes the way that reads or says it.
      if (FSchluss - gleich > 1 && gleich[0] == '=' && gleich[1] == '"') schluss = WertendeSuchen(gleich + 2, FSchluss);
    }
    if (schluss != FSchluss && *schluss == '"') [[likely]] {
      item.Name = TXMLText(std::string_view(anfang, static_cast<size_t>(gleich - anfang)));
      item.Wert = TXMLText(std::string_view(gleich + 2, static_cast<size_t>(schluss - gleich - 2)));
      FLesen = schluss + 1;
      FZeichen = '"';
      // A whole attribute ends a run of damage.
      if (!FStartTagOffen) [[unlikely]] {
        NachStartTag(item.Name, handler, dateiname);
      } else {
        FImUebergangenen = false;
      }
    } else if (!AttributAllgemeinLesen(dateiname, handler, ebene)) {
      return false;
    }
    if (handler) {
      const std::string_view name = item.Name;
      const uint64_t bit = NamensBit(name);
      if ((bits & bit) != 0 && ZweitesMal(ebene, anzahl, name)) [[unlikely]] {
        Uebergangen(item.Name, "ein Attribut ein zweites Mal im selben Knoten; sein zweiter Wert gilt", dateiname);
      } else {
        bits |= bit;
        // Past the 32nd name the latest 32 are kept. Start and length
        // apart: stored as one 16-byte view, the two halves written just
        // before would be read back whole, a stall paid for every attribute.
        const uint32_t k = anzahl++ % TEbene::kMaxAttribute;
        ebene.AttributAnfang[k] = name.data();
        ebene.AttributLaenge[k] = static_cast<uint32_t>(name.size());
      }
      const bool angenommen = handler(item, daten);
      if (!angenommen) {
        Ablehnung("RovuXML.XMLUnbekanntAttribut",
                  "Unbekanntes xml-Attribut \"%s\" in Datei \"%s\", Zeile %d (%d. Zeichen)", item.Name, dateiname);
      }
      ergebnis = angenommen;
    }
    if (FSchluss - FLesen > 1 && FEtwasGeliefert) {
      // One blank and the next name's first character: straight on.
      const char n = FLesen[1];
      if (FLesen[0] == ' ' && !NamenHaltTabelle[static_cast<unsigned char>(n)] && n != '?') {
        FZeichen = n;
        FLesen += 2;
        continue;
      }
      // "/>" ends the element and so this level; '>' ends the start tag.
      if (FLesen[0] == '/' && n == '>') {
        FLesen += 2;
        NachTagLesen();
        FStartTagOffen = false;
        return true;
      }
      if (FLesen[0] == '>') {
        ++FLesen;
        NachTagLesen();
        FStartTagOffen = false;
        return false;
      }
    }
    ZeichenLesen();
    return false;
  }
}

bool TRovuXML::Parsen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler) {
  TiefenZaehler tiefe;
  if (t_tiefe > XMLMaxTiefe) {
    UnvollstaendigMelden(
        TextFormatieren("Zu tief verschachtelte xml-Knoten in Datei \"%s\", Zeile %d (%d. Zeichen); "
                        "der Rest der Datei wird nicht gelesen",
                        {dateiname, std::to_string(GeleseneZeilen()), std::to_string(GelieferteZeichen())}));
    FEnde = true;
    return false;
  }
  if (FItems.size() <= FTiefe) FItems.push_back(std::make_unique<TEbene>());
  TEbene& item = *FItems[FTiefe];
  item.AnzahlAttribute = 0;
  item.AttributBits = 0;
  if (!item.Namenkopien.empty()) item.Namenkopien.clear();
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
    } else if (IstTrennerXMLLesen(FZeichen) || FZeichen == '?') {
      // '>' closing a start tag is simply passed over.
      if (FZeichen == '>' && FStartTagOffen) [[likely]] {
        FStartTagOffen = false;
      } else {
        ebeneEnde = TrennerLesen(handler, dateiname);
      }
      NachTagLesen();
    } else {
      ebeneEnde = AttributLesen(daten, dateiname, handler, item, ergebnis);
    }
  }
  // Any level but the top one ends at its closing tag: one that ran out with
  // the text belongs to a file that was cut, whatever it held before. Said
  // once, by the innermost level.
  if (!ebeneEnde && FErschoepft && FTiefe > 1 && !FUnvollstaendig) {
    UnvollstaendigMelden(TextFormatieren(Text("RovuXML.Unvollstaendig",
                                              "Datei \"%s\" ist unvollständig: sie endet in Zeile %d, bevor alle "
                                              "xml-Knoten geschlossen sind; nur der Teil davor wurde gelesen"),
                                         {dateiname, std::to_string(GeleseneZeilen())}));
  }
  return ergebnis;
}

// At a delimiter that starts no item, other than the '>' of a start tag:
// "/" or "?" closes an empty element or the declaration (true: the level
// ends); anything else is passed over. What stands between the "/" and its
// ">" (line ends aside), and a stray '=', '"' or '>', is passed over by the
// rule, but the writer never writes it.
bool TRovuXML::TrennerLesen(const TXMLLeseHandler& handler, const std::string& dateiname) {
  const char zeichen = FZeichen;
  if (zeichen == '/' || zeichen == '?') {
    const char* von = FLesen;
    BisZeichenUeberspringen('>');
    FStartTagOffen = false;
    if (handler) {
      const std::string_view dazwischen(von, static_cast<size_t>((FEnde ? FSchluss : FLesen - 1) - von));
      if (FEnde || dazwischen.find_first_not_of("\r\n") != std::string_view::npos) {
        Uebergangen(dazwischen.substr(0, 40),
                    zeichen == '/' ? "zwischen \"/\" und \">\"; übergangen" : "zwischen \"?\" und \">\"; übergangen",
                    dateiname);
      }
    }
    return true;
  }
  if (handler && (zeichen == '=' || zeichen == '"' || zeichen == '>')) {
    Uebergangen(std::string_view(&zeichen, 1), "außerhalb eines Attributs; übergangen", dateiname);
  }
  return false;
}

// At '<': a closing tag (true: the level ends), an empty element or an
// element with content. Forced into Parsen, its one caller (see
// AttributLesen).
[[gnu::always_inline]] inline bool TRovuXML::KnotenLesen(void* daten, const std::string& dateiname,
                                                         const TXMLLeseHandler& handler, TEbene& ebene,
                                                         bool& ergebnis) {
  TParse& item = ebene.Item;
  // "</" at once: the closing tag ends the level, its name is not read. The
  // writer's, a name and '>' in one line, is passed at once; its '>' is the
  // current character, passed over by the level above as a tag's end.
  if (FLesen < FSchluss && *FLesen == '/') {
    ++FLesen;
    const char* schluss = SchlusstagEndeSuchen(FLesen, FSchluss);
    if (schluss != FSchluss && *schluss == '>') {
      FLesen = schluss + 1;
      FZeichen = '>';
      FStartTagOffen = true;
      return true;
    }
    FZeichen = '/';
    SchlusstagLesen(handler, dateiname);
    return true;
  }
  // The writer's element name, in its line and ended by a blank, '>' or
  // '/', is taken at once.
  const char* anfang = FLesen;
  const char* schluss = anfang < FSchluss ? NamenHaltSuchen(anfang, FSchluss) : FSchluss;
  if (schluss != FSchluss && schluss != anfang && (*schluss == ' ' || *schluss == '>' || *schluss == '/')) {
    item.Name = TXMLText(std::string_view(anfang, static_cast<size_t>(schluss - anfang)));
    FZeichen = *schluss;
    FLesen = schluss + 1;
  } else {
    ZeichenLesen();
    NameSammeln(item.Name, ebene.Name);
  }
  if (FZeichen == '/' && item.Name.empty()) {
    SchlusstagLesen(handler, dateiname);
    return true;
  }
  // An element inside a start tag: the start tag's '>' is missing.
  if (FStartTagOffen) [[unlikely]] {
    if (handler) Uebergangen(item.Name, "ein Knoten in einem Start-Tag ohne \">\"", dateiname);
  }
  FImUebergangenen = false;
  // After a blank the start tag goes on with attributes; '>' ends it, "/"
  // the empty element. Any other character ending the name is passed over.
  FStartTagOffen = FZeichen != '>' && FZeichen != '/';
  if (FZeichen != ' ' && FStartTagOffen && !IstLeerraum(FZeichen) && !item.Name.empty() && handler) [[unlikely]] {
    Uebergangen(std::string_view(&FZeichen, 1), "nach dem Namen des Knotens; übergangen", dateiname);
  }
  const bool leer = FZeichen == '/';
  if (!leer) ZeichenLesen();
  // The declaration's own damage is said by its reader: what the rules pass
  // over inside it is no content; and its values may stand in single quotes.
  const bool deklaration = !item.Name.empty() && item.Name[0] == '?';
  const bool deklarationVorher = FDeklaration;
  if (deklaration) [[unlikely]] FDeklaration = true;
  if (!handler) {
    ergebnis = Parsen(daten, dateiname, handler);
  } else {
    item.Wert = TXMLText(XMLKnotenMarke);
    const bool angenommen = handler(item, daten);
    if (!angenommen) {
      Ablehnung("RovuXML.XMLUnbekanntKnoten",
                "Unbekannter xml-Knoten \"%s\" in Datei \"%s\", Zeile %d (%d. Zeichen)", item.Name, dateiname);
    }
    ergebnis = angenommen;
    if (leer) {
      if (!angenommen && FZeichen == '/') {
        ZeichenLesen();
        ZeichenLesen();
        ergebnis = true;
      }
      FStartTagOffen = false;
    } else if (!angenommen) {
      Parsen(daten, dateiname, TXMLLeseHandler());
    }
  }
  if (deklaration) [[unlikely]] FDeklaration = deklarationVorher;
  return false;
}

void TRovuXML::SchlusstagLesen(const TXMLLeseHandler& handler, const std::string& dateiname) {
  const char* von = FLesen;
  BisZeichenUeberspringen('>');
  // A closing tag's name is not read; what else stands in it is passed over.
  // One the file ends in leaves its level closed, so the end is said here.
  if (handler) {
    const std::string_view tag(von, static_cast<size_t>((FEnde ? FSchluss : FLesen - 1) - von));
    if (FEnde && !FUnvollstaendig) {
      UnvollstaendigMelden(TextFormatieren(Text("RovuXML.Unvollstaendig",
                                                "Datei \"%s\" ist unvollständig: sie endet in Zeile %d, bevor alle "
                                                "xml-Knoten geschlossen sind; nur der Teil davor wurde gelesen"),
                                           {dateiname, std::to_string(GeleseneZeilen())}));
    } else if (tag.find_first_of("<\"=/") != std::string_view::npos) {
      Uebergangen(tag.substr(0, 40), "mehr als ein Name im Schlusstag; übergangen", dateiname);
    }
  }
  // Its '>' is the current character: passed over by the level above, as a
  // tag's end.
  FStartTagOffen = !FEnde;
}

void TRovuXML::Uebergangen(std::string_view text, const char* was, const std::string& dateiname) {
  if (FImUebergangenen || FDeklaration || (FErschoepft && FTiefe > 1)) return;
  FImUebergangenen = true;
  AblehnungMelden("", TextFormatieren(Text("RovuXML.XMLUebergangen",
                                           "Nicht lesbarer Text \"%s\" in Datei \"%s\", Zeile %d (%d. Zeichen): %s"),
                                      {text, dateiname, std::to_string(GeleseneZeilen()),
                                       std::to_string(GelieferteZeichen()), was}));
}

void TRovuXML::WertMitKleiner(std::string_view name, const char* anfang, const std::string& dateiname) {
  // What follows the run-on value is the rest of what it ran over: one fault.
  FImUebergangenen = true;
  if (FDeklaration) return;
  // Named by the line where it begins and the one where it ends.
  const int32_t bis = GeleseneZeilen();
  const auto umbrueche = static_cast<int32_t>(std::count(anfang, std::max(anfang, FLesen), '\n'));
  AblehnungMelden("", TextFormatieren(Text("RovuXML.XMLWertMitKleiner",
                                           "Der Wert des xml-Attributs \"%s\" in Datei \"%s\", Zeile %d, enthält ein "
                                           "\"<\": sein schließendes Anführungszeichen fehlt wohl, er reicht bis zum "
                                           "nächsten in Zeile %d und über die Knoten dazwischen"),
                                      {name, dateiname, std::to_string(bis - umbrueche), std::to_string(bis)}));
}

void TRovuXML::ReferenzBehalten(std::string_view name, const std::string& dateiname) {
  // Said once for the file: each further one is read alike.
  if (FReferenzGesagt || FDeklaration) return;
  FReferenzGesagt = true;
  const std::string zeichen = ReferenzZeichen(std::string_view(FBehalten).substr(1));
  AblehnungMelden("", TextFormatieren(Text("RovuXML.ReferenzBehalten",
                                           "Der Wert des xml-Attributs \"%s\" in Datei \"%s\", Zeile %d, enthält "
                                           "\"%s\": die Datei hat die Form, in der dieses Programm schreibt, und es "
                                           "schrieb ein \"&\" bisher, wie es dastand; darum gelesen, wie es dasteht, "
                                           "nicht als \"%s\" (ebenso jede weitere solche Stelle der Datei)"),
                                      {name, dateiname, std::to_string(GeleseneZeilen()), FBehalten, zeichen}));
}

void TRovuXML::Ablehnung(const char* schluessel, const char* muster, std::string_view name,
                         const std::string& dateiname) {
  AblehnungMelden("", TextFormatieren(Text(schluessel, muster), {name, dateiname, std::to_string(GeleseneZeilen()),
                                                                  std::to_string(GelieferteZeichen())}));
}

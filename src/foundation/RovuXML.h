#pragma once
// The streaming reader and writer of every data file. The reader walks a file
// character by character and hands each attribute and each child element of
// the current element to a handler of the reading object, one level at a
// time; a handler that accepts an element reads its content by calling
// Parsen again. The writer emits one element per line and replaces the file
// atomically through "name~".
//
// The reader understands what the writer produces: a declaration, elements
// with quoted attributes, empty elements, nested elements, the entities
// "&lt;", "&gt;" and "&quot;" and an "&amp;" before what would else read as
// a reference; and, in files written by other tools, the entities "&amp;"
// and "&apos;" and characters by their number ("&#252;", "&#xE4;"), which a
// file that begins as the program's own stay as written in, marked, as the
// program wrote a '&' as it stood before. Line ends are not characters:
// consecutive lines read as if joined, so an element name at the end of one
// line and an attribute name at the start of the next read as one name.
//
// What the writer never writes is read by the reader's rules as before, but
// where those rules pass over a text (a name without "=" and a quoted
// value: a missing quote, text between elements; characters
// between a "/" or "?" and the next ">"), or take one that cannot be what was
// meant (a value holding a raw "<": its closing quote is damaged and it ran
// on over the elements that follow; a line that mixes UTF-8 with other bytes,
// read whole as Windows-1252), the file is marked read in part, as with any
// refusal, so that an editor asks before it writes over it.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"

namespace platform {
class FolderLock;
class FolderWaitScope;
}

// Items reach a handler as a TParse: for an attribute its name and unescaped
// value, for a child element its name and the marker "{{knoten}}". Both are
// views valid while the handler runs; an element's name stays valid until
// the whole read ends.
inline constexpr std::string_view XMLKnotenMarke = "{{knoten}}";

inline bool IstKnoten(const TParse& p) {
  // The reader's own marker is known by its address; a text of the marker's
  // size is compared.
  const std::string_view w = p.Wert;
  return w.size() == XMLKnotenMarke.size() && (w.data() == XMLKnotenMarke.data() || w == XMLKnotenMarke);
}

// A reading handler: true when it knew the item (and, for an element, has
// read the element's content). `daten` is the caller's data pointer, passed
// unchanged through a whole load. An empty handler means "no handler": the
// items of that level are skipped without report.
//
// It refers to a callable without owning it, like a reference: the reader
// calls it for every item of a file, and a handler is made for every element
// read, so neither making nor calling one may cost more than a plain call.
// The callable must outlive the handler: pass a lambda straight to the
// reading call, or keep it in a variable of its own while the read runs.
class TXMLLeseHandler {
 public:
  TXMLLeseHandler() = default;
  TXMLLeseHandler(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TXMLLeseHandler> &&
             std::is_invocable_r_v<bool, std::remove_reference_t<F>&, const TParse&, void*>)
  TXMLLeseHandler(F&& f)  // NOLINT: implicit, as a lambda is handed straight in
      : FObjekt(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        FAufruf([](void* objekt, const TParse& item, void* daten) -> bool {
          return (*static_cast<std::remove_reference_t<F>*>(objekt))(item, daten);
        }) {
    // An empty std::function stays "no handler".
    if constexpr (requires { f.target_type(); }) {
      if (!static_cast<bool>(f)) FAufruf = nullptr;
    }
  }

  explicit operator bool() const { return FAufruf != nullptr; }
  bool operator()(const TParse& item, void* daten) const { return FAufruf(FObjekt, item, daten); }

 private:
  void* FObjekt = nullptr;
  bool (*FAufruf)(void*, const TParse&, void*) = nullptr;
};

// A writing handler: writes the current element's attributes and children
// and returns true when it wrote at least one child element.
using TXMLSchreibHandler = std::function<bool(void* daten)>;

// The deepest element nesting the reader follows; deeper content is reported
// and the read stops there, so a hostile file cannot exhaust the stack.
inline constexpr int XMLMaxTiefe = 200;

class TRovuXML {
 public:
  TRovuXML();
  ~TRovuXML();
  TRovuXML(const TRovuXML&) = delete;
  TRovuXML& operator=(const TRovuXML&) = delete;

  // --- Reading ---

  // Reads a whole file; the handler receives the top-level items. The path is
  // the stored name resolved against `basisVerzeichnis` (absolute names as
  // they are). Registered embedded contents win over a file of that name.
  // False, reported, when neither exists or the file cannot be read.
  bool Laden(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten,
             const TXMLLeseHandler& handler);

  // The two halves of Laden, for callers that must change nothing until the
  // file has been found: Oeffnen finds and reads the file (reporting a
  // missing one), ParsenStarten then runs the top level.
  bool Oeffnen(const std::string& basisVerzeichnis, const std::string& dateiname);
  bool ParsenStarten(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler);

  // Reads the items of the current level and returns when that level ends:
  // the handler's answer for the level's last item that reached a handler
  // (true for a refused empty element), false when there was none.
  // `dateiname` names the file in messages.
  bool Parsen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler);

  // The full path of the last Oeffnen, for messages.
  const std::string& Pfad() const { return FPfad; }
  // True once the read ended before every element was closed (the file was
  // cut, or nested too deep) or a reading object found the file damaged
  // (UnvollstaendigMelden): reported once with the file, and what stood
  // before is what was read.
  bool Unvollstaendig() const { return FUnvollstaendig; }
  // Marks the read incomplete and reports `meldung`, which names the file
  // and the damage, unless the read was marked before: a damaged file is
  // reported once, by what found it first. The report stays in Fehler().
  void UnvollstaendigMelden(const std::string& meldung);
  // True once a reading object refused something of the file: an element or
  // attribute it does not know, a value it cannot take. The rest is read,
  // but what was refused is not in the object, so saving it over the file
  // loses that. Each refusal is reported by AblehnungMelden.
  bool Abgelehnt() const { return FAblehnungen > 0; }
  // What was refused, for the object's mark: the first refusal as reported
  // and how many followed it; empty when nothing was refused.
  std::string Ablehnungsgrund() const;
  // Reports a refusal (`meldung` names the file, the place and what was
  // refused; `detail` the reason, or empty) and counts it.
  void AblehnungMelden(const std::string& detail, const std::string& meldung);
  // Reports about the file that an earlier read of it made already: such a
  // report is not said again by this read (a file read twice, as a cab is,
  // is reported once). Set before Oeffnen.
  void VorgemeldetSetzen(std::vector<std::string> meldungen) { FVorgemeldet = std::move(meldungen); }
  // The reports this read made about the file (each message without its
  // detail), those not said again included; the first 256.
  const std::vector<std::string>& Meldungen() const { return FMeldungen; }
  // Reports `meldung` about the file unless an earlier read said it
  // (VorgemeldetSetzen); it is kept in Meldungen() either way.
  void Melden(const std::string& detail, const std::string& meldung, uint8_t schwere);
  // Ends the read where it stands: no further item reaches a handler.
  void Abbrechen() { FEnde = true; }
  // True when the last Oeffnen found nothing but blanks, line ends and a
  // byte-order mark.
  bool Leer() const { return FLeer; }
  // Why the last Oeffnen or Speichern failed or the last read was
  // incomplete, as reported (the file and the reason); empty after a save
  // that succeeded.
  const std::string& Fehler() const { return FFehler; }
  // While a read runs (a handler may ask): lines read so far (empty ones
  // included) and characters delivered (line ends not counted); the
  // unknown-item messages name both. Counted when asked, from where the last
  // count stopped, so a read that never asks counts nothing; 0 once the read
  // has ended.
  int32_t GeleseneZeilen() const;
  int32_t GelieferteZeichen() const;

  // --- Writing ---

  // Writes a whole file with root element "Rovu" through "name~" and an
  // atomic rename; the file-name part is cleaned first (umlauts spelled out,
  // forbidden characters dropped). False, reported, when any step fails; the
  // old file is then untouched.
  bool Speichern(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten,
                 const TXMLSchreibHandler& wurzelHandler);
  // The bytes Speichern writes, without touching the disk.
  std::string Erzeugen(void* daten, const TXMLSchreibHandler& wurzelHandler);

  // Writes one element; the handler writes its attributes and children.
  void ElementSchreiben(const std::string& name, void* daten, const TXMLSchreibHandler& handler);
  // Writes one attribute with "<", ">" and '"' escaped; nothing when the
  // value is empty.
  void AttributSchreiben(const std::string& name, const std::string& wert);

  // Typed attribute writers: nothing for 0, 0.0, false; else the value text.
  void SchreibeInteger(const std::string& name, int32_t wert);
  void SchreibeInt64(const std::string& name, int64_t wert);
  void SchreibeFarbe(const std::string& name, uint32_t wert);
  void SchreibeSingle(const std::string& name, float wert);
  void SchreibeSingleGenau(const std::string& name, float wert);
  void SchreibeBoolean(const std::string& name, bool wert);
  void SchreibeDatumZeit(const std::string& name, double wert);

  // --- Value texts (fixed separators, independent of any locale) ---
  static std::string IntegerText(int32_t wert);
  static std::string Int64Text(int64_t wert);
  // "0" and exactly eight upper-case hexadecimal digits.
  static std::string FarbeText(uint32_t wert);
  // Fixed notation with 4 (Genau: 6) decimals, shortened by NullenKuerzen.
  // Only finite numbers, the only ones a reader takes: a value that is no
  // number is "0", an infinite one the largest float of its sign.
  static std::string SingleText(float wert);
  static std::string SingleGenauText(float wert);
  static std::string BooleanText(bool wert);
  // "yyyy-mm-dd hh:nn:ss", or "yyyy-mm-dd" alone at midnight; empty for a
  // value outside the years 1..9999.
  static std::string DatumZeitText(double wert);
  // Removes trailing "0" and then one trailing "." from a text with a ".".
  static std::string NullenKuerzen(std::string text);

 private:
  // Delivers the next character of the joined lines into FZeichen; sets FEnde
  // and delivers 27 when nothing is left.
  void ZeichenLesen();
  // After a '\n' or '\r' was taken: passes over line ends and delivers the
  // character after them.
  void ZeilenendeLesen(char c);
  // True when the '\r' at `r` ends its line (a '\n' or the text's end
  // follows), so it is no character.
  bool IstZeilenendeCR(const char* r) const { return r + 1 == FSchluss || r[1] == '\n'; }
  void NachTagLesen();
  void LeerraumUeberspringen();
  void BisZeichenUeberspringen(char ziel);
  // Names and values are views into the text where they lie whole in one
  // line (and, for a value, hold no entity); else they are put together in
  // the level's buffer and viewed there.
  void NameSammeln(TXMLText& name, std::string& puffer);
  void NameZeilenweiseSammeln(std::string& name);
  bool WertInZeileLesen(TXMLText& wert, std::string& puffer, bool& mitKleiner);
  bool KurzesAttributSuchen(const char*& gleich, const char*& schluss) const;
  void WertSammeln(std::string& wert, char zeichen);
  struct TEbene;
  bool KnotenLesen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler, TEbene& ebene,
                   bool& ergebnis);
  bool AttributLesen(void* daten, const std::string& dateiname, const TXMLLeseHandler& handler, TEbene& ebene,
                     bool& ergebnis);
  bool AttributAllgemeinLesen(const std::string& dateiname, const TXMLLeseHandler& handler, TEbene& ebene);
  // An attribute after its start tag's '>': said as passed over.
  void NachStartTag(std::string_view name, const TXMLLeseHandler& handler, const std::string& dateiname);
  bool TrennerLesen(const TXMLLeseHandler& handler, const std::string& dateiname);
  // A reference kept as written (FBehalten) in a file of the program's own
  // form: the file is marked, once.
  void ReferenzBehalten(std::string_view name, const std::string& dateiname);
  void Ablehnung(const char* schluessel, const char* muster, std::string_view name, const std::string& dateiname);
  static bool ZweitesMal(const TEbene& ebene, uint32_t anzahl, std::string_view name);
  // A text the rules pass over or take though the writer never writes it
  // (`was` says what it is and what became of it), said once for a run of
  // such texts; nothing where the file ends inside an element (that end is
  // said on its own).
  void Uebergangen(std::string_view text, const char* was, const std::string& dateiname);
  // After "</": up to its '>', with what stands in it besides a name said
  // as passed over.
  void SchlusstagLesen(const TXMLLeseHandler& handler, const std::string& dateiname);
  // A value whose raw text, beginning at `anfang`, holds a '<'.
  void WertMitKleiner(std::string_view name, const char* anfang, const std::string& dateiname);
  // Brings the counts of characters and lines up to `bis`.
  void Zaehlen(const char* bis) const;

  // Reading state. The whole text is read at once: a file's bytes, or, when
  // some line of it is not UTF-8, the file with those lines converted from
  // Windows-1252, or the embedded contents. In a file a '\n' and a '\r'
  // before one (or at the very end) are no characters: consecutive lines read
  // as if joined; embedded contents have no lines.
  std::string FInhalt;             // the embedded contents
  std::unique_ptr<char[]> FDatei;  // the file's bytes
  // The file's folder, held for reading while the file (and what it loads in
  // turn) is read: no save puts files in place there meanwhile.
  std::unique_ptr<platform::FolderLock> FSperre;
  // The load this read belongs to (the outermost on the thread): it waits
  // for a held folder once.
  std::unique_ptr<platform::FolderWaitScope> FWarten;
  std::string FKonvertiert;        // the file with its non-UTF-8 lines converted
  const char* FAnfang = nullptr;   // the text read
  const char* FSchluss = nullptr;
  const char* FLesen = nullptr;    // the character after FZeichen
  char FZeichen = ' ';
  bool FEnde = false;
  bool FErschoepft = false;        // the text ran out (not a stop for depth)
  bool FZeilenweise = false;       // a file: line ends are no characters
  bool FEtwasGeliefert = false;
  bool FUnvollstaendig = false;
  bool FLeer = false;
  bool FImUebergangenen = false;   // the last item was a text passed over (said already)
  // Inside a start tag, or at the '>' of a closing tag: a '>' ends it,
  // anywhere else it is none of the file's.
  bool FStartTagOffen = false;
  bool FDeklaration = false;       // inside the declaration
  // The file begins as the program's writers begin theirs, which wrote every
  // '&' as it stood until they escaped one that begins a reference: its
  // other references are read as written.
  bool FProgrammForm = false;
  bool FReferenzGesagt = false;
  std::string FBehalten;           // the value's first reference read as written
  int32_t FMischZeile = 0;         // the first line mixing UTF-8 with other bytes (0: none)
  int32_t FMischZeilen = 0;        // and how many such lines there are
  int32_t FAblehnungen = 0;
  std::string FErsteAblehnung;
  std::vector<std::string> FVorgemeldet;
  std::vector<std::string> FMeldungen;
  // Characters and '\n's counted in [FAnfang, FGezaehltBis).
  mutable const char* FGezaehltBis = nullptr;
  mutable int32_t FGezaehlt = 0;
  mutable int32_t FZeilenumbrueche = 0;
  std::string FPfad;
  // One item per nesting level with the buffers its texts may need, kept
  // for the whole read so that they do not allocate each time; each level
  // is held on its own, so outer items stay in place while inner levels are
  // added.
  struct TEbene {
    TParse Item;
    std::string Name;
    std::string Wert;
    // The names of the level's element's attributes so far (the last 32):
    // one named twice would give its field the later value only. A bit per
    // name, from its length and its first and last letters, tells at once
    // that most names are new; only a name whose bit is set already is
    // compared with those before it.
    static constexpr uint32_t kMaxAttribute = 32;
    uint64_t AttributBits = 0;
    uint32_t AnzahlAttribute = 0;
    std::array<const char*, kMaxAttribute> AttributAnfang{};
    std::array<uint32_t, kMaxAttribute> AttributLaenge{};
    // Names put together in the buffer (over a line join), kept for the
    // comparison while the level is read: a deque, so that they stay put.
    std::deque<std::string> Namenkopien;
  };
  std::vector<std::unique_ptr<TEbene>> FItems;
  size_t FTiefe = 0;

  // Writing state.
  std::string FAusgabe;
  std::string FFehler;
};

// Where the read running on this thread stands, as "Datei "<name>", Zeile
// <n>"; empty while none runs. Messages about a value a handler refuses name
// the place with it.
std::string XMLLeseStelle();

// A reading handler refuses something of the file it reads (an item, a
// value it cannot take): reported through the read running on this thread,
// which marks the file read in part (TRovuXML::AblehnungMelden). False, with
// nothing reported, when no read runs.
bool XMLAblehnungMelden(const std::string& detail, const std::string& meldung);
// The one way a reading object refuses a value of the file it reads, whether
// it keeps what the field held or puts another value in its place (a number
// outside the field's range, no entry of its table, a text that is no value
// of the kind): `meldung` says what was refused and what the field holds
// now; the place in the file is added, and the read marks its file read in
// part, so that an editor asks before it writes the object over the file.
// Said through the read running on this thread; with none (a value handed
// over by other code) the message is reported alone.
void XMLWertAblehnen(const std::string& meldung);
// A report about the file being read that is no refusal (its version, say):
// through the read running on this thread, so that a file read twice says it
// once; straight to the message output when none runs.
void XMLLeseMeldung(const std::string& detail, const std::string& meldung, uint8_t schwere);

// Contents of data files held in memory instead of on disk, looked up by the
// stored name in upper case.
class TDateiEingebunden {
 public:
  // The contents registered under the name (any letter case), or empty.
  std::string Inhalt(const std::string& dateiname) const;

  // Copies the names in upper case and reloads every content from
  // ArbeitsverzeichnisDaten.
  void DateinamenSetzen(const std::vector<std::string>& namen);
  const std::vector<std::string>& Dateinamen() const { return FDateinamen; }
  void DateiInhalteSetzen(const std::vector<std::string>& inhalte) { FDateiInhalte = inhalte; }
  const std::vector<std::string>& DateiInhalte() const { return FDateiInhalte; }
  // Each named file read line by line and joined without separator; a line
  // that is not UTF-8 contributes nothing.
  void InhalteLaden();
  void InhalteLeeren() { FDateiInhalte.clear(); }

  std::string ArbeitsverzeichnisDaten;

 private:
  std::vector<std::string> FDateinamen;
  std::vector<std::string> FDateiInhalte;
};

// The one registry of embedded contents; none unless the program sets one.
// Set once before loading starts.
void DateiEingebundenSetzen(TDateiEingebunden* registry);
TDateiEingebunden* DateiEingebunden();

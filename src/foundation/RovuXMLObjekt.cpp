// The file frame of the data-file base: load, save, Info, version check,
// embedded objects and "ExterneDatei".
#include "foundation/RovuXMLObjekt.h"

#include <algorithm>
#include <new>
#include <mutex>
#include <vector>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuSpeicherVorgang.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLIntern.h"
#include "platform/fs/DataPath.h"

using namespace RovuXMLIntern;

namespace {

// Guards g_umgebung. It is held only while the functions are copied or replaced, never while one
// of them runs.
std::mutex g_umgebungMutex;
TXMLObjektUmgebung g_umgebung;

// The full paths of the files being loaded on this thread, outermost first:
// an "ExterneDatei" naming one of them would load forever.
thread_local std::vector<std::string> t_ladendeDateien;

void KeineDatei() { MeldungAusgeben("", "Keine XML-Datei definiert", 0); }

// Reports the call and hands back "0.0", so the three version operations can return it directly;
// DateiTyp drops that value and returns "unknown" instead.
std::string Abstrakt(const char* funktion) {
  MeldungAusgeben("", TextFormatieren("Abstrakte Funktion \"%s\" aufgerufen", {funktion}), 0);
  return "0.0";
}

}  // namespace

std::string RovuXMLIntern::TempVerzeichnisHolen() {
  // The function is copied under the lock and called after it is released. A callback that itself
  // reaches XMLObjektUmgebungSetzen or AktuellenAutorHolen would otherwise lock the same
  // non-recursive mutex twice.
  std::function<std::string()> temp;
  {
    std::lock_guard lock(g_umgebungMutex);
    temp = g_umgebung.TempVerzeichnis;
  }
  return temp ? temp() : std::string();
}

void XMLObjektUmgebungSetzen(TXMLObjektUmgebung umgebung) {
  std::lock_guard lock(g_umgebungMutex);
  g_umgebung = std::move(umgebung);
}

bool AktuellenAutorHolen(TAutor& autor) {
  std::function<TAutor()> autorHolen;
  {
    std::lock_guard lock(g_umgebungMutex);
    autorHolen = g_umgebung.AutorHolen;
  }
  // Without a callback the caller's author is overwritten with an empty one, so nothing it held
  // before survives a false result.
  autor = autorHolen ? autorHolen() : TAutor{};
  // Tells whether a callback was installed, not whether the author it returned has any field
  // filled.
  return static_cast<bool>(autorHolen);
}

TRovuXMLObjekt::TRovuXMLObjekt() {
  TAutor autor;
  // This author is meant for a new file. LadenDatei clears the list once it has opened a file, so
  // the file's own authors replace it.
  if (AktuellenAutorHolen(autor)) Info.Autoren.push_back(std::move(autor));
}

TRovuXMLObjekt::~TRovuXMLObjekt() = default;

std::string TRovuXMLObjekt::DateiVersion() { return Abstrakt("TRovuXMLObjekt.DateiVersion"); }
std::string TRovuXMLObjekt::MinDateiVersion() { return Abstrakt("TRovuXMLObjekt.MinDateiVersion"); }
std::string TRovuXMLObjekt::ExeDateiVersion() { return Abstrakt("TRovuXMLObjekt.ExeDateiVersion"); }
std::string TRovuXMLObjekt::DateiTyp() {
  Abstrakt("TRovuXMLObjekt.DateiTyp");
  return "unknown";
}

// Takes only the attribute "ExterneDatei"; a child element of that name is refused like any
// unknown name. The result is true even when the external load fails, because it tells whether the
// name is known.
bool TRovuXMLObjekt::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) || std::string_view(item.Name) != "ExterneDatei") return false;
  ExterneDateiLaden(item.Wert, daten);
  return true;
}

bool TRovuXMLObjekt::ExterneDateiLaden(const std::string& dateiname, void* daten) {
  const std::string basis = Datenordner();
  const std::string pfad = platform::resolveDataPath(dateiname, basis).string();
  // Compares the whole path as text with the entries LadenDatei pushed. If A names B and B names
  // A, the list holds A and B when A turns up again, so the second A is reported and not loaded.
  if (std::find(t_ladendeDateien.begin(), t_ladendeDateien.end(), pfad) != t_ladendeDateien.end()) {
    MeldungAusgeben("",
                    TextFormatieren("Zirkelbezug: \"ExterneDatei\" \"%s\" in Datei \"%s\" wird bereits geladen",
                                {dateiname, Info.Dateiname}),
                    2);
    return false;
  }
  // The nested load uses a reader of its own and leaves the object as a
  // file of its own; the items after "ExterneDatei" still belong to the
  // element being read, so its reader and parent return. The object also
  // stays the file it was loaded from: the external file lends content, not
  // its information, or the next save would write that file's description
  // and authors over this file's own.
  std::unique_ptr<TRovuXML> xml = std::move(FXML);
  // LadenDatei sets FEltern to null, but an embedded object still needs its parent to read the
  // items that follow.
  TRovuXMLObjekt* eltern = FEltern;
  TInfo info = Info;
  std::string deklarationVersion = DeklarationVersion;
  std::string deklarationEncoding = DeklarationEncoding;
  const bool unvollstaendig = Unvollstaendig;
  std::string datenordner = FDatenordner;
  const uint32_t ergebnis = LadenDatei(basis, dateiname, daten);
  // LadenDatei resets the mark when it opens the external file, so the earlier value is joined
  // with the new one: damage found before or inside the external file stays recorded.
  Unvollstaendig = Unvollstaendig || unvollstaendig;
  // The nested load stores its base folder here, even when that was just the fallback
  // Datenverzeichnis. Putting the old value back keeps an empty folder empty.
  FDatenordner = std::move(datenordner);
  FXML = std::move(xml);
  FEltern = eltern;
  Info = std::move(info);
  DeklarationVersion = std::move(deklarationVersion);
  DeklarationEncoding = std::move(deklarationEncoding);
  return ergebnis == XMLErgebnisOK;
}

bool TRovuXMLObjekt::Schreiben(void*) { return false; }

std::string TRovuXMLObjekt::Datenordner() const { return FDatenordner.empty() ? Datenverzeichnis : FDatenordner; }

// Handles the elements at the top of the document. Each branch calls KnotenLesen, so the content
// of the element is consumed whether it is used or not, and parsing goes on behind it.
bool TRovuXMLObjekt::DokumentLesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) return false;
  if (item.Name == "?xml") {
    KnotenLesen(daten, [this](const TParse& p, void*) {
      if (!IstKnoten(p)) return DeklarationLesen(p);
      // An element inside the declaration: its closing "?>" is damaged, and
      // nothing after it can be told from the declaration. The file is not read.
      if (FXML) {
        FXML->UnvollstaendigMelden(
            TextFormatieren("Datei \"%s\" ist beschädigt: ihre xml-Deklaration ist nicht abgeschlossen, bevor "
                            "der Knoten \"%s\" beginnt; es wurde nichts gelesen",
                            {Info.Dateiname, p.Name}));
        FXML->Abbrechen();
      }
      return true;
    });
    return true;
  }
  if (item.Name == "Rovu") {
    // Set on meeting the element, before its content is read, so a file cut inside its root still
    // counts as having one and LadenDatei does not fail it for a missing root.
    FWurzelGelesen = true;
    KnotenLesen(daten, [this](const TParse& p, void* d) { return WurzelLesen(p, d); });
    return true;
  }
  // No data file of ours, or something beside its root: said once for the
  // file, and what the element holds is passed over unread.
  if (FXML) {
    FXML->UnvollstaendigMelden(
        TextFormatieren(Text("RovuXML.NichtRovu", "Keine Rovu-Datei (\"%s\")"), {Info.Dateiname}));
  }
  KnotenLesen(daten, TXMLLeseHandler());
  return true;
}

bool TRovuXMLObjekt::DeklarationLesen(const TParse& item) {
  std::string name = item.Name;
  // Only a to z are shifted: 'v' (118) becomes 'V' (86). Other bytes stay as they are and no
  // locale is involved, so "version" and "Version" both match.
  std::transform(name.begin(), name.end(), name.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  if (name == "VERSION") DeklarationVersion = item.Wert;
  if (name == "ENCODING") DeklarationEncoding = item.Wert;
  // Other declaration attributes, such as "standalone", are accepted and dropped, so they do not
  // count as refusals.
  return true;
}

bool TRovuXMLObjekt::WurzelLesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) return false;
  if (item.Name == "Info") {
    KnotenLesen(daten, [this](const TParse& p, void* d) { return InfoLesen(p, d); });
    // Runs after the whole Info element has been read, since it needs both Version and MinVersion.
    // Its result is ignored: the messages inform, and the content is read anyway.
    Versionspruefung();
    return true;
  }
  // The element name is compared with what the class returns, not with the kind stated in the
  // file's Info.
  if (item.Name == DateiTyp()) {
    KnotenLesen(daten, [this](const TParse& p, void* d) { return Lesen(p, d); });
    return true;
  }
  // Content of another file kind (its file put in this one's place): said
  // once, with the place, and passed over unread.
  XMLAblehnungMelden("", TextFormatieren(Text("RovuXML.FalscherTyp", "Falscher Knotenname (\"%s\")"), {item.Name}) +
                             " in " + XMLLeseStelle() + "; erwartet ist \"" + DateiTyp() + "\"");
  KnotenLesen(daten, TXMLLeseHandler());
  return true;
}

bool TRovuXMLObjekt::InfoLesen(const TParse& item, void*) {
  const TXMLText n = item.Name;
  if (IstKnoten(item)) {
    if (n != "AutorEintrag") return false;
    TAutor autor;
    // The author travels as `daten` and is cast back in the handler, so the pointer passed here
    // must be a TAutor.
    KnotenLesen(&autor, [this](const TParse& p, void* d) { return AutorLesen(p, *static_cast<TAutor*>(d)); });
    Info.Autoren.push_back(std::move(autor));
    return true;
  }
  const TXMLText w = item.Wert;
  if (n == "DateiTyp") Info.DateiTyp = w;
  else if (n == "Version") Info.Version = w;
  else if (n == "MinVersion") Info.MinVersion = w;
  else if (n == "ObjektID") Info.ObjektID = ReadInteger(w);
  else if (n == "Lizenz") Info.Lizenz = ReadInteger(w);
  else if (n == "Beschreibung") Info.Beschreibung = w;
  else if (n == "EinsatzAb") Info.EinsatzAb = ReadDateTime(w);
  else if (n == "EinsatzBis") Info.EinsatzBis = ReadDateTime(w);
  else if (n == "DateiKategorie") Info.DateiKategorie = w;
  else if (n == "Autor" || n == "Aufwand") {
    // The older single-author form.
    if (Info.Autoren.empty()) Info.Autoren.emplace_back();
    // Both names fill the first entry, so "Autor" and "Aufwand" give one author in either order,
    // not two.
    if (n == "Autor") Info.Autoren.front().AutorName = w;
    else Info.Autoren.front().AutorAufwand = ReadSingle(w);
  } else {
    return false;
  }
  return true;
}

// Attributes go first and the author elements after them, because in XML attributes belong to the
// start tag. Authors read in the older form are written as "AutorEintrag" too, so saving converts
// them.
bool TRovuXMLObjekt::InfoSchreiben() {
  SchreibeString("DateiTyp", Info.DateiTyp);
  SchreibeString("Version", Info.Version);
  SchreibeString("MinVersion", Info.MinVersion);
  SchreibeInteger("ObjektID", Info.ObjektID);
  SchreibeInteger("Lizenz", Info.Lizenz);
  SchreibeString("Beschreibung", Info.Beschreibung);
  SchreibeDatumZeit("EinsatzAb", Info.EinsatzAb);
  SchreibeDatumZeit("EinsatzBis", Info.EinsatzBis);
  SchreibeString("DateiKategorie", Info.DateiKategorie);
  for (const TAutor& autor : Info.Autoren) {
    KnotenSchreiben("AutorEintrag", nullptr, [this, &autor](void*) { return AutorSchreiben(autor); });
  }
  // The result tells the writer whether child elements were written, and the authors are the only
  // ones here.
  return !Info.Autoren.empty();
}

bool TRovuXMLObjekt::AutorLesen(const TParse& item, TAutor& autor) {
  const TXMLText n = item.Name;
  if (n == "AutorID") autor.AutorID = ReadInteger(item.Wert);
  else if (n == "AutorName") autor.AutorName = item.Wert;
  else if (n == "AutorEmail") autor.AutorEmail = item.Wert;
  else if (n == "AutorAufwand") autor.AutorAufwand = ReadSingle(item.Wert);
  else if (n == "AutorBeschreibung") autor.AutorBeschreibung = item.Wert;
  else return false;
  return true;
}

bool TRovuXMLObjekt::AutorSchreiben(const TAutor& autor) {
  SchreibeInteger("AutorID", autor.AutorID);
  SchreibeString("AutorName", autor.AutorName);
  SchreibeString("AutorEmail", autor.AutorEmail);
  SchreibeSingle("AutorAufwand", autor.AutorAufwand);
  SchreibeString("AutorBeschreibung", autor.AutorBeschreibung);
  // An author consists of attributes alone, hence no child element to announce.
  return false;
}

// Versions are compared as text and the first matching case wins. With oldest "1.2" and current
// "1.5": "1.1" is an error, "1.3" a warning, "1.6" with MinVersion "1.6" an error, "1.6" with
// MinVersion "1.5" a warning, and "1.5" with MinVersion "1.5" passes silently.
bool TRovuXMLObjekt::Versionspruefung() {
  const std::string& v = Info.Version;
  const std::string& d = Info.Dateiname;
  const std::string min = MinDateiVersion();
  const std::string aktuell = DateiVersion();
  const auto melden = [](const char* schluessel, const char* muster, std::initializer_list<std::string_view> a,
                         uint8_t schwere) { XMLLeseMeldung("", TextFormatieren(Text(schluessel, muster), a), schwere); };
  if (v < min) {
    melden("RovuAllgStandardoperationen.ErrorOldFile",
           "Dateiversion zu alt: %s ist Version %s - Version %s erforderlich", {d, v, min}, 2);
    return false;
  }
  if (v < aktuell) {
    melden("RovuAllgStandardoperationen.WarningOldFile",
           "Dateiversion ist nicht der letzte Stand: %s ist Version %s - aktuell ist %s", {d, v, aktuell}, 5);
    return true;
  }
  // MinVersion is what the writing program took from its ExeDateiVersion. It decides whether a
  // newer file is reported as unreadable or merely as newer.
  if (Info.MinVersion > aktuell) {
    melden("RovuAllgStandardoperationen.ErrorNewFile",
           "Datei %s ist mit Version %s zu neu, das Programm kann nur Dateiformat %s lesen", {d, v, aktuell}, 2);
    return false;
  }
  if (v > aktuell) {
    melden("RovuAllgStandardoperationen.WarningNewFile",
           "Datei %s ist mit Version %s neuer als das installierte Programm (%s)", {d, v, aktuell}, 5);
  }
  return true;
}

// An embedded object has no reader of its own, so the call climbs the FEltern chain to the object
// whose file is open and continues at that reader's current element. With neither parent nor
// reader it reports and fails.
uint32_t TRovuXMLObjekt::KnotenLesen(void* daten, const TXMLLeseHandler& handler) {
  if (FEltern) return FEltern->KnotenLesen(daten, handler);
  if (!FXML) {
    KeineDatei();
    return platform::kFail;
  }
  return FXML->Parsen(daten, Info.Dateiname, handler) ? XMLErgebnisOK : platform::kFail;
}

// Climbs like KnotenLesen, so the element lands at the current position of the outermost object's
// writer.
uint32_t TRovuXMLObjekt::KnotenSchreiben(const std::string& name, void* daten, const TXMLSchreibHandler& handler) {
  if (FEltern) return FEltern->KnotenSchreiben(name, daten, handler);
  if (FXML) FXML->ElementSchreiben(name, daten, handler);
  else KeineDatei();
  return XMLErgebnisOK;
}

uint32_t TRovuXMLObjekt::LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) {
  // Remembers the depth of the list, so that both ways out after parsing cut it back to exactly
  // the outer files.
  const size_t ladend = t_ladendeDateien.size();
  // A load nested into this object ("ExterneDatei") runs inside the root of
  // the outer one, which goes on after it.
  const bool wurzelAussen = FWurzelGelesen;
  uint32_t ergebnis = XMLErgebnisOK;
  Lesemeldung.clear();
  try {
    // The reader stays local until the file is open. A missing file therefore leaves Info, folder,
    // parent and FXML as they were; only Lesemeldung and Gemeldet tell of the attempt.
    auto xml = std::make_unique<TRovuXML>();
    // Must come before Oeffnen, since opening can already produce reports.
    xml->VorgemeldetSetzen(FVorgemeldet);
    if (!xml->Oeffnen(basisVerzeichnis, dateiname)) {
      Lesemeldung = xml->Fehler();
      Gemeldet = xml->Meldungen();
      return platform::kFail;
    }
    // Found: from here on the file's own frame replaces the object's.
    Info.Autoren.clear();
    // A parent left from an earlier LadenEingebettet would otherwise draw every KnotenLesen to its
    // own reader instead of the one opened here.
    FEltern = nullptr;
    Info.Dateiname = dateiname;
    Unvollstaendig = false;
    FWurzelGelesen = false;
    // A full name loaded without a folder keeps the folder the object had.
    if (!basisVerzeichnis.empty()) FDatenordner = basisVerzeichnis;
    FXML = std::move(xml);
    // Pushed before parsing starts, because an "ExterneDatei" met during the parse is checked
    // against this list.
    t_ladendeDateien.push_back(FXML->Pfad());
    // From here the reader calls back: DokumentLesen takes the root, WurzelLesen the Info and the
    // content element, and Lesen of the descendant each item in it.
    FXML->ParsenStarten(daten, dateiname, [this](const TParse& p, void* d) { return DokumentLesen(p, d); });
    if (!FWurzelGelesen) {
      // Not even the frame of a data file: nothing was read, and the file
      // is no empty one of its kind that could be written over.
      FXML->UnvollstaendigMelden(
          FXML->Leer() ? TextFormatieren("Datei \"%s\" ist leer; es wurde nichts gelesen", {dateiname})
                       : TextFormatieren("Datei \"%s\" ist unvollständig: sie endet, bevor ihr Wurzelknoten "
                                         "\"Rovu\" beginnt; es wurde nichts gelesen",
                                         {dateiname}));
      ergebnis = platform::kFail;
    }
    // A nested "ExterneDatei" read in part leaves this object in part too.
    if (FXML->Unvollstaendig()) {
      // Damage is asked for before refusals, so a file with both keeps the damage as its reason.
      Unvollstaendig = true;
      Lesemeldung = FXML->Fehler();
    } else if (FXML->Abgelehnt()) {
      // The rest was read, but what was refused is not in the object.
      Unvollstaendig = true;
      Lesemeldung = FXML->Ablehnungsgrund();
    }
    Gemeldet = FXML->Meldungen();
  } catch (const std::bad_alloc&) {
    // What was read before stays; the load counts as failed.
    t_ladendeDateien.resize(ladend);
    FXML.reset();
    FWurzelGelesen = wurzelAussen;
    Unvollstaendig = true;
    SpeichermangelMelden(dateiname);
    return platform::kFail;
  }
  t_ladendeDateien.resize(ladend);
  FXML.reset();
  // After a nested file without a root the flag would stay false, and the outer load would then
  // report its own root as missing.
  FWurzelGelesen = wurzelAussen;
  Geaendert = false;
  return ergebnis;
}

// LadenDatei overwrites mark, reason and reports, so all three are copied first and merged
// afterwards.
uint32_t TRovuXMLObjekt::NochmalLaden(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) {
  const bool unvollstaendig = Unvollstaendig;
  std::string lesemeldung = Lesemeldung;
  std::vector<std::string> gemeldet = Gemeldet;
  FVorgemeldet = gemeldet;
  const uint32_t ergebnis = LadenDatei(basisVerzeichnis, dateiname, daten);
  // Emptied at once, so that the next ordinary load reports everything again.
  FVorgemeldet.clear();
  if (unvollstaendig) {
    Unvollstaendig = true;
    // A reason given by the second load wins; the first one returns only where the second left
    // none.
    if (Lesemeldung.empty()) Lesemeldung = std::move(lesemeldung);
  }
  // Appends what the second load did not list: first a and b, then b and c gives b, c, a.
  for (std::string& m : gemeldet)
    if (std::find(Gemeldet.begin(), Gemeldet.end(), m) == Gemeldet.end()) Gemeldet.push_back(std::move(m));
  return ergebnis;
}

void TRovuXMLObjekt::NachLesenAblehnen(const std::string& meldung) {
  MeldungAusgeben("", meldung, 2);
  // Looks at the old mark and so must stand before the next line: an object already read in part
  // keeps its first reason. Call this after LadenDatei, which resets these fields.
  if (!Unvollstaendig || Lesemeldung.empty()) Lesemeldung = meldung;
  Unvollstaendig = true;
  Gemeldet.push_back(meldung);
}

uint32_t TRovuXMLObjekt::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  if (!eltern) {
    KeineDatei();
    return platform::kFail;
  }
  // The parent stays set after the call, until LadenDatei, SpeichernDatei or DateiInhalt clears
  // it. Reading and writing follow this plain pointer, so the parent must outlive such use.
  FEltern = eltern;
  Info.Dateiname = eltern->Info.Dateiname;
  Info.Version = eltern->Info.Version;
  // A parent without a folder does not erase one given through DatenordnerSetzen.
  if (!eltern->FDatenordner.empty()) FDatenordner = eltern->FDatenordner;
  // An embedded element has no "Rovu" or "Info" around it, so its items go straight to Lesen and
  // no version check runs.
  const uint32_t ergebnis = KnotenLesen(daten, [this](const TParse& p, void* d) { return Lesen(p, d); });
  Geaendert = false;
  return ergebnis;
}

uint32_t TRovuXMLObjekt::SpeichernDatei(const std::string& basisVerzeichnis, const std::string& dateiname,
                                        void* daten) {
  // Alone, or joined to the save of the object whose writing saves this one.
  TSpeicherVorgang vorgang;
  // The outermost takes the folder and settles what an earlier save of this
  // file with others left cut off before it stages anything.
  if (TSpeicherVorgang::Aktuell() == &vorgang) {
    vorgang.HauptdateiSetzen(platform::resolveDataPath(DateinameBereinigen(dateiname), basisVerzeichnis));
  }
  // Taken before VersionenSetzen and the new name change Info, so a failed save can restore all of
  // it.
  const TInfo alt = Info;
  const bool altGeaendert = Geaendert;
  const bool altUnvollstaendig = Unvollstaendig;
  FEltern = nullptr;
  FXML = std::make_unique<TRovuXML>();
  VersionenSetzen();
  // Set for the writing: the writers shorten paths against the new folder.
  Info.Dateiname = dateiname;
  bool ok = FXML->Speichern(basisVerzeichnis, dateiname, daten, [this](void* d) { return WurzelSchreiben(d); });
  // Must be fetched before the writer is released.
  Speicherfehler = FXML->Fehler();
  FXML.reset();
  if (ok) {
    Geaendert = false;
    Unvollstaendig = false;
    // At this point only this object's file has succeeded; the common save may still fail. The old
    // state is captured by value because the undo can run after this function has returned, and
    // the object itself must still exist then.
    vorgang.BeiFehlschlag([this, alt, altGeaendert, altUnvollstaendig] {
      Info = alt;
      Geaendert = altGeaendert;
      Unvollstaendig = altUnvollstaendig;
    });
  } else {
    Info = alt;
  }
  if (!vorgang.Abschliessen()) {
    // If this object's own writing failed, its reason is kept and not replaced by that of the
    // whole save.
    if (ok) Speicherfehler = vorgang.Fehler();
    ok = false;
  }
  return ok ? XMLErgebnisOK : platform::kFail;
}

// Runs the same writing as SpeichernDatei into a string. Info keeps the name and versions set here
// after the call.
std::string TRovuXMLObjekt::DateiInhalt(const std::string& dateiname, void* daten) {
  FEltern = nullptr;
  FXML = std::make_unique<TRovuXML>();
  VersionenSetzen();
  Info.Dateiname = dateiname;
  std::string inhalt = FXML->Erzeugen(daten, [this](void* d) { return WurzelSchreiben(d); });
  FXML.reset();
  return inhalt;
}

// Info goes first so that loading checks the version before it reads content. VersionenSetzen must
// have run, since Info.DateiTyp names the content element that WurzelLesen later looks for.
bool TRovuXMLObjekt::WurzelSchreiben(void* daten) {
  KnotenSchreiben("Info", daten, [this](void*) { return InfoSchreiben(); });
  KnotenSchreiben(Info.DateiTyp, daten, [this](void* d) { return Schreiben(d); });
  return true;
}

uint32_t TRovuXMLObjekt::SpeichernEingebettet(const std::string& name, TRovuXMLObjekt* eltern, void* daten) {
  FEltern = eltern;
  KnotenSchreiben(name, daten, [this](void* d) { return Schreiben(d); });
  Geaendert = false;
  return XMLErgebnisOK;
}

// MinVersion comes from ExeDateiVersion; MinDateiVersion is the reading limit of this class and is
// not written.
void TRovuXMLObjekt::VersionenSetzen() {
  Info.Version = DateiVersion();
  Info.MinVersion = ExeDateiVersion();
  Info.DateiTyp = DateiTyp();
}

void TRovuXMLObjekt::AutorHinzufuegen(const TAutor& autor) { Info.Autoren.push_back(autor); }
// Replaces the whole Info, including Dateiname and the authors.
void TRovuXMLObjekt::InfoSetzen(const TInfo& info) { Info = info; }

// Climbs to the outermost object and lends its writer, which that object still owns. Null while no
// file is open there; the attribute writers below then do nothing, without a message.
TRovuXML* TRovuXMLObjekt::Schreiber() {
  TRovuXMLObjekt* o = this;
  while (o->FEltern) o = o->FEltern;
  return o->FXML.get();
}

void TRovuXMLObjekt::SchreibeString(const std::string& name, const std::string& wert) {
  if (TRovuXML* x = Schreiber()) x->AttributSchreiben(name, wert);
}
void TRovuXMLObjekt::SchreibeInteger(const std::string& name, int32_t wert) {
  if (TRovuXML* x = Schreiber()) x->SchreibeInteger(name, wert);
}
void TRovuXMLObjekt::SchreibeInt64(const std::string& name, int64_t wert) {
  if (TRovuXML* x = Schreiber()) x->SchreibeInt64(name, wert);
}
void TRovuXMLObjekt::SchreibeFarbe(const std::string& name, uint32_t wert) {
  if (TRovuXML* x = Schreiber()) x->SchreibeFarbe(name, wert);
}
void TRovuXMLObjekt::SchreibeSingle(const std::string& name, float wert) {
  if (TRovuXML* x = Schreiber()) x->SchreibeSingle(name, wert);
}
void TRovuXMLObjekt::SchreibeSingleGenau(const std::string& name, float wert) {
  if (TRovuXML* x = Schreiber()) x->SchreibeSingleGenau(name, wert);
}
void TRovuXMLObjekt::SchreibeBoolean(const std::string& name, bool wert) {
  if (TRovuXML* x = Schreiber()) x->SchreibeBoolean(name, wert);
}
void TRovuXMLObjekt::SchreibeDatumZeit(const std::string& name, double wert) {
  if (TRovuXML* x = Schreiber()) x->SchreibeDatumZeit(name, wert);
}
void TRovuXMLObjekt::SchreibeIntegerImmer(const std::string& name, int32_t wert) {
  // Turns the value into text itself and writes it as a plain attribute, which avoids the skipping
  // of zeros in SchreibeInteger. The other "Immer" writers work the same way.
  if (TRovuXML* x = Schreiber()) x->AttributSchreiben(name, TRovuXML::IntegerText(wert));
}
void TRovuXMLObjekt::SchreibeSingleImmer(const std::string& name, float wert) {
  if (TRovuXML* x = Schreiber()) x->AttributSchreiben(name, TRovuXML::SingleText(wert));
}
void TRovuXMLObjekt::SchreibeBooleanImmer(const std::string& name, bool wert) {
  if (TRovuXML* x = Schreiber()) x->AttributSchreiben(name, TRovuXML::BooleanText(wert));
}
void TRovuXMLObjekt::SchreibeFarbeImmer(const std::string& name, uint32_t wert) {
  if (TRovuXML* x = Schreiber()) x->AttributSchreiben(name, TRovuXML::FarbeText(wert));
}

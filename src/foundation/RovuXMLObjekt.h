#pragma once
// The base class of every object stored as an XML data file. It owns the
// frame all these files share: the root element "Rovu", the element "Info"
// with versions, kind and authors, and the element named after the file kind
// that carries the object's own content; it loads and saves an object as a
// file of its own or as an element inside a parent object's file, and it
// offers the readers and writers of attribute groups many file kinds share.
//
// A descendant overrides the four version and kind operations, Lesen for its
// own attributes and child elements (passing names it does not handle on to
// its parent class) and Schreiben for its own content.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuRenderFlags.h"
#include "foundation/RovuXML.h"
#include "platform/Result.h"
#include "platform/gfx/Types.h"

// Result codes of loads and saves; a failure is platform::kFail.
inline constexpr uint32_t XMLErgebnisOK = 0;

// A texture reference as data files carry it; the shared texture entries of
// the graphics lists hold these fields.
struct TTexturDateiAngaben {
  std::string Dateiname;
  uint8_t TransparentModus = 0;  // 0 none, 1 colour key, 2 key from the bottom-left pixel
  uint32_t TransparentFarbe = 0;
  int32_t AnzahlMipMapLevel = 0;
};

// What data files need of the settings object while it exists: the author
// identity given to every new file and the temporary folder the information
// page copies its pictures to. The settings object sets it when created and
// clears it when freed; without it new objects carry no author.
struct TXMLObjektUmgebung {
  std::function<TAutor()> AutorHolen;
  std::function<std::string()> TempVerzeichnis;
};
void XMLObjektUmgebungSetzen(TXMLObjektUmgebung umgebung);
// The current author identity of the settings; false (and an empty author)
// while no settings object exists.
bool AktuellenAutorHolen(TAutor& autor);

// The file-information dialog: edits the fields and returns true on "OK". The
// window layer installs it at start; without one InfoBearbeiten changes nothing.
struct TDateiInfoFelder;
using TInfoDialog = std::function<bool(TDateiInfoFelder& felder)>;
void InfoDialogSetzen(TInfoDialog dialog);

class TRovuXMLObjekt {
 public:
  TRovuXMLObjekt();
  virtual ~TRovuXMLObjekt();
  TRovuXMLObjekt(const TRovuXMLObjekt&) = delete;
  TRovuXMLObjekt& operator=(const TRovuXMLObjekt&) = delete;

  // --- Overridden by every data-file class (base: "0.0", "unknown") ---
  // The version this class writes, the oldest it reads, the version written
  // into "MinVersion", and the file kind = the name of the content element.
  virtual std::string DateiVersion();
  virtual std::string MinDateiVersion();
  virtual std::string ExeDateiVersion();
  virtual std::string DateiTyp();
  // One attribute or child element of the content element. The base knows
  // "ExterneDatei": the named file is loaded into this same object.
  virtual bool Lesen(const TParse& item, void* daten);
  // Writes the content; true when it wrote a child element.
  virtual bool Schreiben(void* daten);

  // --- The file frame ---
  virtual bool DokumentLesen(const TParse& item, void* daten);
  virtual bool WurzelLesen(const TParse& item, void* daten);
  virtual bool InfoLesen(const TParse& item, void* daten);
  // Parses the current element's content with `handler` (through the parent
  // while embedded); 0 when the parse's last item was accepted.
  virtual uint32_t KnotenLesen(void* daten, const TXMLLeseHandler& handler);
  // Writes a child element whose content `handler` writes; always 0.
  virtual uint32_t KnotenSchreiben(const std::string& name, void* daten, const TXMLSchreibHandler& handler);
  // An HTML page describing the file.
  virtual std::string InfoHTML();
  // Loads the file into this object. E_FAIL, with nothing changed, when the
  // file is not found; E_FAIL, reported and marked Unvollstaendig, when it
  // holds no root element "Rovu" (an empty file, one cut or damaged before
  // its root, XML of another kind): nothing of it was read. 0 otherwise,
  // whatever the root holds.
  virtual uint32_t LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten);
  // Reads this object from the current element of the parent's file.
  virtual uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten);
  // Saves this object as a file; the changed flag is cleared only on success.
  // Files it saves while it is written (a timetable's trains) are saved with
  // it: all are put in place or none, and on failure the object keeps its old
  // name and Speicherfehler says which file failed and why.
  virtual uint32_t SpeichernDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten);
  // The bytes SpeichernDatei writes as `dateiname`, without touching the disk
  // or the changed flag.
  std::string DateiInhalt(const std::string& dateiname, void* daten);
  // Writes this object as the element `name` into the parent's file.
  virtual uint32_t SpeichernEingebettet(const std::string& name, TRovuXMLObjekt* eltern, void* daten);

  // Version := DateiVersion, MinVersion := ExeDateiVersion, DateiTyp := DateiTyp.
  void VersionenSetzen();
  // Compares the Info's versions with this class's and reports; loading goes
  // on whatever it returns.
  bool Versionspruefung();
  void AutorHinzufuegen(const TAutor& autor);
  void InfoSetzen(const TInfo& info);
  // Runs the file-information dialog on the Info; on "OK" takes over its
  // authors, description, object id, licence, dates and category, sets the
  // changed flag and returns true.
  bool InfoBearbeiten();
  const std::string& Dateiname() const { return Info.Dateiname; }
  // The data folder the file names this object holds are resolved against:
  // the folder it was last loaded from (its parent's while embedded), or the
  // one its owner handed it before loading; the program's data folder while
  // it knows neither. The files it loads hand it on in turn.
  std::string Datenordner() const;
  void DatenordnerSetzen(const std::string& ordner) { FDatenordner = ordner; }

  // Puts `verzeichnis` in front of a name without a backslash.
  static void PfadErgaenzen(std::string& dateiname, const std::string& verzeichnis);
  // Cuts the name to its bare file name when its folder is `verzeichnis`
  // (compared ignoring case).
  static void PfadKuerzen(TDatei& datei, const std::string& verzeichnis);

  // --- Typed attribute writers into the current element (of the parent's
  // file while embedded); empty texts, zeros and false are not written ---
  void SchreibeString(const std::string& name, const std::string& wert);
  void SchreibeInteger(const std::string& name, int32_t wert);
  void SchreibeInt64(const std::string& name, int64_t wert);
  void SchreibeFarbe(const std::string& name, uint32_t wert);
  void SchreibeSingle(const std::string& name, float wert);
  void SchreibeSingleGenau(const std::string& name, float wert);
  void SchreibeBoolean(const std::string& name, bool wert);
  void SchreibeDatumZeit(const std::string& name, double wert);
  // The same for a field whose reading default is not 0 (a volume of 1, a
  // top speed...): 0 and false are written too ("0"), since a missing
  // attribute would read back as that default.
  void SchreibeIntegerImmer(const std::string& name, int32_t wert);
  void SchreibeSingleImmer(const std::string& name, float wert);
  void SchreibeBooleanImmer(const std::string& name, bool wert);
  void SchreibeFarbeImmer(const std::string& name, uint32_t wert);

  // --- Shared attribute groups. Readers set only the fields they find and
  // return false for names they do not know; writers return true when they
  // wrote child elements ---
  bool EreignisAttributeLesen(const TParse& item, TEreignis& ereignis);
  bool EreignisAttributeSchreiben(const TEreignis& ereignis);
  // For a child element "Ereignis": reads it and appends it to `liste`
  // (event 3045 stored as 31; event 0 dropped with a report).
  bool EreignisLesen(TEreignisArray& liste);
  bool EreignisseSchreiben(const TEreignisArray& liste);
  bool UTMLesen(const TParse& item, TUTMInfo& utm);
  bool UTMSchreiben(const TUTMInfo& utm);
  bool TexturStufeLesen(const TParse& item, TTexturStufe& stufe);
  bool TexturStufeSchreiben(const TTexturStufe& stufe);
  bool RenderFlagsLesen(const TParse& item, TMeshRenderFlags& flags);
  bool RenderFlagsSchreiben(const TMeshRenderFlags& flags);
  bool TexturLesen(const TParse& item, TTexturDateiAngaben& textur);
  bool TexturSchreiben(const TTexturDateiAngaben& textur);
  bool VektorLesen(const TParse& item, platform::gfx::Vector3& v);
  bool VektorSchreiben(const platform::gfx::Vector3& v);
  bool VektorSchreibenGenau(const platform::gfx::Vector3& v);
  bool Vektor4Lesen(const TParse& item, platform::gfx::Vector4& v);
  bool Vektor4Schreiben(const platform::gfx::Vector4& v);
  bool DateiLesen(const TParse& item, TDatei& datei);
  bool DateiSchreiben(const TDatei& datei);
  bool AutorLesen(const TParse& item, TAutor& autor);
  bool AutorSchreiben(const TAutor& autor);
  bool InfoSchreiben();
  bool WurzelSchreiben(void* daten);
  bool DeklarationLesen(const TParse& item);

  // --- Information page ---
  // Replaces every `platzhalter` in `seite` by `text`; text inserted is not
  // searched again.
  static void PlatzhalterErsetzen(const std::string& platzhalter, const std::string& text, std::string& seite);
  // The page "_InstSetup\basis.htm" of the program folder with "@TEXT@"
  // replaced by `text`; the pictures it names are copied to the temporary
  // folder.
  std::string HTMLSeite(const std::string& text);

  TInfo Info;
  // "version" and "encoding" of the last loaded file's XML declaration.
  std::string DeklarationVersion;
  std::string DeklarationEncoding;
  // Set by construction, cleared by every load and successful save.
  bool Geaendert = true;
  // Set by a load that ended before the file's elements were closed (a cut
  // file, reported), found it damaged otherwise (no root, a broken
  // declaration, elements that are no part of a data file) or refused
  // something of it (an element or attribute it does not know, a value it
  // cannot take, content of another file kind; the rest is read): what the
  // file held there is not in the object, and saving over the file loses
  // it. Cleared by a load of a whole file and by a successful save.
  bool Unvollstaendig = false;
  // Why the last load failed or read the file only in part, as reported
  // (the file and the reason; for refusals the first one and how many
  // followed); empty after a load of a whole file.
  std::string Lesemeldung;
  // Every report the last load made about the file itself (missing, damaged,
  // what was refused), without details.
  std::vector<std::string> Gemeldet;
  // Why the last save failed (the file and the system's reason).
  std::string Speicherfehler;

  // A refusal found once the read of the object's file has ended (what the
  // parts read say of each other: an element number twice, a link that
  // cannot stand): `meldung`, which names the file, is reported, and the
  // object is marked read in part as a refusal during the read marks it.
  void NachLesenAblehnen(const std::string& meldung);

 protected:
  // Loads the file once more (a part of it the first load passed over)
  // without saying again what the last load reported of it; the mark and
  // the reason of both loads are kept.
  uint32_t NochmalLaden(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten);
  // The parent while this object is read or written as an embedded element.
  TRovuXMLObjekt* Eltern() const { return FEltern; }
  // The folder part of this object's file name, with its trailing separator.
  std::string DateiVerzeichnis() const;

 private:
  TRovuXML* Schreiber();
  bool ExterneDateiLaden(const std::string& dateiname, void* daten);

  std::unique_ptr<TRovuXML> FXML;
  // Whether the load running on this object has met the root element "Rovu".
  bool FWurzelGelesen = false;
  TRovuXMLObjekt* FEltern = nullptr;
  std::string FDatenordner;
  // Reports the next load does not repeat (NochmalLaden).
  std::vector<std::string> FVorgemeldet;
};

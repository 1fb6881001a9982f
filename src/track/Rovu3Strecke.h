#pragma once
// A route: one module file ".st3" (element "Strecke") or several modules
// merged into one network. It owns the track elements in a table indexed by
// element number (gaps are empty slots), the reference points, the
// viewpoints, the envelope curves, the sky settings and the UTM origin.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuXMLObjekt.h"
#include "models/RovuD3DSkydome.h"
#include "platform/gfx/Types.h"
#include "track/Rovu3Referenzpunkte.h"
#include "track/Rovu3StreckenElement.h"

class TReferenzPunktIndex;
class TRovu3DFrame;
class TRovu3DKamera;
class TStwFahrstrasse;
class TPlanZeichenflaeche;
struct TStreckenplanAnsicht;

// One viewpoint of the viewpoint selection.
struct TStandort {
  platform::gfx::Vector3 p;       // eye
  platform::gfx::Vector3 lookat;  // target
  platform::gfx::Vector3 up;      // a point: the up direction is up - p
  std::string StrInfo;
};

// Receives, while a module is merged, the module's name (without folder)
// and its viewpoints, for the viewpoint selection.
using TStandortBaum = std::function<void(const std::string& modul, const std::vector<const TStandort*>& standorte)>;

// One module merged into the route.
struct TModulInfo {
  std::string Modul;
  int32_t Versatz = 0;
  int32_t Letztes = 0;
  int32_t RegisterVersatzGlobal = 0;
  int32_t RegisterVersatzLokal = 0;
};

class TStrecke : public TRovuXMLObjekt {
 public:
  // `frame`: the scene frame the route's objects hang on; may be none for a
  // route opened only for its data.
  explicit TStrecke(TRovu3DFrame* frame = nullptr);
  ~TStrecke() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Strecke"; }
  bool Lesen(const TParse& item, void* daten) override;
  // `daten` may point to a uint8_t selector: 0 (or none) all elements, 2
  // those without function bit 1, 3 those with it, 1 the selected ones.
  bool Schreiben(void* daten) override;
  // Loads the file and then enters its elements into the table.
  uint32_t LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) override;

  // Element n; none for negative numbers, numbers beyond the table and gaps.
  TStreckenelement* Element(int32_t n) const;
  int32_t ElementAnzahl() const { return static_cast<int32_t>(FElemente.size()); }
  // For a walk over every element in number order, at element `n`: asks the
  // memory early for the linking fields and direction infos of the elements
  // a few steps on. The elements of a long route lie scattered over far more
  // memory than the caches hold; waiting for each in turn made the walk
  // slower per element the longer the route.
  void ElementeVorladen(size_t n) const;
  // The numbers of the elements with a signal in either direction, in
  // number order, as the last Init found them; none once an element or
  // module was added since (then only a walk over every element tells).
  // Building the signal boxes needs the signals alone, and on a long route
  // a walk over every element waits on memory for nearly each one.
  const std::vector<int32_t>* SignalElemente() const { return FSignalElementeGueltig ? &FSignalElemente : nullptr; }
  // Enters an element built in code at its number, as the reader does
  // (a number taken or out of range is reported and the element dropped).
  void ElementHinzufuegen(std::unique_ptr<TStreckenelement> element);
  // Turns the element's successor numbers (both directions, in list order)
  // into references; a number without element is reported and leaves its
  // slot empty.
  void ElementVerknuepfen(TStreckenelement& element);
  // Links every element of a single module with ElementVerknuepfen and
  // releases the load infos. Merged routes link through the merge.
  void NachfolgerVerknuepfen();
  // Frees everything the file filled; the element table is left without slots.
  void Leeren();
  // Loads one module (relative to the data folder). With `mitUTM` its
  // coordinates are moved to be relative to `referenz`; `versatz` receives
  // that move in metres.
  uint32_t Laden(const std::string& dateiname, const TUTMInfo& referenz, bool mitUTM,
                 platform::gfx::Vector3& versatz);
  // Moves everything by the difference of the old and the new origin.
  void UTMSetzen(const TUTMInfo& utm);
  void Verschieben(const platform::gfx::Vector3& verschiebung, const platform::gfx::Vector3& winkel);
  TUTMInfo UTM() const { return FUTM; }
  // The route camera (created by the first of these two) at eye (0, 0, 0),
  // target (1, 0, 0), up point (0, 0, 1), or at a viewpoint, in the scene frame.
  void KameraInitialisieren();
  TRovu3DKamera* KameraSetzen(const TStandort& standort);
  TRovu3DKamera* Kamera() const { return FKamera.get(); }
  TRovu3DFrame* Frame() const { return FFrame; }
  void FrameSetzen(TRovu3DFrame* frame);
  // The scene holding the route's frame and its signals' nodes is about to
  // be freed by its owner: every link into it is dropped, nothing in it is
  // touched. FrameSetzen binds the route to a new scene.
  void FrameLoesen();
  std::string SkyboxTextur(int32_t i) const;
  const std::string& EigeneDatei() const { return Dateiname(); }
  // The first reference point with that number whose module is `modul`
  // exactly; a point without module also matches this route's own file.
  const TReferenzPkt* ReferenzPunkt(int32_t nummer, const std::string& modul) const;
  float Speicherbedarf() const;

  // --- Merging modules into one network and linking it ---
  // Appends the module file `datei` (relative to the data folder) behind
  // the elements present, renumbering its elements and registers, placed at
  // `position` / `winkel`; with `mitUTM` relative to this route's UTM
  // origin. 0, or platform::kFail when the module could not be loaded (nothing
  // is merged then). `radius`: the largest distance of an element end from
  // the origin, -1 without elements.
  uint32_t ModulHinzufuegen(const std::string& datei, bool mitUTM, const platform::gfx::Vector3& position,
                            const platform::gfx::Vector3& winkel, platform::gfx::Vector3& versatz,
                            std::string& landschaft, float& radius, const TStandortBaum& baum = {});
  // The largest local register number (1..4999; 0 when none), or the
  // largest global one (5000 and above; 5000 when none).
  int32_t MaxRegister(bool lokal) const;
  // Links the merged network: links between modules, successors, register
  // records of the global register list, the interlocking routes' references
  // and the signals' reference points. Runs once, after the last merge.
  void Init();
  // The interlocking route of that name (exact comparison); none.
  TStwFahrstrasse* Fahrstrasse(const std::string& name) const;
  // Among the routes whose start carries a main signal of `typ` at the
  // operating point and whose line, track kind and type match: the first,
  // or a later one whose start signal has that name.
  TStwFahrstrasse* FahrstrasseSuchen(const std::string& signalname, const std::string& betriebsstelle, uint8_t typ,
                                     uint8_t rglGgl, const std::string& strecke) const;

  // Draws the plan of the route onto `flaeche` (nothing without one); an
  // empty box in `ansicht` shows the whole route. The box shown is handed
  // back in `ansicht`.
  void PlanZeichnen(TPlanZeichenflaeche* flaeche, TStreckenplanAnsicht& ansicht) const;

  // The signal of that operating point and name: a main signal for shunting,
  // train or cab-signalling routes, or a distant signal. Elements from 1 on,
  // the opposite direction first; the first element with a match decides
  // (its normal direction when both match). False when there is none.
  bool SignalSuchen(const std::string& betriebsstelle, const std::string& signalname, TSignal*& signal,
                    TStreckenelement*& element, bool& richtung) const;
  // Sorted, each name once (letter case ignored): the platform names of the
  // platform-middle events and every signal's operating point.
  void BetriebsstellenAuflisten(std::vector<std::string>& liste) const;
  // Likewise every signal's signal box.
  void StellwerkeAuflisten(std::vector<std::string>& liste) const;

  std::vector<std::string> Beschreibung;
  uint8_t Himmelsmodell = 0;  // 1 sky box, 2 sky dome, else one colour
  std::array<std::string, 6> Skybox;
  TSkydomeInitInfo SkyDome;
  std::vector<TModulInfo> Module;
  std::vector<std::unique_ptr<TStandort>> Standorte;
  std::vector<std::unique_ptr<THuellkurve>> Huellkurven;
  int32_t RekTiefe = 0;
  TDatei Verzeichnis{"", true};
  TDatei Landschaft;
  TDatei Hintergrund;
  TDatei BefehlsKonfiguration;
  TDatei Kachelpfad{"", true};
  std::vector<std::unique_ptr<TReferenzPkt>> Referenzpunkte;
  std::vector<std::string> ModulDateien;
  std::unique_ptr<TReferenzPunktVerwaltung> ReferenzVerwaltung;
  std::vector<std::unique_ptr<TStwFahrstrasse>> Fahrstrassen;

 private:
  bool StandortLesen(TStandort& s, const TParse& item, void* daten);
  bool ReferenzLesen(TReferenzPkt& r, const TParse& item);
  bool SkyLesen(const TParse& item, void* daten, bool dome);
  // Enters the elements read into the table by their numbers; one whose
  // number lies beyond the file's or is taken is left out, said, and, for a
  // file just read (`gelesen`), the file marked read in part.
  void ElementeEintragen(bool gelesen);
  // Shifts a merged module's register numbers and coupled-switch numbers.
  void RegisterUmnummerieren(TStreckenelement& e, int32_t versatz, int32_t lokal, int32_t global);
  void FahrstrassenVerknuepfen(const TReferenzPunktIndex& punkte);
  // Links the module just merged, from table index `anfang` on, while its
  // elements are still in the cache from reading: on a route of hundreds of
  // modules a walk over every element after the last merge waits on memory
  // for nearly each one. Only what the module alone decides is done here;
  // an element that links into another module, or whose linking would
  // report a fault, is left to Init with everything else.
  void ModulVorverknuepfen(size_t anfang);
  // Enters the registers of both directions of `e` into the global list,
  // freed; one out of range is reported and dropped.
  static void RegisterEintragen(TStreckenelement& e);

  // Elements already linked while their module was merged (by table index),
  // and those of them with a signal, in table order: Init only makes the
  // signals' frames there, in the order a walk over the whole table would.
  // Init empties both, so that a later Init treats every element alike.
  std::vector<bool> FVorverknuepft;
  std::vector<size_t> FVorverknuepfteSignale;
  std::vector<int32_t> FSignalElemente;
  bool FSignalElementeGueltig = false;

  // The register maxima of the elements after the last merge, and the table
  // size they were taken at: the next merge continues from them instead of
  // walking every element merged so far. Merges follow one another while the
  // main window loads a route; anything else that enters elements drops
  // them (the table size then no longer matches either).
  struct TRegisterMaxima {
    size_t Elemente = SIZE_MAX;  // none taken
    int32_t Lokal = 0;
    int32_t Global = 0;
  };
  TRegisterMaxima FRegisterMaxima;
  // Raises `m` to the registers of both directions of `e`.
  static void RegisterMaximaErweitern(const TStreckenelement& e, TRegisterMaxima& m);
  TUTMInfo FUTM;
  // Freed through the function its creator stored, so that reading and
  // walking a route need nothing of the scene's object classes.
  std::unique_ptr<TRovu3DKamera, void (*)(TRovu3DKamera*)> FKamera{nullptr, nullptr};
  TRovu3DFrame* FFrame = nullptr;
  std::vector<std::unique_ptr<TStreckenelement>> FElemente;
  // Elements read from the file, entered into the table once the whole
  // file is read (their numbers are checked against the file's count).
  std::vector<std::unique_ptr<TStreckenelement>> FGelesen;
};

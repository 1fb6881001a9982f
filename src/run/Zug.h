#pragma once
// A train: the data file ".trn" (element "Zug") with its timetable entries,
// where and how it enters the route, and its composition, a tree of vehicle
// groups whose leaves name vehicle files; a group may take one member at
// random, so one file yields different trains from run to run. At run time
// the train owns its vehicles, its speed recorder and its look-ahead, places
// itself on the track when its signal box asks, steps its physics and moves
// head and tail along the track, handing what lies there to the cab, the
// timetable position, the recorder and the interlocking.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"
#include "foundation/RovuZufall.h"
#include "run/StwFahrplanEintrag.h"
#include "run/ZugBaum.h"
#include "run/ZugFuehrerstand.h"
#include "track/Rovu3GleisPosition.h"
#include "track/StellwerkZug.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuAntriebBremse.h"

class TBefehlsanzeige;
class TBefehlskonfiguration;
struct TGeleseneBefehlskonfiguration;
class TFahrzeug;
class TFuehrerstandBasis;
class TRovu3DKamera;
class TFahrtenschreiber;
class TSignal;
class TStrecke;
class TZugFuehrerstand;

// What became of the results of the player's run when it ended.
enum class TErgebnisVerbleib : uint8_t {
  Fenster,      // shown in the results window
  Ausbilder,    // left to the trainer stations that take them
  Unterdrueckt  // not evaluated: the setting "BewertungUnterdruecken" is on
};

// One vehicle entry of a composition.
class TFahrzeugInfo : public TRovuXMLObjekt {
 public:
  TFahrzeugInfo();
  ~TFahrzeugInfo() override;
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "FahrzeugInfo"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Every setting and the power share; not the built vehicle.
  void Kopieren(const TFahrzeugInfo& quelle);
  std::string Anzeigetext(bool einstellungen) const;

  TDatei Datei;
  std::unique_ptr<TFahrzeug> Fahrzeug;
  int32_t VariantenIndex = 0;
  bool EigeneBremsstellung = false;
  uint8_t Bremsstellung = 0;
  bool EigeneZugart = false;
  bool Gedreht = false;
  std::string Zugart;
  float Leistungsanteil = 0;
};

// One vehicle group; also the root of a composition file ".trn.xml".
class TFahrzeugVarianten : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "FahrzeugVarianten"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Adds the members below `ziel` in position order: before each vehicle
  // entry the sub-groups at its position, then the entry; sub-groups beyond
  // the last entry last.
  void InBaumEintragen(TZugBaum& ziel) const;
  // Appends the nodes' members: vehicle nodes as entries, group nodes as
  // sub-groups at the position of the next entry. Other nodes are skipped
  // with a beep.
  void AusBaumLesen(const TZugBaum& quelle);
  // Appends the chosen entries in display order.
  void ZufallsAuswahl(bool zufall, std::vector<TFahrzeugInfo*>& liste, TZufallsquelle* quelle = nullptr);
  void Leeren();
  const std::string& GetBezeichnung() const { return Bezeichnung; }
  // The settings, not the members.
  void Kopieren(const TFahrzeugVarianten& quelle);

  bool Besucht = false;
  std::string Bezeichnung = "default";
  int32_t FzgPosition = 0;
  bool PerZufallUebernehmen = false;
  float ZufallsWert = 1.0f;
  std::vector<std::unique_ptr<TFahrzeugVarianten>> Untergruppen;
  std::vector<std::unique_ptr<TFahrzeugInfo>> Fahrzeuge;

 private:
  void Besuchen(bool alleNehmen, bool zufall, std::vector<TFahrzeugInfo*>& liste, TZufallsquelle& quelle);
};

// Every signal's search mark of the editors' searches (2 not examined, 1
// leads to the target, 0 does not).
void SignalmarkenSetzen(const TStrecke& strecke, uint8_t marke);

// Train states.
enum : uint8_t { ZugSpieler = 1, ZugNah = 2, ZugFern = 3, ZugAusserBetrieb = 4 };

// The deepest route search a train may ask for: each level is a recursion of
// the signal boxes' and the booklet's search, run while the train drives.
inline constexpr int32_t ZugSuchtiefeMax = 1000;

// The signal boxes route the train through TStellwerkZug.
class TZug : public TRovuXMLObjekt, public TStreckenvorschauZug, public TStellwerkZug {
 public:
  TZug();
  ~TZug() override;
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Zug"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  virtual void ZugspitzeSetzen(const TGleisPosition& p);
  virtual void ZugschlussSetzen(const TGleisPosition& p);

  // ---- file and composition ----
  // Loads the file and builds the vehicles without randomness, whatever the load gave.
  uint32_t Laden(const std::string& verzeichnis, const std::string& name);
  // Saves as folder + name + "/" + cleaned category and number + ".trn" below
  // the data folder and returns that name; empty when the save was refused.
  // `vergeben` holds the names already written by this save (lower case);
  // a train whose cleaned name is taken gets "_2", "_3" ... appended.
  std::string Speichern(const std::string& verzeichnis, const std::string& name,
                        std::set<std::string>* vergeben = nullptr);
  void FahrzeugeErzeugen(bool zufall);
  void ZugdatenBerechnen();
  TFahrzeugInfo* SteuerndesFzg() const;
  TFahrzeug* SteuerndesFahrzeug() const;
  // `Gattung` + " " + `Nummer`, the name in every warning.
  std::string Zugname() const;

  // ---- placement ----
  void AufgleisenAnfordern() override { Aufgleisangefordert = true; }
  void Aufgleisen();
  bool Aufgegleist() const { return Spitze != nullptr; }
  void PositionSetzen(const TGleisPosition& position, bool uebergeben);
  // The first main signal for train routes ahead of the head, or ahead of
  // the placement reference; element none when nothing is found.
  void AufgleispunktErmitteln(TStreckenelement*& element, bool& richtung);
  // The train data for train protection.
  void ZugsicherungsDaten(TIndusiLZBParameter& d) const;

  // ---- step ----
  uint32_t Render();
  // Parts of the step: the computer's forces (states 2 and 3) and the
  // forces turned into acceleration and speed.
  void Computerfahrt(float dt);
  void Integrieren(float dt);
  void DreiDErzeugen();
  void DreiDFreigeben();
  void ZustandSetzen(uint8_t zustand);
  bool AutopilotSetzen(uint8_t modus);
  void FahrtBeenden() override;
  // The run's basic data written into the speed recorder as they stand:
  // train and driver number, the energy the vehicles have drawn, the date.
  void ErgebnisFestschreiben();
  // The results as they stand go to the trainer stations that take them,
  // whether or not the run goes on; how many took them.
  uint16_t ErgebnisAnAusbilderGeben();
  uint32_t Entfernen();
  bool FahrtMoeglich() const;
  // The player takes the train: its controlling vehicle's cab, none when the
  // train is not placed or has no vehicles.
  TFuehrerstandBasis* SpielerUebernahme();
  void SpielerAbgabe();
  void GrafikFreigeben();
  void PhysikGroessenBerechnen(TPhysikGroessen& groessen);
  void FahrzeugeZuruecksetzen();
  // Kind 0 the cab camera; 1 and 2 the train's own camera outside the first
  // or last vehicle, `winkel` (rad) and `hoehe` (m) in ten-thousandths. The
  // outside camera starts beyond the vehicle's outer end, turns about it and
  // never stands in or against a vehicle of the train.
  TRovu3DKamera* KameraBerechnen(uint8_t art, int32_t winkel, float abstand, int32_t hoehe);
  bool AbfahrbereitAnzeigen() const;

  // ---- movement ----
  void ZugBewegen(float s);
  // Moves one end by s (negative backwards) and delivers what it passes;
  // false when it ran out of track (the result is then the old position).
  bool PositionBewegen(TGleisPosition& position, bool alsSpitze, TGleisPosition& ergebnis, bool alsSchluss,
                       float s);
  void EreignisVerarbeiten(const TEreignis& ereignis);
  void FahrplanWeiterschalten(TSignal* signal);
  // The next planned stop becomes the following entry with an arrival.
  void NaechsterPlanhalt();
  // The head leaving a stop the train has stood at, over its platform's end
  // or past its timetable signal: the stop is done.
  void PlanhaltVerlassen(const TStreckenelement& el, bool richtung, const TSignal* signal);
  platform::gfx::Vector3 KopfPosition() const;
  float KopfRichtung() const;

  // ---- stops, timetable position, orders ----
  void HaltBearbeiten();
  bool BahnsteigAbfragen(bool& links, bool& rechts, std::string& name) const;
  TStwFahrplanEintrag* AktuellerFplEintrag() const override;
  TStwFahrplanEintrag* AktuellerFplHalt() const override;
  TStwFahrplanEintrag* LetzterFplEintrag() const;
  TStwFahrplanEintrag* NaechsterFahrstrEintrag() const;
  TStwFahrplanEintrag* VorigerFahrstrEintrag() const override;
  void FahrstrEintragWeiter() override;
  float AbstandNaechstesSignal() const override;
  bool AmZiel() const override;
  // The player's train that stands late before a signal at stop at the
  // entry of its last station, and has stood there for `ZielWartezeit`
  // (its tracks held by trains placed there since), ends its run there with
  // a word, rather than stand without one.
  void ZielEinfahrtPruefen(float dt);
  static constexpr float ZielWartezeit = 180.0f;  // s
  void BefehlErteilen(int32_t nummer, const std::string& text) override;

  // ---- what the signal boxes read besides ----
  int32_t Suchtiefe() const override { return Rekursionstiefe; }
  float Fahrgeschwindigkeit() const override { return Geschwindigkeit; }
  bool AusbilderGesteuert() const override { return Trainersteuerung; }
  std::string Zugbezeichnung(bool mitZuglauf) const override;
  // ---- booklet from the route (ZugBuchfahrplan.cpp) ----
  // Generates the raw booklet into the temporary folder and returns its
  // path; empty without a route or when no way through the timetable's
  // signals was found (the search log is written either way).
  std::string BuchfahrplanErstellen();
  // Generates it beside the train file and names it as the train's booklet.
  void BuchfahrplanGenerieren();
  void BuchfahrplanAusStrecke();
  void BuchfahrplanDllSetzen(const std::string& datei);
  // The booklet of the run, each made when it is first asked for since the
  // vehicles were built, so that a run starts without building a booklet
  // for every train. The raw booklet (a desk is sent it): the train's own
  // raw file when that exists, else, unless the train has a picture of its
  // own, the one generated from the route (once the train has its route),
  // else the train's raw file even when it is missing; empty without any.
  std::string BuchfahrplanRohPfad();
  // The picture the train-data window shows: the train's own picture when
  // that file exists, else the raw booklet drawn by the train's plug-in;
  // empty without either.
  const std::string& BuchfahrplanBildPfad();

  // ---- editing (ZugBearbeiten.cpp) ----
  void VariantenInBaum(TZugBaum& baum) const;
  void VariantenAusBaum(const TZugBaum& baum);
  // The composition from the tree saved as a composition file (`datei`,
  // resolved against the data folder `datenordner`); the file loaded into
  // the composition and the tree. A file that cannot be read (not found,
  // nothing of a data file in it) leaves the composition and the tree as
  // they were; the root group keeps the load's reason and mark, so that a
  // save over that file asks first.
  uint32_t ZugverbandSpeichern(const std::string& datenordner, const std::string& datei, const TZugBaum& baum);
  uint32_t ZugverbandLaden(const std::string& datenordner, const std::string& datei, TZugBaum& baum);
  // A new entry with the departure, after `index` (front for -1, at the end
  // below -1 or beyond the list).
  void FplEintragEinfuegen(int32_t index, double abfahrt);
  void FplEintragLoeschen(int32_t index);
  void FplEintragHoch(int32_t index);
  void FplEintragRunter(int32_t index);
  // Adds a timetable signal (or, without signal, an operating point `name`)
  // near the entry `index` (-1: none).
  void FplSignalHinzufuegen(const TSignal* signal, const std::string& name, int32_t index);
  bool FplEnthaelt(const std::string& betriebsstelle, const std::string& signalname) const;
  // The track position of the signal of the timetable entry before `index`;
  // `position` stays for the first entry. False when that signal is missing,
  // with the warning the editor shows for it in `fehler`.
  bool VorigesFplSignal(int32_t index, TGleisPosition& position, std::string& fehler) const;
  // "Weitere Einstellungen": every time moved so the first arrival becomes
  // `neuerStart`; and the run times recomputed at `prozent` percent.
  void FahrplanVerschieben(double neuerStart);
  // The start of the timetable: the first entry's arrival, its departure
  // when it is a pass; 0 without entries.
  double FahrplanStart() const;
  void FahrzeitenNeuBerechnen(float prozent);
  // The wizard's search: can the operating point `ziel` be reached from the
  // position? Signals carry their mark (2 not examined, 1 leads there, 0 not).
  bool ZielErreichbar(TStreckenelement* element, bool richtung, const std::string& ziel);
  // The wizard's timetable page: the entry route and a timetable along the
  // signals from its target to `ziel`, arriving at `start`, each departing
  // `minuten` after it.
  void AssistentFahrplanErstellen(const std::string& fahrstrasse, const std::string& ziel, double start,
                                  double minuten);

  // ---- trainer station (ZugAusbilder.cpp) ----
  void AusbilderSteuerungSetzen();
  void VorschauAktualisieren();
  // The look-ahead points of line speed, signals and cab signalling, and
  // the train's maximum speed, range, -1, signal and line limits.
  struct TTrainviewDaten {
    float vMax, Reichweite, Reserve, SignalGrenze, StreckenGrenze;
  };
  TTrainviewDaten AusbilderTrainviewDaten(std::vector<TVorschaupunktEintrag>& liste);
  void LZBEndeEinfuegen();
  void LuftpresserSetzen(uint8_t befehl);
  uint32_t FahrtenschreiberSpeichern(const std::string& datei);

  // ---- texts, description page and timeline (ZugTexte.cpp, ZugZeitstrahl.cpp) ----
  std::string Bezeichnung() const;
  std::string BezeichnungMitZuglauf() const;
  // The selection tree's text; `symbol`: 3 ended, 2 placed and moving,
  // 1 placed and standing, 0 not placed.
  std::string BaumText(bool mitZeit, int32_t& symbol) const;
  std::vector<std::string> FahrplanListe() const;
  std::vector<std::string> FahrzeugListe(bool einstellungen) const;
  std::string StatusText() const;
  std::string KurzInfo() const;
  std::string PhysikwerteText() const;
  std::string Schummelinfo() const;
  std::string InfoHTML() override;
  // Draws the timeline picture into the temporary folder and returns its
  // file name "zeitstrahl.bmp".
  std::string Zeitstrahl();

  // ---- data ----
  std::unique_ptr<TRovu3DKamera> Kamera;
  std::unique_ptr<TFahrtenschreiber> Fahrtenschreiber;
  TDatei Datei{"", true};
  std::string FahrplanGruppe, Gattung, Nummer = "000", Zuglauf;
  // The file this train failed to load from, kept so that a timetable saved
  // with it names that file again instead of overwriting it with what was
  // read; empty for a train that loaded.
  std::string Ladefehler;
  float spAnfang = 0;
  int32_t Prio = 1500;
  TDatei Anfangsbefehl;
  TDatei BuchfahrplanRohDatei, BuchfahrplanBMPDatei;
  bool BuchfahrplanEinfach = false;
  std::string Buchfahrplandll;
  std::string FahrstrName;
  TDatei AufgleisModul{"", true};
  int32_t ReferenzNr = 0;
  // How many signals the route search looks past a timetable signal; it
  // sizes the search's recursion (0..ZugSuchtiefeMax).
  int32_t Rekursionstiefe = 5;
  uint8_t Bremsstellung = 0;
  bool Trainersteuerung = false;
  // Written orders marked for the trainer stations instead of shown (while
  // one that takes them is connected), each station keeping how many of
  // them it has sent; results handed to them.
  uint32_t AusbilderBefehle = 0, AusbilderErgebnisse = 0;
  // The page of the last order marked for them (a path of this machine): a
  // filled form as the order window wrote it, or the timetable's own page.
  std::string AusbilderBefehlsseite;
  TStreckenelement* AufgleisElement = nullptr;
  bool AufgleisRichtung = true;
  bool Aufgleisangefordert = false;
  bool Beendet = false;
  uint8_t Zustand = ZugAusserBetrieb;
  uint8_t BediendatenByte = 0;
  uint8_t Zugtyp = 0;  // 0 freight, 1 passenger
  float HBLDruck = 0, HllLuftstrom = 0;
  std::unique_ptr<TGleisPosition> Spitze, Schluss;
  float Weg = 0, Km = 0;
  bool KmSteigend = true;
  float Geschwindigkeit = 0, Beschleunigung = 0;
  float Zugsicherungsgeschwindigkeit = -1, ZugsicherungsGrenzgeschwindigkeit = -1;
  float FahrtAufSichtRest = -1;
  bool FahrtAufSichtWarten = false;
  float FahrtAufSichtGeschw = 0;
  std::vector<std::unique_ptr<TStwFahrplanEintrag>> Fahrplan;
  int32_t FahrstrIndex = 0, HaltIndex = 0;
  std::string NaechsterHalt;
  // The train has stood at its next planned stop (its dwell began there).
  bool PlanhaltBedient = false;
  double Haltezeit = 0;
  // How long the train has stood late before its last station's entry (s).
  float VorZielGewartet = 0;
  float Abfahrtzeit = 0;
  std::string LetztesHsigBetrst;
  // Totals of the composition.
  float Masse = 0, Rotationsmasse = 0, Laenge = 0, vMax = -1, Leistung = 0, MaxZugkraft = 0, MaxBremskraft = 0,
        Bremsgewicht = 0, cwA = 0;
  int32_t Antriebsachsen = 1;
  // Forces of the last step, N.
  float FZugkraft = 0, FDruckluftbremse = 0, FDynBremse = 0, FMgBremse = 0, FHangabtrieb = 0, FRollwiderstand = 0,
        FBogenwiderstand = 0, FLuftwiderstand = 0;
  std::unique_ptr<TStreckenvorschau> Vorschau;
  float ZielGeschw = -1, ZielEntfernung = 0, ZielVerzoegerung = 0;
  float Anfahrverzoegerung = 0, LetzteZielbeschleunigung = 0, Erlaubt = -1, Sollkraft = 0;
  // The speed the cab's train protection allows in this step and in the
  // last one (m/s, -1 none), which the computer keeps below.
  float Schutzgrenze = -1, VorigeSchutzgrenze = -1;
  // The head passed a main signal that showed stop (its name); cleared at
  // the next one that shows proceed. The computer does not pass signals at
  // stop itself; standing before one after such a pass, the driver is told.
  std::string HaltUeberfahren;
  float HaltVorSignalZeit = 0;  // s the computer has stood so
  bool HaltVorSignalGemeldet = false;
  bool FahrzeugeErzeugt = false;
  // The last step ran into the end of the track (reported once per stop there).
  bool StreckenendeErreicht = false;
  bool StreckenendeGemeldet = false;
  // This run has run into the end of the track at some time: its results say so.
  bool StreckenendeAngefahren = false;
  bool Spielerzug = false;
  TFahrzeugVarianten Wurzel;
  std::vector<TFahrzeugInfo*> Zusammenstellung;
  std::unique_ptr<TReferenzPkt> Aufgleisreferenz;
  TDatei Befehlskonfiguration;
  // That configuration as read for the run: the timetable hands it to every
  // train at the start, so that trains coming near do not read it each time.
  std::shared_ptr<const TGeleseneBefehlskonfiguration> GeleseneBefehle;
  // The configuration of `Befehlskonfiguration`, read here first when the
  // one at hand was read under another name.
  const TBefehlskonfiguration& Befehle();
  std::function<void(int32_t)> Programmfunktion;
  // The route the train runs on (for reference points); set by the timetable.
  TStrecke* Strecke = nullptr;
  // The composition's random choice; a clock-seeded one when none.
  TZufallsquelle* Zufall = nullptr;
  // The written-order window; none while no window is set up. The timetable
  // hands the run's window to every train it starts; only the player's train
  // shows orders in it.
  TBefehlsanzeige* Befehlsfenster = nullptr;
  // The user's name the orders carry (setting "AutorName").
  std::string Fahrdienstleiter;

  // Hooks the run fills in; each may stay empty.
  // True while trainer stations take the written orders: an order is then
  // not shown but left pending for them (AusbilderBefehle).
  std::function<bool()> BefehleAnAusbilder;
  // True while trainer stations take the run's results: the results of the
  // player's run are then not shown but left pending for them
  // (AusbilderErgebnisse).
  std::function<bool()> ErgebnisseAnAusbilder;
  // Something waits for the trainer stations: it goes out with the run's
  // next send, which is not held back by the send interval, so that it
  // reaches them also when the run ends in this frame.
  std::function<void()> AusbilderSendenAnfordern;
  // Hands the run's results to the trainer stations that take them, at
  // once; how many took them.
  std::function<uint16_t(TZug&)> ErgebnisAnAusbilder;
  // The end of the player's run, with what became of its results; a
  // results window is shown while the run is paused. Whatever became of
  // them, the one told ends the run.
  std::function<void(TZug&, TErgebnisVerbleib)> FahrtEndeMelden;
  // True while the setting "BewertungUnterdruecken" is on.
  std::function<bool()> BewertungUnterdruecken;
  // The train-data window: booklet picture, train length (m), brake percentage.
  std::function<void(const std::string&, int32_t, int32_t)> ZugdatenfensterZeigen;
  std::string Schlusslichtdatei;  // the tail lamp of the order configuration, read when the frames are built
  // The timetable's start time and the latest departure of any train's last
  // entry (the span of the timeline picture); set by the timetable. Without
  // it the train's own first arrival and last departure serve.
  std::function<void(double& anfang, double& ende)> FahrplanZeitraum;

 private:
  // +1 when the outside camera of `art` leaves the vehicle along the x axis
  // of its frame, -1 against it: away from the rest of the train.
  float AussenRichtung(TFahrzeug& fz, uint8_t art, const platform::gfx::Vector3& kamerapunkt) const;
  // `punkt` (in the frame of `fz`) moved out beside every vehicle of the
  // train that it would lie in or against.
  platform::gfx::Vector3 NebenDenZug(const TFahrzeug& fz, platform::gfx::Vector3 punkt) const;
  void ZugdatenUebergeben(const TIndusiLZBParameter& daten);
  // The next stop of a train placed from `e` in `richtung` behind entries
  // its signal box passed over: the first of them with an arrival whose
  // platform lies ahead, else the box's current entry.
  int32_t ErsterHaltVoraus(TStreckenelement& e, bool richtung) const;
  void Sichtbarkeit();
  // Every vehicle's sound role for the train state (1: the player's roles).
  void FahrzeugRollenSetzen(uint8_t zustand);
  // The quantities of the vehicles heard from outside.
  void KlangGroessenBerechnen();
  uint8_t Spielerschritt(float dt, const TFuehrerstandSchritt& schritt);
  void Kraefte(uint8_t richtungscode);
  float VorigeGeschwindigkeit = 0;
  TMehrfachtraktionsdaten Mehrfachtraktion;
  void ElementVerlassen(TStreckenelement& el, bool richtung, bool alsSpitze, bool alsSchluss);
  void BahnuebergangStellen(const TEreignis& er);
  void StreckensoundAbspielen(const std::string& datei);
  float SignalGrenze() const;
  float StreckenGrenze() const;
  void KeinSteuerndesFzgMelden() const;
  void RecorderProbe();
  TZugFuehrerstand* Fuehrerstand() const;
  // The train's own booklet picture when that file exists; empty otherwise.
  std::string EigenesBuchfahrplanBild() const;
  // The booklet files of the run and whether each was asked for since the
  // vehicles were built (full paths; empty when there is none).
  std::string FBuchfahrplanRoh, FBuchfahrplanBild;
  bool FBuchfahrplanRohGeholt = false, FBuchfahrplanBildGeholt = false;
  void FahrzeugePlatzieren(float s);
  void AusfahrtPruefen(float dt);
  void Rechenschritt(float dt);
  // The greatest acceleration that keeps the computer below what the train
  // protection allows; large without a supervised speed.
  float Schutzbeschleunigung(float dt);
  void AutopilotHaltPruefen(float dt);
  void ComputerarbeitAnrechnen(float dt);
};

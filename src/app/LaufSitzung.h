#pragma once
// A simulation run as the user and the network clients drive it: the run
// object with its bindings, the run state, the loaded timetable with its
// route and interlocking, the chosen train, and the road from loading a
// timetable over choosing a train and starting to the end of the 3D phase.
// The session holds no window: what a person sees of it (trees, pages, the
// lettering, the enabled commands, the output window) and what the run asks
// of the window (menu bar, pointer, loading progress) reaches the main window
// through `TLaufSitzungAnzeige`; a session without one (tests, headless runs)
// leaves all of that out.
//
// The chosen train is held here alone. The game control keeps the player's
// train of the running phase and the file name a restart looks the train up
// by; the session writes that name only from its choice or from a restart
// request, and takes the player's train back only through the game control's
// hand-back, which also returns the train to the computer.
//
// Everything here runs on the main thread. A command that replaces the
// timetable or its trains (a network client's train start or timetable
// restart) while the 3D phase runs waits for the phase to end: its frame
// still holds the trains, so the command asks the run to end and is carried
// out once `Start3D` has returned. One that comes while the route modules
// load (the window lets messages through between modules) is carried out
// in place of the 3D phase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HauptfensterAktionen.h"
#include "engine3d/SzenenZugriff.h"
#include "run/LetzteFahrt.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

class TBefehlsanzeige;
class TEingabeVerwaltungBasis;
class TLaufUmgebung;
class TRovu3Grafik;
class TRovu3DFrame;
class TRovuNetzwerkBasis;
class TStrecke;
class TStwFahrplan;
class TStwStellwerksVerwaltung;
class TZeitquelle;
class TZug;
enum class TErgebnisVerbleib : uint8_t;
struct TStandort;

// Icons of the module tree.
enum : int32_t { ModulNichtGeladen = 0, ModulGeladen = 1, ModulFehler = 2, ModulLaedt = 3 };

// What the main window shows of the session. Every call comes on the main
// thread; the defaults do nothing.
class TLaufSitzungAnzeige {
 public:
  virtual ~TLaufSitzungAnzeige() = default;
  // The run state changed: the commands follow it.
  virtual void AktionenFreigeben() {}
  // A timetable of this name is loaded (file label, recent list).
  virtual void FahrplanAnzeigen(const std::string& /*name*/) {}
  virtual void ModulbaumFuellen() {}
  // One module of the module tree takes the icon (ModulNichtGeladen ...).
  virtual void ModulZustand(int32_t /*index*/, int32_t /*icon*/) {}
  virtual void ZugbaeumeFuellen() {}
  // A page (absolute path) for the info pane.
  virtual void SeiteZeigen(const std::string& /*pfad*/) {}
  // The train's page could not be written there.
  virtual void DateiNichtGeschrieben(const std::string& /*pfad*/) {}
  virtual void SchriftzugZeigen(bool /*sichtbar*/) {}
  // The 3D phase: prepares the output window and hands its surface to the
  // run (false: no output window, the run does not start); afterwards gives
  // the window its look back.
  virtual bool DreiDBeginnen() { return true; }
  virtual void DreiDBeenden() {}
  virtual void MenueZeigen() {}
  // The window is to close now that the run has returned.
  virtual void Schliessen() {}
  // Received network packets are executed by the window's timer outside a
  // 3D phase, by the frames during one.
  virtual void NetzwerkTimer(bool /*an*/) {}
  // The end of the player's run reached the timetable: its results.
  virtual void FahrtErgebnisZeigen(TZug& /*zug*/) {}
  // The chosen train (none) is marked in the train tree.
  virtual void ZugAuswahlZeigen(const TZug* /*zug*/) {}
  // The viewpoints of one merged module (`modul` without folder); they live
  // as long as the route. Emptied when the route is freed.
  virtual void StandorteHinzufuegen(const std::string& /*modul*/, const std::vector<const TStandort*>& /*standorte*/) {}
  virtual void StandorteLeeren() {}
  // The viewpoint the user chose in the viewpoint selection; none.
  virtual const TStandort* GewaehlterStandort() const { return nullptr; }
  // What the run asks of the window: F6 toggles the menu bar, F7 the
  // train-data window; the pointer hides after a while without a move.
  virtual void MenueUmschalten() {}
  virtual void ZugdatenfensterSchalten() {}
  virtual void MauszeigerVerbergen() {}
  // The run's loading pass: the commands wait while it lasts; its progress
  // in percent.
  virtual void AktionenAussetzen() {}
  virtual void AktionenFortsetzen() {}
  virtual void LadefortschrittZeigen(int32_t /*prozent*/) {}
};

class TLaufSitzung {
 public:
  TLaufSitzung();
  ~TLaufSitzung();
  TLaufSitzung(const TLaufSitzung&) = delete;
  TLaufSitzung& operator=(const TLaufSitzung&) = delete;

  // ---- the run object ----
  // Builds the run object and binds it to the session: its calls on the
  // window go to `Anzeige`, its services are `Eingabe` and `Netzwerk`, its
  // scene events go to `Ereignis`, and its sound plays on the machine's
  // output. `umgebung`: the message pump and monotonic clock (none: the
  // system's); `zeitquelle`: the simulation clock's source (none: the
  // machine's counter). Replaces a run object built before.
  TRovu3Grafik& GrafikErzeugen(std::unique_ptr<TLaufUmgebung> umgebung = nullptr,
                               std::unique_ptr<TZeitquelle> zeitquelle = nullptr);
  // Frees the run object (the window closed).
  void GrafikFreigeben();
  // Opens the run object's sound output if it still waits for its first
  // sound: the window calls it once it shows, so that neither its start nor
  // the first run waits for the sound server.
  void TonausgabeOeffnen();
  // The run object; none before `GrafikErzeugen` and after `GrafikFreigeben`.
  TRovu3Grafik* Grafik() const { return grafik_.get(); }
  // The input devices and the network, for the session and its run (each may be absent).
  void DiensteSetzen(TEingabeVerwaltungBasis* eingabe, TRovuNetzwerkBasis* netzwerk);
  // Where every train the run starts shows its orders (none: nowhere).
  void BefehlsfensterSetzen(TBefehlsanzeige* befehlsfenster);
  // Shows the train-data window at a take-over (train, controlling vehicle, cab).
  void ZugdatenfensterSetzen(std::function<void(const std::string&, int32_t, int32_t)> zeigen);
  // The mouse moved over the window: the run hides the pointer after five
  // seconds without another move.
  void MausBewegt();
  // The window is asked to close: the run is ended and the window closes once
  // it has returned; true when no run is going on, so it may close now.
  bool SchliessenAnfordern();

  // ---- the road of a run ----
  // Loads a timetable (name relative to the data folder, may be empty); state 1.
  void FahrplanLaden(const std::string& name);
  // Loads the current timetable file again, keeping the loaded route; state 1.
  void FahrplanNeuLaden();
  // The same, with the train chosen before chosen again (state 2) when the
  // reloaded timetable still has it, so that "Start" starts it once more;
  // when it has not, the user is told to choose one.
  void FahrplanNeuLadenMitZug();
  // A train (state 2) or none (state 1); nothing in states 0 and 3. After a
  // run (state 4) a train is only marked as the one the next start takes.
  void ZugWaehlen(TZug* zug);
  // Loads (1) the route modules or links the loaded ones again (0).
  void StreckeLaden(uint8_t laden);
  void StreckeFreigeben();
  // Runs a simulation to its end, and again while a restart is pending.
  // After a run (state 4) the chosen train starts anew: the timetable is
  // reloaded first, keeping the route; without a train to start the user is
  // told so and nothing starts.
  void SimulationStarten();
  // "Simulation fortsetzen": the ended run goes on (state 4 -> 3 -> 4).
  void SimulationFortsetzen();
  // One 3D phase; `fortsetzen` goes on with the ended run.
  void DreiDAusfuehren(bool fortsetzen = false);
  void SimulationBeenden(uint8_t neustartAbbrechen);
  // The player leaves the train; with a file name a restart with it is marked.
  void ZugFreigeben(const std::string& zugdatei);
  void FahrplanNeustarten();
  void ZugNachNummerStarten(const std::string& nummer);
  void ZugdateiStarten(const std::string& zugdatei);
  // View change: 0 take over `zug`, 1 a viewpoint, 2 outside view (index 1 front, 2 rear).
  void BlickPunktAufsuchen(uint8_t art, int32_t index, TZug* zug);
  // At the start of the 3D phase: the chosen train becomes the player's.
  void ZugUebernehmenBeiStart();
  // `zug` becomes the player's train, its cab shown unless the settings say
  // "KeineFstGrafik".
  void ZugUebernehmen(TZug* zug);
  // The train's place in the timetable; 0 when it is not there.
  int32_t ZugIndex(const TZug* zug) const;
  // The train the player drives or drove in the loaded timetable's last 3D
  // phase, else the chosen one; none without either.
  TZug* Spielerzug() const;
  // The results of the running run as they stand, else of the last run
  // that recorded anything: a reload of the timetable (after a run, by the
  // timetable editor) frees the trains but not these.
  const TLetzteFahrt& LetzteFahrt();

  // True while the 3D phase runs (inside `Start3D`).
  bool DreiDLaeuft() const { return dreiDLaeuft_; }
  // The 3D phase runs or the route modules load: a command that replaces
  // the timetable waits until it is over.
  bool Beschaeftigt() const { return dreiDLaeuft_ || streckeLaedt_; }
  // The route frame of the run object, none without it.
  TRovu3DFrame* RoutenFrame() const;

  // The train the user chose; none.
  TZug* GewaehlterZug() const { return gewaehlterZug_; }
  // The loaded timetable's name as given to FahrplanLaden.
  const std::string& Fahrplandatei() const { return fahrplandatei_; }

  // ---- the timetable editor ----
  // A new, empty timetable without a file: saving it asks for a name
  // instead of overwriting the one loaded before.
  void FahrplanNeu();
  // The editor closed. Saved: the run ends and the timetable is loaded
  // again from the file it was saved as (one never saved is dropped).
  // Not saved: the timetable is loaded again as its file has it; a new one
  // gives way to the timetable loaded before it, its train chosen again.
  void FahrplanBearbeitet(bool gespeichert);

  // ---- state ----
  bool StreckeGeladen = false;
  uint8_t Laufzustand = LaufzustandInitial;
  bool SchliessenNachFahrt = true;
  bool NeustartAngefordert = false;
  bool StreckeNeuLaden = true;
  // The run's own mark that its end was evaluated (the results shown or
  // suppressed by an end from the window); cleared at every start. The
  // user's setting "BewertungUnterdruecken" is never touched by a run.
  bool FahrtBewertet = false;

  std::unique_ptr<TStwFahrplan> Fahrplan;
  // Per loaded timetable.
  std::unique_ptr<TStrecke> Strecke;
  std::unique_ptr<TStwStellwerksVerwaltung> Stellwerke;

  // ---- what the program connects (each may be absent) ----
  TLaufSitzungAnzeige* Anzeige = nullptr;
  TRovuNetzwerkBasis* Netzwerk = nullptr;
  TEingabeVerwaltungBasis* Eingabe = nullptr;
  // A scene event (value, kind) for the research interface.
  std::function<void(uint8_t wert, uint8_t art)> Ereignis;

 private:
  std::string fahrplandatei_;
  // While a new timetable is edited: the timetable and the train's file chosen before it.
  std::string vorNeuFahrplan_, vorNeuZug_;

  // The one place the choice changes; a train's file becomes the one a
  // restart looks the train up by.
  void ZugMerken(TZug* zug);
  // The one place the restart's train file is written.
  void NeustartzugMerken(const std::string& zugdatei);
  // The game control hands the player's train back to the computer.
  void SpielerzugAbgeben();
  // Frees the route and the interlocking; the run object and the network,
  // which hold both, are told at once.
  void StreckeVerwerfen();
  // The run object and the network take the route and the interlocking as
  // they are now.
  void WeltWeitergeben();
  void KontextWeitergeben();
  void EinmalStarten();
  void BeendenAnfordern();
  void ZugSeiteSchreiben(TZug& zug);
  void FahrtEndeGemeldet(TZug& zug, TErgebnisVerbleib verbleib);
  // The player's train of a run ended unevaluated hands its results to the
  // trainer stations that take them.
  void ErgebnisNachreichen();
  // Runs `auftrag` now, or after the running 3D phase has returned.
  void NachDreiD(std::function<void()> auftrag);
  void AuftraegeAusfuehren();
  // The player's run as it stands replaces the last one's results, once it has recorded anything.
  void LetzteFahrtMerken();

  // The run object: every operation tests it first. The route's frames
  // hang below its scene, so it is freed after the route.
  std::unique_ptr<TRovu3Grafik> grafik_;
  TZug* gewaehlterZug_ = nullptr;
  bool dreiDLaeuft_ = false;
  bool streckeLaedt_ = false;
  bool startLaeuft_ = false;
  bool startAngefordert_ = false;
  std::vector<std::function<void()>> nachDreiD_;
  TLetzteFahrt letzteFahrt_;
  // What gave the vehicles' and the scene's settings before the session
  // handed its own; given back at its end.
  TFahrzeugUmgebung::TEinstellungsGeber vorigeFahrzeugeinstellungen_;
  TSzenenGrafikGeber vorigeSzenenGrafik_;
};

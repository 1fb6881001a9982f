#pragma once
// The timetable: the data file ".fpn" (element "Fahrplan") with the start
// time of the run, the written-order configuration, the welcome page, the
// UTM origin, the route modules with their placement and the trains, each in
// a train file of its own. It owns its trains. At the start of a run every
// train files its first report with the signal box of its entry signal;
// during the run the frame routine steps every train once per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"

class TBaumknoten;
class TBefehlsanzeige;
class TFahrplanBaum;
class TStrecke;
class TStwFahrplanEintrag;
struct TGeleseneBefehlskonfiguration;
class TZufallsquelle;
class TZug;
enum class TErgebnisVerbleib : uint8_t;

// One route module of the timetable.
struct TModuldatei {
  TDatei Datei;
  // Set by the main window's module loading: -1 until the module is loaded.
  int32_t Wert = -1;
  std::string Landschaft;
  platform::gfx::Vector3 Vektor;
  // Placement of the module in the route.
  platform::gfx::Vector3 p;
  platform::gfx::Vector3 phi;
};

class TStwFahrplan;

// The timetable editor window as the timetable drives it; the window layer
// makes it (TStwFahrplan::EditorFabrik).
class TFahrplanEditor {
 public:
  virtual ~TFahrplanEditor() = default;
  virtual void AnfangsZeitSetzen(double zeit) = 0;
  virtual double AnfangsZeit() const = 0;
  virtual void DateienSetzen(const TDatei& befehlsKonfiguration, const TDatei& begruessung) = 0;
  virtual void DateienLesen(TDatei& befehlsKonfiguration, TDatei& begruessung) const = 0;
  virtual TFahrplanBaum& Zugbaum() = 0;
  virtual TFahrplanBaum& Modulbaum() = 0;
  virtual void UTMSetzen(const TUTMInfo& utm) = 0;
  virtual TUTMInfo UTMLesen() const = 0;
  // Shows the window modally; its result (1 = OK).
  virtual int32_t Zeigen() = 0;
};

class TStwFahrplan : public TRovuXMLObjekt {
 public:
  TStwFahrplan();
  ~TStwFahrplan() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Fahrplan"; }
  bool Lesen(const TParse& item, void* daten) override;
  // Saves every train file before naming it.
  bool Schreiben(void* daten) override;

  // Loads a train (file and vehicles) and appends it; a train that cannot be
  // loaded is left out of the trains (its loader reports) unless `behalten`
  // asks to append it anyway with what was read, as the editor does. Always 0.
  uint32_t ZugDateiHinzufuegen(const std::string& datei, bool behalten = false);
  void ZugHinzufuegen(std::unique_ptr<TZug> zug);
  // Frees modules and trains; the start time stays.
  void Leeren();
  // Start of a run on the linked route whose signal boxes are built: every
  // train builds its vehicles and files its first report.
  void Starten(TStrecke& strecke);
  // Steps every train once; a computer train whose step fails leaves the
  // simulation (it stays in the list). Always 0.
  uint32_t ZuegeBerechnen();
  // End of a 3D run: every train releases its cab graphics.
  void GrafikFreigeben();

  double AnfangsZeit() const { return FAnfangsZeit; }
  void AnfangsZeitSetzen(double zeit) { FAnfangsZeit = zeit; }
  // The latest departure of the trains' last entries (cached; 0 is computed again).
  double EndZeit();
  TModuldatei* Moduldatei(int32_t index) const;
  int32_t ModulAnzahl() const { return static_cast<int32_t>(Module.size()); }
  TZug* ZugSuchenNachDatei(const std::string& datei) const;
  TZug* ZugSuchenNachNummer(const std::string& nummer) const;

  // ---- trees and the editor ----
  // Mode 0: texts without time; other modes put the time to the first arrival in front.
  void ZugbaumFuellen(uint8_t modus, TFahrplanBaum& baum);
  void ModulbaumFuellen(TFahrplanBaum& baum);
  // Appends a module entry (its placement at the origin).
  void ModulHinzufuegen(const std::string& datei);
  void ModulEntfernen(int32_t index);
  // The mean of the modules' UTM origins.
  void UTMAusModulen(TUTMInfo& utm);
  // Runs the editor modally; its result, 0 without an editor factory.
  int32_t Bearbeiten();
  using TEditorFabrik = std::function<std::unique_ptr<TFahrplanEditor>(TStwFahrplan&)>;
  static void EditorFabrikSetzen(TEditorFabrik fabrik);

  TDatei BefehlsKonfiguration{"", true};
  TDatei Begruessungsdatei{"", true};
  TUTMInfo UTM;
  std::vector<std::unique_ptr<TModuldatei>> Module;
  // Train entries of the file whose train could not be loaded: no train of
  // the run, but saved again where they stood (before the train of that
  // index), so that opening and saving a timetable never drops an entry.
  struct TUngeladenerZug {
    size_t Position = 0;
    std::string Datei;
  };
  std::vector<TUngeladenerZug> UngeladeneZuege;
  // The trains' "FahrplanGruppe" values, sorted ignoring case, each once.
  std::vector<std::string> Gruppen;
  std::vector<std::unique_ptr<TZug>> Zuege;
  // Handed to every train at the start: the end of the run (the main window)
  // and the pause switch of the game control.
  std::function<void(TZug&, TErgebnisVerbleib)> FahrtEndeMelden;
  std::function<void(int32_t)> PauseSchalten;
  // True while trainer stations take the written orders, the results of the run.
  std::function<bool()> BefehleAnAusbilder, ErgebnisseAnAusbilder;
  // What waits for the trainer stations goes out with the run's next send.
  std::function<void()> AusbilderSendenAnfordern;
  // Hands a run's results to the trainer stations; how many took them.
  std::function<uint16_t(TZug&)> ErgebnisAnAusbilder;
  // True while the setting "BewertungUnterdruecken" keeps the results from showing.
  std::function<bool()> BewertungUnterdruecken;
  // The run's written-order window, handed to every train at the start.
  TBefehlsanzeige* Befehlsfenster = nullptr;
  // The train-data window the player's train fills at take-over.
  std::function<void(const std::string&, int32_t, int32_t)> ZugdatenfensterZeigen;
  // The composition's random choice at the start; a clock-seeded one when none.
  TZufallsquelle* Zufall = nullptr;
  TFahrplanEditor* Editor = nullptr;

  // Adds a group name to `Gruppen` unless there (letter case ignored).
  void GruppeHinzufuegen(const std::string& gruppe);

 private:
  void ZugAufnehmen(std::unique_ptr<TZug> zug);
  void ZugStarten(TZug& zug, TStrecke& strecke);

  double FAnfangsZeit = 0;
  double FEndZeit = 0;
  // The order configuration read at the start of the run.
  std::shared_ptr<const TGeleseneBefehlskonfiguration> FBefehle;
};

// The node of a timetable entry: "Betrst  arrival - departure " with its
// signals, routes and events below.
void FahrplanEintragBaumknotenErzeugen(TStwFahrplanEintrag& eintrag, TFahrplanBaum& baum);

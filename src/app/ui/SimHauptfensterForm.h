#pragma once
// The main window of the simulator: it loads a timetable, lets the user
// choose a train, loads and links the route, starts the timetable and hands
// the 3D output to the run, taking control back when the run ends. It holds
// the message list, the recent-timetable list and every command of the shell.
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/HauptfensterAktionen.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TFileLabel;
class TFormBefehl;
class TFormEingabegeraete;
class TFormZugdaten;
class TListBoxIcon;
class TOpenDialogVk;
class TRecentListe;
class TRovu3DFenster;
class TRovu3Grafik;
class TStrecke;
class TRovu3DFrame;
class TStwFahrplan;
class TStwStellwerksVerwaltung;
class TZug;

// The title the main window gives the application; the info window shows it.
extern std::string AnwendungsTitel;
// The one timetable, made and freed by the main window.
extern TStwFahrplan* StwFahrplan;

class TFormSimHauptfenster : public QMainWindow {
 public:
  // FormCreate.
  explicit TFormSimHauptfenster(QWidget* eltern = nullptr);
  // FormDestroy.
  ~TFormSimHauptfenster() override;

  // The windows the program body creates after this one; each may be absent.
  void FensterSetzen(TFormEingabegeraete* eingabegeraete, TFormBefehl* befehl);
  // The train-data window: its keyboard comes back here.
  void ZugdatenfensterSetzen(TFormZugdaten* fenster);
  // Shows the train-data window when hidden, hides it when shown.
  void ZugdatenfensterSchalten();

  // --- Run states and the road of a run ---
  void FahrplanLaden(const std::string& name);
  void FahrplanNeuLaden();
  void ModulbaumFuellen();
  void ZugbaeumeFuellen();
  void ZugWaehlen(TZug* zug);
  void StreckeLaden(uint8_t laden);
  void StreckeFreigeben();
  void SimulationStarten();
  void SimulationFortsetzen();
  // One 3D phase; `fortsetzen` goes on with the ended run.
  void DreiDAusfuehren(bool fortsetzen = false);
  void SimulationBeenden(uint8_t neustartAbbrechen);
  void ZugFreigeben(const std::string& zugdatei);
  void FahrplanNeustarten();
  void ZugNachNummerStarten(const std::string& nummer);
  void ZugdateiStarten(const std::string& zugdatei);
  void BlickPunktAufsuchen(uint8_t art, int32_t index, TZug* zug);
  void ZugUebernehmenBeiStart();
  QWidget* Ausgabefenster() const { return Ausgabefensterhandle; }
  void MenueUmschalten();
  void MauszeigerVerbergen();
  void AktionenAussetzen();
  void AktionenFortsetzen();
  void AktionenFreigeben();

  void FensterlayoutLaden();
  void FensterlayoutSpeichern();

  // The action of that object name ("Action_..."), nullptr when none.
  QAction* Aktion(const char* name) const;
  // Runs a command as a click on its menu item would.
  void AktionAusfuehren(const char* name);
  // Refreshes the check marks (whenever a menu opens).
  void HakenAktualisieren();
  // Hands a key to the game control (when the run object exists).
  void TasteWeitergeben(int32_t taste);
  // A link of the browser pane: true lets the pane follow it.
  bool LinkAusfuehren(const QString& ziel);
  // The page shown at start.
  static QString EinfuehrungsSeite();

  // --- Fields ---
  std::unique_ptr<TRovu3Grafik> Grafik;  // made when first shown, freed when closed
  QWidget* Ausgabefensterhandle = nullptr;
  bool StreckeGeladen = false;
  std::unique_ptr<TRecentListe> RecentListe;
  TZug* GewaehlterZug = nullptr;
  uint8_t Laufzustand = LaufzustandInitial;
  bool SchliessenNachFahrt = true;
  bool NeustartAngefordert = false;
  bool StreckeNeuLaden = true;

  std::unique_ptr<TStwFahrplan> Fahrplan;
  // Per loaded timetable.
  std::unique_ptr<TStrecke> Strecke;
  std::unique_ptr<TStwStellwerksVerwaltung> Stellwerke;


  // --- Controls ---
  QWidget* PanelIntro = nullptr;
  QWidget* PanelSchriftzug = nullptr;
  QLabel* ImageSchriftzug = nullptr;
  TFileLabel* FileLabelFahrplan = nullptr;
  QTreeWidget* TreeViewStreckenLaden = nullptr;
  QTreeWidget* TreeViewZugauswahl = nullptr;
  QTextBrowser* WebBrowserInfo = nullptr;
  QProgressBar* ProgressBarLast = nullptr;
  QDockWidget* TBXToolWindowMeldungen = nullptr;
  TListBoxIcon* ListBoxIconMeldungen = nullptr;
  QMenu* PopupMenu = nullptr;
  QStackedWidget* Arbeitsflaeche = nullptr;
  // The 3D output inside the window's client area (made with the first run there).
  TRovu3DFenster* Ausgabe = nullptr;
  QTimer* Timer_Netzwerk = nullptr;
  std::unique_ptr<TOpenDialogVk> OpenDialogVkFahrplan;

  // Called once the window has closed (the program body ends its loop).
  std::function<void()> Geschlossen;

  TFormEingabegeraete* Eingabegeraete = nullptr;
  TFormBefehl* Befehlsfenster = nullptr;
  TFormZugdaten* Zugdatenfenster = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* ziel, QEvent* e) override;

 private:
  void FormShow();
  bool FormCloseQuery();
  void FormClose();
  void OberflaecheAufbauen();
  void MenuesAufbauen();
  void AktionenVerbinden();
  void PopupZeigen(const QPoint& global);
  void ZugbaumGewaehlt();
  void FahrplanOeffnen();
  void RecentOeffnen(int n);
  void ModulIcon(int index, int icon);
  void Fenstergroesse1024();
  void Ergebnisfenster();
  void MehrsprachigAnlegen();
  // An LZB end point ahead of the player's train.
  void LZBEndeEinfuegen();
  void ZugsicherungEreignis(int32_t nummer);
  void EinstellungenZeigen();
  void EingabegeraeteZeigen();
  void ZugHtmlZeigen(TZug& zug);
  void Bildschirmfoto();

  // Set-up and take-down steps of the window's life cycle.
  void DatenordnerFestlegenRufen();
  void FahrplanErzeugen();
  void FahrplanFreigebenGlobal();
  void FensterHandlesWeitergeben();
  void GrafikErzeugen();
  void Direct3DErzeugen();
  void BefehlsfensterBinden();
  void AutomatischZuordnen();
  void GrafikFreigeben();
  void NetzwerkPaketeAusfuehren();
  // The run's services as the commands reach them; each does nothing without the run object.
  bool PunktImFuehrerstand(const QPoint& p) const;
  void MausBewegtMelden();
  bool UhrPausieren();
  void UhrFortsetzen(bool vonHierPausiert);
  void SichtbarkeitNeuBerechnen();
  void GroesseAnpassen();
  bool GrafikVorhanden() const { return Grafik != nullptr; }
  TRovu3DFrame* RoutenFrame() const;
  void SzeneZuruecksetzen();
  void SpielerzugVergessen();
  std::string GemerkteZugdatei() const;
  void GemerkteZugdateiSetzen(const std::string& datei);
  void BeendenAnfordern();
  void PauseSchaltenRufen(uint8_t modus);
  void FahrtEndeGemeldet(TZug& zug);
  static int VirtuellerTastencode(int qtTaste);
  static std::string RelativZumDatenordner(const std::string& pfad);

  std::map<std::string, QAction*> aktionen_;
  bool demoDaten_ = false;
  bool gezeigt_ = false;
  bool geschlossen_ = false;
};

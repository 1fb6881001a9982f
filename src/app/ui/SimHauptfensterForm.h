#pragma once
// The main window of the simulator: it shows the run session (the timetable,
// its trains and modules, the chosen train's page), gives the 3D output its
// place while a run is on, and holds the message list, the recent-timetable
// list and every command of the shell. The run states themselves and the road
// of a run live in the session, which the network drives too.
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/HauptfensterAktionen.h"
#include "app/LaufSitzung.h"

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
class TEditorFenster;
class TFileLabel;
class TFormBefehl;
class TFormBlickpunktAuswahl;
class TFormStelltisch;
class TFormStreckenplan2D;
class TFormZugauswahl;
class TFormEingabegeraete;
class TFormRovuNetzwerk;
class TFormZugdaten;
class TListBoxIcon;
class TOpenDialogVk;
class TRecentListe;
class TRovu3DFenster;
class TRovu3Grafik;
class TRovuNetzwerkBasis;
class TUDPEreignisSender;
class TZug;

// The title the main window gives the application; the info window shows it.
extern std::string AnwendungsTitel;

class TFormSimHauptfenster : public QMainWindow, public TLaufSitzungAnzeige {
 public:
  // FormCreate.
  explicit TFormSimHauptfenster(QWidget* eltern = nullptr);
  // FormDestroy.
  ~TFormSimHauptfenster() override;

  // The windows the program body creates after this one; each may be absent.
  void FensterSetzen(TFormEingabegeraete* eingabegeraete, TFormBefehl* befehl);
  // The small windows the program body creates after this one; each may be absent.
  void KleineFensterSetzen(TFormBlickpunktAuswahl* blickpunkte, TFormZugauswahl* zugauswahl,
                           TFormStelltisch* stelltisch);
  // The train-data window: its keyboard comes back here.
  void ZugdatenfensterSetzen(TFormZugdaten* fenster);
  // The network window: the run and the session reach the network through
  // it, and its clients' commands reach the session.
  void NetzwerkfensterSetzen(TFormRovuNetzwerk* fenster);

  // --- What the window shows of the session ---
  void AktionenFreigeben() override;
  void FahrplanAnzeigen(const std::string& name) override;
  void ModulbaumFuellen() override;
  void ModulZustand(int32_t index, int32_t icon) override;
  void ZugbaeumeFuellen() override;
  void SeiteZeigen(const std::string& pfad) override;
  void DateiNichtGeschrieben(const std::string& pfad) override;
  void SchriftzugZeigen(bool sichtbar) override;
  bool DreiDBeginnen() override;
  void DreiDBeenden() override;
  void MenueZeigen() override;
  void Schliessen() override;
  void NetzwerkTimer(bool an) override;
  void FahrtErgebnisZeigen(TZug& zug) override;
  void ZugAuswahlZeigen(const TZug* zug) override;
  void StandorteHinzufuegen(const std::string& modul, const std::vector<const TStandort*>& standorte) override;
  void StandorteLeeren() override;
  const TStandort* GewaehlterStandort() const override;
  void MenueUmschalten() override;
  void ZugdatenfensterSchalten() override;
  void MauszeigerVerbergen() override;
  void AktionenAussetzen() override;
  void AktionenFortsetzen() override;
  void LadefortschrittZeigen(int32_t prozent) override;

  // The commands that open the small windows.
  void ZugUebernehmenZeigen();
  void StreckenpunktZeigen();
  void StelltischZeigen();
  void ObjektBaumZeigen();
  void InfoZeigen();
  void FehlersucheZeigen();
  void StreckenplanZeigen();

  QWidget* Ausgabefenster() const { return Ausgabefensterhandle; }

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
  // Whether the program's settings choose the ini file over the registry.
  static bool IniBenutzen();

  // --- Fields ---
  // The run: its run object is made when the window is first shown and
  // freed when it closes.
  TLaufSitzung Sitzung;
  // The 3D run object, none until the window is first shown and after it closed.
  TRovu3Grafik* Grafik() const { return Sitzung.Grafik(); }
  QWidget* Ausgabefensterhandle = nullptr;
  std::unique_ptr<TRecentListe> RecentListe;
  // The research interface's event sender (its destination and suppression),
  // installed as the scene's event callback when the window is first shown.
  std::unique_ptr<TUDPEreignisSender> UDPEreignis;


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
  // The vehicle and cab editor windows.
  std::unique_ptr<TEditorFenster> Editoren;

  // How the timetable editor is shown (tests answer it; the default is modal).
  std::function<int(class TFormFahrplanEditor&)> FahrplanEditorZeigen;

  // Called once the window has closed (the program body ends its loop).
  std::function<void()> Geschlossen;

  TFormEingabegeraete* Eingabegeraete = nullptr;
  TFormBefehl* Befehlsfenster = nullptr;
  TFormZugdaten* Zugdatenfenster = nullptr;
  TFormRovuNetzwerk* Netzwerkfenster = nullptr;
  TFormBlickpunktAuswahl* Blickpunktauswahl = nullptr;
  TFormZugauswahl* Zugauswahl = nullptr;
  TFormStelltisch* Stelltisch = nullptr;
  // The track plan, made on first use.
  TFormStreckenplan2D* Streckenplan = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* ziel, QEvent* e) override;

 private:
  void FensterErstplatzieren();
  void FormShow();
  // The research interface's sender takes the run's scene events.
  void EreignisSenderInstallieren();
  bool FormCloseQuery();
  void FormClose();
  void OberflaecheAufbauen();
  void MenuesAufbauen();
  void AktionenVerbinden();
  void PopupZeigen(const QPoint& global);
  void ZugbaumGewaehlt();
  // Widens the train list so that its lines are seen whole.
  void ZuglisteBreitenAnpassen();
  void FahrplanOeffnen();
  void RecentOeffnen(int n);
  void Fenstergroesse1024();
  void Ergebnisfenster();
  // The landscape editor, one at a time, beside the main window.
  void LandschaftsEditorZeigen();
  bool LandschaftsEditorOffen() const;
  // Whether the command must wait while the landscape editor is open.
  static bool StoertLandschaftsEditor(const std::string& aktion);
  // "Neuer Fahrplan" and "Fahrplan-Editor...".
  void FahrplanNeu();
  // Before an editor opens after a run: the ended run is left for the timetable as loaded.
  void LaufVerlassen();
  void FahrplanEditor();
  void MehrsprachigAnlegen();
  // An LZB end point ahead of the player's train.
  void LZBEndeEinfuegen();
  void ZugsicherungEreignis(int32_t nummer);
  // The player's train a train-protection command acts on: none (said why)
  // outside a running run or, for an LZB command (`lzb`), when its cab has
  // no LZB.
  TZug* ZugsicherungsZug(const char* befehl, bool lzb);
  void EinstellungenZeigen();
  void EingabegeraeteZeigen();
  void Bildschirmfoto();

  // Set-up and take-down steps of the window's life cycle.
  void DatenordnerFestlegenRufen();
  void FahrplanFreigebenGlobal();
  void FensterHandlesWeitergeben();
  void GrafikErzeugen();
  void Direct3DErzeugen();
  void BefehlsfensterBinden();
  void AutomatischZuordnen();
  void GrafikFreigeben();
  void NetzwerkPaketeAusfuehren();
  // The receive queue and, when so set, the server (first showing).
  void NetzwerkErzeugen();
  void NetzwerkZeigen();
  TRovuNetzwerkBasis* NetzwerkDienst() const;
  // The run's services as the commands reach them; each does nothing without the run object.
  bool PunktImFuehrerstand(const QPoint& p) const;
  void MausBewegtMelden();
  bool UhrPausieren();
  void UhrFortsetzen(bool vonHierPausiert);
  void SichtbarkeitNeuBerechnen();
  void GroesseAnpassen();
  static int VirtuellerTastencode(int qtTaste);
  static std::string RelativZumDatenordner(const std::string& pfad);

  std::map<std::string, QAction*> aktionen_;
  QPointer<QWidget> landschaftsEditor_;
  // The intro panel's split between the train list and the page.
  class QSplitter* teiler_ = nullptr;
  // What a 3D phase changed of the window, given back at its end.
  std::unique_ptr<TRovu3DFenster> separat_;
  QRect alteGeometrie_;
  Qt::WindowFlags alteFlags_;
  bool demoDaten_ = false;
  bool gezeigt_ = false;
  bool geschlossen_ = false;
};

// The main window's menus and commands: building the menus from the action
// table, enabling by run state, check marks, the browser pane's link
// commands, and the commands that act directly.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

#include "app/ui/EditorFenster.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RecentListe.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/Fensterplatz.h"
#include "foundation/ui/FileLabel.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/ListBoxIcon.h"
#include "input/ui/EingabegeraeteForm.h"
#include "models/ui/LandschaftEditorForm.h"
#include "run/ui/FahrtErgebnis.h"

namespace {

// One table of actions drives this code: a pass over its rows builds the menus and files each
// labelled action by name in aktionen_, a second pass ties the rows' keys to the running
// simulation, and named handlers are added after that. Later the same rows are checked against the
// run state to enable or disable them. Menus, pop-up, double click and the browser's links to
// actions all end in the same QAction, so disabling it closes all these ways together.
// MenuesAufbauen has to run before AktionenVerbinden, which looks up actions that must exist by
// then.
QString Text(const char* s) { return QString::fromUtf8(s); }

// Each name is both the visible title and the key that the first part of a table row's Menue must
// match exactly. A row naming another main menu would find no parent to hang its submenu on.
const char* const kHauptmenues[] = {"Simulation", "Konfiguration", "Navigation", "Fahrplanerstellung", "Hilfe"};

}  // namespace

// Rows are taken in table order, so the table alone decides the order within a menu. A submenu
// comes into being at the first row that names it and keeps that position.
void TFormSimHauptfenster::MenuesAufbauen() {
  QMenuBar* leiste = menuBar();
  leiste->setObjectName(QStringLiteral("TBXToolbarhauptmenu"));
  leiste->setWindowTitle(QStringLiteral("Hauptmenü"));
  std::map<std::string, QMenu*> menues;
  for (const char* name : kHauptmenues) {
    QMenu* m = leiste->addMenu(Text(name));
    m->setObjectName(QStringLiteral("Menu_") + Text(name));
    menues[name] = m;
    connect(m, &QMenu::aboutToShow, this, [this] { HakenAktualisieren(); });
    // Esc that closes a menu leaves the menu bar waiting for arrow keys, and
    // it would keep the next Esc, which ends a run, for itself.
    connect(m, &QMenu::aboutToHide, this, [this, leiste] {
      // The zero timer puts the check off until the menu has finished closing; during aboutToHide
      // the focus has not settled yet.
      QTimer::singleShot(0, this, [leiste] {
        if (leiste->hasFocus()) leiste->clearFocus();
      });
    });
  }
  for (const THauptfensterAktion& a : HauptfensterAktionen()) {
    const std::string pfad = a.Menue;
    // A path seen for the first time enters the map as null and is filled below through this
    // reference. It stays valid while the parent is looked up, because inserting into a std::map
    // does not move its other entries.
    QMenu*& menue = menues[pfad];
    if (!menue) {
      // Only the first slash divides: "Hilfe/Test" gives 5, so the parent is "Hilfe" and the
      // submenu's title "Test".
      const size_t schraeg = pfad.find('/');
      QMenu* oben = menues[pfad.substr(0, schraeg)];
      menue = oben->addMenu(QString::fromStdString(pfad.substr(schraeg + 1)));
      menue->setObjectName(QStringLiteral("Menu_") + QString::fromStdString(pfad.substr(schraeg + 1)));
      connect(menue, &QMenu::aboutToShow, this, [this] { HakenAktualisieren(); });
    }
    // A row without a label is a separator and gets no QAction, which is why the later passes over
    // the table skip such rows before looking up a name.
    if (!a.Beschriftung) {
      menue->addSeparator();
      continue;
    }
    auto* aktion = new QAction(Text(a.Beschriftung), this);
    aktion->setObjectName(Text(a.Name));
    if (a.Taste == VK_Esc) aktion->setShortcut(Qt::Key_Escape);
    // Both key ranges run without gaps, so the distance from F1 carries over: VK_F5 lies 4 above
    // VK_F1 and becomes Qt::Key_F5. A key outside Esc and F1 to F12 gets no shortcut here.
    if (a.Taste >= VK_F1 && a.Taste <= VK_F12) aktion->setShortcut(Qt::Key_F1 + (a.Taste - VK_F1));
    aktion->setShortcutContext(Qt::WindowShortcut);
    // The action belongs to the window as well as to the menu, so its shortcut still works while
    // MenueUmschalten has hidden the menu bar.
    addAction(aktion);
    menue->addAction(aktion);
    // The window owns the action as its parent; the map and the menus merely refer to it.
    aktionen_[a.Name] = aktion;
  }
  // Each of these names must occur in the table, since operator[] would insert a null pointer for
  // an unknown one. Qt flips the mark of a checkable action on every trigger, whether or not the
  // state followed, hence the refresh before a menu opens.
  for (const char* name : {"Action_Simulation_Zeitraffer", "Action_Simulation_Pause", "Action_Simulation_Autopilot",
                           "Action_Simulation_Zeitsprung", "Action_Konfig_FstAnzeigen", "Action_Konfig_MenueAusblenden",
                           "Action_Konfig_Zugdaten", "Action_Konfig_Schummelinfo", "Action_Navigation_Fuehrerstand",
                           "Action_Navigation_AussenVorne", "Action_Navigation_AussenHinten",
                           "Action_Navigation_Streckenpunkt"})
    aktionen_[name]->setCheckable(true);

  // The window's pop-up: the five menus again.
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  for (const char* name : kHauptmenues) {
    QMenu* unter = PopupMenu->addMenu(Text(name));
    // The pop-up shares the QAction objects instead of copying them, so enabling, visibility and
    // marks agree in both places. A nested submenu comes along as its own menu action and already
    // has its refresh connected.
    for (QAction* a : menues[name]->actions()) unter->addAction(a);
    connect(unter, &QMenu::aboutToShow, this, [this] { HakenAktualisieren(); });
  }
}

QAction* TFormSimHauptfenster::Aktion(const char* name) const {
  const auto it = aktionen_.find(name);
  return it == aktionen_.end() ? nullptr : it->second;
}

// Does nothing for an unknown or disabled name, so callers need not test the run state themselves.
// The handlers run before trigger() returns.
void TFormSimHauptfenster::AktionAusfuehren(const char* name) {
  QAction* a = Aktion(name);
  if (a && a->isEnabled()) a->trigger();
}

void TFormSimHauptfenster::AktionenVerbinden() {
  // Each call adds a connection and replaces none: an action with a table key and a named handler
  // runs both, the key first because it is connected first.
  const auto bei = [this](const char* name, auto&& f) {
    connect(Aktion(name), &QAction::triggered, this, std::forward<decltype(f)>(f));
  };
  // Commands acting on a running simulation take the key road of the game control.
  for (const THauptfensterAktion& a : HauptfensterAktionen()) {
    if (!a.Beschriftung || !a.Taste) continue;
    const int32_t taste = a.Taste;
    // StreckenpunktZeigen passes F10 on after its dialog has closed. Connected here too, the key
    // would arrive twice, the first time before the dialog.
    if (taste == VK_F10) continue;  // the viewpoint dialog forwards it itself
    bei(a.Name, [this, taste] { TasteWeitergeben(taste); });
  }
  bei("Action_Simulation_FahrplanOeffnen", [this] { FahrplanOeffnen(); });
  bei("Action_Simulation_Start", [this] { Sitzung.SimulationStarten(); });
  bei("Action_Fahrplan_Neu", [this] { FahrplanNeu(); });
  bei("Action_Fahrplan_Editor", [this] { FahrplanEditor(); });
  bei("Action_Simulation_Fortsetzen", [this] { Sitzung.SimulationFortsetzen(); });
  bei("Action_Simulation_FahrplanNeustart", [this] {
    QMessageBox frage(QMessageBox::Question, windowTitle(),
                      QStringLiteral("Aktuelle Simulation abbrechen und den Fahrplan neu starten?"),
                      QMessageBox::Yes | QMessageBox::No, this);
    if (UeberAllemAusfuehren(frage) == QMessageBox::Yes) Sitzung.FahrplanNeustarten();
  });
  bei("Action_Simulation_Beenden", [this] {
    // close() goes through closeEvent, where an unsaved editor or the session may refuse. If the
    // window does close, FormClose queues the Geschlossen call, and the event pass below lets it
    // run before this handler ends.
    close();
    QApplication::processEvents();
  });
  // Six entries, numbered 0 to 5, as many as the constructor assigns to the recent list. The name
  // is needed just for the lookup, so the local string may go afterwards; the handler keeps n.
  for (int n = 0; n < 6; ++n) {
    const std::string name = "Action_Recent_Fahrplan_" + std::to_string(n);
    bei(name.c_str(), [this, n] { RecentOeffnen(n); });
  }
  bei("Action_Konfig_Einstellungen", [this] { EinstellungenZeigen(); });
  bei("Action_Editor_Landschaft", [this] { LandschaftsEditorZeigen(); });
  bei("Action_Editor_Fahrzeug", [this] { Editoren->Waehlen(TEditorFenster::Art::Fahrzeug); });
  bei("Action_Editor_Fuehrerstand", [this] { Editoren->Waehlen(TEditorFenster::Art::Fuehrerstand); });
  bei("Action_Konfig_Eingabegeraete", [this] { EingabegeraeteZeigen(); });
  bei("Action_Konfig_AutoZuordnung", [this] {
    if (Eingabegeraete) Eingabegeraete->Autozuordnung();
  });
  bei("Action_Konfig_ManuelleZuordnung", [this] {
    // This test stands before the pause on purpose: a return between UhrPausieren and
    // UhrFortsetzen would leave the clock stopped. The value from the first call has to reach the
    // second.
    if (!Eingabegeraete) return;
    const bool pausiert = UhrPausieren();
    Eingabegeraete->Schnellzuordnung();
    UhrFortsetzen(pausiert);
  });
  bei("Action_Konfig_Netzwerk", [this] { NetzwerkZeigen(); });
  bei("Action_Konfig_Fenstergroesse", [this] { Fenstergroesse1024(); });
  bei("Action_Hilfe_Mehrsprachig", [this] { MehrsprachigAnlegen(); });
  bei("Action_Hilfe_1000Hz", [this] { ZugsicherungEreignis(1000); });
  bei("Action_Hilfe_500Hz", [this] { ZugsicherungEreignis(500); });
  bei("Action_Hilfe_2000Hz", [this] { ZugsicherungEreignis(2000); });
  bei("Action_Hilfe_LZBAnfang", [this] { ZugsicherungEreignis(1003001); });
  bei("Action_Hilfe_LZBEnde", [this] { LZBEndeEinfuegen(); });
  bei("Action_Hilfe_Screenshot", [this] { Bildschirmfoto(); });
  bei("Action_Hilfe_Dokumentation", [] { HandbuchOeffnen(); });
  bei("Action_Hilfe_Meldungsfenster", [this] { TBXToolWindowMeldungen->show(); });
  bei("Action_Hilfe_Ergebnis", [this] { Ergebnisfenster(); });
  bei("Action_Navigation_ZugUebernehmen", [this] { ZugUebernehmenZeigen(); });
  bei("Action_Navigation_Streckenpunkt", [this] { StreckenpunktZeigen(); });
  bei("Action_Navigation_Streckenplan", [this] { StreckenplanZeigen(); });
  bei("Action_Hilfe_Stellwerk", [this] { StelltischZeigen(); });
  bei("Action_Hilfe_ObjektBaum", [this] { ObjektBaumZeigen(); });
  bei("Action_Hilfe_Info", [this] { InfoZeigen(); });
  bei("Action_Hilfe_Fehlersuche", [this] { FehlersucheZeigen(); });

  // The browser is set not to follow links itself, so every click arrives here. A link in a page
  // is resolved against that page's address and may carry a folder in front of the command word,
  // which LinkAusfuehren cuts off.
  connect(WebBrowserInfo, &QTextBrowser::anchorClicked, this, [this](const QUrl& ziel) {
    const QString text = ziel.isLocalFile() ? ziel.toLocalFile() : ziel.toString();
    if (LinkAusfuehren(text)) WebBrowserInfo->setSource(ziel);
  });
  // A click on another line raises both this signal and itemClicked, so ZugbaumGewaehlt runs twice
  // for it. The arrow keys raise this one alone.
  connect(TreeViewZugauswahl, &QTreeWidget::currentItemChanged, this, [this] { ZugbaumGewaehlt(); });
  // A click on the train already marked chooses it too (after a run or a
  // restart of the timetable the mark may stand on it unchosen).
  connect(TreeViewZugauswahl, &QTreeWidget::itemClicked, this, [this] { ZugbaumGewaehlt(); });
  connect(TreeViewZugauswahl, &QTreeWidget::itemDoubleClicked, this,
          [this] { AktionAusfuehren("Action_Simulation_Start"); });
  // The signal comes only from widgets whose context menu policy is CustomContextMenu, which
  // OberflaecheAufbauen sets for these two.
  for (QWidget* w : {static_cast<QWidget*>(TreeViewZugauswahl), static_cast<QWidget*>(ImageSchriftzug)}) {
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& p) { PopupZeigen(w->mapToGlobal(p)); });
  }
  // Connected here, but the timer is first started in FormShow, after the network has been
  // created.
  connect(Timer_Netzwerk, &QTimer::timeout, this, [this] { NetzwerkPaketeAusfuehren(); });
}

// Nothing calls this by itself: whatever changes the run state, the landscape editor or the number
// of controllers has to call it afterwards.
void TFormSimHauptfenster::AktionenFreigeben() {
  const bool editor = LandschaftsEditorOffen();
  for (const THauptfensterAktion& a : HauptfensterAktionen()) {
    if (!a.Beschriftung) continue;
    const std::string name = a.Name;
    // The recent timetables do not follow the table's rule; the end of this method deals with
    // them.
    if (name.rfind("Action_Recent_", 0) == 0) continue;
    // Both conditions must hold: with the landscape editor open, Start stays off whatever the run
    // state allows.
    Aktion(a.Name)->setEnabled(AktionFreigegeben(a, Sitzung.Laufzustand) && !(editor && StoertLandschaftsEditor(name)));
  }
  // Only the input-device manager knows whether several game controllers exist.
  const bool mehrere = Eingabegeraete && Eingabegeraete->Verwaltung.AnzahlJoysticks() > 1;
  // With no controller or just one, these two commands disappear from the menu instead of turning
  // grey.
  for (const char* name : {"Action_Konfig_AutoZuordnung", "Action_Konfig_ManuelleZuordnung"}) Aktion(name)->setVisible(mehrere);
  if (Sitzung.Laufzustand == LaufzustandLaeuft || editor) {
    for (int n = 0; n < 6; ++n) Aktion(("Action_Recent_Fahrplan_" + std::to_string(n)).c_str())->setEnabled(false);
  } else if (RecentListe) {
    RecentListe->Aktualisieren();
  }
}

// The guarded pointer is the sole record of an open editor; there is no second flag to keep in
// step.
bool TFormSimHauptfenster::LandschaftsEditorOffen() const { return !landschaftsEditor_.isNull(); }

// Names are compared whole, so a new command that loads a timetable or starts a run must be
// entered here. The recent timetables are missing because AktionenFreigeben switches them off
// itself.
bool TFormSimHauptfenster::StoertLandschaftsEditor(const std::string& aktion) {
  // What loads a timetable or a route, or starts a run, would use the
  // central object's lists that the editor holds.
  static const char* const kGesperrt[] = {"Action_Simulation_FahrplanOeffnen", "Action_Simulation_Start",
                                          "Action_Simulation_Fortsetzen",      "Action_Simulation_FahrplanNeustart",
                                          "Action_Fahrplan_Neu",               "Action_Fahrplan_Editor"};
  return std::find(std::begin(kGesperrt), std::end(kGesperrt), aktion) != std::end(kGesperrt);
}

void TFormSimHauptfenster::LandschaftsEditorZeigen() {
  if (landschaftsEditor_) {
    landschaftsEditor_->show();
    landschaftsEditor_->raise();
    landschaftsEditor_->activateWindow();
    return;
  }
  // An ended run is reset before the editor is constructed, as that restarts the timetable in the
  // session.
  LaufVerlassen();
  // It lends the central object its own lists and display options while it
  // is open, so no timetable may load and no run start meanwhile; the rest
  // of the main window (its menu, its help) stays usable, and the editor
  // stands where it can be reached without a window manager: beside it, or,
  // where the screen has no room for that, over it below its menu, at the
  // size it needs to show its tools and lists whole.
  auto* editor = new TFormLandschaftEditor(this);
  editor->setWindowFlag(Qt::Window);
  editor->setAttribute(Qt::WA_DeleteOnClose);
  // Must be set before AktionenFreigeben is called below, which reads it to lock the commands.
  landschaftsEditor_ = editor;
  connect(editor, &QObject::destroyed, this, [this] {
    landschaftsEditor_ = nullptr;  // a guard still holds it while it is destroyed
    AktionenFreigeben();
  });
  ArbeitsfensterPlatzieren(editor);
  AktionenFreigeben();
  editor->show();
  TastaturUebernehmen(editor);
}

void TFormSimHauptfenster::FahrplanOeffnen() {
  TOpenDialogVk& dialog = *OpenDialogVkFahrplan;
  if (dialog.InitialDir.isEmpty()) dialog.InitialDir = QString::fromStdString(Datenverzeichnis);
  if (!dialog.Execute(this)) return;
  // filePath puts the folder before a relative name and leaves an absolute one as it is. The
  // session then gets the path relative to the data folder.
  const QString gewaehlt = QDir(dialog.InitialDir).filePath(dialog.FileName);
  Sitzung.FahrplanLaden(RelativZumDatenordner(gewaehlt.toStdString()));
}

void TFormSimHauptfenster::RecentOeffnen(int n) {
  // The list may hold fewer entries than the menu has places. A negative n is ruled out before the
  // cast, which would turn it into a huge index.
  if (!RecentListe || n < 0 || static_cast<size_t>(n) >= RecentListe->Eintraege.size()) return;
  // A copy, so the name stays valid whatever loading does to the list.
  const std::string name = RecentListe->Eintraege[static_cast<size_t>(n)];
  if (!name.empty()) Sitzung.FahrplanLaden(name);
}

// True tells the caller to show the target as a page; false means there is nothing to load,
// because a command was carried out or the word is unknown.
bool TFormSimHauptfenster::LinkAusfuehren(const QString& ziel) {
  const QFileInfo datei(ziel);
  // Existing files come first, so a file that bears a command's name is shown and not executed.
  if (!ziel.isEmpty() && datei.isFile()) return true;
  QString befehl = ziel;
  // For "/daten/info/starten" the last separator is at 11 and the text from 12 on is "starten".
  // Without a separator both searches give -1 and the word stays whole.
  const qsizetype trenner = std::max(befehl.lastIndexOf('/'), befehl.lastIndexOf('\\'));
  if (trenner >= 0) befehl = befehl.mid(trenner + 1);
  if (befehl == QLatin1String("starten")) {
    AktionAusfuehren("Action_Simulation_Start");
  } else if (befehl == QLatin1String("schwierigkeit") || befehl == QLatin1String("grafik")) {
    // The page is chosen before the action opens the dialog: 0 for "grafik", 3 for
    // "schwierigkeit".
    if (SimEinstellungen) SimEinstellungen->SeiteWaehlen(befehl == QLatin1String("grafik") ? 0 : 3);
    AktionAusfuehren("Action_Konfig_Einstellungen");
  } else if (befehl == QLatin1String("eingabegeraete")) {
    AktionAusfuehren("Action_Konfig_Eingabegeraete");
  } else if (befehl == QLatin1String("doku")) {
    AktionAusfuehren("Action_Hilfe_Dokumentation");
  } else if (befehl == QLatin1String("zurueck")) {
    if (WebBrowserInfo->isBackwardAvailable()) WebBrowserInfo->backward();
    else QApplication::beep();
  } else if (befehl == QLatin1String("vor")) {
    if (WebBrowserInfo->isForwardAvailable()) WebBrowserInfo->forward();
    else QApplication::beep();
  }
  return false;
}

// The link targets must be spelled exactly as LinkAusfuehren compares them, and the keys named in
// the text have to follow the action table.
QString TFormSimHauptfenster::EinfuehrungsSeite() {
  return QStringLiteral(
      "<html><body style='font-family:sans-serif'>"
      "<h2>Willkommen im Rovu Fahrsimulator</h2>"
      "<p>Öffnen Sie über <b>Simulation / Fahrplan öffnen...</b> einen Fahrplan, wählen Sie links einen Zug "
      "und starten Sie die Fahrt mit <b>Start</b> oder einem Doppelklick auf den Zug.</p>"
      "<ul>"
      "<li><a href='starten'>Fahrt starten</a></li>"
      "<li><a href='grafik'>Grafik einstellen</a></li>"
      "<li><a href='schwierigkeit'>Schwierigkeitsgrad wählen</a></li>"
      "<li><a href='eingabegeraete'>Eingabegeräte einrichten</a></li>"
      "<li><a href='doku'>Dokumentation</a></li>"
      "</ul>"
      "<p>Während der Fahrt: F1 Zeitraffer, F2 Pause, F3 Autopilot, F4 Zeitsprung, F5 Führerstandsgrafik, "
      "F6 Menü, F9 Führerstand, F11/F12 Außenansicht, Esc beendet die Fahrt.</p>"
      "<p>Die Tasten zum Fahren (Richtung, Fahrschalter, Bremse, Stromabnehmer, Hauptschalter, Pfeife) nennt die "
      "Willkommensseite des Fahrplans, die nach dem Öffnen erscheint; ihre Belegung zeigt "
      "<b>Konfiguration / Eingabegeräte...</b>.</p>"
      "</body></html>");
}

void TFormSimHauptfenster::EinstellungenZeigen() {
  if (!SimEinstellungen) return;
  const bool pausiert = UhrPausieren();
  SimEinstellungen->DialogZeigen();
  UhrFortsetzen(pausiert);
  // Done after every visit to the dialog, since its outcome is not asked for.
  SichtbarkeitNeuBerechnen();
}

void TFormSimHauptfenster::EingabegeraeteZeigen() {
  if (!Eingabegeraete) return;
  const bool pausiert = UhrPausieren();
  UeberAllemAusfuehren(*Eingabegeraete);
  UhrFortsetzen(pausiert);
}

void TFormSimHauptfenster::Fenstergroesse1024() {
  QWidget* ziel = centralWidget();
  // What menu bar, status bar and docks take up beside the view. With a window of 1000 x 700 and a
  // view of 990 x 600 this is 10 x 100, so 1034 x 868 is requested to give the view its 1024 x
  // 768.
  const QSize rand = size() - ziel->size();
  // On a smaller screen the window takes what the screen has.
  FensterPlatzieren(this, QRect(geometry().topLeft(), QSize(1024, 768) + rand));
  GroesseAnpassen();
}

void TFormSimHauptfenster::MehrsprachigAnlegen() {
  TSaveDialogVk dialog;
  // Bits 36 and 37 offer two file types, and 37 is the one set at the start. The ones are 64 bits
  // wide because shifting a plain int that far is undefined.
  dialog.RovuFilter = (uint64_t{1} << 36) | (uint64_t{1} << 37);
  dialog.RovuFilterStart = 37;
  dialog.InitialDir = QString::fromStdString(Datenverzeichnis);
  if (dialog.Execute(this)) Mehrsprachig.Exportieren(QDir(dialog.InitialDir).filePath(dialog.FileName).toStdString());
}

// The window receives a pointer to the session's own record of the last run, not a copy.
void TFormSimHauptfenster::Ergebnisfenster() { ErgebnisfensterZeigen(&Sitzung.LetzteFahrt(), this); }

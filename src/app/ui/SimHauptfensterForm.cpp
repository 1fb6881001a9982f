#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/EditorFenster.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "app/StartProtokoll.h"
#include "app/ui/HilfeForm.h"
#include "app/ui/Schriftzug.h"
#include "foundation/RecentListe.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRegistry.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/Fensterplatz.h"
#include "foundation/ui/FileLabel.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/ListBoxIcon.h"
#include "foundation/ui/RecentAktionen.h"
#include "network/UDPEreignis.h"
#include "run/Rovu3Grafik.h"
#include "run/ui/Rovu3DFenster.h"
#include "run/StwFahrplan.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

std::string AnwendungsTitel;

namespace {

// The registry path of the window's own values below HKEY_CURRENT_USER.
bool ProfilOeffnen(TRovuRegistry& r, bool anlegen) {
  return r.OpenKey("Software", false) && r.OpenKey("Rovu3", anlegen) && r.OpenKey(TRovuRegistry::Simulator, anlegen);
}

}  // namespace

bool TFormSimHauptfenster::IniBenutzen() { return SimEinstellungen && SimEinstellungen->iniDateiBenutzen; }

TFormSimHauptfenster::TFormSimHauptfenster(QWidget* eltern) : QMainWindow(eltern) {
  setObjectName(QStringLiteral("FormSimHauptfenster"));
  StartSchritt("TFormSimHauptfenster.FormCreate");
  Sitzung.Anzeige = this;
  // Every window opened from here gives the keyboard back when it goes.
  FensterBegleitungEinrichten();

  OberflaecheAufbauen();
  FormularSkalieren(this, 0);
  resize(1000, 700);

  AnwendungsTitel = "Rovu Fahrsimulator";
  QApplication::setApplicationName(QString::fromStdString(AnwendungsTitel));
  setWindowTitle(QString::fromStdString(AnwendungsTitel));

  // The settings are not loaded yet: their ini-file choice is the one at hand.
  DatenordnerFestlegenRufen();

  RecentListe = std::make_unique<TRecentListe>(TRovuRegistry::Simulator);
  RecentAktionenZuordnen(*RecentListe, "Fahrplan", 6, this);
  RecentListe->Laden(IniBenutzen());
  RecentListe->Aktualisieren();

  for (const THauptfensterAktion& a : HauptfensterAktionen()) {
    if (a.Beschriftung && a.Versteckt) Aktion(a.Name)->setVisible(false);
  }
  // "Dokumentation..." shows the manual in the program's own help window.
  HilfefensterEinrichten(this);
  ImageSchriftzug->setPixmap(QPixmap::fromImage(SchriftzugBild()));
  ImageSchriftzug->setFixedHeight(ImageSchriftzug->pixmap().height());
  AktionenFreigeben();
}

TFormSimHauptfenster::~TFormSimHauptfenster() {
  StartSchritt("TFormSimHauptfenster.FormDestroy");
  if (!geschlossen_) FormClose();
  FahrplanFreigebenGlobal();
  // The help window belongs to this window: the manual opens no longer here.
  HandbuchFensterSetzen({});
  Sitzung.Anzeige = nullptr;
  RecentListe.reset();
}

void TFormSimHauptfenster::OberflaecheAufbauen() {
  Arbeitsflaeche = new QStackedWidget(this);
  setCentralWidget(Arbeitsflaeche);

  PanelIntro = new QWidget(Arbeitsflaeche);
  PanelIntro->setObjectName(QStringLiteral("PanelIntro"));
  auto* introLayout = new QVBoxLayout(PanelIntro);
  introLayout->setContentsMargins(0, 0, 0, 0);

  PanelSchriftzug = new QWidget(PanelIntro);
  PanelSchriftzug->setObjectName(QStringLiteral("PanelSchriftzug"));
  auto* schriftLayout = new QHBoxLayout(PanelSchriftzug);
  schriftLayout->setContentsMargins(0, 0, 0, 0);
  ImageSchriftzug = new QLabel(PanelSchriftzug);
  ImageSchriftzug->setObjectName(QStringLiteral("ImageSchriftzug"));
  ImageSchriftzug->setContextMenuPolicy(Qt::CustomContextMenu);
  // The picture is cut at the right on a narrow window rather than widening it.
  ImageSchriftzug->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  ImageSchriftzug->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  schriftLayout->addWidget(ImageSchriftzug, 1);
  introLayout->addWidget(PanelSchriftzug);

  auto* teiler = new QSplitter(Qt::Horizontal, PanelIntro);
  teiler_ = teiler;
  auto* links = new QWidget(teiler);
  auto* linksLayout = new QVBoxLayout(links);
  linksLayout->setContentsMargins(4, 4, 4, 4);
  FileLabelFahrplan = new TFileLabel(links);
  FileLabelFahrplan->setObjectName(QStringLiteral("FileLabelFahrplan"));
  FileLabelFahrplan->SetSeparator(QStringLiteral("/"));
  linksLayout->addWidget(FileLabelFahrplan);
  TreeViewStreckenLaden = new QTreeWidget(links);
  TreeViewStreckenLaden->setObjectName(QStringLiteral("TreeViewStreckenLaden"));
  TreeViewStreckenLaden->setHeaderHidden(true);
  TreeViewStreckenLaden->setFixedHeight(10);
  linksLayout->addWidget(TreeViewStreckenLaden);
  TreeViewZugauswahl = new QTreeWidget(links);
  TreeViewZugauswahl->setObjectName(QStringLiteral("TreeViewZugauswahl"));
  TreeViewZugauswahl->setHeaderHidden(true);
  // A train's line is never cut: the column is as wide as its longest line.
  TreeViewZugauswahl->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  TreeViewZugauswahl->header()->setStretchLastSection(false);
  TreeViewZugauswahl->setContextMenuPolicy(Qt::CustomContextMenu);
  linksLayout->addWidget(TreeViewZugauswahl, 1);
  WebBrowserInfo = new QTextBrowser(teiler);
  WebBrowserInfo->setObjectName(QStringLiteral("WebBrowserInfo"));
  WebBrowserInfo->setOpenLinks(false);
  teiler->addWidget(links);
  teiler->addWidget(WebBrowserInfo);
  teiler->setStretchFactor(1, 1);
  teiler->setSizes({300, 700});
  introLayout->addWidget(teiler, 1);
  Arbeitsflaeche->addWidget(PanelIntro);

  ProgressBarLast = new QProgressBar(this);
  ProgressBarLast->setObjectName(QStringLiteral("ProgressBarLast"));
  ProgressBarLast->setRange(0, 100);
  ProgressBarLast->setValue(0);
  ProgressBarLast->setMaximumWidth(200);
  statusBar()->addPermanentWidget(ProgressBarLast);

  TBXToolWindowMeldungen = new QDockWidget(QStringLiteral("Meldungen"), this);
  TBXToolWindowMeldungen->setObjectName(QStringLiteral("TBXToolWindowMeldungen"));
  ListBoxIconMeldungen = new TListBoxIcon(TBXToolWindowMeldungen);
  ListBoxIconMeldungen->setObjectName(QStringLiteral("ListBoxIconMeldungen"));
  ListBoxIconMeldungen->installEventFilter(this);
  TBXToolWindowMeldungen->setWidget(ListBoxIconMeldungen);
  addDockWidget(Qt::BottomDockWidgetArea, TBXToolWindowMeldungen);
  // A report opens the list below the view, where a run draws: a few lines
  // high, not at the list's own size, which would take a third of the window
  // from the run and from the next one.
  connect(TBXToolWindowMeldungen, &QDockWidget::visibilityChanged, this, [this](bool sichtbar) {
    if (!sichtbar || TBXToolWindowMeldungen->isFloating()) return;
    const int zeile =
        std::max(ListBoxIconMeldungen->sizeHintForRow(0), ListBoxIconMeldungen->fontMetrics().height() + 4);
    const int rand = TBXToolWindowMeldungen->sizeHint().height() - ListBoxIconMeldungen->sizeHint().height();
    const int hoehe = std::min(rand + 2 * ListBoxIconMeldungen->frameWidth() + 4 * zeile, height() / 4);
    if (TBXToolWindowMeldungen->height() > hoehe) resizeDocks({TBXToolWindowMeldungen}, {hoehe}, Qt::Vertical);
  });

  Timer_Netzwerk = new QTimer(this);
  Timer_Netzwerk->setObjectName(QStringLiteral("Timer_Netzwerk"));
  Timer_Netzwerk->setInterval(1000);

  OpenDialogVkFahrplan = std::make_unique<TOpenDialogVk>();
  OpenDialogVkFahrplan->RovuFilter = (uint64_t{1} << 12) | (uint64_t{1} << 36);
  OpenDialogVkFahrplan->RovuFilterStart = 12;
  OpenDialogVkFahrplan->Titel = QStringLiteral("Fahrplan öffnen");
  Editoren = std::make_unique<TEditorFenster>(this);

  MenuesAufbauen();
  AktionenVerbinden();

  setMouseTracking(true);
  Arbeitsflaeche->setMouseTracking(true);
}

void TFormSimHauptfenster::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!gezeigt_) {
    gezeigt_ = true;
    FormShow();
  }
}

void TFormSimHauptfenster::FormShow() {
  StartSchritt("TFormSimHauptfenster.FormShow");
  FensterHandlesWeitergeben();
  // Reports of the set-up below (no sound output, a damaged settings file)
  // go to the list: before it takes them, a warning would be a modal box
  // that blocks the start until someone clicks it.
  ListBoxIconMeldungen->Anmelden();
  StartSchritt("Meldungsliste");
  if (SimEinstellungen) {
    SimEinstellungen->Initialisieren();
    // The bundled demo folder belongs to the program: the run's scratch files
    // go to the system's temporary folder instead.
    if (demoDaten_) SimEinstellungen->SystemTempBenutzen = true;
    StartSchritt("TSimEinstellungen.Initialisieren");
  }
  NetzwerkErzeugen();
  EreignisSenderInstallieren();
  GrafikErzeugen();
  Direct3DErzeugen();
  Timer_Netzwerk->start();
  FensterlayoutLaden();
  AktionenFreigeben();
  WebBrowserInfo->setHtml(EinfuehrungsSeite());
  BefehlsfensterBinden();
  // Hidden until a report comes, unless one came during the start.
  if (ListBoxIconMeldungen->Meldungen().Anzahl() == 0) TBXToolWindowMeldungen->hide();
  // The sound output opens once the window has shown: it loads the sound
  // server's libraries, which the window does not need. A report that there
  // is none goes to the message list as before.
  QTimer::singleShot(0, this, [this] { Sitzung.TonausgabeOeffnen(); });
  if (Eingabegeraete && Eingabegeraete->Verwaltung.GeraeteAusstehend()) {
    // The game controllers and desks come after the window has shown; the
    // actions that depend on how many there are follow them.
    QTimer::singleShot(0, this, [this] {
      if (!Eingabegeraete) return;
      Eingabegeraete->GeraeteNachholen();
      AktionenFreigeben();
      AutomatischZuordnen();
    });
  } else {
    AutomatischZuordnen();
  }
  StartSchritt("TFormSimHauptfenster.FormShow beendet");
}

void TFormSimHauptfenster::EreignisSenderInstallieren() {
  if (!UDPEreignis) UDPEreignis = std::make_unique<TUDPEreignisSender>();
  Sitzung.Ereignis = [this](uint8_t wert, uint8_t art) {
    if (UDPEreignis) UDPEreignis->UDPEreignisSenden(wert, art);
  };
}

void TFormSimHauptfenster::closeEvent(QCloseEvent* e) {
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
  QMainWindow::closeEvent(e);
}

bool TFormSimHauptfenster::FormCloseQuery() {
  if (geschlossen_) return true;
  // An editor with changes not saved may keep the program open.
  if (Editoren && !Editoren->AlleSchliessen()) return false;
  return Sitzung.SchliessenAnfordern();
}

void TFormSimHauptfenster::FormClose() {
  if (geschlossen_) return;
  geschlossen_ = true;
  StartSchritt("TFormSimHauptfenster.FormClose");
  FensterlayoutSpeichern();
  Sitzung.StreckeFreigeben();
  GrafikFreigeben();
  if (RecentListe) RecentListe->Speichern(IniBenutzen());
  if (Geschlossen) QTimer::singleShot(0, this, [this] {
    if (Geschlossen) Geschlossen();
  });
}

void TFormSimHauptfenster::FensterlayoutLaden() {
  const bool ini = IniBenutzen();
  {
    TRovuRegistry r(ini, false);
    if (ProfilOeffnen(r, false) && r.OpenKey("Menu", false)) {
      const std::string layout = r.ReadString("Layout");
      if (!layout.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout)));
    }
  }
  TRovuRegistry r(ini, false);
  if (ProfilOeffnen(r, false)) {
    if (r.ReadBool("Maximiert")) {
      setWindowState(windowState() | Qt::WindowMaximized);
    } else if (r.ReadInteger("Height") != 0) {
      QRect g = geometry();
      g.setHeight(r.ReadInteger("Height"));
      g.moveTop(r.ReadInteger("Top"));
      g.moveLeft(r.ReadInteger("Left"));
      g.setWidth(r.ReadInteger("Width"));
      // A placement stored on a larger screen, or by an earlier version that
      // let the window grow past the screen, is brought back onto this one.
      FensterPlatzieren(this, g);
    } else {
      FensterErstplatzieren();
    }
  } else {
    FensterErstplatzieren();
  }
  ListBoxIconMeldungen->FilterLaden(TRovuRegistry::Simulator, ini);
  StartSchritt("FensterlayoutLaden");
}

// A first start puts the window at the top left of the screen, as a display
// without a window manager does: a window manager would centre it and leave
// no room beside it for the order page and the train data of a run. A place
// the window was given before it was shown stays.
void TFormSimHauptfenster::FensterErstplatzieren() {
  if (testAttribute(Qt::WA_Moved)) return;
  const QScreen* bildschirm = screen();
  if (!bildschirm) return;
  const QPoint ecke = bildschirm->availableGeometry().topLeft();
  move(ecke);
  // Where the window stands there already, move() leaves the choice to the
  // window manager: the native window is told the place itself.
  if (QWindow* w = windowHandle()) w->setFramePosition(ecke);
}

void TFormSimHauptfenster::FensterlayoutSpeichern() {
  const bool ini = IniBenutzen();
  {
    TRovuRegistry r(ini, true);
    if (ProfilOeffnen(r, true)) {
      // A window spread over the whole screen width (the borderless run) keeps
      // the placement it had before.
      const QScreen* bildschirm = screen();
      const bool bildschirmbreit = bildschirm && width() == bildschirm->geometry().width();
      if (!bildschirmbreit) {
        const QRect g = isMaximized() ? normalGeometry() : geometry();
        r.WriteInteger("Top", g.top());
        r.WriteInteger("Left", g.left());
        r.WriteInteger("Height", g.height());
        r.WriteInteger("Width", g.width());
      }
      r.WriteBool("Maximiert", isMaximized());
    }
  }
  ListBoxIconMeldungen->FilterSpeichern(TRovuRegistry::Simulator, ini);
  TRovuRegistry r(ini, true);
  if (ProfilOeffnen(r, true) && r.OpenKey("Menu", true)) r.WriteString("Layout", saveState().toBase64().toStdString());
}

bool TFormSimHauptfenster::eventFilter(QObject* ziel, QEvent* e) {
  if (ziel == ListBoxIconMeldungen && e->type() == QEvent::KeyPress) {
    const int vk = VirtuellerTastencode(static_cast<QKeyEvent*>(e)->key());
    if (vk) TasteWeitergeben(vk);
  }
  return QMainWindow::eventFilter(ziel, e);
}

void TFormSimHauptfenster::mouseReleaseEvent(QMouseEvent* e) {
  QMainWindow::mouseReleaseEvent(e);
  if (e->button() == Qt::RightButton && !PunktImFuehrerstand(e->position().toPoint()))
    PopupZeigen(e->globalPosition().toPoint());
}

void TFormSimHauptfenster::mouseMoveEvent(QMouseEvent* e) {
  QMainWindow::mouseMoveEvent(e);
  unsetCursor();
  MausBewegtMelden();
}

void TFormSimHauptfenster::MauszeigerVerbergen() { setCursor(Qt::BlankCursor); }

void TFormSimHauptfenster::MenueUmschalten() { menuBar()->setVisible(!menuBar()->isVisible()); }

void TFormSimHauptfenster::PopupZeigen(const QPoint& global) {
  HakenAktualisieren();
  PopupMenu->popup(global);
}

int TFormSimHauptfenster::VirtuellerTastencode(int qtTaste) {
  if (qtTaste == Qt::Key_Escape) return VK_Esc;
  if (qtTaste >= Qt::Key_F1 && qtTaste <= Qt::Key_F12) return VK_F1 + (qtTaste - Qt::Key_F1);
  return 0;
}

// A test's hands inside the installed program. The installed-program test
// starts the program with this library preloaded (LD_PRELOAD); it waits for
// the program's windows and works them through the X server as a person does
// (pointer moved and clicked, keys pressed and let go, text typed), and reads
// what the windows show. It knows the program only by its Qt windows and
// their object names; what it read, and a step that did not come about, go
// into a report file, its pictures into a folder, and at the end it quits the
// program from its menu. Without ROVU_AGENT_AUFTRAG it does nothing.
//
//   ROVU_AGENT_AUFTRAG  "aendern": in the input devices a key changed, the
//                       window closed, the key changed back and another
//                       changed, the training desk changed; a run started
//                       and ended, a best-list entry saved; "pruefen": the
//                       keys, the desk and the best list read back.
//   ROVU_AGENT_BERICHT  the report file: one "name=value" line each, then
//                       "OK", or "FEHLER <step>: <what>".
//   ROVU_AGENT_BILDER   the folder for its pictures.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <vector>

// After Qt's headers: Xlib's macros (None, Bool) would break them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The longest a step may take before the report says it did not come about:
// far beyond what a loaded machine needs, short of the test's own limit.
constexpr qint64 kFrist = 240000;

Display* X() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

void Bewegen(QPoint global) {
  XTestFakeMotionEvent(X(), -1, global.x(), global.y(), CurrentTime);
  XFlush(X());
}

// Pressed now and let go 80 ms later: the X server holds the release back.
void Klicken(QPoint global) {
  Bewegen(global);
  XTestFakeButtonEvent(X(), 1, True, 30);
  XTestFakeButtonEvent(X(), 1, False, 80);
  XFlush(X());
}

// The key of `symbol`, with Shift where the symbol needs it, held 80 ms.
void Taste(KeySym symbol) {
  const KeyCode code = XKeysymToKeycode(X(), symbol);
  if (!code) return;
  const bool umschalt = XkbKeycodeToKeysym(X(), code, 0, 0) != symbol;
  const KeyCode shift = XKeysymToKeycode(X(), XK_Shift_L);
  if (umschalt) XTestFakeKeyEvent(X(), shift, True, CurrentTime);
  XTestFakeKeyEvent(X(), code, True, umschalt ? 30 : CurrentTime);
  XTestFakeKeyEvent(X(), code, False, 80);
  if (umschalt) XTestFakeKeyEvent(X(), shift, False, 30);
  XFlush(X());
}

// ASCII text typed key by key (Latin-1 key symbols are the characters).
void Tippen(const QString& text) {
  for (QChar c : text) Taste(static_cast<KeySym>(c.unicode()));
}

QWidget* Fenster(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()) return w;
  return nullptr;
}

QMainWindow* Hauptfenster() { return qobject_cast<QMainWindow*>(Fenster(QStringLiteral("FormSimHauptfenster"))); }

QAction* Aktion(const QString& name) {
  QMainWindow* h = Hauptfenster();
  return h ? h->findChild<QAction*>(name) : nullptr;
}

QPoint Mitte(QWidget* w, const QRect& r) { return w->mapToGlobal(r.center()); }

class TAgent : public QObject {
 public:
  TAgent(QString auftrag, QString bericht, QString bilder)
      : auftrag_(std::move(auftrag)), berichtDatei_(std::move(bericht)), bilder_(std::move(bilder)) {
    QDir().mkpath(bilder_);
    if (auftrag_ == QLatin1String("aendern")) Aendern();
    else if (auftrag_ == QLatin1String("pruefen")) Pruefen();
    else Fehler(QStringLiteral("unbekannter Auftrag ") + auftrag_);
    connect(&takt_, &QTimer::timeout, this, [this] { Takt(); });
    takt_.start(30);
    uhr_.start();
  }

 private:
  struct TSchritt {
    QString name;
    std::function<bool()> tun;
  };
  static constexpr size_t kWeiter = static_cast<size_t>(-1);

  // --- the steps ---
  void Warte(const QString& name, std::function<bool()> bedingung) { schritte_.push_back({name, std::move(bedingung)}); }
  void Tue(const QString& name, std::function<void()> aktion) {
    schritte_.push_back({name, [aktion] {
                           aktion();
                           return true;
                         }});
  }
  // Waits out a key's or a click's hold before the next step reads its effect.
  void Halt(const QString& name, qint64 ms) {
    auto beginn = std::make_shared<QElapsedTimer>();
    schritte_.push_back({name, [beginn, ms] {
                           if (!beginn->isValid()) beginn->start();
                           return beginn->elapsed() >= ms;
                         }});
  }
  // A click on the point `wo` gives, once it gives one.
  void Klick(const QString& name, std::function<std::optional<QPoint>()> wo) {
    schritte_.push_back({name, [wo] {
                           const std::optional<QPoint> p = wo();
                           if (!p) return false;
                           Klicken(*p);
                           return true;
                         }});
    Halt(name + QStringLiteral(" losgelassen"), 200);
  }
  // A menu of the main window opened by a click on its title, then the
  // entry of the action `aktion` clicked, once it is enabled.
  void Menue(const QString& titel, const QString& aktion) {
    Klick(QStringLiteral("Menü ") + titel, [titel, aktion]() -> std::optional<QPoint> {
      QMainWindow* h = Hauptfenster();
      QAction* a = Aktion(aktion);
      if (!h || !a || !a->isEnabled() || QApplication::activeModalWidget()) return std::nullopt;
      QMenuBar* leiste = h->menuBar();
      for (QAction* m : leiste->actions())
        if (m->text() == titel) return Mitte(leiste, leiste->actionGeometry(m));
      return std::nullopt;
    });
    Klick(aktion, [aktion]() -> std::optional<QPoint> {
      auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QAction* a = Aktion(aktion);
      if (!menue || !a || !menue->actions().contains(a) || !menue->windowHandle() ||
          !menue->windowHandle()->isExposed())
        return std::nullopt;
      return Mitte(menue, menue->actionGeometry(a));
    });
    Warte(aktion + QStringLiteral(" gewählt"), [] { return QApplication::activePopupWidget() == nullptr; });
  }
  // A button of the window `fenster` by its text.
  void Knopf(const QString& fenster, const QString& text) {
    Klick(text, [fenster, text]() -> std::optional<QPoint> {
      QWidget* f = Fenster(fenster);
      if (!f) return std::nullopt;
      for (QPushButton* b : f->findChildren<QPushButton*>())
        if ((b->text() == text || b->objectName() == text) && b->isVisible() && b->isEnabled())
          return Mitte(b, b->rect());
      return std::nullopt;
    });
  }
  // The page `seite` of the first page control of `fenster` that has one.
  void Seite(const QString& fenster, const QString& seite) {
    Klick(QStringLiteral("Seite ") + seite, [fenster, seite]() -> std::optional<QPoint> {
      QWidget* f = Fenster(fenster);
      if (!f) return std::nullopt;
      for (QTabWidget* t : f->findChildren<QTabWidget*>()) {
        if (!t->isVisible()) continue;
        for (int i = 0; i < t->count(); ++i)
          if (t->tabText(i) == seite) return Mitte(t->tabBar(), t->tabBar()->tabRect(i));
      }
      return std::nullopt;
    });
    Warte(seite + QStringLiteral(" gezeigt"), [fenster, seite] {
      QWidget* f = Fenster(fenster);
      if (!f) return false;
      for (QTabWidget* t : f->findChildren<QTabWidget*>())
        if (t->isVisible() && t->tabText(t->currentIndex()) == seite) return true;
      return false;
    });
  }
  static QTableWidget* Gitter(const QString& fenster, const QString& name) {
    QWidget* f = Fenster(fenster);
    if (!f) return nullptr;
    for (QTableWidget* g : f->findChildren<QTableWidget*>())
      if (g->isVisible() && (g->objectName() == name || (g->parentWidget() && g->parentWidget()->objectName() == name)))
        return g;
    return nullptr;
  }
  void Zelle(const QString& fenster, const QString& gitter, int zeile, int spalte) {
    Klick(QStringLiteral("Zelle %1/%2").arg(zeile).arg(spalte),
          [fenster, gitter, zeile, spalte]() -> std::optional<QPoint> {
            QTableWidget* g = Gitter(fenster, gitter);
            if (!g || !g->item(zeile, spalte)) return std::nullopt;
            g->scrollToItem(g->item(zeile, spalte));
            return Mitte(g->viewport(), g->visualItemRect(g->item(zeile, spalte)));
          });
    Warte(QStringLiteral("Zelle markiert"), [fenster, gitter, zeile, spalte] {
      QTableWidget* g = Gitter(fenster, gitter);
      return g && g->currentRow() == zeile && g->currentColumn() == spalte;
    });
  }
  static QString ZellText(const QString& fenster, const QString& gitter, int zeile, int spalte) {
    QTableWidget* g = Gitter(fenster, gitter);
    return g && g->item(zeile, spalte) ? g->item(zeile, spalte)->text() : QString();
  }
  void Notieren(const QString& name, std::function<QString()> wert) {
    Tue(QStringLiteral("notieren ") + name, [this, name, wert] { bericht_ << name + QLatin1Char('=') + wert(); });
  }
  void Bild(const QString& name, const QString& fenster) {
    Tue(QStringLiteral("Bild ") + name, [this, name, fenster] { BildNehmen(name, Fenster(fenster)); });
  }
  void BildNehmen(const QString& name, QWidget* w) {
    if (!w) return;
    w->screen()->grabWindow(w->winId()).save(bilder_ + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  // An information box (the note where the user's files go) is noted and
  // answered with OK; a warning is a step that did not come about.
  bool BoxBeantworten() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return false;
    // Clicked already: its click is on the way.
    if (box == beantwortet_) return true;
    beantwortet_ = box;
    BildNehmen(QStringLiteral("box"), box);
    if (box->icon() != QMessageBox::Information) Fehler(QStringLiteral("Box: ") + box->text());
    bericht_ << QStringLiteral("hinweis=") + box->text();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) Klicken(Mitte(ok, ok->rect()));
    return true;
  }

  // --- the program's roads ---
  void Start() {
    Warte(QStringLiteral("Hauptfenster"), [] { return Hauptfenster() != nullptr; });
    Bild(QStringLiteral("start"), QStringLiteral("FormSimHauptfenster"));
  }
  void EingabegeraeteOeffnen() {
    Menue(QStringLiteral("Konfiguration"), QStringLiteral("Action_Konfig_Eingabegeraete"));
    Warte(QStringLiteral("Eingabegeräte"), [] { return Fenster(QStringLiteral("FormEingabegeraete")) != nullptr; });
  }
  void DBPultSeite() {
    Seite(QStringLiteral("FormEingabegeraete"), QStringLiteral("Fahrpulte"));
    Seite(QStringLiteral("FormEingabegeraete"), QStringLiteral("PZB/LZB-Trainingsfahrpult"));
  }
  static QComboBox* Anschluss() {
    QWidget* f = Fenster(QStringLiteral("FormEingabegeraete"));
    auto* c = f ? f->findChild<QComboBox*>(QStringLiteral("Anschluss")) : nullptr;
    return c && c->isVisible() ? c : nullptr;
  }
  // The timetable of the demo opened through its file dialog, RB 2701
  // chosen and started from the menu.
  void FahrtStarten() {
    Menue(QStringLiteral("Simulation"), QStringLiteral("Action_Simulation_FahrplanOeffnen"));
    Warte(QStringLiteral("Dateidialog"), [] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      return d && d->windowHandle() && d->windowHandle()->isExposed() && d->focusWidget();
    });
    Tue(QStringLiteral("Fahrplan tippen"), [] { Tippen(QStringLiteral("Fahrplaene/Demo/Demo.fpn")); });
    Warte(QStringLiteral("Name getippt"), [] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      auto* feld = d ? qobject_cast<QLineEdit*>(d->focusWidget()) : nullptr;
      return feld && feld->text().endsWith(QStringLiteral("Demo.fpn"));
    });
    Tue(QStringLiteral("Öffnen"), [] { Taste(XK_Return); });
    Klick(QStringLiteral("RB 2701"), []() -> std::optional<QPoint> {
      QMainWindow* h = Hauptfenster();
      auto* baum = h ? h->findChild<QTreeWidget*>(QStringLiteral("TreeViewZugauswahl")) : nullptr;
      if (!baum || QApplication::activeModalWidget()) return std::nullopt;
      const auto treffer = baum->findItems(QStringLiteral("RB 2701"), Qt::MatchStartsWith | Qt::MatchRecursive);
      if (treffer.isEmpty()) return std::nullopt;
      baum->scrollToItem(treffer.front());
      return Mitte(baum->viewport(), baum->visualItemRect(treffer.front()));
    });
    Menue(QStringLiteral("Simulation"), QStringLiteral("Action_Simulation_Start"));
    WarteFahrt();
    // The time jump, until the train is on the track.
    Menue(QStringLiteral("Simulation"), QStringLiteral("Action_Simulation_Zeitsprung"));
  }
  void WarteFahrt() {
    Warte(QStringLiteral("Fahrt läuft"), [] {
      QAction* ende = Aktion(QStringLiteral("Action_Simulation_Ende"));
      return ende && ende->isEnabled();
    });
  }
  // The run ended from the menu and its results opened; as long as they show
  // no run yet (the train is not on the track), the run is continued a while
  // and ended again. Then the page of the best list.
  void FahrtMitErgebnis() {
    FahrtStarten();
    const size_t anfang = schritte_.size();
    auto weiter = std::make_shared<size_t>(kWeiter);
    Halt(QStringLiteral("gefahren"), 4000);
    Menue(QStringLiteral("Simulation"), QStringLiteral("Action_Simulation_Ende"));
    Warte(QStringLiteral("Fahrt beendet"), [] {
      QAction* fortsetzen = Aktion(QStringLiteral("Action_Simulation_Fortsetzen"));
      return fortsetzen && fortsetzen->isEnabled();
    });
    Menue(QStringLiteral("Hilfe"), QStringLiteral("Action_Hilfe_Ergebnis"));
    Warte(QStringLiteral("Ergebnis"), [] { return Fenster(QStringLiteral("FormErgebnis")) != nullptr; });
    Springen(QStringLiteral("Ergebnis mit Fahrt"), [] {
      QWidget* f = Fenster(QStringLiteral("FormErgebnis"));
      auto* l = f ? f->findChild<QLabel*>(QStringLiteral("LabelEnergieverbrauch")) : nullptr;
      return l && !l->text().isEmpty();
    }, weiter);
    Knopf(QStringLiteral("FormErgebnis"), QStringLiteral("Schließen"));
    Warte(QStringLiteral("Ergebnis zu"), [] { return Fenster(QStringLiteral("FormErgebnis")) == nullptr; });
    Menue(QStringLiteral("Simulation"), QStringLiteral("Action_Simulation_Fortsetzen"));
    WarteFahrt();
    auto zurueck = std::make_shared<size_t>(anfang);
    Springen(QStringLiteral("noch einmal"), [this] {
      if (++versuche_ > 30) Fehler(QStringLiteral("keine Fahrt im Ergebnis"));
      return true;
    }, zurueck);
    *weiter = schritte_.size();
    Notieren(QStringLiteral("fahrten"), [this] { return QString::number(versuche_ + 1); });
    Seite(QStringLiteral("FormErgebnis"), QStringLiteral("Energiebestenliste"));
  }
  static QString Bestenliste() {
    QWidget* f = Fenster(QStringLiteral("FormErgebnis"));
    auto* l = f ? f->findChild<QLabel*>(QStringLiteral("LabelTopTenName")) : nullptr;
    return l ? l->text().replace(QLatin1Char('\n'), QLatin1Char('|')) : QString();
  }
  void Beenden() {
    Tue(QStringLiteral("Bericht"), [this] {
      bericht_ << QStringLiteral("OK");
      BerichtSchreiben();
    });
    Menue(QStringLiteral("Simulation"), QStringLiteral("Action_Simulation_Beenden"));
  }

  // The cell of group `zeile`, sub-function `spalte` - 1 marked and the key
  // `symbol` pressed, until the cell shows `text`.
  void Erfassen(int zeile, int spalte, KeySym symbol, const QString& text) {
    Zelle(QStringLiteral("FormEingabegeraete"), QStringLiteral("TastaturGitter"), zeile, spalte);
    Tue(text, [symbol] { Taste(symbol); });
    Warte(text + QStringLiteral(" erfasst"), [zeile, spalte, text] {
      return ZellText(QStringLiteral("FormEingabegeraete"), QStringLiteral("TastaturGitter"), zeile, spalte) == text;
    });
    Halt(text + QStringLiteral(" losgelassen"), 200);
  }
  void EingabegeraeteSchliessen() {
    Knopf(QStringLiteral("FormEingabegeraete"), QStringLiteral("Schließen"));
    Warte(QStringLiteral("Eingabegeräte zu"), [this] {
      if (BoxBeantworten()) return false;
      return Fenster(QStringLiteral("FormEingabegeraete")) == nullptr && !QApplication::activeModalWidget();
    });
  }

  void Aendern() {
    Start();
    EingabegeraeteOeffnen();
    Notieren(QStringLiteral("taste_vorher"),
             [] { return ZellText(QStringLiteral("FormEingabegeraete"), QStringLiteral("TastaturGitter"), 4, 1); });
    // "Führerbremsventil / Lösen" set to T, the window closed; set back to
    // R, closed again. The whistle moved from P to K.
    Erfassen(4, 1, XK_t, QStringLiteral("Lösen: T"));
    Bild(QStringLiteral("taste"), QStringLiteral("FormEingabegeraete"));
    EingabegeraeteSchliessen();
    EingabegeraeteOeffnen();
    Erfassen(4, 1, XK_r, QStringLiteral("Lösen: R"));
    Erfassen(12, 1, XK_k, QStringLiteral("Ein/Aus: K"));
    Bild(QStringLiteral("taste_zurueck"), QStringLiteral("FormEingabegeraete"));
    // The training desk: "Befehl" cleared with Delete, and the port chosen.
    DBPultSeite();
    Zelle(QStringLiteral("FormEingabegeraete"), QStringLiteral("FrmDBPult"), 15, 1);
    Tue(QStringLiteral("Entf"), [] { Taste(XK_Delete); });
    Halt(QStringLiteral("Entf losgelassen"), 200);
    Klick(QStringLiteral("Anschluß"), []() -> std::optional<QPoint> {
      QComboBox* c = Anschluss();
      return c ? std::optional<QPoint>(Mitte(c, c->rect())) : std::nullopt;
    });
    Klick(QStringLiteral("ttyFAKE2"), []() -> std::optional<QPoint> {
      QComboBox* c = Anschluss();
      if (!c || !c->view()->isVisible()) return std::nullopt;
      const int i = c->findText(QStringLiteral("ttyFAKE2"));
      if (i < 0) return std::nullopt;
      QAbstractItemView* v = c->view();
      return Mitte(v->viewport(), v->visualRect(c->model()->index(i, 0)));
    });
    Warte(QStringLiteral("ttyFAKE2 gewählt"), [] {
      QComboBox* c = Anschluss();
      return c && c->currentText() == QStringLiteral("ttyFAKE2") && !c->view()->isVisible();
    });
    Bild(QStringLiteral("fahrpult"), QStringLiteral("FormEingabegeraete"));
    EingabegeraeteSchliessen();

    FahrtMitErgebnis();
    Klick(QStringLiteral("Name"), []() -> std::optional<QPoint> {
      QWidget* f = Fenster(QStringLiteral("FormErgebnis"));
      auto* e = f ? f->findChild<QLineEdit*>(QStringLiteral("LabeledEditVkName")) : nullptr;
      return e && e->isVisible() ? std::optional<QPoint>(Mitte(e, e->rect())) : std::nullopt;
    });
    Tue(QStringLiteral("Name tippen"), [] { Tippen(QStringLiteral("Anna")); });
    Warte(QStringLiteral("Name getippt"), [] {
      QWidget* f = Fenster(QStringLiteral("FormErgebnis"));
      auto* e = f ? f->findChild<QLineEdit*>(QStringLiteral("LabeledEditVkName")) : nullptr;
      return e && e->text() == QStringLiteral("Anna");
    });
    Bild(QStringLiteral("bestenliste_vorher"), QStringLiteral("FormErgebnis"));
    Knopf(QStringLiteral("FormErgebnis"), QStringLiteral("BitBtnErgebnisSpeichern"));
    // Written, the window closes; a warning box says when it is not.
    Warte(QStringLiteral("gespeichert"), [this] {
      if (BoxBeantworten()) return false;
      return Fenster(QStringLiteral("FormErgebnis")) == nullptr;
    });
    Beenden();
  }

  void Pruefen() {
    Start();
    EingabegeraeteOeffnen();
    Notieren(QStringLiteral("taste"),
             [] { return ZellText(QStringLiteral("FormEingabegeraete"), QStringLiteral("TastaturGitter"), 4, 1); });
    Notieren(QStringLiteral("pfeife"),
             [] { return ZellText(QStringLiteral("FormEingabegeraete"), QStringLiteral("TastaturGitter"), 12, 1); });
    Bild(QStringLiteral("taste_neustart"), QStringLiteral("FormEingabegeraete"));
    DBPultSeite();
    Notieren(QStringLiteral("anschluss"), [] {
      QComboBox* c = Anschluss();
      return c ? c->currentText() : QString();
    });
    Bild(QStringLiteral("fahrpult_neustart"), QStringLiteral("FormEingabegeraete"));
    EingabegeraeteSchliessen();
    FahrtMitErgebnis();
    Notieren(QStringLiteral("bestenliste"), [] { return Bestenliste(); });
    Bild(QStringLiteral("bestenliste_neustart"), QStringLiteral("FormErgebnis"));
    Knopf(QStringLiteral("FormErgebnis"), QStringLiteral("Schließen"));
    Warte(QStringLiteral("Ergebnis zu"), [] { return Fenster(QStringLiteral("FormErgebnis")) == nullptr; });
    Beenden();
  }

  void Takt() {
    if (schritt_ >= schritte_.size()) return;
    const TSchritt& s = schritte_[schritt_];
    if (s.tun()) {
      schritt_ = sprung_ != kWeiter ? std::exchange(sprung_, kWeiter) : schritt_ + 1;
      uhr_.restart();
    } else if (uhr_.elapsed() > kFrist) {
      Fehler(s.name + QStringLiteral(": kam nicht"));
    }
  }
  // Goes on at step `*ziel` when `bedingung` holds, else with the next.
  void Springen(const QString& name, std::function<bool()> bedingung, std::shared_ptr<size_t> ziel) {
    schritte_.push_back({name, [this, bedingung, ziel] {
                           if (bedingung()) sprung_ = *ziel;
                           return true;
                         }});
  }
  void BerichtSchreiben() {
    QFile datei(berichtDatei_);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream aus(&datei);
    for (const QString& z : bericht_) aus << z << '\n';
  }
  // The report says what did not come about, the screen as it stood is kept,
  // and the program ends at once: a modal window may stand in the way.
  [[noreturn]] void Fehler(const QString& was) {
    bericht_ << QStringLiteral("FEHLER ") + was;
    BerichtSchreiben();
    if (QScreen* s = QGuiApplication::primaryScreen())
      s->grabWindow(0).save(bilder_ + QStringLiteral("/fehler_bildschirm.png"));
    std::_Exit(3);
  }

  QString auftrag_, berichtDatei_, bilder_;
  std::vector<TSchritt> schritte_;
  size_t schritt_ = 0;
  size_t sprung_ = kWeiter;
  int versuche_ = 0;
  QPointer<QMessageBox> beantwortet_;
  QStringList bericht_;
  QTimer takt_;
  QElapsedTimer uhr_;
};

void AgentStarten() {
  const QString auftrag = qEnvironmentVariable("ROVU_AGENT_AUFTRAG");
  if (auftrag.isEmpty()) return;
  // Once the program's event loop runs.
  QTimer::singleShot(0, [auftrag] {
    new TAgent(auftrag, qEnvironmentVariable("ROVU_AGENT_BERICHT"), qEnvironmentVariable("ROVU_AGENT_BILDER"));
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AgentStarten)

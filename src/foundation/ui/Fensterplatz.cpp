#include "foundation/ui/Fensterplatz.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "foundation/ui/Bildschirmpassung.h"

namespace {

// Windows that take room on the screen: shown top-levels, not menus or tips.
bool BelegtPlatz(const QWidget* w) {
  if (!w->isWindow() || !w->isVisible() || w->isMinimized()) return false;
  const Qt::WindowType typ = w->windowType();
  return typ != Qt::Popup && typ != Qt::ToolTip && typ != Qt::SplashScreen && typ != Qt::Desktop;
}

// The frame a window system draws around a shown window; none before.
QMargins Rahmen(const QWidget* w) {
  if (!w->testAttribute(Qt::WA_WState_Created) || !w->isVisible()) return {};
  const QRect aussen = w->frameGeometry(), innen = w->geometry();
  return {innen.left() - aussen.left(), innen.top() - aussen.top(), aussen.right() - innen.right(),
          aussen.bottom() - innen.bottom()};
}

// Its frame, or before the window system has told it the frame it will get.
QMargins RahmenOderVermutet(const QWidget* w) { return Rahmen(w).isNull() ? VermuteterRahmen() : Rahmen(w); }

// Whether the window, where it is now, would cover another shown window of
// the program.
bool Ueberdeckt(const QWidget* fenster) {
  const QRect hier = fenster->geometry().marginsAdded(Rahmen(fenster));
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != fenster && BelegtPlatz(w) && w->frameGeometry().intersects(hier)) return true;
  return false;
}

int64_t Flaeche(const QSize& s) { return int64_t(std::max(0, s.width())) * std::max(0, s.height()); }

// Placement state kept on the window: where it was put last.
constexpr const char* kGesetzt = "rovuNebenfensterPlatz";

class TNebenfensterBegleiter : public QObject {
 public:
  explicit TNebenfensterBegleiter(QWidget* fenster) : QObject(fenster) { fenster->installEventFilter(this); }
  bool eventFilter(QObject* ziel, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      auto* fenster = static_cast<QWidget*>(ziel);
      // A window the user moved stays where he put it; one that is free
      // where it is stays there too.
      const QVariant gesetzt = fenster->property(kGesetzt);
      if ((!gesetzt.isValid() || gesetzt.toPoint() == fenster->pos()) && Ueberdeckt(fenster))
        NebenfensterPlatzieren(fenster);
    }
    return false;
  }
};

// Esc that reaches the window: the control with the focus left it unused.
class TEscFilter : public QObject {
 public:
  TEscFilter(QWidget* fenster, std::function<void()> schliessen)
      : QObject(fenster), schliessen_(std::move(schliessen)) {
    fenster->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape ||
        static_cast<QKeyEvent*>(e)->modifiers() != Qt::NoModifier)
      return false;
    schliessen_();
    return true;
  }

 private:
  std::function<void()> schliessen_;
};

// Where a window that takes the keyboard gives it back: the window that had
// it when this one was shown (kept on the window).
class TTastaturRueckgabe : public QObject {
 public:
  explicit TTastaturRueckgabe(QWidget* fenster) : QObject(fenster) {
    setObjectName(QStringLiteral("rovuTastaturRueckgabe"));
  }
  QPointer<QWidget> Vorher;
};

TTastaturRueckgabe* Rueckgabe(QWidget* fenster, bool anlegen) {
  auto* r = fenster->findChild<TTastaturRueckgabe*>(QStringLiteral("rovuTastaturRueckgabe"),
                                                    Qt::FindDirectChildrenOnly);
  if (!r && anlegen) r = new TTastaturRueckgabe(fenster);
  return r;
}

void VorherMerken(QWidget* fenster, QWidget* vorher) {
  if (vorher && vorher != fenster) Rueckgabe(fenster, true)->Vorher = vorher;
}

// Windows that may take the keyboard: not menus, tips or splash screens.
bool NimmtTastatur(const QWidget* w) {
  const Qt::WindowType typ = w->windowType();
  return typ != Qt::Popup && typ != Qt::ToolTip && typ != Qt::SplashScreen && typ != Qt::Desktop &&
         !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Qt's own dialogs (message boxes, file dialogs...) size themselves to the
// screen, a message box to its text as it shows.
bool QtStandarddialog(const QWidget* w) {
  for (const char* art : {"QMessageBox", "QFileDialog", "QColorDialog", "QFontDialog", "QInputDialog",
                          "QProgressDialog", "QErrorMessage", "QWizard", "QPrintDialog", "QPageSetupDialog"})
    if (w->inherits(art)) return true;
  return false;
}

bool Erreichbar(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

// `fenster` goes: the keyboard goes back to the window that had it before,
// or, when that has gone as well, to the one that had it before that one.
void TastaturZurueckgeben(QWidget* fenster) {
  QWidget* ziel = fenster;
  for (int schritt = 0; schritt < 32 && ziel && (ziel == fenster || !Erreichbar(ziel)); ++schritt) {
    TTastaturRueckgabe* r = Rueckgabe(ziel, false);
    ziel = r ? r->Vorher.data() : nullptr;
  }
  if (ziel != fenster && Erreichbar(ziel)) ziel->activateWindow();
}

// The outer rectangle a dialog without a place of its own is shown at:
// centred over its parent's window (over the screen without one), within the
// screen.
QRect VorgabePlatz(const QWidget* dialog, const QRect& verfuegbar) {
  const QWidget* eltern = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  const QRect ueber = eltern && eltern->isVisible() ? eltern->frameGeometry() : verfuegbar;
  QRect r(QPoint(), dialog->frameGeometry().size().expandedTo(dialog->size()));
  r.moveCenter(ueber.center());
  r.moveRight(std::min(r.right(), verfuegbar.right()));
  r.moveBottom(std::min(r.bottom(), verfuegbar.bottom()));
  r.moveLeft(std::max(r.left(), verfuegbar.left()));
  r.moveTop(std::max(r.top(), verfuegbar.top()));
  return r;
}

// Whether `r` covers the title or menu bar of a shown main window.
bool BedecktMenueleiste(const QWidget* dialog, const QRect& r) {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    const auto* haupt = qobject_cast<const QMainWindow*>(w);
    if (w == dialog || !haupt || !BelegtPlatz(w) || !haupt->menuWidget() || !haupt->menuWidget()->isVisible())
      continue;
    const QWidget* menue = haupt->menuWidget();
    QRect leiste = w->frameGeometry();
    leiste.setBottom(menue->mapToGlobal(QPoint(0, menue->height() - 1)).y());
    if (leiste.intersects(r)) return true;
  }
  return false;
}

// Watches every window of the program. One that takes the keyboard gives it
// back when it goes to the window that had it when it was shown: a window
// manager does so by itself, but without one the keyboard would go to the
// screen's root and keys to whatever window lies under the pointer. A modal
// dialog, which takes the keyboard as it shows, always gives it back; any
// other window only when it has it. A modal dialog that would cover a main
// window's menu bar where it is shown by default goes below the bar.
class TFensterBegleitung : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type art = e->type();
    if ((art != QEvent::Show && art != QEvent::Hide && art != QEvent::WindowActivate &&
         art != QEvent::WindowDeactivate && art != QEvent::Polish) ||
        !o->isWidgetType())
      return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow() || !NimmtTastatur(w)) return false;
    // Every window fits its screen: before it is first shown, while none of
    // its controls is, a window too large gets its scroll area; then each
    // time it shows it is cut to the screen.
    const QMargins rahmen = RahmenOderVermutet(w);
    if (art == QEvent::Polish) {
      if (!QtStandarddialog(w)) InhaltRollbarMachen(w, rahmen);
      return false;
    }
    if (art == QEvent::Show && !QtStandarddialog(w)) GroesseEinpassen(w, rahmen);
    // A message box takes its size only as it shows itself, after this: it
    // is moved into the screen then, where it was placed at its old size.
    if (art == QEvent::Show && QtStandarddialog(w))
      QTimer::singleShot(0, w, [w] {
        const QRect frei = w->screen() ? w->screen()->availableGeometry() : QRect();
        // A window manager may not have told its frame yet.
        const QRect aussen = w->geometry().marginsAdded(RahmenOderVermutet(w));
        if (frei.isEmpty() || frei.contains(aussen)) return;
        const QPoint versatz(std::max(frei.left() - aussen.left(), std::min(0, frei.right() - aussen.right())),
                             std::max(frei.top() - aussen.top(), std::min(0, frei.bottom() - aussen.bottom())));
        w->move(w->pos() + versatz);
      });
    if (art == QEvent::WindowActivate) {
      aktiv_ = w;
    } else if (art == QEvent::WindowDeactivate) {
      // A window being hidden is told first that it lost the keyboard: it
      // still counts as the one that had it.
      if (aktiv_ == w && !w->isHidden()) aktiv_ = nullptr;
    } else if (art == QEvent::Show) {
      QWidget* aktiv = QApplication::activeWindow();
      VorherMerken(w, aktiv && aktiv != w ? aktiv : w->parentWidget() ? w->parentWidget()->window() : nullptr);
      if (w->isModal() && qobject_cast<QDialog*>(w)) DialogPlatzieren(w);
    } else if (w->isModal() || aktiv_ == w) {
      aktiv_ = nullptr;
      TastaturZurueckgeben(w);
    }
    return false;
  }

 private:
  // The window last told that it has the keyboard, until told it lost it.
  QPointer<QWidget> aktiv_;
  // Where it is shown: where its own code put it, else where the window
  // system shows a dialog by default; moved only when that covers a menu or
  // leaves the screen.
  static void DialogPlatzieren(QWidget* dialog) {
    const QScreen* bildschirm = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!bildschirm) return;
    const QRect verfuegbar = bildschirm->availableGeometry();
    const QRect platz = dialog->testAttribute(Qt::WA_Moved) ? dialog->geometry().marginsAdded(Rahmen(dialog))
                                                            : VorgabePlatz(dialog, verfuegbar);
    if (BedecktMenueleiste(dialog, platz) || !verfuegbar.contains(platz)) {
      ArbeitsfensterPlatzieren(dialog);
    } else if (!dialog->testAttribute(Qt::WA_Moved)) {
      // The default place, fixed now: a dialog that grows as it shows would
      // otherwise be centred anew, its top edge up into the menu.
      dialog->move(platz.topLeft());
    }
  }
};

}  // namespace

std::vector<QRect> FreieFlaechen(const QRect& verfuegbar, const std::vector<QRect>& belegt) {
  std::vector<QRect> frei{verfuegbar};
  for (const QRect& b : belegt) {
    std::vector<QRect> neu;
    for (const QRect& f : frei) {
      if (!f.intersects(b)) {
        neu.push_back(f);
        continue;
      }
      // What is left of `f` on each side of `b`, each piece as tall or wide as `f`.
      const QRect teile[] = {QRect(QPoint(f.left(), f.top()), QPoint(b.left() - 1, f.bottom())),
                             QRect(QPoint(b.right() + 1, f.top()), QPoint(f.right(), f.bottom())),
                             QRect(QPoint(f.left(), f.top()), QPoint(f.right(), b.top() - 1)),
                             QRect(QPoint(f.left(), b.bottom() + 1), QPoint(f.right(), f.bottom()))};
      for (const QRect& t : teile)
        if (t.isValid() && !t.isEmpty()) neu.push_back(t);
    }
    frei = std::move(neu);
  }
  // Only the largest: a piece inside another is no place of its own.
  std::vector<QRect> groesste;
  for (size_t i = 0; i < frei.size(); ++i) {
    bool enthalten = false;
    for (size_t j = 0; j < frei.size() && !enthalten; ++j)
      enthalten = j != i && frei[j].contains(frei[i]) && (frei[j] != frei[i] || j < i);
    if (!enthalten) groesste.push_back(frei[i]);
  }
  return groesste;
}

QRect FreienPlatzWaehlen(QSize groesse, QSize mindest, const QRect& verfuegbar, const std::vector<QRect>& belegt) {
  mindest = mindest.boundedTo(groesse);
  const std::vector<QRect> frei = FreieFlaechen(verfuegbar, belegt);
  for (const QRect& f : frei)
    if (f.width() >= groesse.width() && f.height() >= groesse.height()) return QRect(f.topLeft(), groesse);
  const QRect* bester = nullptr;
  for (const QRect& f : frei) {
    const QSize passend = groesse.boundedTo(f.size());
    if (passend.width() < mindest.width() || passend.height() < mindest.height()) continue;
    if (!bester || Flaeche(passend) > Flaeche(groesse.boundedTo(bester->size()))) bester = &f;
  }
  if (bester) return QRect(bester->topLeft(), groesse.boundedTo(bester->size()));
  // No room: at its least size where it covers the least, the top right
  // corner first (over a run's sky rather than its desk).
  const QSize klein = mindest.boundedTo(verfuegbar.size());
  std::vector<QPoint> ecken = {QPoint(verfuegbar.right() + 1 - klein.width(), verfuegbar.top()),
                               QPoint(verfuegbar.right() + 1 - klein.width(), verfuegbar.bottom() + 1 - klein.height()),
                               QPoint(verfuegbar.left(), verfuegbar.bottom() + 1 - klein.height()), verfuegbar.topLeft()};
  for (const QRect& f : frei)
    ecken.push_back(QPoint(std::min(f.left(), verfuegbar.right() + 1 - klein.width()),
                           std::min(f.top(), verfuegbar.bottom() + 1 - klein.height())));
  QRect platz;
  int64_t wenigste = -1;
  for (const QPoint& p : ecken) {
    const QRect r(p, klein);
    int64_t bedeckt = 0;
    for (const QRect& b : belegt) bedeckt += Flaeche(r.intersected(b).size());
    if (wenigste < 0 || bedeckt < wenigste) {
      wenigste = bedeckt;
      platz = r;
    }
  }
  return platz;
}

namespace {

// The program's other shown windows around `fenster`, as a window manager
// frames them, and the screen they are on.
struct TUmgebung {
  std::vector<const QWidget*> andere;
  std::vector<QRect> belegt;  // their outer rectangles, frames included
  QMargins rahmen;            // the frame `fenster` gets
  QScreen* bildschirm = nullptr;
};

TUmgebung UmgebungErmitteln(const QWidget* fenster) {
  TUmgebung u;
  const QWidget* groesstes = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == fenster || !BelegtPlatz(w)) continue;
    u.andere.push_back(w);
    if (!groesstes || Flaeche(w->size()) > Flaeche(groesstes->size())) groesstes = w;
  }
  // A window manager tells a window's frame only some time after it has
  // shown it: until then it will look like the main window's.
  const QMargins ueblich = groesstes ? Rahmen(groesstes) : QMargins();
  for (const QWidget* w : u.andere) {
    const QMargins r = Rahmen(w);
    u.belegt.push_back(w->geometry().marginsAdded(r.isNull() ? ueblich : r));
  }
  u.rahmen = Rahmen(fenster);
  if (u.rahmen.isNull()) u.rahmen = ueblich;
  u.bildschirm = groesstes ? groesstes->screen() : nullptr;
  if (!u.bildschirm) u.bildschirm = QGuiApplication::primaryScreen();
  return u;
}

QSize Mindestgroesse(const QWidget* fenster) {
  return PlatzierungsMindestgroesse(fenster, RahmenOderVermutet(fenster)).expandedTo(QSize(240, 160));
}

}  // namespace

void NebenfensterPlatzieren(QWidget* fenster) {
  const TUmgebung u = UmgebungErmitteln(fenster);
  if (!u.bildschirm) return;
  const QSize rand(u.rahmen.left() + u.rahmen.right(), u.rahmen.top() + u.rahmen.bottom());
  const QRect aussen = FreienPlatzWaehlen(fenster->size() + rand, Mindestgroesse(fenster) + rand,
                                          u.bildschirm->availableGeometry(), u.belegt);
  fenster->setGeometry(aussen.marginsRemoved(u.rahmen));
  fenster->setProperty(kGesetzt, fenster->pos());
}

void ArbeitsfensterPlatzieren(QWidget* fenster) {
  const TUmgebung u = UmgebungErmitteln(fenster);
  if (!u.bildschirm) return;
  const QRect verfuegbar = u.bildschirm->availableGeometry();
  const QSize rand(u.rahmen.left() + u.rahmen.right(), u.rahmen.top() + u.rahmen.bottom());
  const QSize ganz = (fenster->size() + rand).boundedTo(verfuegbar.size());
  // Beside the others when it fits there whole.
  QRect aussen;
  for (const QRect& f : FreieFlaechen(verfuegbar, u.belegt))
    if (f.width() >= ganz.width() && f.height() >= ganz.height()) {
      aussen = QRect(f.topLeft(), ganz);
      break;
    }
  if (aussen.isNull()) {
    // Else over them, but below their title and menu bars, so that their
    // menus stay at hand; what they show besides waits meanwhile.
    std::vector<QRect> leisten;
    for (size_t i = 0; i < u.andere.size(); ++i) {
      QRect r = u.belegt[i];
      const auto* haupt = qobject_cast<const QMainWindow*>(u.andere[i]);
      if (haupt && haupt->menuWidget() && haupt->menuWidget()->isVisible()) {
        const QWidget* menue = haupt->menuWidget();
        r.setBottom(menue->mapToGlobal(QPoint(0, menue->height() - 1)).y());
      }
      leisten.push_back(r);
    }
    aussen = FreienPlatzWaehlen(ganz, Mindestgroesse(fenster) + rand, verfuegbar, leisten);
  }
  fenster->setGeometry(aussen.marginsRemoved(u.rahmen));
}

void NebenfensterBegleiten(QWidget* fenster) { new TNebenfensterBegleiter(fenster); }

void FensterBegleitungEinrichten() {
  static QPointer<TFensterBegleitung> begleitung;
  if (begleitung || !qApp) return;
  begleitung = new TFensterBegleitung(qApp);
  qApp->installEventFilter(begleitung);
}

void TastaturUebernehmen(QWidget* fenster) {
  FensterBegleitungEinrichten();
  // Shown before: the window that had the keyboard then is known already.
  QWidget* aktiv = QApplication::activeWindow();
  if (aktiv && aktiv != fenster) VorherMerken(fenster, aktiv);
  fenster->activateWindow();
}

void EscSchliesst(QWidget* fenster, std::function<void()> schliessen) {
  new TEscFilter(fenster, std::move(schliessen));
}

QPushButton* SchliessenErmoeglichen(QWidget* fenster, QBoxLayout* leiste) {
  auto* knopf = new QPushButton(QStringLiteral("Schließen"), fenster);
  knopf->setObjectName(QStringLiteral("ButtonSchliessen"));
  leiste->addWidget(knopf);
  QObject::connect(knopf, &QPushButton::clicked, fenster, &QWidget::close);
  EscSchliesst(fenster, [fenster] { fenster->close(); });
  return knopf;
}

void ListeGanzZeigen(QSplitter* teiler, const QAbstractItemView& liste, int inhalt) {
  if (!teiler) return;
  const QList<int> breiten = teiler->sizes();
  if (breiten.size() != 2) return;
  // What the pane holds beside the lines: the view's frame, a vertical scroll bar, the layout's margins.
  const int rand = liste.width() - liste.viewport()->width() + liste.verticalScrollBar()->sizeHint().width() + 16;
  const int gesamt = breiten[0] + breiten[1];
  const int links = std::min(inhalt + rand, gesamt / 2);
  if (links > breiten[0]) teiler->setSizes({links, gesamt - links});
}

int UeberAllemAusfuehren(QDialog& dialog) {
  FensterBegleitungEinrichten();
  bool obenAuf = false;
  for (const QWidget* w : QApplication::topLevelWidgets())
    obenAuf = obenAuf || (w != &dialog && BelegtPlatz(w) && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // A window manager keeps windows that stay on top above every other,
  // modal dialogs included: the dialog joins them, and as the newest it
  // comes first. Without one the newest mapped window is on top anyway.
  if (obenAuf && !dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  dialog.raise();
  return dialog.exec();
}

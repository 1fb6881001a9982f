#include "foundation/ui/Bildschirmpassung.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// The size a window asked for before its content went into a scroll area,
// and whether it has been given that size (as far as the screen allows) yet.
constexpr const char* kGewuenscht = "rovuGroesseVorRollen";
constexpr const char* kErhalten = "rovuGroesseVorRollenErhalten";

QRect FreieFlaecheDesBildschirms(const QWidget* fenster) {
  const QScreen* bildschirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
  return bildschirm ? bildschirm->availableGeometry() : QRect();
}

QSize FensterInnenraum(const QRect& verfuegbar, const QMargins& rahmen) {
  return verfuegbar.size().shrunkBy(rahmen).expandedTo(QSize(1, 1));
}

// A row of buttons at the foot of a window: a button box, or a layout that
// holds nothing but buttons and space.
bool IstFussleiste(QLayoutItem* item) {
  if (QWidget* w = item->widget()) return qobject_cast<QDialogButtonBox*>(w) != nullptr;
  QLayout* l = item->layout();
  if (!l) return false;
  bool knopf = false;
  for (int i = 0; i < l->count(); ++i) {
    QLayoutItem* k = l->itemAt(i);
    if (k->spacerItem()) continue;
    if (!k->widget() || !qobject_cast<QAbstractButton*>(k->widget())) return false;
    knopf = true;
  }
  return knopf;
}

QScrollArea* Rollflaeche(QWidget* innen) {
  auto* r = new QScrollArea;
  r->setObjectName(QStringLiteral("Rollflaeche"));
  r->setFrameShape(QFrame::NoFrame);
  r->setWidgetResizable(true);
  r->setWidget(innen);
  return r;
}

// Moves the layout item `item` (taken from another layout) into `ziel`.
void InRollInhalt(QBoxLayout* ziel, QLayoutItem* item, int dehnung) {
  if (QWidget* w = item->widget()) {
    ziel->addWidget(w, dehnung, item->alignment());
    delete item;
  } else if (QLayout* l = item->layout()) {
    ziel->addLayout(l, dehnung);
  } else {
    ziel->addItem(item);
    ziel->setStretch(ziel->count() - 1, dehnung);
  }
}

void InRollInhalt(QGridLayout* ziel, QLayoutItem* item, int zeile, int spalte, int zeilen, int spalten) {
  if (QWidget* w = item->widget()) {
    ziel->addWidget(w, zeile, spalte, zeilen, spalten, item->alignment());
    delete item;
  } else if (QLayout* l = item->layout()) {
    ziel->addLayout(l, zeile, spalte, zeilen, spalten);
  } else {
    ziel->addItem(item, zeile, spalte, zeilen, spalten);
  }
}

}  // namespace

QMargins VermuteterRahmen() {
  // Title bar and borders as window managers draw them; without one the
  // reserve costs a few pixels of a window that is cut anyway.
  return {4, 30, 4, 4};
}

bool InhaltRollbarMachen(QWidget* fenster, const QMargins& rahmen) {
  const QRect verfuegbar = FreieFlaecheDesBildschirms(fenster);
  if (verfuegbar.isEmpty()) return false;
  const QSize platz = FensterInnenraum(verfuegbar, rahmen);
  const QSize mindest = fenster->minimumSizeHint().expandedTo(fenster->minimumSize());
  if (mindest.width() <= platz.width() && mindest.height() <= platz.height()) return false;
  // Room for the scroll bar that comes, so that only one comes.
  const int leiste = fenster->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fenster);
  QSize gewuenscht = fenster->sizeHint().expandedTo(mindest);
  if (mindest.height() > platz.height()) gewuenscht.rwidth() += leiste;
  if (mindest.width() > platz.width()) gewuenscht.rheight() += leiste;

  if (auto* haupt = qobject_cast<QMainWindow*>(fenster)) {
    QWidget* mitte = haupt->centralWidget();
    if (!mitte || qobject_cast<QScrollArea*>(mitte)) return false;
    haupt->takeCentralWidget();
    haupt->setCentralWidget(Rollflaeche(mitte));
  } else if (auto* box = qobject_cast<QBoxLayout*>(fenster->layout())) {
    const int anzahl = box->count();
    const bool fuss = anzahl > 1 && IstFussleiste(box->itemAt(anzahl - 1));
    auto* innen = new QWidget;
    auto* neu = new QBoxLayout(box->direction(), innen);
    neu->setContentsMargins(0, 0, 0, 0);
    neu->setSpacing(box->spacing());
    for (int i = 0; i < anzahl - (fuss ? 1 : 0); ++i) {
      const int dehnung = box->stretch(0);
      InRollInhalt(neu, box->takeAt(0), dehnung);
    }
    box->insertWidget(0, Rollflaeche(innen), 1);
  } else if (auto* gitter = qobject_cast<QGridLayout*>(fenster->layout())) {
    auto* innen = new QWidget;
    auto* neu = new QGridLayout(innen);
    neu->setContentsMargins(0, 0, 0, 0);
    neu->setHorizontalSpacing(gitter->horizontalSpacing());
    neu->setVerticalSpacing(gitter->verticalSpacing());
    for (int z = 0; z < gitter->rowCount(); ++z) neu->setRowStretch(z, gitter->rowStretch(z));
    for (int s = 0; s < gitter->columnCount(); ++s) neu->setColumnStretch(s, gitter->columnStretch(s));
    std::vector<std::tuple<QLayoutItem*, int, int, int, int>> teile;
    while (gitter->count() > 0) {
      int z = 0, s = 0, zn = 1, sn = 1;
      gitter->getItemPosition(0, &z, &s, &zn, &sn);
      teile.emplace_back(gitter->takeAt(0), z, s, zn, sn);
    }
    for (auto& [item, z, s, zn, sn] : teile) InRollInhalt(neu, item, z, s, zn, sn);
    for (int z = 0; z < gitter->rowCount(); ++z) gitter->setRowStretch(z, 0);
    for (int s = 0; s < gitter->columnCount(); ++s) gitter->setColumnStretch(s, 0);
    gitter->addWidget(Rollflaeche(innen), 0, 0);
    gitter->setRowStretch(0, 1);
    gitter->setColumnStretch(0, 1);
  } else {
    return false;
  }
  // A minimum set on the window itself would keep it too large still.
  fenster->setMinimumSize(fenster->minimumSize().boundedTo(platz));
  fenster->setProperty(kGewuenscht, gewuenscht);
  return true;
}

void GroesseEinpassen(QWidget* fenster, const QMargins& rahmen) {
  const QRect verfuegbar = FreieFlaecheDesBildschirms(fenster);
  if (verfuegbar.isEmpty()) return;
  const QSize platz = FensterInnenraum(verfuegbar, rahmen);
  if (fenster->minimumWidth() > platz.width() || fenster->minimumHeight() > platz.height())
    fenster->setMinimumSize(fenster->minimumSize().boundedTo(platz));
  QSize groesse = fenster->size();
  // Made to scroll, a window lays itself out as small as its scroll area
  // allows: the first time it shows it gets the room it asked for.
  const QVariant gewuenscht = fenster->property(kGewuenscht);
  if (gewuenscht.isValid() && !fenster->property(kErhalten).toBool()) {
    groesse = groesse.expandedTo(gewuenscht.toSize());
    fenster->setProperty(kErhalten, true);
  }
  groesse = groesse.boundedTo(platz);
  if (groesse != fenster->size()) fenster->resize(groesse);
}

QSize PlatzierungsMindestgroesse(const QWidget* fenster, const QMargins& rahmen) {
  const QSize mindest = fenster->minimumSizeHint().expandedTo(fenster->minimumSize());
  const QVariant gewuenscht = fenster->property(kGewuenscht);
  if (!gewuenscht.isValid()) return mindest;
  // A window that scrolls only because the screen is too small for it is not
  // to be made smaller still to stand beside others: it takes what the screen has.
  return mindest.expandedTo(gewuenscht.toSize().boundedTo(FensterInnenraum(FreieFlaecheDesBildschirms(fenster), rahmen)));
}

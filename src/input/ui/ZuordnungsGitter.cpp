/*
 * Links a device's assignment table to the grid widget and offers the device's inputs in a pop-up
 * menu. A right click first moves the grid's current cell and only then opens the menu, because
 * the chosen input goes to the current cell.
 */
#include "input/ui/ZuordnungsGitter.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

void TGitterTabelle::ZeilenzahlSetzen(int32_t zeilen) {
  if (gitter_->GetRowCount() != zeilen) gitter_->SetRowCount(zeilen);
}

void TGitterTabelle::ZelleSetzen(int32_t spalte, int32_t zeile, const std::string& text) {
  gitter_->SetCell(spalte, zeile, QString::fromStdString(text));
}

void TGitterTabelle::Signalton() { QApplication::beep(); }

TStringGridVk* ZuordnungsGitterErzeugen(QWidget* eltern, int spalten) {
  auto* g = new TStringGridVk(eltern);
  // Column 0 is for the group, so sub-functions start at column 1; there is one row per group,
  // group 0 included.
  g->SetColCount(spalten + 1);
  g->SetRowCount(AnzahlTastaturzuordnungen);
  g->setColumnWidth(0, 160);
  for (int s = 1; s <= spalten; ++s) g->setColumnWidth(s, 150);
  g->setContextMenuPolicy(Qt::NoContextMenu);
  return g;
}

void EingangMenueZeigen(TEingabegeraet& geraet, const QPoint& punkt) {
  QMenu menue;
  // Qt menus have no columns; a separator marks where a new one begins.
  for (const TEingangMenueEintrag& e : geraet.EingangAuswahlMenue()) {
    if (e.NeueSpalte) menue.addSeparator();
    QAction* a = menue.addAction(QString::fromStdString(e.Text));
    a->setData(QString::fromStdString(e.Text));
  }
  // exec blocks until the menu closes and returns null when it is dismissed, in which case nothing
  // is assigned.
  if (QAction* gewaehlt = menue.exec(punkt)) geraet.EingangAuswaehlen(gewaehlt->data().toString().toStdString());
}

bool EingangMenueBeiRechtsklick(TStringGridVk* gitter, TEingabegeraet& geraet, QEvent* e) {
  if (e->type() != QEvent::MouseButtonPress) return false;
  auto* m = static_cast<QMouseEvent*>(e);
  if (m->button() != Qt::RightButton) return false;
  const QModelIndex i = gitter->indexAt(m->position().toPoint());
  // A click beside the cells keeps the current cell, and the menu still opens for it.
  if (i.isValid()) gitter->setCurrentCell(i.row(), i.column());
  EingangMenueZeigen(geraet, m->globalPosition().toPoint());
  return true;
}

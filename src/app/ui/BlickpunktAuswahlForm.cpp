/*
 * Builds the dialog's tree and turns its selection back into a viewpoint pointer.
 * StandorteHinzufuegen stores each pointer in its node under kStandortRolle, and the helper
 * Standort reads it back for the double click and for GewaehlterStandort. The dialog does not own
 * the viewpoints, so Leeren has to run before they are freed.
 */
#include "app/ui/BlickpunktAuswahlForm.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/ui/Formular.h"
#include "track/Rovu3Strecke.h"

namespace {

constexpr int kStandortRolle = Qt::UserRole + 1;

const TStandort* Standort(const QTreeWidgetItem* k) {
  // A module node has nothing stored under this role, and the empty variant converts to a null
  // pointer, the same answer as for no node.
  return k ? static_cast<const TStandort*>(k->data(0, kStandortRolle).value<const void*>()) : nullptr;
}

}  // namespace

TFormBlickpunktAuswahl::TFormBlickpunktAuswahl(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormBlickpunktAuswahl"));
  setWindowTitle(QStringLiteral("Blickpunkt"));
  auto* layout = new QVBoxLayout(this);
  TreeViewBlickpunkte = new QTreeWidget(this);
  TreeViewBlickpunkte->setObjectName(QStringLiteral("TreeViewBlickpunkte"));
  TreeViewBlickpunkte->setHeaderHidden(true);
  layout->addWidget(TreeViewBlickpunkte, 1);
  layout->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
  connect(TreeViewBlickpunkte, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* k) {
    if (Standort(k)) accept();
  });
  FormularSkalieren(this, 0);
  // A size to start with; the contents alone would make it small.
  resize(360, 420);
}

void TFormBlickpunktAuswahl::StandorteHinzufuegen(const std::string& modul,
                                                  const std::vector<const TStandort*>& standorte) {
  auto* knoten = new QTreeWidgetItem(TreeViewBlickpunkte);
  knoten->setText(0, QString::fromStdString(modul));
  // The pointers must not be null, as StrInfo is read from each; an empty list still leaves a
  // module node.
  for (const TStandort* s : standorte) {
    auto* k = new QTreeWidgetItem(knoten);
    k->setText(0, QString::fromStdString(s->StrInfo));
    k->setData(0, kStandortRolle, QVariant::fromValue(static_cast<const void*>(s)));
  }
  knoten->setExpanded(true);
}

void TFormBlickpunktAuswahl::Leeren() { TreeViewBlickpunkte->clear(); }

const TStandort* TFormBlickpunktAuswahl::GewaehlterStandort() const {
  return Standort(TreeViewBlickpunkte->currentItem());
}

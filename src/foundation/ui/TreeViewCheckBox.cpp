/*
 * Stores a state number in each node's data and derives the visible check box and its clickability
 * from it. ZustandSetzen is the one place that writes the state; a user's click comes back through
 * itemChanged and is passed to it. The flag setzt_ separates the two directions.
 */
#include "foundation/ui/TreeViewCheckBox.h"

namespace {
constexpr int kZustandRolle = Qt::UserRole + 77;
}

TTreeViewCheckBox::TTreeViewCheckBox(QWidget* eltern) : QTreeWidget(eltern) {
  setHeaderHidden(true);
  // Qt toggles user-checkable items itself; mirror that into the state.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* k, int spalte) {
    // ZustandSetzen itself triggers itemChanged several times; without this test the handler would
    // react to half-set nodes.
    if (setzt_ || spalte != 0) return;
    const int z = Zustand(k);
    if (z != 1 && z != 2) return;
    const int neu = k->checkState(0) == Qt::Checked ? 2 : 1;
    if (neu != z) ZustandSetzen(k, neu);
  });
}

int TTreeViewCheckBox::Zustand(const QTreeWidgetItem* k) {
  const QVariant v = k->data(0, kZustandRolle);
  return v.isValid() ? v.toInt() : -1;
}

void TTreeViewCheckBox::ZustandSetzen(QTreeWidgetItem* k, int zustand) {
  auto* baum = dynamic_cast<TTreeViewCheckBox*>(k->treeWidget());
  if (baum) baum->setzt_ = true;
  k->setData(0, kZustandRolle, zustand);
  // Clickability is removed first and given back only to states 1 and 2, so 3 and 4 show a box
  // that a click cannot change.
  Qt::ItemFlags f = k->flags() & ~Qt::ItemIsUserCheckable;
  if (zustand == -1) {
    // An invalid value removes the box altogether; Unchecked would still draw an empty one.
    k->setData(0, Qt::CheckStateRole, QVariant());
  } else {
    k->setCheckState(0, zustand == 2 || zustand == 3 ? Qt::Checked : Qt::Unchecked);
    if (zustand == 1 || zustand == 2) f |= Qt::ItemIsUserCheckable;
  }
  k->setFlags(f);
  if (baum) baum->setzt_ = false;
}

int TTreeViewCheckBox::Angekreuzt(const QTreeWidgetItem* k) const {
  switch (Zustand(k)) {
    case 2:
    case 3: return 1;
    case 1:
    case 4: return 2;
    default: return 0;
  }
}

void TTreeViewCheckBox::AnkreuzenSetzen(QTreeWidgetItem* k, bool angekreuzt) {
  const int z = Zustand(k);
  // The fixed states 3 and 4 are left alone, while a node without a box gains one.
  if (z == -1 || z == 1 || z == 2) ZustandSetzen(k, angekreuzt ? 2 : 1);
}

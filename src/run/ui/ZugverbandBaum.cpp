/*
 * Shows a train's composition as a tree and lets the user add, copy, delete and move its nodes by
 * command or by drag. Fuellen moves the nodes into tree items that own them, and the order and
 * nesting then live in the items alone; Lesen builds a fresh deep copy from them. A move takes an
 * item out with Herausnehmen, works out the target index and puts it back with Einfuegen, after
 * which the moved or new node is selected.
 */
#include "run/ui/ZugverbandBaum.h"

#include <QApplication>
#include <QDropEvent>
#include <QPainter>

#include "run/Zug.h"

namespace {

class TZugItem : public QTreeWidgetItem {
 public:
  explicit TZugItem(std::unique_ptr<TZugBaumKnoten> k) : knoten(std::move(k)) {}
  std::unique_ptr<TZugBaumKnoten> knoten;
};

QIcon Bild(int32_t n) {
  static const QColor farben[] = {QColor(40, 90, 170), QColor(0, 150, 60), QColor(235, 170, 0)};
  if (n < 0 || n > 2) return {};
  QPixmap bild(16, 16);
  bild.fill(Qt::transparent);
  QPainter maler(&bild);
  maler.setPen(Qt::NoPen);
  maler.setBrush(farben[n]);
  if (n == 0) maler.drawRect(1, 4, 14, 8);
  else maler.drawEllipse(QRectF(2, 2, 12, 12));
  return QIcon(bild);
}

QTreeWidgetItem* ItemAus(std::unique_ptr<TZugBaumKnoten> k) {
  // The children leave the node before it is handed over; from here on its `Kinder` stays empty
  // and the items carry the nesting.
  std::vector<std::unique_ptr<TZugBaumKnoten>> kinder = std::move(k->Kinder);
  auto* item = new TZugItem(std::move(k));
  TZugverbandBaum::Auffrischen(item);
  for (auto& kind : kinder) item->addChild(ItemAus(std::move(kind)));
  return item;
}

std::unique_ptr<TZugBaumKnoten> KopieAus(QTreeWidgetItem* item) {
  auto k = std::make_unique<TZugBaumKnoten>();
  if (const TZugBaumKnoten* q = TZugverbandBaum::Knoten(item)) {
    k->Text = q->Text;
    k->Bild = q->Bild;
    if (q->Fahrzeug) {
      k->Fahrzeug = std::make_unique<TFahrzeugInfo>();
      k->Fahrzeug->Kopieren(*q->Fahrzeug);
    }
    if (q->Gruppe) {
      k->Gruppe = std::make_unique<TFahrzeugVarianten>();
      k->Gruppe->Kopieren(*q->Gruppe);
    }
  }
  // Children come from the items, as ItemAus emptied the node's own `Kinder`.
  for (int i = 0; i < item->childCount(); ++i) k->Kinder.push_back(KopieAus(item->child(i)));
  return k;
}

bool Gruppe(QTreeWidgetItem* item) {
  const TZugBaumKnoten* k = TZugverbandBaum::Knoten(item);
  return k && k->Gruppe;
}

bool Fahrzeug(QTreeWidgetItem* item) {
  const TZugBaumKnoten* k = TZugverbandBaum::Knoten(item);
  return k && k->Fahrzeug;
}

// Counts `wurzel` itself as inside, so a node cannot be dropped on itself; a null item is outside.
bool InTeilbaum(QTreeWidgetItem* item, const QTreeWidgetItem* wurzel) {
  for (; item; item = item->parent()) {
    if (item == wurzel) return true;
  }
  return false;
}

}  // namespace

TZugverbandBaum::TZugverbandBaum(QWidget* eltern) : QTreeWidget(eltern) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// The pointer belongs to the item and dies with it, through Fuellen or Loeschen for instance; null
// for no item or a foreign one.
TZugBaumKnoten* TZugverbandBaum::Knoten(QTreeWidgetItem* item) {
  auto* z = dynamic_cast<TZugItem*>(item);
  return z ? z->knoten.get() : nullptr;
}

// To be called after a node's vehicle or group has changed, since text and icon are derived from
// them; a node with neither keeps its own `Text` and `Bild`.
void TZugverbandBaum::Auffrischen(QTreeWidgetItem* item) {
  TZugBaumKnoten* k = Knoten(item);
  if (!k) return;
  if (k->Fahrzeug) {
    k->Text = k->Fahrzeug->Anzeigetext(true);
    k->Bild = BaumBildFahrzeug;
  } else if (k->Gruppe) {
    k->Text = k->Gruppe->Bezeichnung;
    k->Bild = k->Gruppe->PerZufallUebernehmen ? BaumBildGruppeZufall : BaumBildGruppeAlle;
  }
  item->setText(0, QString::fromStdString(k->Text));
  item->setIcon(0, Bild(k->Bild));
}

void TZugverbandBaum::Fuellen(TZugBaum baum) {
  clear();
  for (auto& k : baum) addTopLevelItem(ItemAus(std::move(k)));
  expandAll();
}

TZugBaum TZugverbandBaum::Lesen() const {
  TZugBaum b;
  for (int i = 0; i < topLevelItemCount(); ++i) b.push_back(KopieAus(topLevelItem(i)));
  return b;
}

void TZugverbandBaum::Einfuegen(QTreeWidgetItem* eltern, int index, QTreeWidgetItem* item) {
  if (eltern) eltern->insertChild(index, item);
  else insertTopLevelItem(index, item);
  // Expanding has no effect on an item outside a tree, so it follows the insertion.
  if (eltern) eltern->setExpanded(true);
  item->setExpanded(true);
}

void TZugverbandBaum::Auswaehlen(QTreeWidgetItem* item) {
  setCurrentItem(item);
  setFocus();
}

namespace {
// Takes the item out of its place; its parent (none at the top) and index.
void Herausnehmen(QTreeWidget& baum, QTreeWidgetItem* item, QTreeWidgetItem*& eltern, int& index) {
  // Qt ignores the insertion of an item that still sits in a tree, so a move has to begin here.
  eltern = item->parent();
  if (eltern) {
    index = eltern->indexOfChild(item);
    eltern->takeChild(index);
  } else {
    index = baum.indexOfTopLevelItem(item);
    baum.takeTopLevelItem(index);
  }
}
// Ask for this after Herausnehmen: a removal further up the same level shifts it by one.
int Index(QTreeWidget& baum, QTreeWidgetItem* item) {
  return item->parent() ? item->parent()->indexOfChild(item) : baum.indexOfTopLevelItem(item);
}
}  // namespace

QTreeWidgetItem* TZugverbandBaum::Anfuegen(std::unique_ptr<TZugBaumKnoten> knoten) {
  QTreeWidgetItem* item = ItemAus(std::move(knoten));
  QTreeWidgetItem* sel = currentItem();
  QTreeWidgetItem* eltern = sel ? sel->parent() : nullptr;
  Einfuegen(eltern, eltern ? eltern->childCount() : topLevelItemCount(), item);
  Auswaehlen(item);
  return item;
}

void TZugverbandBaum::Loeschen() {
  QTreeWidgetItem* sel = currentItem();
  if (!sel) return;
  // Looked up before the delete, which takes the item, its children and their nodes with it.
  QTreeWidgetItem* davor = itemAbove(sel);
  delete sel;
  if (davor) Auswaehlen(davor);
  else setFocus();
}

void TZugverbandBaum::Kopieren() {
  QTreeWidgetItem* sel = currentItem();
  if (!Fahrzeug(sel)) return;
  auto k = std::make_unique<TZugBaumKnoten>();
  k->Fahrzeug = std::make_unique<TFahrzeugInfo>();
  k->Fahrzeug->Kopieren(*Knoten(sel)->Fahrzeug);
  QTreeWidgetItem* item = ItemAus(std::move(k));
  Einfuegen(sel->parent(), 0, item);
  Auswaehlen(item);
}

void TZugverbandBaum::NeueGruppe() {
  QTreeWidgetItem* sel = currentItem();
  auto k = std::make_unique<TZugBaumKnoten>();
  k->Gruppe = std::make_unique<TFahrzeugVarianten>();
  QTreeWidgetItem* item = ItemAus(std::move(k));
  Einfuegen(sel ? sel->parent() : nullptr, 0, item);
  Auswaehlen(item);
}

void TZugverbandBaum::NachOben() {
  QTreeWidgetItem* sel = currentItem();
  QTreeWidgetItem* davor = sel ? itemAbove(sel) : nullptr;
  if (!davor) return;
  QTreeWidgetItem* eltern = nullptr;
  int index = 0;
  Herausnehmen(*this, sel, eltern, index);
  // The row above may be a sibling, the parent or the last node of an open group: in front of its
  // parent the node leaves the group, in front of such a last node it joins that group.
  Einfuegen(davor->parent(), Index(*this, davor), sel);
  Auswaehlen(sel);
}

void TZugverbandBaum::NachUnten() {
  QTreeWidgetItem* sel = currentItem();
  if (!sel) return;
  // The node after the selected one's own subtree: a group never moves
  // below itself.
  QTreeWidgetItem* danach = itemBelow(sel);
  while (danach && InTeilbaum(danach, sel)) danach = itemBelow(danach);
  if (!danach) return;
  QTreeWidgetItem* eltern = nullptr;
  int index = 0;
  if (Gruppe(danach)) {
    Herausnehmen(*this, sel, eltern, index);
    Einfuegen(danach, 0, sel);
  } else {
    // The two swap: the following vehicle goes in front of the selected node.
    Herausnehmen(*this, danach, eltern, index);
    // With the selected node at 0 and the vehicle at 1, the vehicle is taken out and inserted at
    // 0, which makes the selected node 1.
    Einfuegen(sel->parent(), Index(*this, sel), danach);
  }
  Auswaehlen(sel);
}

bool TZugverbandBaum::Verschieben(QTreeWidgetItem* quelle, QTreeWidgetItem* ziel) {
  if (!quelle || (ziel && InTeilbaum(ziel, quelle))) return false;
  QTreeWidgetItem* eltern = nullptr;
  int index = 0;
  // A node that is neither vehicle nor group cannot be a target; the move goes to the end of the
  // top level instead.
  if (ziel && !Fahrzeug(ziel) && !Gruppe(ziel)) {
    QApplication::beep();
    ziel = nullptr;
  }
  Herausnehmen(*this, quelle, eltern, index);
  if (!ziel) Einfuegen(nullptr, topLevelItemCount(), quelle);
  else if (Gruppe(ziel)) Einfuegen(ziel, 0, quelle);
  else Einfuegen(ziel->parent(), Index(*this, ziel), quelle);
  Auswaehlen(quelle);
  return true;
}

// A drag from any tree view is taken: what moves is the selected node.
void TZugverbandBaum::dragEnterEvent(QDragEnterEvent* e) {
  e->setDropAction(Qt::MoveAction);
  e->accept();
}

// The position is accepted unchecked here; whether the target fits is decided in Verschieben.
void TZugverbandBaum::dragMoveEvent(QDragMoveEvent* e) {
  e->setDropAction(Qt::MoveAction);
  e->accept();
}

void TZugverbandBaum::dropEvent(QDropEvent* e) {
  // Whatever is dragged, the selected node moves.
  QTreeWidgetItem* ziel = itemAt(e->position().toPoint());
  Verschieben(currentItem(), ziel);
  // Verschieben has already moved the item. A drag that ends as a move makes Qt's item view remove
  // the selected row, which would delete the node just moved.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
}

/*
 * Implements the TFahrplanBaum interface on a QTreeWidget. The timetable sees nodes as opaque
 * TBaumknoten handles, which are the tree items' own addresses cast back and forth, and each item
 * keeps its object as a plain pointer that Daten returns. Neither items nor objects are owned by
 * the callers' handles, so Leeren makes the handles given out before it invalid.
 */
#include "app/ui/FahrplanBaumAnsicht.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace {

constexpr int kDatenRolle = Qt::UserRole + 1;

// The handle is not a real TBaumknoten and must not be dereferenced as one.
QTreeWidgetItem* Knoten(TBaumknoten* k) { return reinterpret_cast<QTreeWidgetItem*>(k); }

}  // namespace

void TFahrplanBaumAnsicht::Leeren() { baum_.clear(); }

TBaumknoten* TFahrplanBaumAnsicht::KnotenHinzufuegen(TBaumknoten* eltern, const std::string& text, int32_t bild,
                                                      void* daten) {
  auto* k = eltern ? new QTreeWidgetItem(Knoten(eltern)) : new QTreeWidgetItem(&baum_);
  k->setText(0, QString::fromStdString(text));
  k->setIcon(0, Bild(bild));
  k->setData(0, kDatenRolle, QVariant::fromValue(daten));
  return reinterpret_cast<TBaumknoten*>(k);
}

void TFahrplanBaumAnsicht::Aufklappen(TBaumknoten* knoten) {
  if (QTreeWidgetItem* k = Knoten(knoten)) {
    k->setExpanded(true);
    // Opens the node and its direct children; deeper levels keep their state.
    for (int i = 0; i < k->childCount(); ++i) k->child(i)->setExpanded(true);
  }
}

void* TFahrplanBaumAnsicht::Daten(const QTreeWidgetItem* knoten) {
  return knoten ? knoten->data(0, kDatenRolle).value<void*>() : nullptr;
}

QIcon TFahrplanBaumAnsicht::Bild(int32_t n) {
  static const QColor farben[] = {QColor(150, 150, 150), QColor(0, 150, 60), QColor(190, 0, 0),
                                  QColor(235, 170, 0), QColor(40, 90, 170)};
  // A number outside 0 to 4, such as -1, gives an empty icon, so the node shows no picture.
  if (n < 0 || n >= static_cast<int32_t>(std::size(farben))) return {};
  QPixmap bild(16, 16);
  // A new pixmap has undefined content, so it is cleared before the shape is drawn.
  bild.fill(Qt::transparent);
  QPainter maler(&bild);
  maler.setRenderHint(QPainter::Antialiasing);
  maler.setPen(Qt::NoPen);
  maler.setBrush(farben[n]);
  if (n == 4) maler.drawRect(2, 3, 12, 10);
  else maler.drawEllipse(QRectF(2, 2, 12, 12));
  return QIcon(bild);
}

/*
 * Shows timetable entries in a tree widget through the TFahrplanBaum interface: FahrplanInBaum
 * clears the widget, has each entry build its nodes through the adapter and expands them at the
 * end.
 */
#include "run/ui/EintragBaumAnsicht.h"

#include <QTreeWidget>

#include "run/StwFahrplan.h"
#include "run/Zug.h"

namespace {
constexpr int kDatenRolle = Qt::UserRole + 1;
// A TBaumknoten pointer is a disguised item pointer here, stale once Leeren() has deleted the
// items.
QTreeWidgetItem* Knoten(TBaumknoten* k) { return reinterpret_cast<QTreeWidgetItem*>(k); }
}  // namespace

void TEintragBaumAnsicht::Leeren() { baum_.clear(); }

TBaumknoten* TEintragBaumAnsicht::KnotenHinzufuegen(TBaumknoten* eltern, const std::string& text, int32_t,
                                                     void* daten) {
  auto* k = eltern ? new QTreeWidgetItem(Knoten(eltern)) : new QTreeWidgetItem(&baum_);
  k->setText(0, QString::fromStdString(text));
  k->setData(0, kDatenRolle, QVariant::fromValue(daten));
  return reinterpret_cast<TBaumknoten*>(k);
}

void TEintragBaumAnsicht::Aufklappen(TBaumknoten* knoten) {
  if (QTreeWidgetItem* k = Knoten(knoten)) k->setExpanded(true);
}

TStwFahrplanEintrag* TEintragBaumAnsicht::Eintrag(const QTreeWidgetItem* knoten) {
  // Only a top node's pointer is read as an entry; the void* itself carries no type to check.
  if (!knoten || knoten->parent()) return nullptr;
  return static_cast<TStwFahrplanEintrag*>(knoten->data(0, kDatenRolle).value<void*>());
}

void FahrplanInBaum(const TZug& zug, QTreeWidget& baum) {
  TEintragBaumAnsicht ansicht(baum);
  ansicht.Leeren();
  for (const auto& e : zug.Fahrplan) FahrplanEintragBaumknotenErzeugen(*e, ansicht);
  baum.expandAll();
}

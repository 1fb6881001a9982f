#pragma once
// A train's timetable entries on a Qt tree control, as the train editor and
// the wizard show them: one top node per entry carrying the entry, its
// signals, routes and events below, all expanded.
#include "run/FahrplanBaum.h"

class QTreeWidget;
class QTreeWidgetItem;
class TStwFahrplanEintrag;
class TZug;

class TEintragBaumAnsicht : public TFahrplanBaum {
 public:
  explicit TEintragBaumAnsicht(QTreeWidget& baum) : baum_(baum) {}
  void Leeren() override;
  TBaumknoten* KnotenHinzufuegen(TBaumknoten* eltern, const std::string& text, int32_t bild, void* daten) override;
  void Aufklappen(TBaumknoten* knoten) override;

  // The entry a node carries; none for a child node or no node.
  static TStwFahrplanEintrag* Eintrag(const QTreeWidgetItem* knoten);

 private:
  QTreeWidget& baum_;
};

// Clears the tree and adds every entry of the train, fully expanded.
void FahrplanInBaum(const TZug& zug, QTreeWidget& baum);

#pragma once
// The timetable's trees on a Qt tree control: each node carries the object
// the timetable gave it, and the pictures tell trains, groups and modules.
#include "run/FahrplanBaum.h"

class QIcon;
class QTreeWidget;
class QTreeWidgetItem;

class TFahrplanBaumAnsicht : public TFahrplanBaum {
 public:
  explicit TFahrplanBaumAnsicht(QTreeWidget& baum) : baum_(baum) {}

  void Leeren() override;
  TBaumknoten* KnotenHinzufuegen(TBaumknoten* eltern, const std::string& text, int32_t bild, void* daten) override;
  void Aufklappen(TBaumknoten* knoten) override;

  // The object a node carries; none for a group node or no node.
  static void* Daten(const QTreeWidgetItem* knoten);
  // Picture n of the trees: 0..3 trains by kind and the module states (not
  // loaded, loaded, failed, loading), 4 a group.
  static QIcon Bild(int32_t n);

 private:
  QTreeWidget& baum_;
};

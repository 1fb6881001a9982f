#pragma once
// A tree whose nodes may carry a check box: state -1 none, 1 unchecked,
// 2 checked, 3 checked and fixed, 4 unchecked and fixed. Clicking a box
// toggles 1 and 2; the fixed states do not change.
#include <QTreeWidget>

class TTreeViewCheckBox : public QTreeWidget {
 public:
  explicit TTreeViewCheckBox(QWidget* eltern = nullptr);

  static int Zustand(const QTreeWidgetItem* knoten);
  static void ZustandSetzen(QTreeWidgetItem* knoten, int zustand);
  // 0 no check box, 1 checked (2, 3), 2 unchecked (1, 4).
  int Angekreuzt(const QTreeWidgetItem* knoten) const;
  // Changes only nodes in the states -1, 1 and 2.
  void AnkreuzenSetzen(QTreeWidgetItem* knoten, bool angekreuzt);

 private:
  bool setzt_ = false;
};

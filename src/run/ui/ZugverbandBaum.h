#pragma once
// A train's composition as a tree control: every node owns a copy of its
// vehicle entry or group settings, shows the vehicle's list text or the
// group's name, and is moved by the editor's commands or by dragging. A
// group is never moved into its own subtree.
#include <QTreeWidget>

#include "run/ZugBaum.h"

class TZugverbandBaum : public QTreeWidget {
 public:
  explicit TZugverbandBaum(QWidget* eltern = nullptr);

  // Replaces the nodes by the tree's (taking its objects).
  void Fuellen(TZugBaum baum);
  // A copy of the nodes as the train reads them back.
  TZugBaum Lesen() const;
  static TZugBaumKnoten* Knoten(QTreeWidgetItem* item);
  // The node's text and picture from its object again.
  static void Auffrischen(QTreeWidgetItem* item);

  // The editor's commands on the selected node (each refocuses the tree).
  // `knoten` becomes the last sibling of the selected node (the end of the
  // top level without selection).
  QTreeWidgetItem* Anfuegen(std::unique_ptr<TZugBaumKnoten> knoten);
  // The selected node and its children go; the node before becomes selected.
  void Loeschen();
  // A copy of the selected vehicle becomes its first sibling; nothing for a group.
  void Kopieren();
  // A new group ("default", all entries) becomes the first sibling of the selected node.
  void NeueGruppe();
  void NachOben();
  void NachUnten();
  // Moves `quelle` as a drop on `ziel` would: in front of a vehicle, first
  // child of a group, end of the top level for none. False (nothing moved)
  // for a group dropped into its own subtree or onto itself.
  bool Verschieben(QTreeWidgetItem* quelle, QTreeWidgetItem* ziel);

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;

 private:
  void Einfuegen(QTreeWidgetItem* eltern, int index, QTreeWidgetItem* item);
  void Auswaehlen(QTreeWidgetItem* item);
};

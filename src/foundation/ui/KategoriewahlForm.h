#pragma once
// The dialog "Kategoriewahl": picks a node of a category tree kept in a text
// file of the data folder; the tree can be extended, loaded and saved.
#include <QDialog>
#include <string>

#include "foundation/Kategoriedatei.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormKategoriewahl : public QDialog {
 public:
  explicit TFormKategoriewahl(QWidget* eltern = nullptr);

  // Loads "colouring.txt" (1) or "categories.txt" (2) of the data folder's
  // "_Setup" into the tree; false, reported, when it cannot be read.
  bool BaumLaden(int art);
  // The tree from or into a file (a stored name or a path of this machine).
  bool Laden(const std::string& dateiname);
  bool Speichern(const std::string& dateiname) const;

  TKategorieBaum Baum() const;
  void BaumSetzen(const TKategorieBaum& baum);
  // "\top\...\selected" for the selected node; empty when none is selected.
  std::string Kategorie() const;

  QTreeWidget* TreeViewFarben;
  QPushButton* ButtonFeldHinzufuegen;  // "Feld hinzufügen"
  QPushButton* ButtonAufklappen;
  QPushButton* ButtonZuklappen;
  QPushButton* ButtonLaden;
  QPushButton* ButtonSpeichern;
  QPushButton *ButtonOK, *ButtonAbbrechen;

 private:
  std::string dateiname_;  // where the open and save dialogs start
};

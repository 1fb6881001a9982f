#pragma once
// The train-selection dialog of "Anderen Zug übernehmen...": the timetable's
// trains by group with their status icons, and a legend of the icons.
#include <QDialog>

class QPushButton;
class QTreeWidget;
class TZug;

class TFormZugauswahl : public QDialog {
 public:
  // The result of "Zug löschen": the main window ends that train's run.
  static constexpr int ErgebnisZugLoeschen = 3;

  explicit TFormZugauswahl(QWidget* eltern = nullptr);

  // The train of the selected node; none for a group node or no selection.
  TZug* GewaehlterZug() const;
  // Widens the window to show the longest line of the filled tree whole.
  void BreiteAnpassen();

  QTreeWidget* TreeViewZugauswahl = nullptr;
  QTreeWidget* TreeViewLegende = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonAbbrechen = nullptr;
  QPushButton* ButtonZugLoeschen = nullptr;
};

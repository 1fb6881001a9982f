#pragma once
// The info window: the program's name and version, its installation and
// data folders and the system's version.
#include <QDialog>

class QLabel;

class TFormInfo : public QDialog {
 public:
  explicit TFormInfo(QWidget* eltern = nullptr);

  QLabel* LabelEditorName = nullptr;
  QLabel* LabelProgrammVersion = nullptr;
  QLabel* LabelInstallpfad = nullptr;
  QLabel* LabelDatenpfad = nullptr;
  QLabel* LabelWinVersion = nullptr;
  QLabel* LabelDirectXVersion = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
};

#pragma once
// The info window: the program's name and version, its installation and
// data folders, the system's version and the graphics it draws with.
#include <QDialog>

#include <string>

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
  // The graphics adapter the program draws with (its OpenGL renderer); empty
  // before the graphics were set up.
  std::string Grafikkarte;

 protected:
  void showEvent(QShowEvent* e) override;
};

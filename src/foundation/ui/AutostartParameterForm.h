#pragma once
// The dialog "Autostart-Parameter": one program to start with a run, its
// parameters and whether it is only listed (passive).
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFormAutostartParameter : public QDialog {
 public:
  explicit TFormAutostartParameter(QWidget* eltern = nullptr);

  QLineEdit* EditAnwendung;
  QPushButton* ButtonAnwendungWaehlen;  // "..."
  QLineEdit* EditParameter;
  QCheckBox* CheckBoxPassiv;
  QPushButton *ButtonOK, *ButtonAbbrechen;
};

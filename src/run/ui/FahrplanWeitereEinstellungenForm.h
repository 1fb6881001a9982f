#pragma once
// "Weitere Einstellungen": moves a train's whole timetable to a new start
// and recomputes its running times at a factor of four minutes between
// consecutive entries.
#include <QDialog>

class QCheckBox;
class QPushButton;
class TDatumZeitWahl;
class TSpinEditVk;
class TZug;

class TFormFahrplanWeitereEinstellungen : public QDialog {
 public:
  explicit TFormFahrplanWeitereEinstellungen(QWidget* eltern = nullptr);

  QCheckBox* CheckBoxStartzeit;
  TDatumZeitWahl* Startzeit;
  QCheckBox* CheckBoxNeurechnen;
  TSpinEditVk* SpinEditVkFahrzeitfaktor;
  QPushButton* ButtonOK;
  QPushButton* ButtonAbbrechen;

 private:
  void Freigeben();
};

// Runs the dialog on the train's timetable; true when OK changed it.
bool FplWeitereEinstellungen(TZug& zug, QWidget* eltern = nullptr);

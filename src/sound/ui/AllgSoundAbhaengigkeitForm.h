#pragma once
// The dialog "Soundabhängigkeit" for one dependency of a general sound: its
// curve, the quantity it watches, its trigger and threshold, what it acts on
// and the operator joining it to the next one.
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TFrameRovuKennfeld2D;
class TRovuAllgSoundAbhaengigkeit;

class TFormRovuAllgSoundAbhaengigkeit : public QDialog {
 public:
  TFormRovuAllgSoundAbhaengigkeit(TRovuAllgSoundAbhaengigkeit& abhaengigkeit, QWidget* eltern = nullptr);

  // Shows the dialog modally; on "OK" its values are taken over (the curve is
  // edited in place either way) and true is returned.
  static bool Bearbeiten(TRovuAllgSoundAbhaengigkeit& abhaengigkeit, QWidget* eltern = nullptr);

  // Choosing "Trigger" enables trigger and threshold; any other choice
  // disables them, sets "Keiner" and makes the curve editable.
  void WirkungGewaehlt(int wirkung);
  void Uebernehmen();

  QWidget* PanelKennfeld;
  TFrameRovuKennfeld2D* Kennfeld;
  QComboBox* ComboBoxPhysik;
  QComboBox* ComboBoxTrigger;
  QLineEdit* EditTriggerGrenze;  // "Trigger-Grenzwert"
  QButtonGroup* RadioGroupWirkung;   // "Abhängigkeit wirkt auf:" 0 trigger, 1 speed, 2 volume
  QButtonGroup* RadioGroupOperator;  // "Operator für nachfolgende Abhängigkeit"
  QPushButton *ButtonOK, *ButtonAbbrechen;

 private:
  TRovuAllgSoundAbhaengigkeit& abh_;
};

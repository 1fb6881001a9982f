#pragma once
// "Knoteneigenschaften": the name of a vehicle group, whether it takes all
// its members or one at random, and the chance that it is taken (shown in
// percent, kept as a fraction; only editable for the random mode, but kept
// whatever the mode).
#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class TFahrzeugVarianten;
class TLabeledEditVk;

class TFormKnotenEigenschaften : public QDialog {
 public:
  explicit TFormKnotenEigenschaften(QWidget* eltern = nullptr);
  void Anzeigen(const TFahrzeugVarianten& gruppe);
  void Uebernehmen(TFahrzeugVarianten& gruppe) const;

  TLabeledEditVk* LabeledEditVkName;
  QRadioButton* ModusAlle;
  QRadioButton* ModusZufall;
  QButtonGroup* RadioGroupModus;
  TLabeledEditVk* LabeledEditVkZufallswert;
  QPushButton* ButtonOK;
  QPushButton* ButtonAbbrechen;

 private:
  void ModusGeaendert();
};

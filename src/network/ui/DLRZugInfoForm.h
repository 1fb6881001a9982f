#pragma once
// "DLR-ZugInfo": the research interface's parameters of one train. OK takes
// the five values back into the record, "Abbrechen" leaves it as it was.
// A negative or non-numeric train ID keeps the dialog open.
#include <QDialog>

struct TDLR_ZugInfo;
class TLabeledEditVk;
class QLabel;
class QPushButton;

class TForm_DLR_ZugInfo : public QDialog {
 public:
  explicit TForm_DLR_ZugInfo(QWidget* eltern = nullptr);
  void Anzeigen(const TDLR_ZugInfo& info);
  // False (and the record unchanged) while the train ID is not a
  // non-negative whole number.
  bool Uebernehmen(TDLR_ZugInfo& info) const;
  // OK stays open, with a note, while the train ID is not valid.
  void done(int ergebnis) override;

  TLabeledEditVk* EditZugID;
  TLabeledEditVk* EditMaxBeschleunigung;
  TLabeledEditVk* EditMinBeschleunigung;
  TLabeledEditVk* EditReglerZeitkonstante;
  TLabeledEditVk* EditZugsprung;
  QLabel* LabelFehler;
  QPushButton* ButtonOK;
  QPushButton* ButtonAbbrechen;
};

// Shows the dialog modally for the record; nothing without one. True when
// the values were taken back.
bool DLRZugInfoBearbeiten(TDLR_ZugInfo* info, QWidget* eltern = nullptr);

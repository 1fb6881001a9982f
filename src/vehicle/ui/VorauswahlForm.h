#pragma once
// The modal proposal and preset dialogs of brakes and drives: a column of
// labelled number fields, choice groups and check boxes above "OK" and
// "Abbrechen". Every control is named after its caption.
#include <QDialog>
#include <functional>
#include <map>

class QButtonGroup;
class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;
class TComboBoxVk;
class TLabeledEditVk;

class TFormVorauswahl : public QDialog {
 public:
  TFormVorauswahl(const QString& name, const QString& titel, QWidget* eltern = nullptr);

  TLabeledEditVk* Feld(const QString& titel, const QString& text);
  // A group of radio buttons; -1 chooses none.
  QButtonGroup* Gruppe(const QString& titel, const QStringList& knoepfe, int gewaehlt);
  QCheckBox* Haken(const QString& titel, bool an);
  // The seven current systems; choosing one writes `spannung(index)` into
  // `feld` (with `anwenden` also for the preselected one).
  TComboBoxVk* Stromsystem(int gewaehlt, bool anwenden, TLabeledEditVk* feld, std::function<float(int)> spannung);
  QLabel* Hinweis(const QString& text);

  // The named field's number (display units).
  float Wert(const QString& titel) const;
  // Shows the dialog modally; true for "OK".
  bool Zeigen();

  QPushButton *ButtonOK, *ButtonAbbrechen;

 private:
  QFormLayout* form_;
  std::map<QString, TLabeledEditVk*> felder_;
};

#pragma once
// The base of the modal proposal and preset dialogs of brakes and drives
// (VorauswahlDialoge.h): a column of labelled number fields, choice groups
// and check boxes above "OK" and "Abbrechen". Every control is named after
// its caption.
#include <QDialog>
#include <functional>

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

  TLabeledEditVk* Feld(const QString& titel, const QString& text = {});
  // A group of radio buttons; -1 chooses none.
  QButtonGroup* Gruppe(const QString& titel, const QStringList& knoepfe, int gewaehlt);
  QCheckBox* Haken(const QString& titel, bool an);
  // The seven current systems (`ComboStromsystem`); choosing one writes
  // `spannung(index)` into `feld`.
  TComboBoxVk* Stromsystem(TLabeledEditVk* feld, std::function<float(int)> spannung);
  // Preselects a current system; with `anwenden` its voltage is written at once.
  void StromsystemWaehlen(int gewaehlt, bool anwenden);
  // The chosen system, or `sonst` when none is chosen.
  int GewaehltesStromsystem(int sonst) const;
  QLabel* Hinweis(const QString& text);

  // Shows the dialog modally; true for "OK".
  bool Zeigen();

  QPushButton *ButtonOK, *ButtonAbbrechen;
  TComboBoxVk* ComboStromsystem = nullptr;

 private:
  QFormLayout* form_;
  std::function<void(int)> spannungSetzen_;
};

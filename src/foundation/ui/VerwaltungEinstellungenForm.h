#pragma once
// The dialog "Einstellungen" of the settings the program family shares:
// temporary folder, data folder and its alternatives, menu style, external
// editor, author identity and the ini-file choice.
#include <QDialog>
#include <array>
#include <string>

#include "foundation/BasisEinstellungen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;

class TFormVerwaltungEinstellungen : public QDialog, public TEinstellungenDialog {
 public:
  explicit TFormVerwaltungEinstellungen(TBasisEinstellungen& einstellungen, QWidget* eltern = nullptr);

  void Fuellen() override;
  void Uebernehmen() override;
  bool ModalZeigen() override;

  // Makes this dialog for every settings object from now on, and applies the
  // menu style of every settings object that loads one.
  static void AlsDialogEinsetzen();

  QRadioButton *RadioSystemTemp, *RadioTempFestlegen;
  QLineEdit *EditSystemTemp, *EditTempRelativ, *EditDaten, *EditEditor;
  std::array<QLineEdit*, 3> EditAlternative;
  std::array<QPushButton*, 3> ButtonSetzen;
  QPushButton *ButtonTempWaehlen, *ButtonDatenWaehlen, *ButtonEditorWaehlen;
  std::array<QPushButton*, 3> ButtonAlternativeWaehlen;
  QLabel* LabelProgramm;
  QComboBox* ComboBoxMenuStil;
  QLineEdit *EditAutorName, *EditAutorEMail, *EditAutorID;
  QCheckBox* CheckBoxIni;
  QPushButton *ButtonStandardwerte, *ButtonOK, *ButtonAbbrechen;

 private:
  void TempAuswahlAnwenden();
  TBasisEinstellungen& e_;
};

// The menu styles offered: "OfficeXP" (the default look) and the styles of
// the toolkit. Applying one switches the whole application at once.
std::vector<std::string> MenuStile();
void MenuStilSetzen(const std::string& stil);

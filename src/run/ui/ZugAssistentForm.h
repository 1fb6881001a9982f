#pragma once
// "Zug-Assistent": sets up a new train in four steps before the train
// editor opens: name and kind, brake position and composition, the entry
// route with a target from which the timetable is generated, and the
// generated timetable with its stops and passes.
#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TComboBoxVk;
class TLabeledEditVk;
class TOpenDialogVk;
class TSpinEditVk;
class TZug;
class TZugverbandBaum;
struct TZugEditorUmgebung;

class TFormZugAssistent : public QDialog {
 public:
  explicit TFormZugAssistent(QWidget* eltern = nullptr);
  ~TFormZugAssistent() override;
  // Shows only the step's panel and its buttons.
  void SchrittZeigen(int schritt);
  void WeiterPruefen();

  QLabel* LabelTitel;
  QWidget* PanelA;
  TLabeledEditVk* LabeledEditVkZugGattung;
  TLabeledEditVk* LabeledEditVkZugNr;
  QButtonGroup* RadioGroupZugTyp;
  QRadioButton* RadioGueterzug;
  QRadioButton* RadioReisezug;
  QWidget* PanelB;
  TComboBoxVk* ComboBoxVkBremsstellungZug;
  TZugverbandBaum* TreeViewFzg;
  QPushButton* ButtonZugverbandLaden;
  QWidget* PanelC;
  QTreeWidget* TreeViewEinsatzFahrstrasse;
  TComboBoxVk* ComboBoxVkZielBetrStelle;
  TSpinEditVk* SpinEditVkAufenthalt;
  QWidget* PanelD;
  QTreeWidget* TreeViewFahrplan;
  QPushButton* ButtonHalt;
  QPushButton* ButtonDurchfahrt;
  QPushButton* ButtonZurueck;
  QPushButton* ButtonWeiter;
  QPushButton* ButtonBeenden;
  QPushButton* ButtonFertigstellen;
  std::unique_ptr<TOpenDialogVk> OpenDialogVkZugverband;

  // Installed by the wizard's routine.
  std::function<void()> ZugverbandLaden;
  std::function<void(bool halt)> HaltSetzen;

 protected:
  bool eventFilter(QObject* ziel, QEvent* e) override;

 private:
  int schritt_ = 1;
};

// Runs the wizard on a new train. `zeigen` shows the form for one step and
// returns its modal result (the default runs it modally).
void AssistentStarten(TZug& zug, const TZugEditorUmgebung& umgebung, QWidget* eltern = nullptr,
                      std::function<int(TFormZugAssistent&)> zeigen = {});

#pragma once
// The dialog "Datei-Information": the Info data of a data file (version,
// name, object id, licence, description, dates of use, category, authors).
#include <QDialog>

#include "foundation/DateiInfoFelder.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TFormDateiInfo : public QDialog {
 public:
  explicit TFormDateiInfo(QWidget* eltern = nullptr);

  void FelderAnzeigen(const TDateiInfoFelder& felder);
  // The fields as edited; what the dialog only shows stays as it was given.
  TDateiInfoFelder FelderUebernehmen() const;

  QLineEdit* LabeledEditVkVersion;
  QLineEdit* LabeledEditVkDateiname;
  QLineEdit* LabeledEditVkObjektID;
  QComboBox* ComboBoxVkLizenz;
  QPlainTextEdit* MemoBeschreibung;
  QDateEdit* DateTimePickerEinsatzAb;
  QCheckBox* CheckBoxEinsatzAbKeineAngabe;
  QDateEdit* DateTimePickerEinsatzBis;
  QCheckBox* CheckBoxEinsatzbisKeineAngabe;
  QLineEdit* LabeledEditVkKategorie;
  QPushButton* BitBtnFarbe;  // "..."
  QListWidget* ListBoxAutoren;
  QAction* AktionAutorAnfuegen;  // "Autor anfügen..."
  QAction* AktionEMail;          // "E-Mail an Autoren"
  QPushButton *ButtonOK, *ButtonAbbrechen;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void AutorenAnzeigen();
  void DatumAnwenden(QCheckBox* keineAngabe, QDateEdit* datum, QLabel* beschriftung);
  void AutorBearbeiten(int zeile);
  void KategorieWaehlen();

  TDateiInfoFelder felder_;
  QLabel* labelAb_;
  QLabel* labelBis_;
};

// Installs the dialog as the one InfoBearbeiten of every data file runs.
void DateiInfoDialogEinrichten();

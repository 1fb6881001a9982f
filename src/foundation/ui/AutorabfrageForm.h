#pragma once
// The dialog "Autorenabfrage": one author entry of a data file.
#include <QDialog>

#include "foundation/RovuAllgKonstanten.h"

class QLineEdit;
class QPushButton;

class TFormAutorabfrage : public QDialog {
 public:
  explicit TFormAutorabfrage(QWidget* eltern = nullptr);

  QLineEdit* LabeledEditVkAutorID;     // "Autor-ID"
  QLineEdit* LabeledEditVkAutor;       // "Autor-Name"
  QLineEdit* LabeledEditVkemail;       // "E-Mail"
  QLineEdit* LabeledEditVkAufwand;     // "Aufwand (Haus-Einheiten)"
  QLineEdit* LabeledEditVkBemerkung;   // "Bemerkung"
  QPushButton *ButtonOK, *ButtonAbbrechen;
};

// Between the record and the dialog's fields; numbers are read tolerantly.
void AutorInDialog(TFormAutorabfrage& dialog, const TAutor& autor);
TAutor AutorAusDialog(const TFormAutorabfrage& dialog);

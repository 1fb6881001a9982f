/*
 * Builds a small form for a program, its parameters and a passive flag, and wires its buttons. All
 * behaviour sits in the lambdas connected in the constructor: OK closes the dialog only after a
 * check across the three inputs, and "..." fills the program field from a file dialog. Nothing is
 * stored here, so a caller reads the widgets after the dialog was accepted.
 */
#include "foundation/ui/AutostartParameterForm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

TFormAutostartParameter::TFormAutostartParameter(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormAutostartParameter");
  setWindowTitle("Autostart-Parameter");
  auto* form = new QFormLayout(this);
  EditAnwendung = new QLineEdit(this);
  EditAnwendung->setObjectName("EditAnwendung");
  ButtonAnwendungWaehlen = new QPushButton("...", this);
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(EditAnwendung, 1);
  zeile->addWidget(ButtonAnwendungWaehlen);
  form->addRow("Anwendung", zeile);
  EditParameter = new QLineEdit(this);
  EditParameter->setObjectName("EditParameter");
  form->addRow("Parameter", EditParameter);
  CheckBoxPassiv = new QCheckBox("Passiv", this);
  CheckBoxPassiv->setObjectName("CheckBoxPassiv");
  form->addRow(CheckBoxPassiv);
  ButtonOK = new QPushButton("OK", this);
  // As the default button it also answers Enter in the text fields, so that way runs the check
  // below too.
  ButtonOK->setDefault(true);
  ButtonAbbrechen = new QPushButton("Abbrechen", this);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  knoepfe->addWidget(ButtonOK);
  knoepfe->addWidget(ButtonAbbrechen);
  form->addRow(knoepfe);
  // The list keeps only entries that name a program: parameters without one
  // would be dropped, so they are refused while they can be completed.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    // Blanks count as empty. Program "  " with parameters "-x" is refused, while a form left
    // wholly empty and unticked passes and is accepted.
    if (EditAnwendung->text().trimmed().isEmpty() &&
        (!EditParameter->text().trimmed().isEmpty() || CheckBoxPassiv->isChecked())) {
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("Es ist keine Anwendung angegeben, so kann der Eintrag nicht übernommen "
                                          "werden.\nBitte eine Anwendung wählen oder abbrechen."));
      EditAnwendung->setFocus();
      return;
    }
    accept();
  });
  connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // Programs on this system carry no extension of their own.
  connect(ButtonAnwendungWaehlen, &QPushButton::clicked, this, [this] {
    const QString datei =
        QFileDialog::getOpenFileName(this, "Anwendung", EditAnwendung->text(), "Anwendungen (*)");
    // An empty result means the file dialog was cancelled; the program typed so far then stays.
    if (!datei.isEmpty()) EditAnwendung->setText(datei);
  });
}

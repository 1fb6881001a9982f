/*
 * Asks for a new start of a train's timetable and for a percentage by which to recompute its run
 * times. FplWeitereEinstellungen fills the dialog, runs it modally and changes the train only
 * after it was accepted; cancelling leaves the train alone. Each check box unlocks its own input
 * through Freigeben.
 */
#include "run/ui/FahrplanWeitereEinstellungenForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/ui/Formular.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "run/Zug.h"
#include "run/ui/DatumZeitWahl.h"

TFormFahrplanWeitereEinstellungen::TFormFahrplanWeitereEinstellungen(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormFahrplanWeitereEinstellungen"));
  setWindowTitle(QStringLiteral("Weitere Einstellungen"));
  auto* haupt = new QVBoxLayout(this);
  CheckBoxStartzeit = new QCheckBox(QStringLiteral("Zuglauf verschieben auf neue StartzeitStartzeit"), this);
  CheckBoxStartzeit->setObjectName(QStringLiteral("CheckBoxStartzeit"));
  haupt->addWidget(CheckBoxStartzeit);
  Startzeit = new TDatumZeitWahl(this);
  auto* f = new QFormLayout;
  f->addRow(QStringLiteral("Datum / Zeit"), Startzeit);
  haupt->addLayout(f);
  CheckBoxNeurechnen = new QCheckBox(QStringLiteral("Fahrzeiten neu durchrechnen"), this);
  CheckBoxNeurechnen->setObjectName(QStringLiteral("CheckBoxNeurechnen"));
  haupt->addWidget(CheckBoxNeurechnen);
  SpinEditVkFahrzeitfaktor = new TSpinEditVk(this);
  SpinEditVkFahrzeitfaktor->setObjectName(QStringLiteral("SpinEditVkFahrzeitfaktor"));
  SpinEditVkFahrzeitfaktor->setRange(-1000000, 1000000);
  SpinEditVkFahrzeitfaktor->setValue(100);
  auto* f2 = new QFormLayout;
  f2->addRow(QStringLiteral("Zeitfakter [%]      (kleiner 100% ergibt kürzerere Fahrzeiten)"), SpinEditVkFahrzeitfaktor);
  haupt->addLayout(f2);
  haupt->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
  connect(CheckBoxStartzeit, &QCheckBox::toggled, this, [this] { Freigeben(); });
  connect(CheckBoxNeurechnen, &QCheckBox::toggled, this, [this] { Freigeben(); });
  // toggled comes only with a change, so the unchecked state at the start has to be applied once
  // by hand.
  Freigeben();
  FormularSkalieren(this, 3);
}

void TFormFahrplanWeitereEinstellungen::Freigeben() {
  Startzeit->Freigeben(CheckBoxStartzeit->isChecked());
  SpinEditVkFahrzeitfaktor->setEnabled(CheckBoxNeurechnen->isChecked());
}

bool FplWeitereEinstellungen(TZug& zug, QWidget* eltern) {
  TFormFahrplanWeitereEinstellungen form(eltern);
  if (zug.Fahrplan.empty()) {
    // An empty timetable has no start to show or move; the locked check box keeps the picker
    // disabled as well.
    form.CheckBoxStartzeit->setChecked(false);
    form.CheckBoxStartzeit->setEnabled(false);
  } else {
    form.Startzeit->Setzen(zug.FahrplanStart());
  }
  if (form.exec() != QDialog::Accepted) return false;
  // The two steps are independent, but with both ticked the recomputation runs on the timetable
  // already moved.
  if (form.CheckBoxStartzeit->isChecked()) zug.FahrplanVerschieben(form.Startzeit->Wert());
  if (form.CheckBoxNeurechnen->isChecked()) {
    zug.FahrzeitenNeuBerechnen(static_cast<float>(form.SpinEditVkFahrzeitfaktor->value()));
  }
  // Means accepted, even if neither box was ticked and the train is unchanged.
  return true;
}

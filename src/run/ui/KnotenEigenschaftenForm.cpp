/*
 * Edits the name, the selection mode and the chance of a vehicle group. Anzeigen loads a
 * TFahrzeugVarianten into the fields and Uebernehmen writes them back; both are left to the
 * dialog's user, before showing it and after an OK. Between them, ModusGeaendert enables the
 * chance field to match the chosen mode.
 */
#include "run/ui/KnotenEigenschaftenForm.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "run/Zug.h"

TFormKnotenEigenschaften::TFormKnotenEigenschaften(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormKnotenEigenschaften"));
  setWindowTitle(QStringLiteral("Knoteneigenschaften"));
  auto* haupt = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  LabeledEditVkName = new TLabeledEditVk(QStringLiteral("Name"), this);
  LabeledEditVkName->setObjectName(QStringLiteral("LabeledEditVkName"));
  form->addRow(LabeledEditVkName->EditLabel(), LabeledEditVkName);
  haupt->addLayout(form);

  auto* modus = new QGroupBox(QStringLiteral("Modus"), this);
  auto* ml = new QVBoxLayout(modus);
  ModusAlle = new QRadioButton(QStringLiteral("Alle Einträge unterhalb berücksichtigen"), modus);
  ModusZufall = new QRadioButton(QStringLiteral("Nur einen Eintrag unterhalb per Zufall auswählen "), modus);
  RadioGroupModus = new QButtonGroup(this);
  RadioGroupModus->setObjectName(QStringLiteral("RadioGroupModus"));
  // The ids carry the meaning: ModusGeaendert and Uebernehmen both test for 1, the random choice.
  RadioGroupModus->addButton(ModusAlle, 0);
  RadioGroupModus->addButton(ModusZufall, 1);
  ml->addWidget(ModusAlle);
  ml->addWidget(ModusZufall);
  haupt->addWidget(modus);

  auto* form2 = new QFormLayout;
  LabeledEditVkZufallswert = new TLabeledEditVk(QStringLiteral("Zufallswert [0...100 %]"), this);
  LabeledEditVkZufallswert->setObjectName(QStringLiteral("LabeledEditVkZufallswert"));
  // The field shows percent and hands out the fraction: 25 on screen is 0.25 in the group.
  LabeledEditVkZufallswert->FloatFaktor = 0.01f;
  LabeledEditVkZufallswert->Bereich(0, 100);
  form2->addRow(LabeledEditVkZufallswert->EditLabel(), LabeledEditVkZufallswert);
  haupt->addLayout(form2);
  haupt->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
  // A switch reports both the button going off and the one going on. The slot asks the group for
  // its checked id, so it does not matter which report comes first.
  connect(RadioGroupModus, &QButtonGroup::idToggled, this, [this] { ModusGeaendert(); });
  FormularSkalieren(this, 3);
}

void TFormKnotenEigenschaften::ModusGeaendert() {
  LabeledEditVkZufallswert->setEnabled(RadioGroupModus->checkedId() == 1);
}

void TFormKnotenEigenschaften::Anzeigen(const TFahrzeugVarianten& gruppe) {
  LabeledEditVkName->setText(QString::fromStdString(gruppe.Bezeichnung));
  (gruppe.PerZufallUebernehmen ? ModusZufall : ModusAlle)->setChecked(true);
  LabeledEditVkZufallswert->SetSingleNachkomma(gruppe.ZufallsWert, 4);
  // Needed for a repeated call: setChecked on a button that is already on emits no signal.
  ModusGeaendert();
}

void TFormKnotenEigenschaften::Uebernehmen(TFahrzeugVarianten& gruppe) const {
  gruppe.Bezeichnung = LabeledEditVkName->text().toStdString();
  // With no button chosen checkedId() is -1, which counts as taking all entries.
  gruppe.PerZufallUebernehmen = RadioGroupModus->checkedId() == 1;
  gruppe.ZufallsWert = LabeledEditVkZufallswert->GetSingle();
}

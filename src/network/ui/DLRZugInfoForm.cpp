/*
 * Lets the user edit the five values of one train record in a modal dialog. DLRZugInfoBearbeiten
 * fills the fields from the record, runs the dialog and, after OK, reads the fields back. The ID
 * check in Uebernehmen runs twice on that path: done first tries it on a throwaway record to
 * decide whether the dialog may close, and the caller's record is written only once exec has
 * returned.
 */
#include "network/ui/DLRZugInfoForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "network/DLRZugInfo.h"

TForm_DLR_ZugInfo::TForm_DLR_ZugInfo(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("Form_DLR_ZugInfo"));
  setWindowTitle(QStringLiteral("DLR-ZugInfo"));
  auto* form = new QFormLayout;
  auto feld = [&](const char* name, const QString& beschriftung) {
    auto* e = new TLabeledEditVk(beschriftung, this);
    e->setObjectName(QString::fromLatin1(name));
    form->addRow(e->EditLabel(), e);
    return e;
  };
  EditZugID = feld("LabeledEditVkZugID", QStringLiteral("Zug ID"));
  EditMaxBeschleunigung = feld("LabeledEditVkMaxBeschl", QStringLiteral("Maximale Beschleunigung [m/s²]"));
  EditMinBeschleunigung = feld("LabeledEditVkMinBeschl", QStringLiteral("Minimale Beschleunigung [m/s²]"));
  EditReglerZeitkonstante = feld("LabeledEditVkRegler", QStringLiteral("Regler Zeitkonstante [sek]"));
  EditZugsprung = feld("LabeledEditVkZugsprung", QStringLiteral("Zugsprung ab delta [m]"));
  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(form);
  LabelFehler = new QLabel(this);
  LabelFehler->setObjectName(QStringLiteral("LabelFehler"));
  haupt->addWidget(LabelFehler);
  haupt->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
  // Taken last, because the size hint depends on the rows, the note label and the buttons already
  // being in the layout.
  setFixedSize(sizeHint());
}

void TForm_DLR_ZugInfo::Anzeigen(const TDLR_ZugInfo& info) {
  EditZugID->setText(QString::number(info.ZugID));
  EditMaxBeschleunigung->SetSingle(info.MaxBeschleunigung);
  EditMinBeschleunigung->SetSingle(info.MinBeschleunigung);
  EditReglerZeitkonstante->SetSingle(info.ReglerZeitkonstante);
  EditZugsprung->SetSingle(info.ZugsprungDelta);
}

bool TForm_DLR_ZugInfo::Uebernehmen(TDLR_ZugInfo& info) const {
  bool ok = false;
  // Parsed in 64 bits so that an ID too large for the record is refused rather than cut off:
  // 4294967295 passes, 4294967296 returns false. An empty field fails the conversion itself.
  const qulonglong id = EditZugID->text().trimmed().toULongLong(&ok);
  if (!ok || id > 0xFFFFFFFFull) return false;
  info.ZugID = static_cast<uint32_t>(id);
  info.MaxBeschleunigung = EditMaxBeschleunigung->GetSingle();
  info.MinBeschleunigung = EditMinBeschleunigung->GetSingle();
  info.ReglerZeitkonstante = EditReglerZeitkonstante->GetSingle();
  info.ZugsprungDelta = EditZugsprung->GetSingle();
  return true;
}

bool DLRZugInfoBearbeiten(TDLR_ZugInfo* info, QWidget* eltern) {
  if (!info) return false;
  TForm_DLR_ZugInfo form(eltern);
  form.Anzeigen(*info);
  return form.exec() == QDialog::Accepted && form.Uebernehmen(*info);
}

void TForm_DLR_ZugInfo::done(int ergebnis) {
  TDLR_ZugInfo probe;
  // Cancelling skips the check, so the dialog can be left with an unusable ID in the field. On a
  // failed check the return bypasses QDialog::done, which keeps the loop in exec running.
  if (ergebnis == QDialog::Accepted && !Uebernehmen(probe)) {
    LabelFehler->setText(QStringLiteral("Die Zug ID muss eine ganze Zahl ab 0 sein."));
    EditZugID->setFocus();
    return;
  }
  QDialog::done(ergebnis);
}

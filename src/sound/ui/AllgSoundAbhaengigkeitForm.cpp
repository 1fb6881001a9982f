/*
 * Builds a modal dialog over one dependency and writes its widgets back only on acceptance.
 * Bearbeiten is the whole cycle: the constructor fills the widgets from the dependency, exec runs
 * the dialog, Uebernehmen stores the values, and the curve is made editable again at the end. The
 * form holds a reference to the dependency, which must therefore outlive it. Combo box indices and
 * the operator's radio ids are the stored numbers themselves, so the order of the entries must
 * match the numbering of the data.
 */
#include "sound/ui/AllgSoundAbhaengigkeitForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"
#include "foundation/ui/Kennfeld2DFrame.h"
#include "sound/RovuAllgSound.h"

namespace {

// Each button's id is its index in texte, so checkedId yields the position chosen, or -1 if there
// is none. The group is no widget and is owned by eltern.
QButtonGroup* Gruppe(QWidget* eltern, QVBoxLayout* spalte, const QString& titel, const QStringList& texte) {
  auto* kasten = new QGroupBox(titel, eltern);
  auto* layout = new QVBoxLayout(kasten);
  auto* gruppe = new QButtonGroup(eltern);
  for (int i = 0; i < texte.size(); ++i) {
    auto* knopf = new QRadioButton(texte[i], kasten);
    layout->addWidget(knopf);
    gruppe->addButton(knopf, i);
  }
  spalte->addWidget(kasten);
  return gruppe;
}

void Waehlen(QButtonGroup* gruppe, int id) {
  if (QAbstractButton* b = gruppe->button(id)) {
    b->setChecked(true);
    return;
  }
  // No entry: none checked.
  gruppe->setExclusive(false);
  // An exclusive group would not let its checked button be unchecked, so exclusivity is off during
  // this loop.
  for (QAbstractButton* b : gruppe->buttons()) b->setChecked(false);
  gruppe->setExclusive(true);
}

}  // namespace

TFormRovuAllgSoundAbhaengigkeit::TFormRovuAllgSoundAbhaengigkeit(TRovuAllgSoundAbhaengigkeit& abh, QWidget* eltern)
    : QDialog(eltern), abh_(abh) {
  setWindowTitle(QStringLiteral("Soundabhängigkeit"));
  auto* haupt = new QHBoxLayout(this);
  PanelKennfeld = new QWidget(this);
  PanelKennfeld->setLayout(new QVBoxLayout);
  haupt->addWidget(PanelKennfeld, 1);
  auto* rechts = new QVBoxLayout;
  haupt->addLayout(rechts);
  auto* form = new QFormLayout;
  rechts->addLayout(form);
  ComboBoxPhysik = new QComboBox(this);
  TTextListe namen;
  PhysikGroessenListe(namen);
  for (const auto& n : namen) ComboBoxPhysik->addItem(QString::fromStdString(n));
  form->addRow(QStringLiteral("Physikalische Größe"), ComboBoxPhysik);
  ComboBoxTrigger = new QComboBox(this);
  for (const char* schluessel : {"RovuSound.Trig_Keiner", "RovuSound.Trig_SteigendAn", "RovuSound.Trig_SteigendAus",
                                 "RovuSound.Trig_FallendAn", "RovuSound.Trig_FallendAus", "RovuSound.Trig_Beide"})
    ComboBoxTrigger->addItem(QString::fromStdString(Mehrsprachig.Text(schluessel)));
  form->addRow(QStringLiteral("Trigger"), ComboBoxTrigger);
  EditTriggerGrenze = new QLineEdit(this);
  form->addRow(QStringLiteral("Trigger-Grenzwert"), EditTriggerGrenze);
  RadioGroupWirkung = Gruppe(this, rechts, QStringLiteral("Abhängigkeit wirkt auf:"),
                             {QStringLiteral("Trigger"), QStringLiteral("Abspielgeschwindigkeit"),
                              QStringLiteral("Lautstärke")});
  QStringList operatoren;
  for (int i = 0; i < 6; ++i) operatoren << QString::fromStdString(Mehrsprachig.Text("Sound_", i));
  RadioGroupOperator = Gruppe(this, rechts, QStringLiteral("Operator für nachfolgende Abhängigkeit"), operatoren);
  auto* knoepfe = new QHBoxLayout;
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  knoepfe->addWidget(ButtonOK);
  knoepfe->addWidget(ButtonAbbrechen);
  rechts->addLayout(knoepfe);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  Kennfeld = TFrameRovuKennfeld2D::FrameErzeugen(abh.Kennfeld, PanelKennfeld, false, "Kennung", {}, {});
  ComboBoxPhysik->setCurrentIndex(abh.PhysikGroesse);
  ComboBoxTrigger->setCurrentIndex(abh.Trigger < 6 ? abh.Trigger : 0);
  EditTriggerGrenze->setText(QString::fromStdString(TRovuXML::SingleText(abh.TriggerGrenze)));
  // The first match wins: a trigger goes before both flags, and speed before volume. With none of
  // them the id is -1 and no button is checked.
  const int wirkung = abh.IstTrigger() ? 0 : abh.SoundGeschwAbh ? 1 : abh.LautstaerkeAbh ? 2 : -1;
  Waehlen(RadioGroupWirkung, wirkung);
  Waehlen(RadioGroupOperator, abh.SoundOperator);
  const bool trigger = abh.IstTrigger();
  ComboBoxTrigger->setEnabled(trigger);
  EditTriggerGrenze->setEnabled(trigger);
  abh.Kennfeld.SetzeBearbeitbar(!trigger);
  // idClicked comes from user clicks only, so the choice made by Waehlen did not run
  // WirkungGewaehlt; hence the enabling done by hand above.
  connect(RadioGroupWirkung, &QButtonGroup::idClicked, this, [this](int id) { WirkungGewaehlt(id); });
}

void TFormRovuAllgSoundAbhaengigkeit::WirkungGewaehlt(int wirkung) {
  const bool trigger = wirkung == 0;
  ComboBoxTrigger->setEnabled(trigger);
  EditTriggerGrenze->setEnabled(trigger);
  if (!trigger) {
    ComboBoxTrigger->setCurrentIndex(0);
    abh_.Kennfeld.SetzeBearbeitbar(true);
  }
}

void TFormRovuAllgSoundAbhaengigkeit::Uebernehmen() {
  // An empty selection gives -1, which the cast would turn into 255; it is stored as 0 instead.
  abh_.PhysikGroesse = static_cast<uint8_t>(std::max(0, ComboBoxPhysik->currentIndex()));
  abh_.Trigger = static_cast<uint8_t>(std::max(0, ComboBoxTrigger->currentIndex()));
  const int wirkung = RadioGroupWirkung->checkedId();
  // Choice 0 or no choice clears both flags, 1 sets speed and 2 sets volume, so this method never
  // sets both.
  abh_.SoundGeschwAbh = wirkung == 1;
  abh_.LautstaerkeAbh = wirkung == 2;
  abh_.TriggerGrenze = ReadSingle(EditTriggerGrenze->text().toStdString());
  // With no operator checked the old value stays, so a number the dialog cannot show survives
  // "OK".
  if (RadioGroupOperator->checkedId() >= 0) abh_.SoundOperator = static_cast<uint8_t>(RadioGroupOperator->checkedId());
}

bool TFormRovuAllgSoundAbhaengigkeit::Bearbeiten(TRovuAllgSoundAbhaengigkeit& abh, QWidget* eltern) {
  TFormRovuAllgSoundAbhaengigkeit form(abh, eltern);
  const bool ok = form.exec() == QDialog::Accepted;
  if (ok) form.Uebernehmen();
  // The constructor locks the curve for a trigger dependency; that lock is meant for the dialog's
  // time only and is lifted after "OK" and cancel alike.
  abh.Kennfeld.SetzeBearbeitbar(true);
  return ok;
}

/*
 * Provides the common frame of the proposal dialogs: the constructor puts an empty form above the
 * button row, and the helpers append their rows to it in the order they are called. Stromsystem
 * also keeps the function that writes a voltage, so it has to run before StromsystemWaehlen, which
 * uses both the combo box and that function.
 */
#include "vehicle/ui/VorauswahlForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "vehicle/ui/KomponentenFrame.h"

TFormVorauswahl::TFormVorauswahl(const QString& name, const QString& titel, QWidget* eltern) : QDialog(eltern) {
  setObjectName(name);
  setWindowTitle(titel);
  auto* haupt = new QVBoxLayout(this);
  form_ = new QFormLayout;
  haupt->addLayout(form_);
  haupt->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
}

TLabeledEditVk* TFormVorauswahl::Feld(const QString& titel, const QString& text) {
  auto* e = new TLabeledEditVk(titel, this);
  e->setObjectName(titel);
  e->setText(text);
  form_->addRow(e->EditLabel(), e);
  return e;
}

QButtonGroup* TFormVorauswahl::Gruppe(const QString& titel, const QStringList& knoepfe, int gewaehlt) {
  auto* kasten = new QGroupBox(titel, this);
  kasten->setObjectName(titel);
  auto* spalte = new QVBoxLayout(kasten);
  auto* gruppe = new QButtonGroup(kasten);
  for (int i = 0; i < knoepfe.size(); ++i) {
    auto* r = new QRadioButton(knoepfe[i], kasten);
    r->setObjectName(knoepfe[i]);
    r->setChecked(i == gewaehlt);
    // The id is the position in `knoepfe`, which checkedId() later returns.
    gruppe->addButton(r, i);
    spalte->addWidget(r);
  }
  form_->addRow(kasten);
  return gruppe;
}

QCheckBox* TFormVorauswahl::Haken(const QString& titel, bool an) {
  auto* c = new QCheckBox(titel, this);
  c->setObjectName(titel);
  c->setChecked(an);
  form_->addRow(c);
  return c;
}

TComboBoxVk* TFormVorauswahl::Stromsystem(TLabeledEditVk* feld, std::function<float(int)> spannung) {
  auto* c = new TComboBoxVk(this);
  c->setObjectName("Stromsystem");
  for (const auto& t : Stromsysteme()) c->addItem(QText(t));
  form_->addRow(new QLabel(QStringLiteral("Stromsystem"), this), c);
  // Keeps the pointer `feld` by value, so the field has to exist before this call. An index of -1,
  // no choice, writes nothing.
  spannungSetzen_ = [feld, spannung](int i) {
    if (i >= 0 && feld) feld->SetSingleNachkomma(spannung(i), 0);
  };
  // Only the user's choice proposes a voltage, unless asked to at once.
  connect(c, &QComboBox::activated, this, spannungSetzen_);
  ComboStromsystem = c;
  return c;
}

void TFormVorauswahl::StromsystemWaehlen(int gewaehlt, bool anwenden) {
  // setCurrentIndex does not send activated, so a preselection alone leaves the voltage field as
  // it is.
  ComboStromsystem->setCurrentIndex(gewaehlt);
  if (anwenden) spannungSetzen_(gewaehlt);
}

int TFormVorauswahl::GewaehltesStromsystem(int sonst) const {
  const int i = ComboStromsystem ? ComboStromsystem->currentIndex() : -1;
  return i >= 0 ? i : sonst;
}

QLabel* TFormVorauswahl::Hinweis(const QString& text) {
  auto* l = new QLabel(text, this);
  form_->addRow(l);
  return l;
}

bool TFormVorauswahl::Zeigen() {
  // Done here and not in the constructor, when the derived class has added its rows.
  FormularSkalieren(this, 3);
  return exec() == QDialog::Accepted;
}

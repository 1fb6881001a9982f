/*
 * Turns the text of line edits into numbers and file names and back, and checks what a user typed
 * into a number field. A number setter formats the value, puts it into the edit and then calls
 * AlsZahl, which switches the check on. Text set by the program becomes letzter_ through
 * textChanged; typed text stays unconfirmed until editingFinished or ZahlenfelderPruefen runs
 * Pruefen, which accepts it or puts letzter_ back. FloatFaktor has to be set before SetSingle and
 * stay the same until GetSingle, since both apply it.
 */
#include "foundation/ui/LabeledEditVk.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

#include <cmath>

#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/SteuerelementFarbe.h"

namespace {

constexpr float kPi = 3.14159265358979f;

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

QString Fest(double wert, int nachkomma) { return QString::number(wert, 'f', nachkomma); }

}  // namespace

TLabeledEditVkAllg::TLabeledEditVkAllg(const QString& beschriftung, QWidget* eltern)
    : QLineEdit(eltern), label_(new QLabel(beschriftung, eltern)) {
  // The label is a child of `eltern`, not of the edit, so hiding or deleting the edit leaves it in
  // place. As buddy it passes the focus of its mnemonic key to the edit.
  label_->setBuddy(this);
  FreigabeFarbeAnwenden(this);
}

void TLabeledEditVkAllg::SetDateiname(const std::string& gespeichert) {
  setText(QString::fromStdString(DateinameAnzeigen(gespeichert)));
}

std::string TLabeledEditVkAllg::GetDateiname() const { return DateinameSpeichern(Text(this)); }

void TLabeledEditVkAllg::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  // Qt sends EnabledChange also when a parent is switched on or off, so the colour follows the
  // whole form.
  if (e->type() == QEvent::EnabledChange) FreigabeFarbeAnwenden(this);
}

TLabeledEditVk::TLabeledEditVk(const QString& beschriftung, QWidget* eltern) : TLabeledEditVkAllg(beschriftung, eltern) {
  connect(this, &QLineEdit::editingFinished, this, [this] { Pruefen(); });
  // What the program shows is the value the user starts from; only what the
  // user typed (the edit is then modified) is checked.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!isModified()) letzter_ = text();
  });
}

void TLabeledEditVk::AlsZahl(bool ganz, bool hex) {
  zahl_ = true;
  // A kind fixed by the three-argument Bereich wins: after Bereich(0, 10, true) a later SetSingle
  // leaves Ganz set.
  if (!artGesetzt_) {
    bereich_.Ganz = ganz;
    bereich_.Hex = hex;
  }
}

void TLabeledEditVk::Bereich(double min, double max) {
  bereich_.Min = min;
  bereich_.Max = max;
}

void TLabeledEditVk::Bereich(double min, double max, bool ganz) {
  Bereich(min, max);
  bereich_.Ganz = ganz;
  bereich_.Hex = false;
  artGesetzt_ = true;
}

bool TLabeledEditVk::Pruefen() {
  if (!zahl_ || pruefend_ || !isModified() || text() == letzter_) return true;
  const QString fehler = ZahlPruefen(text(), bereich_);
  if (fehler.isEmpty()) {
    letzter_ = text();
    setModified(false);
    return true;
  }
  // setText clears the modified flag, so the restored text counts as the program's own. pruefend_
  // stays set while the error is shown, so an editingFinished raised by the lost focus returns at
  // once.
  pruefend_ = true;
  setText(letzter_);
  ZahlFehlerZeigen(this, fehler);
  pruefend_ = false;
  return false;
}

bool ZahlenfelderPruefen(QWidget* fenster) {
  bool alle = true;
  // The class has no meta-object of its own, so Qt's typed search would also
  // hand back every plain line edit: the real type is asked for each.
  for (QLineEdit* l : fenster->findChildren<QLineEdit*>()) {
    // Pruefen stands before `&& alle` so that it still runs for the remaining fields after one has
    // refused its text.
    if (auto* e = dynamic_cast<TLabeledEditVk*>(l)) alle = e->Pruefen() && alle;
  }
  return alle;
}

int32_t TLabeledEditVk::GetInteger() const { return ReadInteger(Text(this)); }
float TLabeledEditVk::GetSingle() const { return ReadSingle(Text(this)) * FloatFaktor; }
float TLabeledEditVk::GetWinkel() const { return ReadSingle(Text(this)) / 180.0f * kPi; }
float TLabeledEditVk::GetGeschwindigkeit() const {
  const float v = ReadSingle(Text(this));
  // 72 km/h gives 20 m/s; zero and negative values pass unconverted, so -1 stays -1.
  return v > 0 ? v / 3.6f : v;
}
uint32_t TLabeledEditVk::GetHex() const { return HexWert(Text(this)); }

void TLabeledEditVk::SetInteger(int32_t wert) {
  setText(QString::number(wert));
  AlsZahl(true, false);
}
void TLabeledEditVk::SetSingle(float wert) {
  // With FloatFaktor 0.01 the value 0.5 is shown as 50.0000, and GetSingle turns 50 back into 0.5.
  setText(Fest(static_cast<double>(wert / FloatFaktor), 4));
  AlsZahl(false, false);
}
void TLabeledEditVk::SetSingleNachkomma(float wert, int nachkomma) {
  setText(Fest(static_cast<double>(wert / FloatFaktor), nachkomma));
  AlsZahl(false, false);
}
void TLabeledEditVk::SetWinkel(float radiant) {
  setText(Fest(static_cast<double>(radiant) * 180.0 / kPi, 4));
  AlsZahl(false, false);
}
void TLabeledEditVk::SetGeschwindigkeit(float ms) {
  setText(QString::fromStdString(KmhText(ms)));
  AlsZahl(false, false);
}
void TLabeledEditVk::SetHex(uint32_t wert) {
  setText(QString::number(wert, 16).toUpper());
  AlsZahl(false, true);
}

namespace {

QString SteuerelementText(const QWidget* s) {
  if (auto* e = qobject_cast<const QLineEdit*>(s)) return e->text();
  if (auto* l = qobject_cast<const QLabel*>(s)) return l->text();
  if (auto* c = qobject_cast<const QComboBox*>(s)) return c->currentText();
  if (auto* b = qobject_cast<const QAbstractButton*>(s)) return b->text();
  return s->windowTitle();
}

}  // namespace

int32_t GetControlInteger(const QWidget* s) {
  bool ok = false;
  // toInt takes the whole text or nothing: " 12 " gives 12, but "12 km" gives 0.
  const int32_t w = SteuerelementText(s).trimmed().toInt(&ok);
  return ok ? w : 0;
}

void SetControlInteger(QWidget* s, int32_t wert) {
  const QString t = QString::number(wert);
  if (auto* e = qobject_cast<QLineEdit*>(s)) e->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(s)) l->setText(t);
  else if (auto* c = qobject_cast<QComboBox*>(s)) c->setEditText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(s)) b->setText(t);
  else s->setWindowTitle(t);
}

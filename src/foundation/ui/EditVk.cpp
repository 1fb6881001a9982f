/*
 * Keeps a number in base units behind a line edit: the setters write the text through Zeigen, and
 * losing focus parses it back into the stored value. The content kind must be set first, because
 * each value setter ignores calls made in another mode.
 */
#include "foundation/ui/EditVk.h"

#include <QEvent>

#include <cmath>
#include <limits>

#include "foundation/RovuRunden.h"
#include "foundation/ui/SteuerelementFarbe.h"
#include "foundation/ui/Zahlenfeld.h"

namespace {

// The typed text as a number ("." or "," as separator); false when it is none.
bool Zahl(const QString& text, double& wert) {
  bool ok = false;
  wert = QString(text).trimmed().replace(',', '.').toDouble(&ok);
  return ok && std::isfinite(wert);
}

}  // namespace

TEditVk::TEditVk(QWidget* eltern) : QLineEdit(eltern) { FreigabeFarbeAnwenden(this); }

void TEditVk::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) FreigabeFarbeAnwenden(this);
}

// In ZahlSingle mode a stored 2500 with factor 1000 appears as "2.50000000"; a zero factor shows 0
// instead of dividing, and plain text is left alone.
void TEditVk::Zeigen() {
  if (inhalt_ == TInhalt::ZahlSingle)
    setText(faktor_ != 0.0 ? QString::number(value_ / faktor_, 'f', 8) : QStringLiteral("0"));
  else if (inhalt_ == TInhalt::ZahlInteger)
    setText(faktor_ != 0.0 ? QString::number(RundenGanz(valueInt_ / faktor_)) : QStringLiteral("0"));
}

void TEditVk::SetInhalt(TInhalt inhalt) {
  inhalt_ = inhalt;
  update();
}

void TEditVk::SetValue(double wert) {
  if (wert == value_ || inhalt_ != TInhalt::ZahlSingle) return;
  value_ = wert;
  Zeigen();
}

void TEditVk::SetValueInt(int32_t wert) {
  if (wert == valueInt_ || inhalt_ != TInhalt::ZahlInteger) return;
  valueInt_ = wert;
  Zeigen();
}

void TEditVk::SetFaktor(double faktor) {
  faktor_ = faktor;
  Zeigen();
}

void TEditVk::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (inhalt_ == TInhalt::Zeichen) return;
  double zahl = 0.0;
  const bool ganz = inhalt_ == TInhalt::ZahlInteger;
  TZahlenBereich bereich;
  bereich.Ganz = ganz;
  const QString fehler = ZahlPruefen(text(), bereich);
  if (!fehler.isEmpty() || !Zahl(text(), zahl)) {
    // Refused: the value stays what it was, and the field shows it again.
    Zeigen();
    ZahlFehlerZeigen(this, fehler);
    return;
  }
  // Both values follow the input: 2,5 typed in ZahlSingle mode with factor 1000 stores 2500 in
  // each. The text stays as typed until Zeigen next runs.
  value_ = zahl * faktor_;
  valueInt_ = RundenGanz(zahl * faktor_);
}

/*
 * Checks what was typed into a number field and reports a refusal. ZahlPruefen tests the form
 * first, then the range, and returns the reason as text; ZahlFehlerZeigen puts such a text into a
 * warning box.
 */
#include "foundation/ui/Zahlenfeld.h"

#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>

namespace {

QString Zahltext(double w) { return QString::number(w, 'g', 10); }

}  // namespace

QString ZahlPruefen(const QString& text, const TZahlenBereich& bereich) {
  const QString t = text.trimmed();
  double wert = 0;
  bool ok = false;
  if (bereich.Hex) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    ok = hex.match(t).hasMatch();
    if (!ok) return QStringLiteral("\"%1\" ist keine hexadezimale Zahl (höchstens acht Ziffern 0-9, A-F).").arg(t);
    return {};
  }
  if (bereich.Ganz) {
    const qlonglong g = t.toLongLong(&ok);
    // Parsed as 64 bits, so 3000000000 converts and is then refused here for exceeding 32 bits.
    ok = ok && g >= INT32_MIN && g <= INT32_MAX;
    wert = static_cast<double>(g);
    if (!ok) return QStringLiteral("\"%1\" ist keine ganze Zahl.").arg(t);
  } else {
    // Replaces on a copy: "1,5" is read as 1.5, while a refusal still quotes the comma.
    wert = QString(t).replace(',', '.').toDouble(&ok);
    if (!ok || !std::isfinite(wert)) return QStringLiteral("\"%1\" ist keine Zahl.").arg(t);
  }
  if (wert < bereich.Min || wert > bereich.Max) {
    return QStringLiteral("%1 liegt außerhalb des erlaubten Bereichs von %2 bis %3.")
        .arg(t, Zahltext(bereich.Min), Zahltext(bereich.Max));
  }
  return {};
}

void ZahlFehlerZeigen(QWidget* feld, const QString& meldung) {
  QString titel = QStringLiteral("Rovu");
  // The label that names the field, when one points at it.
  if (feld && feld->parentWidget()) {
    // Searches nested labels too; the last match wins, and "&Masse" gives the title "Masse".
    for (const QLabel* l : feld->parentWidget()->findChildren<QLabel*>()) {
      if (l->buddy() == feld && !l->text().isEmpty()) titel = QString(l->text()).remove('&');
    }
  }
  QMessageBox::warning(feld, titel, meldung + QStringLiteral("\nDer bisherige Wert bleibt."));
}

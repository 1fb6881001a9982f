/*
 * Sets the form font on the window first, then the memo font on its text areas, each only when
 * that face is installed.
 */
#include "foundation/ui/VistaReady.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool Installiert(const QString& familie) { return QFontDatabase::families().contains(familie, Qt::CaseInsensitive); }

}  // namespace

void VistaFormAnpassen(QWidget* formular) {
  if (!formular) return;
  if (Installiert(QStringLiteral("Segoe UI"))) {
    QFont f(QStringLiteral("Segoe UI"), 9);
    formular->setFont(f);
  }
  if (Installiert(QStringLiteral("Calibri"))) {
    const QFont memo(QStringLiteral("Calibri"), 11);
    // Set on each text area itself, where it overrides the font inherited from the window.
    for (QTextEdit* t : formular->findChildren<QTextEdit*>()) t->setFont(memo);
    for (QPlainTextEdit* t : formular->findChildren<QPlainTextEdit*>()) t->setFont(memo);
  }
}

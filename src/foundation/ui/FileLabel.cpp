/*
 * Drops whole folders from the middle of a path, measuring the text with the label's font. Each
 * setter and each resize ends in Kuerzen, which starts again from the full fileName_, so a label
 * made wider gets its folders back.
 */
#include "foundation/ui/FileLabel.h"

#include <QFontMetrics>

QString PfadKuerzen(const QString& pfad, const QString& sep, TFileLabelRichtung richtung, int W,
                    const std::function<int(const QString&)>& breite) {
  if (pfad.isEmpty() || breite(pfad) <= W || sep.isEmpty()) return pfad;
  const QStringList teile = pfad.split(sep);
  const bool laufwerk = teile.front().size() > 1 && teile.front().endsWith(':');
  const QString e = QStringLiteral("...") + sep;
  const QString letzter = teile.back();
  // The file name is never cut, even when it alone is wider than W.
  if (breite(letzter) + breite(e) >= W) return letzter;
  int w = breite(letzter) + breite(e);
  const QString praefix = laufwerk ? teile.front() + sep : QString();
  if (breite(praefix) + w >= W) return e + letzter;
  w += breite(praefix);
  QString mitte;
  const int erster = laufwerk ? 1 : 0;
  const int letzterIndex = static_cast<int>(teile.size()) - 1;
  // With one unit per character and W = 16, "C:\ab\cd\ef\f.txt" (17) has w = 3 + 4 + 5 = 12. One
  // folder of 3 makes 15 and fits, a second makes 18: drFromLeft gives "C:\...\ef\f.txt", the
  // other direction "C:\ab\...\f.txt".
  if (richtung == TFileLabelRichtung::drFromLeft) {
    for (int i = letzterIndex - 1; i >= erster; --i) {
      const QString kandidat = teile[i] + sep + mitte;
      if (breite(kandidat) + w > W) break;
      mitte = kandidat;
    }
    return praefix + e + mitte + letzter;
  }
  for (int i = erster; i < letzterIndex; ++i) {
    const QString kandidat = mitte + teile[i] + sep;
    if (breite(kandidat) + w > W) break;
    mitte = kandidat;
  }
  return praefix + mitte + e + letzter;
}

TFileLabel::TFileLabel(QWidget* eltern) : QLabel(eltern) {
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TFileLabel::SetFileName(const QString& name) {
  fileName_ = name;
  Kuerzen();
}

void TFileLabel::SetSeparator(const QString& separator) {
  separator_ = separator;
  Kuerzen();
}

void TFileLabel::SetDirection(TFileLabelRichtung richtung) {
  richtung_ = richtung;
  Kuerzen();
}

void TFileLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  Kuerzen();
}

void TFileLabel::Kuerzen() {
  const QFontMetrics m(font());
  setText(PfadKuerzen(fileName_, separator_, richtung_, width(),
                      [&m](const QString& s) { return m.horizontalAdvance(s); }));
}

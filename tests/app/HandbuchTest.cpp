// The manual the help window shows, as its pages came out of the build: each
// heading of its text source stands on the page of the text it heads.
#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>

#include <fstream>
#include <set>
#include <string>

#include "QtAnwendung.h"

namespace {

TEST(Handbuch, NoHeadingStandsAloneAtTheFootOfAPage) {
  QtAnwendung();
  std::set<std::string> ueberschriften;
  std::ifstream quelle(ROVU_HANDBUCH_QUELLE);
  for (std::string zeile; std::getline(quelle, zeile);)
    if (zeile.rfind("# ", 0) == 0 || zeile.rfind("= ", 0) == 0)
      ueberschriften.insert(QString::fromUtf8(zeile.substr(2)).trimmed().toStdString());
  ASSERT_GE(ueberschriften.size(), 4u);

  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(QStringLiteral(ROVU_PROGRAMMORDNER "_Docu/RovuDoku_Deutsch.pdf")), QPdfDocument::Error::None);
  ASSERT_GE(pdf.pageCount(), 2) << "a manual of one page shows nothing of this";
  std::set<std::string> gefunden;
  for (int seite = 0; seite < pdf.pageCount(); ++seite) {
    // The page's text in reading order, a heading ending its line. It also
    // holds lines cut away at the page's edges: only what lies on the page counts.
    const QString text = pdf.getAllText(seite).text();
    const QRectF blatt(QPointF(0, 0), pdf.pagePointSize(seite));
    const auto aufDerSeite = [&](qsizetype anfang, qsizetype laenge) {
      const QRectF r = pdf.getSelectionAtIndex(seite, int(anfang), int(laenge)).boundingRectangle();
      return !r.isEmpty() && blatt.contains(r) ? r : QRectF();
    };
    // The page's number at its foot is no text of the manual.
    const QString nummer = QString::number(seite + 1);
    const qsizetype ende = text.trimmed().endsWith(nummer) ? text.lastIndexOf(nummer) : text.size();
    for (const std::string& u : ueberschriften) {
      const QString titel = QString::fromStdString(u);
      const QRegularExpression zeile(QStringLiteral("(^|\\s)(") + QRegularExpression::escape(titel) +
                                     QStringLiteral(")\\r?\\n"));
      for (auto it = zeile.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch treffer = it.next();
        const QRectF kopf = aufDerSeite(treffer.capturedStart(2), titel.size());
        if (kopf.isNull()) continue;
        gefunden.insert(u);
        if (seite + 1 == pdf.pageCount()) continue;
        // Some text of the manual below it on the same page.
        bool darunter = false;
        for (qsizetype i = treffer.capturedEnd(); i < ende && !darunter; ++i) {
          if (text[i].isSpace()) continue;
          const QRectF r = aufDerSeite(i, 1);
          darunter = !r.isNull() && r.top() >= kopf.bottom();
        }
        EXPECT_TRUE(darunter) << "the heading \"" << u << "\" stands alone at the foot of page " << seite + 1;
      }
    }
  }
  // Each heading was found on a page, so one alone at a foot would have been seen.
  EXPECT_EQ(gefunden, ueberschriften);
}

}  // namespace

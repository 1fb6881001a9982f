// Writes the program's manual as a PDF from its text source: "= " a title,
// "# " a heading, "- " a list item, other lines paragraphs. A heading always
// stands on the page of the text it heads.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>
#include <cstdio>

namespace {

QString Html(const QString& text) {
  QString html = QStringLiteral("<html><body style='font-family:sans-serif; font-size:11pt'>");
  bool liste = false;
  for (const QString& roh : text.split(QLatin1Char('\n'))) {
    const QString zeile = roh.trimmed();
    const bool punkt = zeile.startsWith(QLatin1String("- "));
    if (liste && !punkt) {
      html += QStringLiteral("</ul>");
      liste = false;
    }
    if (zeile.isEmpty()) continue;
    if (zeile.startsWith(QLatin1String("= "))) {
      html += QStringLiteral("<h1>") + zeile.mid(2).toHtmlEscaped() + QStringLiteral("</h1>");
    } else if (zeile.startsWith(QLatin1String("# "))) {
      html += QStringLiteral("<h2>") + zeile.mid(2).toHtmlEscaped() + QStringLiteral("</h2>");
    } else if (punkt) {
      if (!liste) html += QStringLiteral("<ul>");
      liste = true;
      html += QStringLiteral("<li>") + zeile.mid(2).toHtmlEscaped() + QStringLiteral("</li>");
    } else {
      html += QStringLiteral("<p>") + zeile.toHtmlEscaped() + QStringLiteral("</p>");
    }
  }
  if (liste) html += QStringLiteral("</ul>");
  return html + QStringLiteral("</body></html>");
}

// The page the point `y` of the laid-out document lies on.
int Seite(qreal y, qreal seitenhoehe) { return int(std::floor(y / seitenhoehe)); }

// Moves each heading whose following text begins on a later page to the top
// of that page, until none is left alone at the foot of one.
void UeberschriftenZumText(QTextDocument& dokument) {
  const qreal hoehe = dokument.pageSize().height();
  QAbstractTextDocumentLayout& layout = *dokument.documentLayout();
  for (bool verschoben = true; verschoben;) {
    verschoben = false;
    for (QTextBlock b = dokument.begin(); b.isValid() && b.next().isValid(); b = b.next()) {
      if (b.blockFormat().headingLevel() == 0 || b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        continue;
      // (Asking for a block's place lays the document out up to it.)
      const QTextBlock text = b.next();
      const qreal textOben = layout.blockBoundingRect(text).top();
      const QTextLayout* zeilen = text.layout();
      if (!zeilen || zeilen->lineCount() == 0) continue;
      const qreal textAnfang = textOben + zeilen->lineAt(0).rect().bottom();
      if (Seite(layout.blockBoundingRect(b).top(), hoehe) == Seite(textAnfang, hoehe)) continue;
      QTextBlockFormat f;
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(b).mergeBlockFormat(f);
      verschoben = true;
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need the GUI layer; no display is used.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication anwendung(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: rovu_handbuch <text> <pdf>\n");
    return 2;
  }
  QFile quelle(QString::fromLocal8Bit(argv[1]));
  if (!quelle.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "rovu_handbuch: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString ziel = QString::fromLocal8Bit(argv[2]);
  const QString vorlaeufig = ziel + QStringLiteral("~");
  bool geschrieben = false;
  {
    QPdfWriter schreiber(vorlaeufig);
    schreiber.setPageSize(QPageSize(QPageSize::A4));
    schreiber.setTitle(QStringLiteral("Rovu Fahrsimulator - Handbuch"));
    schreiber.setCreator(QStringLiteral("Rovu"));
    // Laid out in pages on the writer itself, so that the pages printed are
    // the ones the headings were kept with their text on: 2 cm margins, the
    // page number in the lower one.
    QTextDocument dokument;
    dokument.documentLayout()->setPaintDevice(&schreiber);
    dokument.setHtml(Html(QString::fromUtf8(quelle.readAll())));
    // (The layout takes a frame's margins in the screen's units and scales
    // them to the writer's; the page size and the painter take the writer's.)
    const qreal rand = 2 / 2.54 * schreiber.logicalDpiY();
    QTextFrameFormat rahmen = dokument.rootFrame()->frameFormat();
    rahmen.setMargin(2 / 2.54 * QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    dokument.rootFrame()->setFrameFormat(rahmen);
    const QSizeF seite(schreiber.width(), schreiber.height());
    dokument.setPageSize(seite);
    UeberschriftenZumText(dokument);
    QPainter maler;
    if (maler.begin(&schreiber)) {
      for (int i = 0; i < dokument.pageCount(); ++i) {
        if (i > 0) schreiber.newPage();
        maler.save();
        maler.translate(0, -i * seite.height());
        dokument.drawContents(&maler, QRectF(QPointF(0, i * seite.height()), seite));
        maler.restore();
        maler.setFont(dokument.defaultFont());
        maler.drawText(QRectF(0, seite.height() - rand, seite.width() - rand, rand / 2),
                       Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));
      }
      geschrieben = maler.end();
    }
  }
  if (geschrieben) QFile::remove(ziel);
  if (!geschrieben || !QFile::rename(vorlaeufig, ziel)) {
    std::fprintf(stderr, "rovu_handbuch: cannot write %s\n", argv[2]);
    QFile::remove(vorlaeufig);
    return 1;
  }
  return 0;
}

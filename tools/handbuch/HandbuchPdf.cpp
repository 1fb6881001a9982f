// Writes the program's manual as a PDF from its text source: "= " a title,
// "# " a heading, "- " a list item, other lines paragraphs.
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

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
  QTextDocument dokument;
  dokument.setHtml(Html(QString::fromUtf8(quelle.readAll())));
  const QString ziel = QString::fromLocal8Bit(argv[2]);
  const QString vorlaeufig = ziel + QStringLiteral("~");
  {
    QPdfWriter schreiber(vorlaeufig);
    schreiber.setPageSize(QPageSize(QPageSize::A4));
    schreiber.setTitle(QStringLiteral("Rovu Fahrsimulator - Handbuch"));
    schreiber.setCreator(QStringLiteral("Rovu"));
    dokument.print(&schreiber);
  }
  QFile::remove(ziel);
  if (!QFile::rename(vorlaeufig, ziel)) {
    std::fprintf(stderr, "rovu_handbuch: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

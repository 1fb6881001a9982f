// A booklet plug-in: reads a raw booklet file ".timetable.xml" and draws its
// header and rows as a table into a BMP picture: kilometre, permitted speed,
// names, symbols and the planned times.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "BuchfahrplanZeilen.h"

// C linkage keeps the plain function names, and default visibility exports them from the shared
// library, so they can be looked up by name.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using buchfahrplan::Buchfahrplan;
using buchfahrplan::Lesen;
using buchfahrplan::Zahl;
using buchfahrplan::Zeile;

constexpr int kBreite = 420;
constexpr int kKopf = 56;
constexpr int kZeile = 18;
constexpr int kSpalten[] = {4, 64, 110, 300, 360};

}  // namespace

EXPORT const char* dllVersion() { return "1.0"; }
EXPORT const char* Autor() { return "Rovu"; }
EXPORT const char* Bezeichnung() { return "Buchfahrplan als Tabelle"; }
EXPORT void Config(void*) {}

// Nothing is returned, so a caller sees a failure by the picture not being written: on a null path
// or an unreadable booklet the function leaves before saving.
EXPORT void FahrplanErzeugen(const char* /*datenverzeichnis*/, const char* rohdatei, const char* bilddatei) {
  if (!rohdatei || !bilddatei) return;
  Buchfahrplan b;
  if (!Lesen(QString::fromUtf8(rohdatei), b)) return;
  // One row more than the booklet has, for the column headings: 10 rows give 56 + 18 * 11 + 4 =
  // 258 pixels.
  const int hoehe = kKopf + kZeile * static_cast<int>(b.zeilen.size() + 1) + 4;
  QImage bild(kBreite, hoehe, QImage::Format_RGB32);
  bild.fill(Qt::white);
  QPainter p(&bild);
  p.setPen(Qt::black);
  // Texts need the font database of the program's application object.
  const bool schrift = QGuiApplication::instance() != nullptr;
  // Without an application object the texts are left out, while lines and shading are still drawn.
  auto text = [&](int x, int y, const QString& t, bool fett = false) {
    if (!schrift || t.isEmpty()) return;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(fett);
    p.setFont(f);
    p.drawText(x, y, t);
  };
  text(4, 14, b.gattung + " " + b.nummer, true);
  text(4, 28, b.zuglauf);
  // Stored in kg and m/s: 84000 becomes 84 t.
  text(4, 42, QStringLiteral("BR %1   %2 t   %3 km/h").arg(b.br, Zahl(b.masse / 1000.0, 0), Zahl(b.spMax * 3.6, 0)));
  int y = kKopf;
  p.drawLine(0, y - 2, kBreite, y - 2);
  const QString kopf[] = {"km", "v", "Betriebsstelle", "an", "ab"};
  for (int i = 0; i < 5; ++i) text(kSpalten[i], y + 12, kopf[i], true);
  y += kZeile;
  p.drawLine(0, y, kBreite, y);
  for (const Zeile& z : b.zeilen) {
    // Starts one pixel lower and is one pixel shorter than the row, so the line above stays
    // visible.
    if (z.sprung) p.fillRect(0, y + 1, kBreite, kZeile - 1, QColor(230, 230, 230));
    text(kSpalten[0], y + 13, z.km);
    text(kSpalten[1], y + 13, z.vmax, true);
    text(kSpalten[2], y + 13, z.rechts.isEmpty() ? z.name : z.name + "  " + z.rechts);
    text(kSpalten[3], y + 13, z.ank);
    text(kSpalten[4], y + 13, z.abf, true);
    y += kZeile;
    p.drawLine(0, y, kBreite, y);
  }
  // Drawn last, because y is now the bottom edge of the table.
  for (int x : {kSpalten[1] - 4, kSpalten[2] - 4, kSpalten[3] - 4, kSpalten[4] - 4}) p.drawLine(x, kKopf, x, y);
  // Drawing must be finished before the image is saved.
  p.end();
  bild.save(QString::fromUtf8(bilddatei), "BMP");
}

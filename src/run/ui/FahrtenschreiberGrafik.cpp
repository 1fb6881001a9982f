/*
 * Draws the speed recorder's graph through a QPainter, either into a bitmap or page by page for a
 * printer. The recorder draws against an abstract surface, and TMalerFlaeche turns those calls
 * into painter calls on a QImage. A print job first draws the graph once to learn its ranges, then
 * splits the distance into pages, paints each one as a bitmap and stretches it onto the paper.
 */
#include "run/ui/FahrtenschreiberGrafik.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <cstdio>

#include "foundation/RovuRunden.h"
#include "run/ui/DatumZeitAnzeige.h"

namespace {

// The recorder's drawing surface on a QPainter.
class TMalerFlaeche : public TFahrtenschreiberZeichenflaeche {
 public:
  TMalerFlaeche(QPainter& p, int32_t breite, int32_t hoehe) : p_(p), breite_(breite), hoehe_(hoehe) {
    // The size is in pixels, not points, so texts keep their size in the bitmap whatever
    // resolution it reports.
    schrift_.setPixelSize(10);
  }
  int32_t Breite() const override { return breite_; }
  int32_t Hoehe() const override { return hoehe_; }
  void RechteckFuellen(float x0, float y0, float x1, float y1, uint32_t farbe) override {
    // The corners may come in either order: normalized() swaps them where width or height would be
    // negative.
    p_.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), QColor::fromRgba(farbe));
  }
  void Linie(float x0, float y0, float x1, float y1, uint32_t farbe) override {
    p_.setPen(QPen(QColor::fromRgba(farbe), 1));
    p_.drawLine(QPointF(x0, y0), QPointF(x1, y1));
  }
  void Text(float x, float y, const std::string& text, uint32_t farbe, float winkel) override {
    p_.save();
    p_.translate(x, y);
    p_.rotate(winkel);
    p_.setFont(schrift_);
    p_.setPen(QColor::fromRgba(farbe));
    // drawText expects the baseline, so the ascent moves the text down until (x, y) is its top
    // left corner, the point it is also turned about.
    p_.drawText(QPointF(0, QFontMetricsF(schrift_).ascent()), QString::fromStdString(text));
    p_.restore();
  }
  float TextLaenge(const std::string& text) const override {
    return static_cast<float>(QFontMetricsF(schrift_).horizontalAdvance(QString::fromStdString(text)));
  }

 private:
  QPainter& p_;
  int32_t breite_, hoehe_;
  QFont schrift_{QStringLiteral("Arial")};
};

// In the order of the legend texts: the text at index i is drawn in colour i.
constexpr std::array<uint32_t, 4> kLegendenFarben = {FarbeGefahren, FarbeStrecke, FarbeSignal, FarbeZugsicherung};

}  // namespace

void FahrtenschreiberZeichnen(TFahrtenschreiber& schreiber, QImage* bild, TFahrtenschrParameter& ansicht) {
  if (!bild || bild->isNull()) {
    schreiber.Zeichnen(nullptr, ansicht);
    return;
  }
  QPainter p(bild);
  TMalerFlaeche flaeche(p, bild->width(), bild->height());
  schreiber.Zeichnen(&flaeche, ansicht);
}

std::string FahrtenschreiberDruckZeile(const TFahrtenschreiberGrunddaten& d) {
  char energie[64];
  // Divided by 1000 for kWh: 123456 is printed as 123.46.
  std::snprintf(energie, sizeof energie, "%.2f", d.Energiebedarf / 1000.0);
  return "Zug " + d.Zugnummer + ", Tf " + d.TfNummer + ", Fahrt am " + AnzeigeDatumZeit(d.Datum) +
         ", Energiebedarf: " + energie + " kWh";
}

void FahrtenschreiberSeiteZeichnen(TFahrtenschreiber& schreiber, QImage& grafik, QImage& bild,
                                   const TDruckSeite& seite, const TFahrtenschrParameter& ansicht) {
  // A copy, because drawing may write ranges back and the caller's view has to stay the same from
  // page to page.
  TFahrtenschrParameter a = ansicht;
  a.XMin = seite.XMin;
  a.XMax = seite.XMax;
  grafik.fill(Qt::white);
  FahrtenschreiberZeichnen(schreiber, &grafik, a);

  bild.fill(Qt::white);
  QPainter p(&bild);
  p.drawImage(0, 0, grafik);
  QFont schrift(QStringLiteral("Arial"));
  schrift.setPixelSize(12);
  p.setFont(schrift);
  const QFontMetrics m(schrift);
  p.setPen(Qt::black);
  // The page bitmap made for printing is 50 rows higher than the graph, so the top of this line
  // lies 15 pixels below the graph.
  p.drawText(2, bild.height() - 35 + m.ascent(), QString::fromStdString(FahrtenschreiberDruckZeile(schreiber.Grunddaten)));
  int x = 0;
  for (size_t i = 0; i < ansicht.Beschriftungen.size(); ++i) {
    const QString text = QString::fromStdString(ansicht.Beschriftungen[i]);
    p.setPen(QColor::fromRgba(kLegendenFarben[i]));
    p.drawText(x, 10 + m.ascent(), text);
    // A text 60 pixels wide at 0 puts the next one at 80.
    x += m.horizontalAdvance(text) + 20;
  }
}

void FahrtenschreiberDrucken(TFahrtenschreiber& schreiber, QPrinter& drucker, QPainter& maler,
                             const TFahrtenschrParameter& ansicht) {
  const int seitenBreite = drucker.width();
  const int seitenHoehe = drucker.height();
  if (seitenBreite <= 0 || seitenHoehe <= 0) return;
  int breite = seitenBreite;
  int hoehe = seitenHoehe;
  // The graph is laid out for at most 1000 pixels across and then stretched,
  // so lines and texts keep their weight on any printer.
  if (breite > 1000) {
    // The height shrinks by the same factor: a page of 2000 x 2800 is laid out as 1000 x 1400.
    hoehe = RundenGanz(static_cast<double>(hoehe) * 1000.0 / breite);
    breite = 1000;
  }
  QImage grafik(breite, hoehe, QImage::Format_ARGB32);
  TFahrtenschrParameter a = ansicht;
  // Zero ranges ask for automatic ones. The drawing below writes them into `a`, from which the
  // page split and the speed range of the pages are taken.
  a.XMin = a.XMax = a.YMin = a.YMax = 0;
  FahrtenschreiberZeichnen(schreiber, &grafik, a);
  QImage bild(breite, hoehe + 50, QImage::Format_ARGB32);
  bool erste = true;
  for (const TDruckSeite& seite : FahrtenschreiberDruckSeiten(a.XMin, a.XMax)) {
    // The open print job already stands on its first page, so a new one is started just before the
    // later pages.
    if (!erste) drucker.newPage();
    erste = false;
    FahrtenschreiberSeiteZeichnen(schreiber, grafik, bild, seite, a);
    maler.drawImage(QRect(0, 0, seitenBreite, seitenHoehe), bild);
  }
}

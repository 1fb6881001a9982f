// The timeline picture of a train's description page: the timetable's span
// as a grey band, the train's own span over it, its runs between stops in
// green, and time labels below.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "run/RunVerzeichnisse.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"

namespace {

// Colour numbers as the data uses them: red in the low byte, blue in the high.
QColor Farbe(uint32_t wert) { return QColor(wert & 0xFF, (wert >> 8) & 0xFF, (wert >> 16) & 0xFF); }

constexpr uint32_t kHintergrund = 12632256;
constexpr uint32_t kZugspanne = 8763788;
// Read through Farbe, 65280 is 0x00FF00: red 0, green 255, blue 0.
constexpr uint32_t kFahrt = 65280;
constexpr int kBandHoehe = 15;

}  // namespace

// Returns the same file name on every path, also when there is nothing to draw or saving fails, so
// the result does not tell whether a picture was written. Each successful call replaces the
// previous picture.
std::string TZug::Zeitstrahl() {
  const std::string name = "zeitstrahl.bmp";
  if (Fahrplan.empty()) return name;
  double anfang = 0, ende = 0;
  if (FahrplanZeitraum) {
    FahrplanZeitraum(anfang, ende);
  } else {
    // Without a bound FahrplanZeitraum the span comes from the timetable's ends, and each end
    // falls back to its other time when the preferred one is 0.
    anfang = Fahrplan.front()->Ank != 0 ? Fahrplan.front()->Ank : Fahrplan.front()->Abf;
    ende = Fahrplan.back()->Abf != 0 ? Fahrplan.back()->Abf : Fahrplan.back()->Ank;
  }
  // Pixels per day, chosen so that the span fills 500 pixels. Equal ends would divide by zero;
  // they take 1.0, which makes the width 0 and leaves before an image is created.
  const double k = ende != anfang ? 500.0 / (ende - anfang) : 1.0;
  const int breite = std::clamp(RundenGanz((ende - anfang) * k), 0, 1000);
  if (breite <= 0) return name;
  QImage bild(breite, 30, QImage::Format_RGB32);
  bild.fill(Qt::white);
  {
    // The block ends the painter's life before the image is saved. Within it, later fills cover
    // earlier ones: grey band, train span, then runs.
    QPainter p(&bild);
    auto x = [&](double t) { return (t - anfang) * k; };
    auto fuellen = [&](double von, double bis, uint32_t farbe) {
      p.fillRect(QRectF(QPointF(x(von), 0), QPointF(x(bis), kBandHoehe)).normalized(), Farbe(farbe));
    };
    p.fillRect(0, 0, breite, kBandHoehe, Farbe(kHintergrund));
    fuellen(Fahrplan.front()->Ank, Fahrplan.back()->Abf, kZugspanne);
    for (size_t i = 0; i + 1 < Fahrplan.size(); ++i) {
      const TStwFahrplanEintrag& b = *Fahrplan[i + 1];
      // A run ends at the next entry's arrival or, if that has none, at its departure time, so the
      // green continues through such an entry.
      fuellen(Fahrplan[i]->Abf, b.Ank != 0 ? b.Ank : b.Abf, kFahrt);
    }
    // Labels need the font database of a running application.
    if (QGuiApplication::instance()) {
      QFont schrift(QStringLiteral("Arial"));
      schrift.setPixelSize(10);
      p.setFont(schrift);
      p.setPen(Qt::black);
      const QFontMetricsF m(schrift);
      // Label times count quarter hours, 96 to a day. The step aims at about eight labels: a span
      // of 4 hours is 16 quarters, so every second one is labelled.
      const int64_t schritt = std::max<int64_t>(1, RundenGanz64((ende - anfang) * 96.0 / 8.0));
      // Starts at the full hour at or before the beginning: 10:20 gives 10:00, which lies left of
      // the image's edge.
      int64_t viertel = static_cast<int64_t>(std::floor(anfang * 24.0)) * 4;
      for (int n = 0; n < 1000 && static_cast<double>(viertel) / 96.0 < ende; ++n, viertel += schritt) {
        // The remainder drops whole days: quarter 35 of a day is 525 minutes, "08:45".
        const int64_t minuten = (viertel % 96) * 15;
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minuten / 60), static_cast<int>(minuten % 60));
        const QString t = QString::fromLatin1(text);
        p.drawText(QPointF(x(static_cast<double>(viertel) / 96.0) - m.horizontalAdvance(t) / 2.0, 16 + m.ascent()),
                   t);
      }
    }
  }
  const std::string pfad = RunTempVerzeichnis() + name;
  if (!bild.save(QString::fromStdString(pfad), "BMP")) {
    MeldungAusgeben(pfad, "Zeitstrahl konnte nicht gespeichert werden", 3);
  }
  return name;
}

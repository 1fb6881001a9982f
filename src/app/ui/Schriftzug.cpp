#include "app/ui/Schriftzug.h"

#include <QFont>
#include <QPainter>

#include <array>
#include <cstdint>

namespace {

constexpr int kBreite = 800;
constexpr int kHoehe = 69;

// Evening sky over a dark green line: the colour of row y, from the top.
constexpr std::array<uint32_t, 4> kStufen = {0xFF1C3F6Eu, 0xFF3C6E9Eu, 0xFFE8A85Au, 0xFF2E4A2Au};

uint8_t Mischen(uint32_t a, uint32_t b, int schieben, double t) {
  const double x = ((a >> schieben) & 0xFF) * (1.0 - t) + ((b >> schieben) & 0xFF) * t;
  return static_cast<uint8_t>(x);
}

uint32_t Farbe(int x, int y) {
  const double pos = static_cast<double>(y) / (kHoehe - 1) * (kStufen.size() - 1);
  const size_t i = std::min(static_cast<size_t>(pos), kStufen.size() - 2);
  const double t = pos - static_cast<double>(i);
  // A faint band of rails near the bottom, brighter to the right.
  const bool schiene = (y == kHoehe - 12 || y == kHoehe - 7) && x % 2 == 0;
  const uint32_t a = kStufen[i], b = kStufen[i + 1];
  uint8_t r = Mischen(a, b, 16, t), g = Mischen(a, b, 8, t), bl = Mischen(a, b, 0, t);
  if (schiene) r = g = bl = static_cast<uint8_t>(140 + x * 100 / kBreite);
  return 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | bl;
}

}  // namespace

QImage SchriftzugBild() {
  QImage bild(kBreite, kHoehe, QImage::Format_ARGB32);
  // Row by row into the scan lines: pixel by pixel through setPixel cost the
  // start a few milliseconds.
  for (int y = 0; y < kHoehe; ++y) {
    auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
    for (int x = 0; x < kBreite; ++x) zeile[x] = Farbe(x, y);
  }
  QPainter maler(&bild);
  maler.setRenderHint(QPainter::TextAntialiasing);
  QFont schrift = maler.font();
  schrift.setPixelSize(34);
  schrift.setBold(true);
  maler.setFont(schrift);
  maler.setPen(QColor(255, 255, 255));
  maler.drawText(QRect(24, 0, kBreite - 48, kHoehe - 14), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Rovu Fahrsimulator"));
  return bild;
}

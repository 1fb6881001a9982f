#pragma once
// What the pictures of a run show, by the share of pixels of a kind in a
// rectangle: the demo's sky and land through the windscreen, the desk's grey
// and its dial faces.
#include <QImage>
#include <QRect>

#include <algorithm>

namespace testsupport {

// The share of the pixels in `r` that `art` accepts (every second one each way).
inline double Anteil(const QImage& bild, const QRect& r, bool (*art)(QRgb)) {
  int treffer = 0, alle = 0;
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    for (int x = r.left(); x <= r.right(); x += 2, ++alle) treffer += bild.valid(x, y) && art(bild.pixel(x, y));
  }
  return alle ? static_cast<double>(treffer) / alle : 0;
}
inline bool IstHimmel(QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) > 140 && qBlue(p) + 10 >= qRed(p); }
inline bool IstLand(QRgb p) { return qGreen(p) > qRed(p) + 15 && qGreen(p) > qBlue(p) + 15; }
inline bool IstPult(QRgb p) {
  const int lo = std::min({qRed(p), qGreen(p), qBlue(p)}), hi = std::max({qRed(p), qGreen(p), qBlue(p)});
  return lo > 35 && hi < 120 && hi - lo < 30;
}
// Dial faces: light and neutral, dimmed with the daylight of the cab.
inline bool IstZifferblatt(QRgb p) {
  const int lo = std::min({qRed(p), qGreen(p), qBlue(p)}), hi = std::max({qRed(p), qGreen(p), qBlue(p)});
  return lo > 120 && hi - lo < 25;
}

}  // namespace testsupport

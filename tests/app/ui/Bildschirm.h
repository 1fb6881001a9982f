#pragma once
// What the X server shows, for the window tests that run with a window
// manager and without one: the whole screen, and how much of a window is
// seen on it as the window draws itself.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace testsupport {

// "openbox" when the test script started that window manager for the test,
// "fehlt" when it could not; unset without one.
inline std::string Fensterverwaltung() {
  const char* wm = std::getenv("ROVU_FENSTERVERWALTUNG");
  return wm ? wm : "";
}

// What the X server shows of the whole screen.
inline QImage Bildschirm() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of pixels of the window's inside that the screen shows as the
// window draws itself: 1 when nothing covers it.
inline double Sichtbar(const QImage& schirm, QWidget& w) {
  const QImage selbst = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint ursprung = w.mapToGlobal(QPoint(0, 0));
  int gleich = 0, alle = 0;
  for (int y = 0; y < selbst.height(); y += 3) {
    for (int x = 0; x < selbst.width(); x += 3) {
      const QPoint p = ursprung + QPoint(x, y);
      if (!schirm.rect().contains(p)) continue;
      const QRgb a = schirm.pixel(p), b = selbst.pixel(x, y);
      gleich += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24;
      ++alle;
    }
  }
  return alle ? double(gleich) / alle : 0;
}

}  // namespace testsupport

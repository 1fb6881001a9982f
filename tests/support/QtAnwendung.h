#pragma once
// The one QApplication of the test program, offscreen unless a platform is set.
#include <QApplication>
#include <cstdlib>

inline QApplication& QtAnwendung() {
  static int argc = 1;
  static char name[] = "rovu_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);
  }();
  return *app;
}

/*
 * Gives the run loop its clock, its sleep and its message handling on top of Qt, with the steady
 * clock keeping time differences free of system clock changes.
 */
#include "app/ui/QtLaufUmgebung.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace {

class TQtLaufUmgebung : public TLaufUmgebung {
 public:
  double Sekunden() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void Schlafen(uint32_t ms) override {
    if (ms == 0) QThread::yieldCurrentThread();
    else QThread::msleep(ms);
  }
  // A wait of 0 only polls, a positive one is a limit in seconds, and a negative one waits without
  // limit.
  bool NachrichtVerarbeiten(double warten) override {
    QAbstractEventDispatcher* verteiler = QAbstractEventDispatcher::instance();
    if (!verteiler) return false;
    QCoreApplication::sendPostedEvents();
    if (warten == 0) return verteiler->processEvents(QEventLoop::AllEvents);
    // Waiting: a timer wakes the wait up when it has a limit.
    QTimer wecker;
    if (warten > 0) {
      wecker.setSingleShot(true);
      // At least 1 ms: 0.0004 s would round to 0.
      wecker.start(std::max(1, static_cast<int>(std::lround(warten * 1000))));
    }
    // The timer's own event also ends the wait, so a timer that has fired counts as a timeout and
    // gives false.
    return verteiler->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents) && !
           (warten > 0 && !wecker.isActive());
  }
};

}  // namespace

std::unique_ptr<TLaufUmgebung> QtLaufUmgebung() { return std::make_unique<TQtLaufUmgebung>(); }

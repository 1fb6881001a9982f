#include "run/ui/QtLaufUmgebung.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <cmath>

namespace {

class TQtLaufUmgebung : public TSystemLaufUmgebung {
 public:
  bool NachrichtVerarbeiten(double warten) override {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d) return false;
    if (warten == 0) return d->processEvents(QEventLoop::AllEvents);
    // A wait with a limit ends at the latest with this timer.
    QTimer wecker;
    if (warten > 0) {
      // To the millisecond: a coarse timer may end the wait for the next
      // frame a twentieth late and hold the frames below their limit.
      wecker.setTimerType(Qt::PreciseTimer);
      wecker.setSingleShot(true);
      wecker.start(static_cast<int>(std::ceil(warten * 1000)));
    }
    return d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
};

}  // namespace

std::unique_ptr<TLaufUmgebung> QtLaufUmgebung() { return std::make_unique<TQtLaufUmgebung>(); }

#include "input/ui/TastaturEingabe.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "platform/input/Keyboard.h"

namespace {

class TTastaturFilter : public QObject {
 public:
  explicit TTastaturFilter(QWidget* fenster) : QObject(fenster), fenster_(fenster) {}

  bool eventFilter(QObject* ziel, QEvent* e) override {
    if (!ziel->isWidgetType() || static_cast<QWidget*>(ziel)->window() != fenster_) return false;
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        // An unhandled key travels up to the parents; count it once. The
        // window system builds each key event in the same place, so the
        // address alone does not tell a new event from the travelling one.
        auto* k = static_cast<QKeyEvent*>(e);
        const TSchluessel schluessel{e, e->type(), k->nativeScanCode(), k->timestamp()};
        if (schluessel == letztes_) break;
        letztes_ = schluessel;
        // X11 and Wayland report the Linux key code plus 8.
        if (!k->isAutoRepeat() && k->nativeScanCode() > 8)
          platform::input::KeyboardFeed::linuxKey(k->nativeScanCode() - 8, e->type() == QEvent::KeyPress);
        break;
      }
      case QEvent::WindowDeactivate:
        if (ziel == fenster_) platform::input::KeyboardFeed::focusLost();
        break;
      default: break;
    }
    return false;
  }

 private:
  struct TSchluessel {
    const QEvent* ereignis = nullptr;
    QEvent::Type art = QEvent::None;
    quint32 scancode = 0;
    quint64 zeit = 0;
    bool operator==(const TSchluessel&) const = default;
  };
  QWidget* fenster_;
  TSchluessel letztes_;
};

}  // namespace

void TastaturEingabeInstallieren(QWidget* fenster) { qApp->installEventFilter(new TTastaturFilter(fenster)); }

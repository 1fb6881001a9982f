#include "input/ui/TastaturEingabe.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/input/Keyboard.h"

namespace {

// X repeats a held key as a release and a press with one time stamp. Qt
// marks such pairs as repeats, but not always the first one: its press may
// not have been read yet when the release is handled. A release is therefore
// held back a moment, and a press of the same key with the release's time
// stamp takes it back, so that a held key stays held throughout (a notch with
// a time lock is left only with the key held for its time). A person's hand
// never lets go and presses again within the same millisecond.
constexpr int kLoslassenZurueckhaltenMs = 30;

class TTastaturFilter : public QObject {
 public:
  explicit TTastaturFilter(QWidget* fenster) : QObject(fenster), fenster_(fenster) {
    uhr_.setSingleShot(true);
    uhr_.setTimerType(Qt::PreciseTimer);
    connect(&uhr_, &QTimer::timeout, this, [this] { Faellige(); });
  }
  // A key let go just before the window went is let go in the table too.
  ~TTastaturFilter() override {
    for (const TLoslassen& l : offen_) Melden(l.taste, false);
  }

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
        if (!k->isAutoRepeat() && k->nativeScanCode() > 8) Taste(k->nativeScanCode(), e->type() == QEvent::KeyPress, k->timestamp());
        break;
      }
      case QEvent::WindowDeactivate:
        if (ziel == fenster_) {
          offen_.clear();
          uhr_.stop();
          platform::input::KeyboardFeed::focusLost();
        }
        break;
      default: break;
    }
    return false;
  }

 private:
  using TUhr = std::chrono::steady_clock;
  struct TLoslassen {
    quint32 taste;
    quint64 zeit;
    TUhr::time_point frist;  // held back until then, counted from its own arrival
  };

  void Taste(quint32 taste, bool gedrueckt, quint64 zeit) {
    const auto l = std::find_if(offen_.begin(), offen_.end(), [taste](const TLoslassen& o) { return o.taste == taste; });
    if (!gedrueckt) {
      if (l == offen_.end())
        offen_.push_back({taste, zeit, TUhr::now() + std::chrono::milliseconds(kLoslassenZurueckhaltenMs)});
      UhrStellen();
      return;
    }
    if (l != offen_.end()) {
      const bool wiederholung = l->zeit == zeit;
      offen_.erase(l);
      UhrStellen();
      if (wiederholung) return;
      // Let go and pressed again: both count.
      Melden(taste, false);
    }
    Melden(taste, true);
  }

  // Every release whose own time is up goes into the table; another key's
  // release or repeat never moves that time.
  void Faellige() {
    const TUhr::time_point jetzt = TUhr::now();
    std::vector<quint32> faellig;
    std::erase_if(offen_, [&](const TLoslassen& l) {
      if (l.frist > jetzt) return false;
      faellig.push_back(l.taste);
      return true;
    });
    for (quint32 t : faellig) Melden(t, false);
    UhrStellen();
  }

  // The timer runs to the earliest release held back, or not at all.
  void UhrStellen() {
    if (offen_.empty()) {
      uhr_.stop();
      return;
    }
    const auto frueheste = std::min_element(offen_.begin(), offen_.end(), [](const TLoslassen& a, const TLoslassen& b) {
                             return a.frist < b.frist;
                           })->frist;
    const auto rest = std::chrono::ceil<std::chrono::milliseconds>(frueheste - TUhr::now());
    uhr_.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, rest.count())));
  }
  // X11 and Wayland report the Linux key code plus 8.
  static void Melden(quint32 taste, bool gedrueckt) { platform::input::KeyboardFeed::linuxKey(taste - 8, gedrueckt); }

  struct TSchluessel {
    const QEvent* ereignis = nullptr;
    QEvent::Type art = QEvent::None;
    quint32 scancode = 0;
    quint64 zeit = 0;
    bool operator==(const TSchluessel&) const = default;
  };
  QWidget* fenster_;
  TSchluessel letztes_;
  std::vector<TLoslassen> offen_;
  QTimer uhr_;
};

}  // namespace

void TastaturEingabeInstallieren(QWidget* fenster) { qApp->installEventFilter(new TTastaturFilter(fenster)); }

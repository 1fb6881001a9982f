#include "run/ui/SpielTastenFilter.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <map>

namespace {

bool SpielTaste(int taste) { return taste == Qt::Key_Escape || (taste >= Qt::Key_F1 && taste <= Qt::Key_F24); }

class TSpielTastenFilter : public QObject {
 public:
  explicit TSpielTastenFilter(QWidget* fenster) : QObject(fenster), fenster_(fenster) {}

  bool eventFilter(QObject* ziel, QEvent* e) override {
    const QEvent::Type art = e->type();
    if (art != QEvent::KeyPress && art != QEvent::KeyRelease && art != QEvent::ShortcutOverride) return false;
    if (!ziel->isWidgetType() || static_cast<QWidget*>(ziel)->window() != fenster_) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (!SpielTaste(k->key())) return false;
    if (art == QEvent::KeyRelease) {
      if (!k->isAutoRepeat()) losgelassen_[k->key()] = k->timestamp();
      return false;
    }
    const auto l = losgelassen_.find(k->key());
    const bool wiederholt = k->isAutoRepeat() || (l != losgelassen_.end() && l->second != 0 && l->second == k->timestamp());
    if (!wiederholt) return false;
    // Accepting the override keeps the shortcut from acting; the press
    // that Qt then delivers to the control is taken out here as well.
    if (art == QEvent::ShortcutOverride) e->accept();
    return true;
  }

 private:
  QWidget* fenster_;
  std::map<int, quint64> losgelassen_;  // key, time stamp of its last release
};

}  // namespace

void SpielTastenWiederholungFiltern(QWidget* fenster) {
  if (fenster && qApp) qApp->installEventFilter(new TSpielTastenFilter(fenster));
}

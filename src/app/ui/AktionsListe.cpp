/*
 * Creates named actions, finds them by a linear search over their object names, and couples
 * buttons to them in both directions: a click triggers the action, a change of the action updates
 * the button.
 */
#include "app/ui/AktionsListe.h"

#include <QAction>
#include <QPushButton>

TAktionsListe::TAktionsListe() = default;
TAktionsListe::~TAktionsListe() = default;

QAction* TAktionsListe::Neu(QObject* eltern, const char* name, const QString& text, std::function<void()> tun) {
  auto a = std::make_unique<QAction>(text, eltern);
  a->setObjectName(QString::fromLatin1(name));
  QObject::connect(a.get(), &QAction::triggered, eltern, [tun = std::move(tun)] { tun(); });
  // The list owns the action although `eltern` is its parent too, so the list must be destroyed
  // before `eltern`.
  aktionen_.push_back(std::move(a));
  return aktionen_.back().get();
}

QAction* TAktionsListe::Finden(const char* name) const {
  for (const auto& a : aktionen_) {
    if (a->objectName() == QLatin1String(name)) return a.get();
  }
  return nullptr;
}

QPushButton* AktionsKnopf(QAction* a, QWidget* eltern) {
  auto* b = new QPushButton(a->text(), eltern);
  // Drops the first six characters unchecked: "ActionNeu" gives "ButtonNeu".
  b->setObjectName(QStringLiteral("Button") + a->objectName().mid(6));
  b->setAutoDefault(false);
  b->setEnabled(a->isEnabled());
  b->setVisible(a->isVisible());
  QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
  QObject::connect(a, &QAction::changed, b, [a, b] {
    b->setEnabled(a->isEnabled());
    b->setVisible(a->isVisible());
  });
  return b;
}

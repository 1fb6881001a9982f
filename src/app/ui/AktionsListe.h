#pragma once
// The named actions of an editor window and the buttons that trigger them:
// a button follows its action's enabled and visible state.
#include <functional>
#include <memory>
#include <vector>

#include <QString>

class QAction;
class QObject;
class QPushButton;
class QWidget;

class TAktionsListe {
 public:
  TAktionsListe();
  ~TAktionsListe();
  QAction* Neu(QObject* eltern, const char* name, const QString& text, std::function<void()> tun);
  // The action of that object name, none when there is none.
  QAction* Finden(const char* name) const;

 private:
  std::vector<std::unique_ptr<QAction>> aktionen_;
};

// A button named "Button" + the action's name without "Action".
QPushButton* AktionsKnopf(QAction* aktion, QWidget* eltern);

#pragma once
// The signal-box window: the routes, train reports and registers of one
// signal box of the running route, with the buttons that set and dissolve a
// route. It keeps the chosen box by name and looks it up for every use, so
// it never holds a box that was freed with its route.
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QListWidget;
class QPushButton;
class TStwStellwerk;
class TStwStellwerksVerwaltung;

class TFormStelltisch : public QWidget {
 public:
  explicit TFormStelltisch(QWidget* eltern = nullptr);

  // The interlocking administration of the loaded route; none without one.
  std::function<TStwStellwerksVerwaltung*()> Verwaltung;

  // Refills the box names.
  void Aktualisieren();
  // Chooses the box of that name and lists its routes and reports.
  void StellwerkWaehlen(const QString& name);
  // The chosen box as the administration holds it now; none.
  TStwStellwerk* Stellwerk() const;
  // "||" (1) and "O" (0): the selected route of the chosen box.
  void FahrstrasseBedienen(uint8_t modus);

  QComboBox* ComboBox1 = nullptr;
  QListWidget* ListBoxFahrstr = nullptr;
  QListWidget* ListBoxZuege = nullptr;
  QListWidget* ListBoxReg = nullptr;
  QPushButton* ButtonAktualisieren = nullptr;
  QPushButton* ButtonStellen = nullptr;
  QPushButton* ButtonAufloesen = nullptr;
  // Closes the window, as Esc does: without a window manager it has no title bar.
  QPushButton* ButtonSchliessen = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void RegisterZeigen();

  std::string gewaehlt_;
  bool gewaehltGesetzt_ = false;
  bool ersteAnzeige_ = true;
};

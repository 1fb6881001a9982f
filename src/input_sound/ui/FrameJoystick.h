#pragma once
// The assignment page of one game controller: its grid and the buttons
// that load, save, calibrate and clear its layout.
#include <QWidget>

#include <memory>

#include "input_sound/ui/ZuordnungsGitter.h"

class QFileDialog;
class QLabel;
class QPushButton;
class TJoystick;

class TFrameJoystick : public QWidget {
 public:
  TFrameJoystick(QWidget* eltern, int nummer);
  ~TFrameJoystick() override;

  // Gives the controller this page's grid and binds the buttons to it.
  void Binden(TJoystick& joystick);
  void Laden();
  void Speichern();
  void Loeschen();

  TStringGridVk* Gitter;
  QLabel* LabelGeraet;
  QPushButton *ButtonOeffnen, *ButtonSpeichern, *ButtonEigenschaften, *ButtonLoeschen;
  // Asked before every assignment is cleared (tests answer it themselves).
  std::function<bool()> LoeschenBestaetigen;
  // How the load and save dialogs are shown; empty: modally.
  std::function<bool(QFileDialog&)> DialogZeigen;

 protected:
  bool eventFilter(QObject* ziel, QEvent* e) override;

 private:
  std::unique_ptr<TGitterTabelle> tabelle_;
  TJoystick* joystick_ = nullptr;
};

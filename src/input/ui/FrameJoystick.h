#pragma once
// The assignment page of one game controller: its name over the device
// page's grid and buttons.
#include "input/ui/FrameGeraet.h"

class QLabel;
class TJoystick;

class TFrameJoystick : public TFrameGeraet {
 public:
  TFrameJoystick(QWidget* eltern, int nummer);

  void Binden(TJoystick& joystick);

  QLabel* LabelGeraet;
};

/*
 * Puts a game controller's name above the device page, which does the rest.
 */
#include "input/ui/FrameJoystick.h"

#include <QBoxLayout>
#include <QLabel>

#include "input/RovuJoystick.h"

namespace {

constexpr unsigned kJoystickZeile = 30;  // "joystick.xml" in the file-type table

}  // namespace

TFrameJoystick::TFrameJoystick(QWidget* eltern, int nummer)
    : TFrameGeraet(eltern, "joystick.xml", {kJoystickZeile}, true) {
  setObjectName(QStringLiteral("Frm%1").arg(nummer));
  LabelGeraet = new QLabel(this);
  // The base constructor made this layout a vertical box, so the cast holds and place 0 lies above
  // the grid.
  static_cast<QBoxLayout*>(layout())->insertWidget(0, LabelGeraet);
}

void TFrameJoystick::Binden(TJoystick& j) {
  LabelGeraet->setText(QString::fromStdString(j.Bezeichnung()));
  TFrameGeraet::Binden(j);
}

#pragma once
// The "enabled colour" of the program's own controls: an enabled control
// shows the window (base) colour, a disabled one the button face.
class QWidget;

void FreigabeFarbeAnwenden(QWidget* steuerelement);

#pragma once
// The look adaptation. On this desktop the platform theme already gives
// every window its fonts, its own task-bar button and themed tree views, so
// what remains is the choice of the form and memo fonts: the modern faces
// when they are installed, otherwise the desktop's own fonts stay.
class QWidget;

// Gives the window and every control in it the form font, and text areas
// the memo font, when those faces are installed.
void VistaFormAnpassen(QWidget* formular);
// Every top-level window already has its own task-bar button here; nothing
// to register.
inline void VistaFormklasseAnpassen(const char* /*klasse*/, bool /*hauptfenster*/) {}

/*
 * Injects key events through a display connection of its own, held from constructor to destructor;
 * where it could not be opened, typing returns false and the focus query 0.
 */
#include "XTasten.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

TXTasten::TXTasten() : anzeige_(XOpenDisplay(nullptr)) {}

TXTasten::~TXTasten() {
  if (anzeige_) XCloseDisplay(static_cast<Display*>(anzeige_));
}

bool TXTasten::Tippen(const std::string& name, double halten) {
  auto* d = static_cast<Display*>(anzeige_);
  if (!d) return false;
  const KeySym symbol = XStringToKeysym(name.c_str());
  const KeyCode taste = symbol == NoSymbol ? 0 : XKeysymToKeycode(d, symbol);
  if (!taste) return false;
  // The server holds the release back by its delay: the hold is real time.
  XTestFakeKeyEvent(d, taste, True, CurrentTime);
  // The delay is in milliseconds: 1.5 s gives 1500.
  XTestFakeKeyEvent(d, taste, False, static_cast<unsigned long>(halten * 1000));
  // Xlib buffers requests; unflushed, both key events could stay unsent.
  XFlush(d);
  return true;
}

unsigned long TXTasten::Fokus() const {
  auto* d = static_cast<Display*>(anzeige_);
  if (!d) return 0;
  Window fokus = 0;
  int zurueck = 0;
  XGetInputFocus(d, &fokus, &zurueck);
  return fokus;
}

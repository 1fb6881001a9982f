#pragma once
// Feeds the key events of a window (whichever of its controls has the
// focus) into the shared key-state table the keyboard device reads, a
// release a moment late (the window system's key repeat must not end a
// held key); deactivating the window releases every key.
class QWidget;

void TastaturEingabeInstallieren(QWidget* fenster);

#pragma once
// Feeds the key events of a window (whichever of its controls has the
// focus) into the shared key-state table the keyboard device reads;
// deactivating the window releases every key.
class QWidget;

void TastaturEingabeInstallieren(QWidget* fenster);

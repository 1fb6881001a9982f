#pragma once
// The printout of a keyboard layout: the on-screen keyboard of `fenster`
// in its colours, then a legend of every assigned key by group colour.
class QPagedPaintDevice;
class QWidget;
class TTastatur;

void TastaturDrucken(TTastatur& tastatur, QWidget* fenster, QPagedPaintDevice& drucker);

#pragma once
// Windows that fit the screen they are shown on: a window whose controls ask
// for more room than the screen has shows them in a scroll area, its foot row
// of buttons (OK, Abbrechen...) below it and always in reach, and no window
// is shown larger than the screen's free area.
#include <QMargins>
#include <QSize>

class QWidget;

// The frame a window system is taken to draw around a window not shown yet.
QMargins VermuteterRahmen();

// Before `fenster` (a top-level) is first shown: when its layout's minimum,
// with `rahmen` around it, exceeds the free area of its screen, what it shows
// except its foot row of buttons moves into a scroll area. A main window
// scrolls its central widget. Returns whether it did.
bool InhaltRollbarMachen(QWidget* fenster, const QMargins& rahmen);

// As `fenster` is shown: its size, with `rahmen` around it, cut to the free
// area of its screen (grown back towards what it asked for before its
// content scrolled), and its minimum size too, so that it can be made to fit.
void GroesseEinpassen(QWidget* fenster, const QMargins& rahmen);

// The least size to place `fenster` at beside other windows: its minimum, or
// for a window whose content scrolls because the screen is too small, the
// size it asked for, cut to the screen's free area.
QSize PlatzierungsMindestgroesse(const QWidget* fenster, const QMargins& rahmen);

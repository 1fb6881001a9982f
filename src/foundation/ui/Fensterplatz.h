#pragma once
// Where the program's side windows go and how they leave again, with or
// without a window manager: without one (a kiosk, a virtual display) a window
// stays where it is put, has no title bar to close it by and is never raised
// by a click, so the program places every side window beside the windows
// already shown, gives it a button and the Esc key to close it, and brings a
// modal dialog up above everything.
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QBoxLayout;
class QDialog;
class QAbstractItemView;
class QPushButton;
class QSplitter;
class QWidget;

// The largest rectangles of `verfuegbar` that none of `belegt` covers.
std::vector<QRect> FreieFlaechen(const QRect& verfuegbar, const std::vector<QRect>& belegt);

// The outer rectangle for a window of outer size `groesse` on the screen area
// `verfuegbar` beside the windows `belegt`: the first free rectangle that
// holds it whole, else the free one that shows most of it, cut to its size
// when that keeps at least `mindest`. With no such place it goes to the top
// right corner of the area, over the others, cut to `mindest` at most.
QRect FreienPlatzWaehlen(QSize groesse, QSize mindest, const QRect& verfuegbar, const std::vector<QRect>& belegt);

// Places the top-level `fenster` beside every other visible window of the
// program (its frame taken as large as the main window's).
void NebenfensterPlatzieren(QWidget* fenster);
// Places the top-level `fenster`, a window to work in (an editor), at its own
// size, cut to the screen: beside every other visible window of the program
// when it fits there whole, else over them but below their title and menu
// bars, which stay in sight and usable.
void ArbeitsfensterPlatzieren(QWidget* fenster);
// From now on `fenster` is placed so whenever it is shown over another
// window of the program, unless the user moved it away from where it was put
// last (through a window manager).
void NebenfensterBegleiten(QWidget* fenster);

// From now on (once per program) every window of the program that takes the
// keyboard gives it back, when it is hidden, to the window that had it when
// it was shown, and a modal dialog that would cover a main window's title or
// menu bar where it is shown by default is placed below them. A window
// manager does the first by itself; without one a window hidden moves no
// keyboard and the keys go to whatever window lies under the pointer.
void FensterBegleitungEinrichten();
// Gives the top-level `fenster`, just shown at the user's command, the
// keyboard, so that Esc closes it at once; it gives it back when hidden
// again (FensterBegleitungEinrichten). A window manager does both by itself;
// without one a window shown or hidden moves no keyboard.
void TastaturUebernehmen(QWidget* fenster);

// Esc pressed anywhere in `fenster` that its control leaves unused calls
// `schliessen`.
void EscSchliesst(QWidget* fenster, std::function<void()> schliessen);
// A button "Schließen" at the end of `leiste` and the Esc key anywhere in the
// window close `fenster`.
QPushButton* SchliessenErmoeglichen(QWidget* fenster, QBoxLayout* leiste);

// Widens the first pane of the two of `teiler` so that the view `liste`
// shows lines `inhalt` pixels wide without a horizontal scroll bar, up to
// half of the splitter.
void ListeGanzZeigen(QSplitter* teiler, const QAbstractItemView& liste, int inhalt);

// Runs the modal `dialog` above every window of the program, including those
// that stay on top (the order page, the train data), so it is seen and
// answered at once.
int UeberAllemAusfuehren(QDialog& dialog);

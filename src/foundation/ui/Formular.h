#pragma once
// Window placement and the state of a dialog's controls, kept per window
// under HKEY_CURRENT_USER "Software\Rovu3\3DEditor\Formular\<window name>",
// and the setup every dialog runs when it is created.
#include <functional>
#include <string>

#include <QMargins>
#include <QRect>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Sets the border width and lets the window size itself to its contents once.
void FormularSkalieren(QWidget* fenster, int randBreite);
// Stores position, size and every named check box, radio button (".Checked"),
// button group (".ItemIndex") and line edit (".Text"); writes nothing when
// "Software" does not exist.
void FormularSpeichern(QWidget* fenster, bool ini);
// Restores what FormularSpeichern stored (size only for resizable windows);
// changes nothing when the keys are missing. Missing values read as 0, false or "".
void FormularLaden(QWidget* fenster, bool ini);

// The client rectangle `gewuenscht` made to fit, with the frame `rahmen`
// around it, into the screen area `verfuegbar`: cut to the area's size, then
// moved in at the right and bottom, then at the left and top.
QRect FensterEinpassen(const QRect& gewuenscht, const QMargins& rahmen, const QRect& verfuegbar);
// Gives `fenster` the client rectangle `gewuenscht`, fitted into the free
// area of the screen the rectangle's centre lies on (else the window's own).
// A window never grows beyond its screen, whatever was asked or stored.
void FensterPlatzieren(QWidget* fenster, const QRect& gewuenscht);

// The row of "OK" (the default button, accepts) and "Abbrechen" (rejects) at
// the right of a dialog's foot; the caller places the returned layout.
QHBoxLayout* OkAbbrechenLeiste(QDialog* dialog, QPushButton*& ok, QPushButton*& abbrechen);

// Shows "_Docu\RovuDoku_Deutsch.pdf" of the program folder in the help window
// that the application installs; without one the desktop's viewer opens it.
void HandbuchOeffnen();
using THandbuchFenster = std::function<void(const std::string& pdfPfad)>;
void HandbuchFensterSetzen(THandbuchFenster fenster);

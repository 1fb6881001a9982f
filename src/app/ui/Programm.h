#pragma once
// The program body: brings the simulator up, runs it until the main window
// closes and takes it down again.
class QApplication;

// Needs the application object; returns the program's exit code.
int ProgrammAusfuehren(QApplication& anwendung);

// Qt's own dialogs and buttons (file dialog, Yes/No, printing) speak the
// program's language: installs Qt's German translations once. False, with a
// report, when they are not installed on this machine.
bool QtUebersetzungLaden(QApplication& anwendung);

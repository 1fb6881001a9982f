#pragma once
// The program body: brings the simulator up, runs it until the main window
// closes and takes it down again.
class QApplication;

// Needs the application object; returns the program's exit code.
int ProgrammAusfuehren(QApplication& anwendung);

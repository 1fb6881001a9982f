#pragma once
// The road every print command of the program takes: the print dialog, then
// the print job on the chosen printer or into the chosen PDF file.
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// Shows the print dialog for `drucker`. True when the user chose to print:
// on a printer of this machine, or into a file ("Print to File (PDF)"), which
// needs no printer at all.
bool DruckdialogAusfuehren(QPrinter& drucker, QWidget* eltern);

// Begins the print job on `maler`; a job that cannot begin (a PDF file that
// cannot be written, a printer that went away) is reported with its target.
bool DruckBeginnen(QPainter& maler, QPagedPaintDevice& drucker);

/*
 * Shows the print dialog and then starts the painter on the chosen device; both steps answer with
 * a bool, so a caller can stop before it draws anything.
 */
#include "foundation/ui/Drucken.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "foundation/RovuMeldungen.h"

namespace {

bool InDatei(const QPrinter& drucker) {
  return drucker.outputFormat() == QPrinter::PdfFormat && !drucker.outputFileName().isEmpty();
}

}  // namespace

bool DruckdialogAusfuehren(QPrinter& drucker, QWidget* eltern) {
  QPrintDialog dialog(&drucker, eltern);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Without a printer only paper is impossible: a file is still written.
  return InDatei(drucker) || !QPrinterInfo::availablePrinters().isEmpty();
}

bool DruckBeginnen(QPainter& maler, QPagedPaintDevice& drucker) {
  if (maler.begin(&drucker)) return true;
  QString ziel;
  // A device that is not a QPrinter leaves the target empty, and the message goes out without a
  // name.
  if (const auto* p = dynamic_cast<const QPrinter*>(&drucker)) ziel = InDatei(*p) ? p->outputFileName() : p->printerName();
  MeldungAusgeben(ziel.toStdString(), "Drucken nicht möglich", 2);
  return false;
}

#pragma once
// The reader the help window shows the manual in. It lives in a library of
// its own beside the program (rovu_pdfleser), loaded when the manual is first
// shown: the PDF libraries behind it are many and large, and most starts of
// the program never open the manual.
#include <memory>
#include <string>

class QWidget;

class TPdfLeser {
 public:
  virtual ~TPdfLeser() = default;
  // The reader's widget, a child of the widget it was made for.
  virtual QWidget* Ansicht() = 0;
  // Shows the PDF at `pfad`; false when it cannot be read.
  virtual bool Laden(const std::string& pfad) = 0;
  virtual int Seitenzahl() const = 0;
  // The document's title from its metadata ("" when it has none).
  virtual std::string Titel() const = 0;
};

// The reader library's one export: makes a reader under `eltern`.
using TPdfLeserErzeugen = TPdfLeser* (*)(QWidget* eltern);
inline constexpr const char* kPdfLeserErzeugen = "RovuPdfLeserErzeugen";

// Loads the reader library on the first call and makes a reader under
// `eltern`; nullptr with the reason in `fehler` when the library is missing
// or broken.
std::unique_ptr<TPdfLeser> PdfLeserErzeugen(QWidget* eltern, std::string& fehler);

#include "app/ui/PdfLeser.h"

#include <mutex>

#include "foundation/RovuVerzeichnisse.h"
#include "platform/dynlib/DynamicLibrary.h"

namespace {

// The reader library's maker, loaded once: beside the program, as it is
// installed; else where it was built, for programs started elsewhere in the
// build folder (the tests). Nullptr with the reasons in `fehler`.
TPdfLeserErzeugen ErzeugerLaden(std::string& fehler) {
  // Never unloaded: Qt keeps objects of the reader (its page renderer's
  // thread, deferred deletions) until the application goes, and their code
  // must still be there then.
  static platform::DynamicLibrary& bibliothek = *new platform::DynamicLibrary;
  static TPdfLeserErzeugen erzeugen = nullptr;
  static std::string gruende;
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    for (const std::string& pfad : {Programmverzeichnis + ROVU_PDFLESER_DATEI, std::string(ROVU_PDFLESER_BAUPFAD)}) {
      if (bibliothek.open(pfad)) erzeugen = bibliothek.function<TPdfLeserErzeugen>(kPdfLeserErzeugen);
      if (erzeugen) return;
      gruende += (gruende.empty() ? "" : "; ") + bibliothek.error();
    }
  });
  if (!erzeugen) fehler = "Der PDF-Leser fehlt: " + gruende;
  return erzeugen;
}

}  // namespace

std::unique_ptr<TPdfLeser> PdfLeserErzeugen(QWidget* eltern, std::string& fehler) {
  const TPdfLeserErzeugen erzeugen = ErzeugerLaden(fehler);
  if (!erzeugen) return nullptr;
  std::unique_ptr<TPdfLeser> leser(erzeugen(eltern));
  if (!leser) fehler = "Der PDF-Leser konnte nicht erstellt werden";
  return leser;
}

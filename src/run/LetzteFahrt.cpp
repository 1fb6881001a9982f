/*
 * Copies a train's recording and run details into a value that outlives the train.
 */
#include "run/LetzteFahrt.h"

#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"

// Defaulted here because the header only forward-declares TFahrtenschreiber, and unique_ptr needs
// the complete type to delete it.
TLetzteFahrt::TLetzteFahrt() = default;
TLetzteFahrt::~TLetzteFahrt() = default;
TLetzteFahrt::TLetzteFahrt(TLetzteFahrt&&) noexcept = default;
TLetzteFahrt& TLetzteFahrt::operator=(TLetzteFahrt&&) noexcept = default;

bool TLetzteFahrt::Vorhanden() const { return Schreiber && !Schreiber->Eintraege.empty(); }

TLetzteFahrt LetzteFahrtAus(TZug& zug) {
  TLetzteFahrt fahrt;
  if (!zug.Fahrtenschreiber || zug.Fahrtenschreiber->Eintraege.empty()) return fahrt;
  // Has to run before Kopieren, or the copy would miss the totals.
  zug.ErgebnisFestschreiben();
  fahrt.Schreiber = std::make_unique<TFahrtenschreiber>();
  fahrt.Schreiber->Kopieren(*zug.Fahrtenschreiber);
  fahrt.Zugname = zug.Zugname();
  fahrt.Zuglauf = zug.Zuglauf;
  fahrt.StreckenendeAngefahren = zug.StreckenendeAngefahren;
  return fahrt;
}

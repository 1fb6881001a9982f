// Editing a data file's Info through the file-information dialog.
#include <mutex>

#include "foundation/DateiInfoFelder.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXMLObjekt.h"

namespace {

// Guards g_dialog, which may be set and fetched on different threads.
std::mutex g_dialogMutex;
TInfoDialog g_dialog;

}  // namespace

void InfoDialogSetzen(TInfoDialog dialog) {
  std::lock_guard lock(g_dialogMutex);
  g_dialog = std::move(dialog);
}

bool TRovuXMLObjekt::InfoBearbeiten() {
  TInfoDialog dialog;
  {
    // Only the copy is made under the lock; held while the dialog is open, it would block
    // InfoDialogSetzen.
    std::lock_guard lock(g_dialogMutex);
    dialog = g_dialog;
  }
  if (!dialog) {
    MeldungAusgeben("", "Kein Dialog für die Datei-Information vorhanden", 0);
    return false;
  }
  TDateiInfoFelder felder = DateiInfoFelderAusInfo(Info);
  // A false from the dialog leaves Info and Geaendert untouched.
  if (!dialog(felder)) return false;
  DateiInfoFelderInInfo(felder, Info);
  Geaendert = true;
  return true;
}

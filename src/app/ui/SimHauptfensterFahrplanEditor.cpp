// The main window's timetable commands: a new, empty timetable, and the
// timetable editor on the loaded one with the route loaded for it.
#include "app/ui/FahrplanEditorForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/RovuMeldungen.h"
#include "run/StwFahrplan.h"

void TFormSimHauptfenster::FahrplanNeu() {
  LaufVerlassen();
  Sitzung.FahrplanNeu();
  AktionAusfuehren("Action_Fahrplan_Editor");
}

void TFormSimHauptfenster::LaufVerlassen() {
  // An ended run keeps its trains and scene for "Simulation fortsetzen"; an
  // editor works on the timetable as its file has it, as after "Fahrplan
  // neu starten...".
  if (Sitzung.Laufzustand == LaufzustandBeendet) Sitzung.FahrplanNeustarten();
}

void TFormSimHauptfenster::FahrplanEditor() {
  LaufVerlassen();
  Sitzung.StreckeLaden(1);
  TStwFahrplan::EditorFabrikSetzen([this](TStwFahrplan& f) -> std::unique_ptr<TFahrplanEditor> {
    auto form = std::make_unique<TFormFahrplanEditor>(f, Sitzung.Strecke.get(), Sitzung.Stellwerke.get(), this);
    if (FahrplanEditorZeigen) form->FormZeigen = FahrplanEditorZeigen;
    return form;
  });
  const int32_t ergebnis = Sitzung.Fahrplan->Bearbeiten();
  TStwFahrplan::EditorFabrikSetzen({});
  if (ergebnis == 1) {
    Sitzung.FahrplanBearbeitet(true);
  } else if (ergebnis == 2) {
    Sitzung.FahrplanBearbeitet(false);
    ModulbaumFuellen();
  } else {
    MeldungAusgeben("", "Unbekannte Rückgabe von: Fahrplan.Bearbeiten", 2);
  }
}

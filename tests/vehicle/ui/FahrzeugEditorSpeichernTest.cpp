// Saving a vehicle from its editor: a failure is shown in a box, a file cut
// short is written over only when the user agrees.
#include <gtest/gtest.h>

#include "DemoKopie.h"
#include "EditorSpeichern.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "vehicle/ui/FahrzeugEditorForm.h"

TEST(FahrzeugEditorSpeichern, AFailureShowsABoxAndACutFileIsWrittenOverOnlyWhenAgreed) {
  QtAnwendung();
  testsupport::DemoKopie demo{"Fahrzeuge", "Sound"};
  testsupport::MeldungsMitschnitt meldungen;
  std::unique_ptr<TFormFahrzeugEditor> editor;
  testsupport::EditorSpeichernPruefen(
      demo.path() / "Fahrzeuge/Demo/Triebwagen.fzg",
      [&editor] {
        editor = std::make_unique<TFormFahrzeugEditor>();
        return editor->Laden("Fahrzeuge\\Demo\\Triebwagen.fzg");
      },
      [&editor] { return editor->Speichern(); });
}

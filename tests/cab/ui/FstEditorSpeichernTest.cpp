// Saving a cab from its editor: a failure is shown in a box, a file cut
// short is written over only when the user agrees.
#include <gtest/gtest.h>

#include "DemoKopie.h"
#include "EditorSpeichern.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "cab/ui/FstEditorForm.h"

TEST(FstEditorSpeichern, AFailureShowsABoxAndACutFileIsWrittenOverOnlyWhenAgreed) {
  QtAnwendung();
  testsupport::DemoKopie demo{"Fahrzeuge", "Sound"};
  testsupport::MeldungsMitschnitt meldungen;
  std::unique_ptr<TFormFstEditor> editor;
  testsupport::EditorSpeichernPruefen(
      demo.path() / "Fahrzeuge/Demo/Elektrolok.ftd",
      [&editor] {
        editor = std::make_unique<TFormFstEditor>();
        return editor->Laden("Fahrzeuge\\Demo\\Elektrolok.ftd");
      },
      [&editor] { return editor->Speichern(); });
}

// The main window's command for the landscape editor: it opens the editor (not
// modal: the main window stays usable beside it),
// which lends the scene's central object its own lists while it is open and
// gives the run's back when it closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/SimHauptfensterForm.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/Formular.h"
#include "models/ui/LandschaftEditorForm.h"

namespace {

TEST(LandschaftsEditorBefehl, OpensTheEditorAndGivesTheSceneBackWhenItCloses) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  TSimEinstellungen simEinstellungen;
  const testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen(SimEinstellungen, &simEinstellungen);
  {
    TFormSimHauptfenster fenster;
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
    ASSERT_NE(ZentralObjekt, nullptr);
    TGlobaleListen* listen = ZentralObjekt->GlobaleListen;
    TRovuD3DEinstellungen* einstellungen = ZentralObjekt->Einstellungen;
    ASSERT_TRUE(fenster.Aktion("Action_Editor_Landschaft")->isEnabled());
    fenster.AktionAusfuehren("Action_Editor_Landschaft");
    auto* editor = fenster.findChild<TFormLandschaftEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowModality(), Qt::NonModal);
    EXPECT_EQ(ZentralObjekt->Einstellungen, &editor->Host.Einstellungen);
    EXPECT_TRUE(ZentralObjekt->Einstellungen->Editormodus);
    editor->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fenster.findChild<TFormLandschaftEditor*>(), nullptr);
    EXPECT_EQ(ZentralObjekt->GlobaleListen, listen);
    EXPECT_EQ(ZentralObjekt->Einstellungen, einstellungen);
  }
}

}  // namespace

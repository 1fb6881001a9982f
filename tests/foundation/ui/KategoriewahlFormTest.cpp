/*
 * Checks editing a category tree by hand and its round trip through a file. A small tree is
 * loaded, one node is added at the top level and one below a selected node, and the result is
 * saved and loaded into a second form for comparison.
 */
#include "foundation/ui/KategoriewahlForm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "DialogSchritt.h"
#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"

TEST(KategoriewahlForm, AddedFieldsGoUnderTheSelectionAndSurviveSaveAndLoad) {
  QtAnwendung();
  testsupport::TempDir daten;
  const testsupport::Datenordner datenordner(daten.path());
  daten.write("_Setup/colouring.txt", "Rot\r\n\tHell\r\n");

  TFormKategoriewahl form;
  ASSERT_TRUE(form.BaumLaden(KategorieDateiFarben));
  form.show();
  form.activateWindow();
  // The keys below go to the application's focus widget, which exists only once the window is
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 30000));
  EXPECT_EQ(form.Kategorie(), "");
  // Nothing selected: a new top-level node, named by typing.
  Klick(form.ButtonFeldHinzufuegen);
  QTest::keyClicks(QApplication::focusWidget(), "Blau");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTreeWidget* baum = form.TreeViewFarben;
  Klick(form.ButtonAufklappen);
  // Rot is still the first top-level node, since the new one was appended after it.
  QTreeWidgetItem* hell = baum->topLevelItem(0)->child(0);
  QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, baum->visualItemRect(hell).center());
  EXPECT_EQ(form.Kategorie(), "\\Rot\\Hell");
  Klick(form.ButtonFeldHinzufuegen);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // left with an empty text

  // Escape ends the editing but keeps the new node, so Hell has a child with an empty text, and
  // that child must survive the file too.
  const TKategorieBaum erwartet = {{"Rot", {{"Hell", {{"", {}}}}}}, {"Blau", {}}};
  EXPECT_EQ(form.Baum(), erwartet);
  ASSERT_TRUE(form.Speichern("_Setup\\neu.txt"));
  TFormKategoriewahl zweite;
  ASSERT_TRUE(zweite.Laden("_Setup\\neu.txt"));
  EXPECT_EQ(zweite.Baum(), erwartet);
  Klick(form.ButtonZuklappen);
  EXPECT_FALSE(baum->topLevelItem(0)->isExpanded());
}

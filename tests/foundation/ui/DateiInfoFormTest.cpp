/*
 * Drives the file information dialog with simulated keys and clicks and checks what reaches the
 * object behind it. A test first queues a step with ImDialog and then calls InfoBearbeiten, which
 * blocks in the dialog's event loop; the step runs there, makes its checks, and closes the dialog
 * with OK or Cancel. After the call returns, the test compares the object's Info and its Geaendert
 * flag. Dialogs opened from the first one are handled by steps queued inside the outer step.
 */
#include "foundation/ui/DateiInfoForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "DialogSchritt.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLObjekt.h"
#include "foundation/ui/AutorabfrageForm.h"
#include "foundation/ui/KategoriewahlForm.h"

namespace {

// Gives each test an object with one author, an end date but no start date, and a category. The
// environment and dialog hooks are global, so TearDown resets them and no later test meets the
// lambda installed here.
class DateiInfoForm : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    DateiInfoDialogEinrichten();
    // The current user that a newly added author is filled from. Only the ID and name are expected
    // to show up in the author dialog's checks: the effort of 3 and the remark "x" must not be
    // carried over.
    XMLObjektUmgebungSetzen({[] { return TAutor{5, "Ich", "ich@example.org", 3, "x"}; }, {}});
    objekt_ = std::make_unique<TRovuXMLObjekt>();
    TInfo info;
    info.Dateiname = "Objekte\\Haus.ls3";
    info.Version = "A.1";
    info.Autoren = {{7, "Erika", "erika@example.org", 1.5f, "Modell"}};
    info.ObjektID = 12;
    info.Lizenz = 1;
    // A day count with a fraction: 45000 is 15 March 2023 and .75 is 18:00. The date field shows
    // no time, so the fraction reveals whether an untouched date is written back unchanged.
    info.EinsatzBis = 45000.75;
    info.Beschreibung = "Erste Zeile;Zweite Zeile;";
    info.DateiKategorie = "\\Alt";
    objekt_->InfoSetzen(info);
    // Cleared after InfoSetzen, so that a flag found set later comes from the dialog.
    objekt_->Geaendert = false;
  }
  void TearDown() override {
    InfoDialogSetzen({});
    XMLObjektUmgebungSetzen({});
  }
  testsupport::TempDir daten_;
  // Built from the path of daten_, so it has to be declared after it; members are constructed in
  // declaration order and destroyed in reverse.
  testsupport::Datenordner datenordner_{daten_.path()};
  std::unique_ptr<TRovuXMLObjekt> objekt_;
};

// Selects the old content first, so the typed keys replace it instead of being inserted into it.
void Ersetzen(QLineEdit* feld, const char* text) {
  feld->selectAll();
  QTest::keyClicks(feld, text);
}

}  // namespace

TEST_F(DateiInfoForm, ShowsTheInfoAndOkTakesWhatWasTyped) {
  // Has to be queued before InfoBearbeiten: that call does not return until the dialog closes, and
  // the step is what closes it.
  ImDialog<TFormDateiInfo>([](TFormDateiInfo& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Datei-Information");
    EXPECT_EQ(d.LabeledEditVkDateiname->text().toStdString(), "Objekte\\Haus.ls3");
    EXPECT_TRUE(d.LabeledEditVkVersion->isReadOnly());
    // Each ";" in the stored text stands for a line end, and the last one does not produce an
    // empty third line in the memo.
    EXPECT_EQ(d.MemoBeschreibung->toPlainText().toStdString(), "Erste Zeile\nZweite Zeile");
    EXPECT_EQ(d.ComboBoxVkLizenz->currentText().toStdString(), "Public Domain");
    // No date from: ticked and disabled; the date to is shown.
    EXPECT_TRUE(d.CheckBoxEinsatzAbKeineAngabe->isChecked());
    EXPECT_FALSE(d.DateTimePickerEinsatzAb->isEnabled());
    EXPECT_FALSE(d.CheckBoxEinsatzbisKeineAngabe->isChecked());
    EXPECT_EQ(d.DateTimePickerEinsatzBis->date(), QDate(2023, 3, 15));
    ASSERT_EQ(d.ListBoxAutoren->count(), 1);
    // The comparison stops after "1", so it does not depend on how the fraction of 1.5 is written.
    EXPECT_TRUE(d.ListBoxAutoren->item(0)->text().startsWith("ID: 7; Aufwand: 1"));

    Ersetzen(d.LabeledEditVkObjektID, "4711");
    // Two steps down take the selection from index 1 to 3, the value expected in Lizenz below.
    QTest::keyClick(d.ComboBoxVkLizenz, Qt::Key_Down);
    QTest::keyClick(d.ComboBoxVkLizenz, Qt::Key_Down);
    // Ctrl+End puts the cursor behind the last line, so Return opens a third one.
    QTest::keyClick(d.MemoBeschreibung, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(d.MemoBeschreibung, Qt::Key_Return);
    QTest::keyClicks(d.MemoBeschreibung, "Dritte; Zeile");
    Klick(d.ButtonOK);
  });
  EXPECT_TRUE(objekt_->InfoBearbeiten());
  const TInfo& info = objekt_->Info;
  EXPECT_EQ(info.ObjektID, 4711);
  EXPECT_EQ(info.Lizenz, 3);
  // The semicolon typed in the third line comes back as a comma, since a stored ";" would split
  // that line in two.
  EXPECT_EQ(info.Beschreibung, "Erste Zeile;Zweite Zeile;Dritte, Zeile;");
  EXPECT_EQ(info.EinsatzAb, 0);
  EXPECT_EQ(info.EinsatzBis, 45000.75);  // the day was not touched: the time stays
  EXPECT_EQ(info.DateiKategorie, "\\Alt");
  EXPECT_EQ(info.Autoren.size(), 1u);
  EXPECT_TRUE(objekt_->Geaendert);
}

TEST_F(DateiInfoForm, CancelLeavesTheObjectAndItsChangedFlagAlone) {
  ImDialog<TFormDateiInfo>([](TFormDateiInfo& d) {
    Klick(d.CheckBoxEinsatzbisKeineAngabe);
    EXPECT_FALSE(d.DateTimePickerEinsatzBis->isEnabled());
    // Day 0 of the day count, which is what the field falls back to when no date is given.
    EXPECT_EQ(d.DateTimePickerEinsatzBis->date(), QDate(1899, 12, 30));
    Klick(d.CheckBoxEinsatzAbKeineAngabe);
    EXPECT_TRUE(d.DateTimePickerEinsatzAb->isEnabled());
    Ersetzen(d.LabeledEditVkObjektID, "1");
    Ersetzen(d.LabeledEditVkKategorie, "\\Neu");
    Klick(d.ButtonAbbrechen);
  });
  // A copy, not a reference: it must keep the values from before the dialog for the comparisons
  // below.
  const TInfo vorher = objekt_->Info;
  EXPECT_FALSE(objekt_->InfoBearbeiten());
  EXPECT_EQ(objekt_->Info.ObjektID, vorher.ObjektID);
  EXPECT_EQ(objekt_->Info.EinsatzBis, vorher.EinsatzBis);
  EXPECT_EQ(objekt_->Info.DateiKategorie, "\\Alt");
  EXPECT_FALSE(objekt_->Geaendert);
}

TEST_F(DateiInfoForm, AuthorsAreAddedAsTheCurrentUserAndEditedByDoubleClick) {
  ImDialog<TFormDateiInfo>([](TFormDateiInfo& d) {
    // Queued before the action is triggered, because the author dialog blocks inside trigger().
    // The outer step goes on only after the inner one has clicked OK, so the list already has two
    // entries at the next check.
    ImDialog<TFormAutorabfrage>([](TFormAutorabfrage& a) {
      EXPECT_EQ(a.windowTitle().toStdString(), "Autorenabfrage");
      EXPECT_EQ(a.LabeledEditVkAutorID->text().toStdString(), "5");
      EXPECT_EQ(a.LabeledEditVkAutor->text().toStdString(), "Ich");
      EXPECT_EQ(a.LabeledEditVkAufwand->text().toStdString(), "0");
      EXPECT_EQ(a.LabeledEditVkBemerkung->text().toStdString(), "");
      // Typed with a decimal comma; the stored effort must still be 2.5.
      Ersetzen(a.LabeledEditVkAufwand, "2,5");
      Klick(a.ButtonOK);
    });
    d.AktionAutorAnfuegen->trigger();
    ASSERT_EQ(d.ListBoxAutoren->count(), 2);

    ImDialog<TFormAutorabfrage>([](TFormAutorabfrage& a) {
      EXPECT_EQ(a.LabeledEditVkAutor->text().toStdString(), "Erika");
      EXPECT_EQ(a.LabeledEditVkAufwand->text().toStdString(), "1.5");
      Ersetzen(a.LabeledEditVkAutor, "Erika M.");
      Klick(a.ButtonOK);
    });
    QListWidget* liste = d.ListBoxAutoren;
    const QPoint zeile = liste->visualItemRect(liste->item(0)).center();
    // The single click selects the row before the double click opens the editor for it.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zeile);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, zeile);
    Klick(d.ButtonOK);
  });
  ASSERT_TRUE(objekt_->InfoBearbeiten());
  const TAutoren& autoren = objekt_->Info.Autoren;
  ASSERT_EQ(autoren.size(), 2u);
  EXPECT_EQ(autoren[0].AutorName, "Erika M.");
  EXPECT_EQ(autoren[0].AutorEmail, "erika@example.org");
  EXPECT_EQ(autoren[1].AutorID, 5);
  EXPECT_FLOAT_EQ(autoren[1].AutorAufwand, 2.5f);
}

TEST_F(DateiInfoForm, CategoryIsThePathOfTheNodePickedInTheTree) {
  // Leading tabs give the depth: Stellwerk lies under Bahnhof, which lies under Gebäude.
  daten_.write("_Setup/categories.txt", "Gebäude\r\n\tBahnhof\r\n\t\tStellwerk\r\nFahrzeuge\r\n");
  ImDialog<TFormDateiInfo>([](TFormDateiInfo& d) {
    ImDialog<TFormKategoriewahl>([](TFormKategoriewahl& k) {
      EXPECT_EQ(k.windowTitle().toStdString(), "Kategoriewahl");
      // The nodes have to be expanded first, since visualItemRect gives no usable rectangle for an
      // item inside a collapsed branch.
      Klick(k.ButtonAufklappen);
      QTreeWidget* baum = k.TreeViewFarben;
      QTreeWidgetItem* stellwerk = baum->topLevelItem(0)->child(0)->child(0);
      QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, baum->visualItemRect(stellwerk).center());
      Klick(k.ButtonOK);
    });
    Klick(d.BitBtnFarbe);
    EXPECT_EQ(d.LabeledEditVkKategorie->text().toStdString(), "\\Gebäude\\Bahnhof\\Stellwerk");
    Klick(d.ButtonOK);
  });
  ASSERT_TRUE(objekt_->InfoBearbeiten());
  EXPECT_EQ(objekt_->Info.DateiKategorie, "\\Gebäude\\Bahnhof\\Stellwerk");
}

TEST_F(DateiInfoForm, WithoutACategoryFileTheTreeDialogDoesNotOpen) {
  testsupport::MeldungsMitschnitt meldungen;
  bool geoeffnet = false;
  ImDialog<TFormDateiInfo>([&geoeffnet](TFormDateiInfo& d) {
    // A watcher for a tree dialog that should not appear. If one opened, the timer would fire in
    // its event loop, note it and reject it, so the test fails instead of hanging.
    QTimer::singleShot(0, [&geoeffnet] {
      if (auto* k = dynamic_cast<TFormKategoriewahl*>(QApplication::activeModalWidget())) {
        geoeffnet = true;
        k->reject();
      }
    });
    Klick(d.BitBtnFarbe);
    // Lets the watcher run now if no inner event loop did; the active modal window is then the
    // info dialog, and the cast gives null.
    QApplication::processEvents();
    Klick(d.ButtonOK);
  });
  objekt_->InfoBearbeiten();
  EXPECT_FALSE(geoeffnet);
  EXPECT_TRUE(meldungen.Enthaelt("categories.txt konnte nicht gelesen werden"));
  EXPECT_EQ(objekt_->Info.DateiKategorie, "\\Alt");
}

TEST_F(DateiInfoForm, ALicenceNumberBeyondTheLabelsShowsNoneAndIsKept) {
  objekt_->Info.Lizenz = 7;
  ImDialog<TFormDateiInfo>([](TFormDateiInfo& d) {
    // Index -1 means no entry is selected. Pressing OK in that state must not write the -1 back
    // over the 7.
    EXPECT_EQ(d.ComboBoxVkLizenz->currentIndex(), -1);
    Klick(d.ButtonOK);
  });
  ASSERT_TRUE(objekt_->InfoBearbeiten());
  EXPECT_EQ(objekt_->Info.Lizenz, 7);
}

// The landscape-file dialog as a user drives it: filled from a record,
// edited through its actions and small dialogs, and taken back on OK.
#include "models/ui/Ls3BearbeitenForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <numbers>

#include "../../foundation/ui/DialogSchritt.h"
#include "../LandschaftBauen.h"
#include "EditorSpeichern.h"
#include "QtAnwendung.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/StringGridVk.h"
#include "models/Rovu3DLs3Oberflaeche.h"
#include "sound/RovuAllgSound.h"
#include "sound/ui/SoundBearbeitenFrame.h"
#include "sound/ui/SounddatenFrame.h"
#include "models/ui/D3DColorFrame.h"
#include "models/ui/Ls3DialogUebertragung.h"
#include "models/ui/MeshEditorForm.h"

using namespace landschafttest;

namespace {

// Each test starts from a record with two subsets and two links already filled into the dialog. A
// test changes cells or triggers actions, calls `Ls3DialogUebernehmen`, and then checks the
// record. Grid and record are separate copies, so a test that changes the record itself must call
// `Ls3DialogFuellen` again before it looks at the grid.
class Ls3DialogTest : public LandschaftTest {
 protected:
  void SetUp() override {
    LandschaftTest::SetUp();
    QtAnwendung();
    // The subsets differ on purpose: three indices and kind 4 against six indices and kind 5, so a
    // test can tell them apart after a reorder.
    SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, {0, 1, 2}, 4, 1, 0xFFFF0000);
    SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(2, 0), Punkt(0, 2), Punkt(2, 2)}, {0, 1, 2, 1, 3, 2}, 5);
    // Only the first name ends in ".ls3"; the tests on embedding rely on row 1 being a landscape
    // and row 2 not.
    for (const char* datei : {"Haus.ls3", "Baum.x"}) {
      auto p = std::make_unique<TVerknuepfungsParameter>();
      p->Datei.Dateiname = datei;
      p->p = {1, 2, 3};
      p->sk = {1, 1, 1};
      // Bit 3 is shown in grid column 12; column 13 stands for bit 4.
      p->Flags = 1u << 3;
      p->LODbit = 0b1010;
      objekt.LS3->Verknuepfungen.push_back(std::move(p));
    }
    // The position in this list is the number the record stores: "Markerfähnchen" is taken back as
    // `AnkerKat` 2, and a stored 7 has no entry here.
    d.Kategorien = {"Allgemein", "Fahrleitung", "Markerfähnchen"};
    Ls3DialogFuellen(objekt, d, {});
  }
  TStringGridVk& V() { return *d.StringGridVkVerknuepfungen; }

  // Members are initialised in the order they are declared, and before `SetUp` runs. The comma
  // expression therefore creates the application before `d` builds its widgets, which Qt requires.
  bool qt_ = (QtAnwendung(), true);  // before the dialog
  // Stands before `d` so that it is destroyed after it: callbacks that tests hang on the dialog
  // work on this object.
  Landschaft objekt;
  TFormls3Bearbeiten d;
};

TEST_F(Ls3DialogTest, TheGridsShowTheRecord) {
  // `Cell` and `SetCell` take the column first, then the row. Row 0 is the heading, so record
  // entry i is found in row i + 1.
  EXPECT_EQ(V().Cell(1, 2), "Baum.x");
  EXPECT_EQ(V().Cell(2, 1), "1.0000");
  EXPECT_EQ(V().Cell(8, 1), "1010");
  EXPECT_EQ(V().Cell(12, 1), "1");
  // A scale factor of 1 is shown as 100 percent.
  EXPECT_EQ(V().Cell(14, 1), "100.0000");
  EXPECT_EQ(d.StringGridVkMeshes->Cell(2, 2), "2");
  // One triangle in the first subset and two in the second.
  EXPECT_EQ(d.LabelDreiecke->text(), "Dreiecke: 3");
  EXPECT_EQ(d.LabeledEditVkDateiname->text(), "TEST.LS3");
}

// Linked files show with "/" as the user writes paths; a name typed in
// either form, or chosen, goes back as the files store names, with "\".
TEST_F(Ls3DialogTest, LinkedFilesShowWithSlashesAndAreStoredWithBackslashes) {
  objekt.LS3->Verknuepfungen[0]->Datei.Dateiname = "Strecken\\Demo\\Haus.ls3";
  Ls3DialogFuellen(objekt, d, {});
  EXPECT_EQ(V().Cell(1, 1), "Strecken/Demo/Haus.ls3");
  V().SetCell(1, 2, "Strecken/Demo/Baum.x");
  // Takes the place of the file dialog and returns the name in its stored form; the grid has to
  // turn the separators round.
  d.DateienWaehlen = [](const QString&, bool) { return std::vector<std::string>{"Strecken\\Demo\\Neu.x"}; };
  d.ActionDateiHinzufuegen->trigger();
  // Adding a file makes its row the current one, which is how the test finds it.
  EXPECT_EQ(V().Cell(1, V().CurrentRow()), "Strecken/Demo/Neu.x");
  Ls3DialogUebernehmen(objekt, d);
  std::vector<std::string> namen;
  for (const auto& v : objekt.LS3->Verknuepfungen) namen.push_back(v->Datei.Dateiname);
  // Sorted, because only the names matter here, not the order in which the links come back.
  std::sort(namen.begin(), namen.end());
  EXPECT_EQ(namen, (std::vector<std::string>{"Strecken\\Demo\\Baum.x", "Strecken\\Demo\\Haus.ls3",
                                              "Strecken\\Demo\\Neu.x"}));
}

TEST_F(Ls3DialogTest, AnglesInDegreesAndScalesInPercentAreStoredInRadiansAndFactors) {
  V().SetCell(5, 1, "90");
  V().SetCell(14, 1, "100");
  V().SetCell(15, 1, "50");
  V().SetCell(8, 1, "111111111");  // more bits than a link holds
  V().SetCell(13, 1, "1");
  Ls3DialogUebernehmen(objekt, d);
  const TVerknuepfungsParameter& p = *objekt.LS3->Verknuepfungen[0];
  EXPECT_FLOAT_EQ(p.phi.x, 1.5707964f);
  EXPECT_FLOAT_EQ(p.sk.x, 1.0f);
  EXPECT_FLOAT_EQ(p.sk.y, 0.5f);
  // Nine ones would be 511; the record ends up with 255, the most that eight bits hold.
  EXPECT_EQ(p.LODbit, 255);
  // Bit 3 was set in the record from the start and must survive, while bit 4 comes from the cell
  // in column 13: 8 + 16 = 24.
  EXPECT_EQ(p.Flags, (1u << 3) | (1u << 4));
  // Taking back must not append the rows to the links that are already there.
  EXPECT_EQ(objekt.LS3->Verknuepfungen.size(), 2u);
}

TEST_F(Ls3DialogTest, AlleVerschiebenMovesEveryLinkInThePlane) {
  // The step is set up before the action is triggered, because the action opens a modal dialog and
  // does not return until that dialog is closed.
  ImDialog<TFormKOAbfrage>([](TFormKOAbfrage& ko) {
    EXPECT_FALSE(ko.RadioGroupArt->isVisible());
    ko.LabeledEditVkx->setText("10");
    ko.LabeledEditVky->setText("-5");
    Klick(ko.ButtonOK);
  });
  d.ActionKOverschieben->trigger();
  // The links stood at (1, 2, 3): 1 + 10 = 11 and 2 - 5 = -3. The z field is left alone in the
  // dialog, so 3 stays.
  EXPECT_EQ(V().Cell(2, 1), "11.0000");
  EXPECT_EQ(V().Cell(3, 1), "-3.0000");
  EXPECT_EQ(V().Cell(4, 1), "3.0000");
  EXPECT_EQ(V().Cell(2, 2), "11.0000");
}

TEST_F(Ls3DialogTest, OnlyLandscapeFilesCanBeMarkedForEmbedding) {
  d.DateienWaehlen = [](const QString&, bool) { return std::vector<std::string>{"Neu.x"}; };
  d.ActionDateiHinzufuegen->trigger();
  const int z = V().CurrentRow();
  EXPECT_EQ(V().Cell(1, z), "Neu.x");
  // A new link starts with only bit 3 of its `LODbit` set.
  EXPECT_EQ(V().Cell(11, z), "1000");
  // The action follows the current row, here the ".x" file just added.
  EXPECT_FALSE(d.ActionDateiEinbinden->isEnabled());
  V().setCurrentCell(1, 1);  // "Haus.ls3"
  EXPECT_TRUE(d.ActionDateiEinbinden->isEnabled());
  d.ActionDateiEinbinden->trigger();
  // The action only writes this word into column 22; the subsets are copied when the dialog is
  // taken back.
  EXPECT_EQ(V().Cell(22, 1), "Einbinden");
}

TEST_F(Ls3DialogTest, EmbeddingALandscapeRowCopiesItsSubsetsAndDropsTheLink) {
  Landschaft haus;
  SubsetAnlegen(haus, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, {0, 1, 2}, 9);
  TRovu3DObjekt* baum = &haus;  // a non-landscape row object is modelled by a null object below
  // The list runs parallel to the link rows: row 1 gets `haus`, row 2 a null object. Both rows are
  // marked below, and both links go, but only the first brings in a subset: 2 + 1 = 3.
  Ls3DialogFuellen(objekt, d, {baum, nullptr});
  V().SetCell(22, 1, "Einbinden");
  V().SetCell(22, 2, "Einbinden");
  Ls3DialogUebernehmen(objekt, d);
  EXPECT_TRUE(objekt.LS3->Verknuepfungen.empty());
  ASSERT_EQ(objekt.SubsetAnzahl(), 3);
  // Kind 9 proves that this is the subset from `haus`, since the object's own have 4 and 5.
  EXPECT_EQ(objekt.MaterialInfo(2)->ls3Typ, 9);
  // The corner at x = 1 is shifted by the link's x of 1, with scale 1 and no turn, which gives 2.
  EXPECT_NEAR(objekt.Subset(2)->Vertices[1].Position.x, 2, 1e-5);  // placed at (1, 2, 3)
  // The subset of `haus` was created with `listen_`, so its resources are released against the
  // same lists before the local object goes.
  haus.RessourcenFreigeben(&listen_);
}

TEST_F(Ls3DialogTest, MovingASubsetRowReordersEveryListAndRenames) {
  // The addresses are kept to show that the same mesh and material change places, rather than
  // being rebuilt with equal contents.
  TRovu3DMesh* erstes = objekt.Subset(0);
  TRovu3DMaterialLS* material = objekt.MaterialInfo(0);
  // `setCurrentCell` takes the row first, the other way round from `Cell`: this is row 2, the
  // second subset.
  d.StringGridVkMeshes->setCurrentCell(2, 1);
  d.ActionMeshNachOben->trigger();
  Ls3DialogUebernehmen(objekt, d);
  EXPECT_EQ(objekt.Subset(1), erstes);
  EXPECT_EQ(objekt.MaterialInfo(1), material);
  // The number after "%" follows the new position, so the former "%0" has become "%1".
  EXPECT_EQ(objekt.Subset(1)->Name, "TEST.LS3%1");
  EXPECT_EQ(objekt.Subset(0)->Indizes.size(), 6u);
}

TEST_F(Ls3DialogTest, AnchorsAreCopiedAsShownAndIncompleteRowsDropped) {
  TStringGridVk& a = *d.StringGridVkAnker;
  d.ActionAnkerNeu->trigger();
  d.ActionAnkerNeu->trigger();
  a.SetCell(1, 1, "Markerfähnchen");
  a.SetCell(2, 1, "1.23456");
  a.SetCell(7, 1, "90");
  a.SetCell(9, 1, "Fahne");
  // Row 1 is the source and row 2 the target of the paste below; copy and paste both work on the
  // current row.
  a.setCurrentCell(1, 2);
  d.ActionAnkerKopieren->trigger();
  a.setCurrentCell(2, 2);
  d.ActionAnkerEinfuegen->trigger();
  // The copy holds the text as shown, so 1.23456 arrives rounded to four decimals.
  EXPECT_EQ(a.Cell(2, 2), "1.2346");
  EXPECT_EQ(a.Cell(7, 2), "90.0000");
  // Called directly, this skips the check that `ActionOK` makes, so an incomplete row is dropped
  // here without a box.
  Ls3DialogUebernehmen(objekt, d);
  ASSERT_TRUE(objekt.LS3->Ankerpunkte);
  ASSERT_EQ(objekt.LS3->Ankerpunkte->size(), 1u);  // the second row has no category
  const TAnkerpunktKlasse& p = *objekt.LS3->Ankerpunkte->front();
  EXPECT_EQ(p.AnkerKat, 2);
  EXPECT_NEAR(p.phi.z, std::numbers::pi_v<float> / 2, 1e-6);
  EXPECT_EQ(p.Beschreibung, "Fahne");
}

// A row begun but left without its key cell was dropped at OK without a word
// (an anchor added with "Neu" and no category); then "Speichern" said
// "Gespeichert" for a file without it. OK refuses it with a box naming the row
// and the cell, on the grid's page with the cell selected, and takes it once
// it is filled in.
TEST_F(Ls3DialogTest, OkRefusesARowBegunWithoutItsKeyCellUntilItIsFilledIn) {
  TStringGridVk& a = *d.StringGridVkAnker;
  TStringGridVk& an = *d.StringGridVkAnimationen;
  // One way to leave a row incomplete: `beginnen` produces it in `gitter`, `spalte` is the key
  // column that stays empty, `wert` fills it afterwards, and `meldung` is how the box's text must
  // begin. The third case empties the name of an existing link instead of starting a new row.
  struct Fall {
    TStringGridVk* gitter;
    std::function<void()> beginnen;
    int spalte;
    QString wert;
    const char* meldung;
  } faelle[] = {
      {&a, [this] { d.ActionAnkerNeu->trigger(); }, 1, "Fahrleitung", "Ankerpunkte, Zeile 1: \"Kategorie\" ist leer"},
      {&an, [&an] { an.SetCell(2, 1, "Tür"); }, 1, QString::fromStdString(d.AniFunktionen.at(1)),
       "Animationen, Zeile 1: \"Typ\" ist leer"},
      {&V(), [this] { V().SetCell(Ls3Spalte::Datei, 2, ""); }, Ls3Spalte::Datei, "Baum.x",
       "Verknüpfte Dateien, Zeile 2"},
  };
  d.show();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.meldung);
    // Starting from the first page each time means that a grid on another page can only come to
    // the front through OK itself.
    d.Seiten->setCurrentIndex(0);
    f.beginnen();
    QString meldung;
    ImDialog<QMessageBox>([&meldung](QMessageBox& box) {
      meldung = box.text();
      box.accept();
    });
    d.ActionOK->trigger();
    EXPECT_TRUE(meldung.startsWith(f.meldung)) << meldung.toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Seiten->currentWidget()->isAncestorOf(f.gitter));
    EXPECT_EQ(f.gitter->currentColumn(), f.spalte);
    // The row is not given by the case but is the one OK selected; with a wrong selection the gap
    // would stay and the final OK would be refused.
    f.gitter->SetCell(f.spalte, f.gitter->CurrentRow(), f.wert);
  }
  d.ActionOK->trigger();  // no box now
  EXPECT_EQ(d.result(), 1);
  Ls3DialogUebernehmen(objekt, d);
  ASSERT_TRUE(objekt.LS3->Ankerpunkte);
  ASSERT_EQ(objekt.LS3->Ankerpunkte->size(), 1u);
  // "Fahrleitung" has index 1 in the category list, and the animation's function was likewise
  // taken from index 1.
  EXPECT_EQ(objekt.LS3->Ankerpunkte->front()->AnkerKat, 1);
  ASSERT_TRUE(objekt.LS3->Animationen);
  EXPECT_EQ(objekt.LS3->Animationen->front()->AniID, 1);
  EXPECT_EQ(objekt.LS3->Verknuepfungen.size(), 2u);
}

// A value a file holds beyond the dialog's lists (a newer program's category,
// kind or animation function) showed as an empty cell, and OK dropped the
// anchor or the animation, or stored 0: it shows as its number and comes back.
TEST_F(Ls3DialogTest, ValuesBeyondTheListsShowAsNumbersAndComeBackUnchanged) {
  auto p = std::make_unique<TAnkerpunktKlasse>();
  p->AnkerKat = 7;
  p->AnkerTyp = 40;
  // The record holds its anchors and animations through pointers that may be null, so the lists
  // must be created before anything is added.
  objekt.LS3->Ankerpunkte = std::make_unique<std::vector<std::unique_ptr<TAnkerpunktKlasse>>>();
  objekt.LS3->Ankerpunkte->push_back(std::move(p));
  auto def = std::make_unique<TRovuAnimationInfo>();
  def->AniID = 99;
  objekt.LS3->Animationen = std::make_unique<std::vector<std::unique_ptr<TRovuAnimationInfo>>>();
  objekt.LS3->Animationen->push_back(std::move(def));
  Ls3DialogFuellen(objekt, d, {});
  EXPECT_EQ(d.StringGridVkAnker->Cell(1, 1), "7");
  EXPECT_EQ(d.StringGridVkAnker->Cell(8, 1), "40");
  EXPECT_EQ(d.StringGridVkAnimationen->Cell(1, 1), "99");
  Ls3DialogUebernehmen(objekt, d);
  ASSERT_EQ(objekt.LS3->Ankerpunkte->size(), 1u);
  EXPECT_EQ(objekt.LS3->Ankerpunkte->front()->AnkerKat, 7);
  EXPECT_EQ(objekt.LS3->Ankerpunkte->front()->AnkerTyp, 40);
  ASSERT_EQ(objekt.LS3->Animationen->size(), 1u);
  EXPECT_EQ(objekt.LS3->Animationen->front()->AniID, 99);
}

// What is typed into a number cell must be a number: "abc" as an animation
// number was dropped without a word, a negative range taken.
TEST_F(Ls3DialogTest, NumberCellsRefuseWhatIsNoNumberInABoxAndKeepTheirText) {
  TStringGridVk& an = *d.StringGridVkAnimationen;
  // Fills the key column, so that the row counts as complete and its animation is kept when the
  // dialog is taken back.
  an.SetCell(1, 1, QString::fromStdString(d.AniFunktionen.at(0)));
  an.SetCell(4, 1, "3");
  d.show();
  // `getippt` is typed over the cell and `bleibt` is what it must show afterwards. Where the two
  // are equal, the entry is valid and no box may come. The cases run in order on the same cells:
  // "3" survives "abc" and is replaced by "7" at the end.
  struct Fall {
    TStringGridVk* gitter;
    int spalte;
    const char* getippt;
    const char* bleibt;
  } faelle[] = {{&an, 4, "abc", "3"},     {&an, 5, "1.5", ""},       {&V(), 10, "-20", "0.0000"},
                {&V(), 2, "x", "1.0000"}, {&an, 4, "7", "7"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.getippt);
    TStringGridVk& g = *f.gitter;
    // Qt deletes a closed cell editor later, through a deferred event that `processEvents` does
    // not reliably deliver. Without this line `findChild` could return the previous cell's editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last cell's editor goes
    g.setCurrentCell(1, f.spalte);
    g.editItem(g.item(1, f.spalte));
    // An item view makes its cell editors children of the viewport, not of the view itself.
    auto* editor = g.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, f.getippt);
    QTest::keyClick(editor, Qt::Key_Return);
    QString meldung;
    const bool refused = std::string(f.bleibt) != f.getippt;
    if (refused) {
      // The answer can still be set up after Return, because the box only appears when
      // `processEvents` below runs the event loop.
      ImDialog<QMessageBox>([&meldung](QMessageBox& box) {
        meldung = box.text();
        box.accept();
      });
    }
    QApplication::processEvents();
    EXPECT_EQ(g.Cell(f.spalte, 1), f.bleibt);
    EXPECT_EQ(meldung.isEmpty(), !refused);
  }
  Ls3DialogUebernehmen(objekt, d);
  ASSERT_TRUE(objekt.LS3->Animationen);
  EXPECT_EQ(objekt.LS3->Animationen->at(0)->AniNrs, std::vector<int32_t>{7});
}

TEST_F(Ls3DialogTest, ReadOnlyLeavesOnlyCancel) {
  d.NurLesenSetzen(true);
  EXPECT_FALSE(d.ActionOK->isEnabled());
  EXPECT_FALSE(d.findChild<QPushButton*>("ButtonOK")->isEnabled());
  EXPECT_FALSE(d.ActionDateiHinzufuegen->isEnabled());
  EXPECT_EQ(V().editTriggers(), QAbstractItemView::NoEditTriggers);
  ImDialog<TFormls3VerknBearbeiten>([](TFormls3VerknBearbeiten& l) {
    EXPECT_FALSE(l.ButtonOK->isEnabled());
    EXPECT_FALSE(l.SpeedButtonPhiEinfuegen->isEnabled());
    // Copying changes nothing and stays available, while pasting is blocked.
    EXPECT_TRUE(l.SpeedButtonPhiKopieren->isEnabled());
    EXPECT_TRUE(l.Edits[2]->isReadOnly());
    // With OK disabled the step has to end the modal dialog itself; 2 is the result that
    // cancelling gives.
    l.done(2);
  });
  V().setCurrentCell(1, 1);
  d.ActionVerknBearbeiten->trigger();
}

TEST_F(Ls3DialogTest, TheLinkDialogEditsOneRow) {
  ImDialog<TFormls3VerknBearbeiten>([](TFormls3VerknBearbeiten& l) {
    // The list runs from the highest bit down: for 1010, item 0 is bit 3 and set, item 1 is bit 2
    // and clear.
    EXPECT_EQ(l.CheckListBoxLOD->item(0)->checkState(), Qt::Checked);  // bit 3
    EXPECT_EQ(l.CheckListBoxLOD->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(l.Haken[22]->isEnabled());
    l.Edits[7]->setText("10");
    // Adds to the angle typed just before: 10 + 180 = 190, seen in column 7 after OK.
    Klick(l.SpeedButton180Grad);
    l.Haken[13]->setChecked(true);
    EXPECT_TRUE(l.Edits[10]->isReadOnly());  // "Sichtbar von" takes no keys
    l.SpeedButtonPktKopieren->click();
    // Overwrites the copied position, so that the paste has something to undo: 1 comes back in
    // place of 5.
    l.Edits[2]->setText("5");
    l.SpeedButtonPktEinfuegen->click();
    EXPECT_EQ(l.Edits[2]->text(), "1.0000");
    Klick(l.ButtonOK);
  });
  V().setCurrentCell(1, 1);
  d.ActionVerknBearbeiten->trigger();
  EXPECT_EQ(V().Cell(7, 1), "190.0000");
  EXPECT_EQ(V().Cell(13, 1), "1");
  EXPECT_EQ(V().Cell(8, 1), "1010");
}

// The link dialog's numbers take what their grid column takes, the forced
// brightness 0 to 1, the radius -2 and more: OK over another text refuses it
// in a box, shows the last value again and leaves the dialog open. Before,
// the dialog wrote any text into the cell.
TEST_F(Ls3DialogTest, TheLinkDialogsNumbersTakeOnlyTheirRange) {
  // Counted outside the step, so that the final check also proves that all four cases ran and not
  // just that nothing failed.
  size_t boxen = 0;
  ImDialog<TFormls3VerknBearbeiten>([&boxen](TFormls3VerknBearbeiten& l) {
    const std::pair<int, const char*> faelle[] = {
        {Ls3Spalte::Helligkeit, "1.5"}, {Ls3Spalte::Helligkeit, "-0.1"}, {Ls3Spalte::Helligkeit, "x"},
        {Ls3Spalte::Radius, "-3"}};
    for (const auto& [spalte, falsch] : faelle) {
      TLabeledEditVk* e = l.Edits[size_t(spalte)];
      const QString vorher = e->text();
      // Lives for one case only, so its `Texte` holds just the box this OK raised.
      testsupport::BoxAntwort ok(QMessageBox::Ok);
      e->selectAll();
      QTest::keyClicks(e, falsch);
      l.ButtonOK->click();
      EXPECT_EQ(ok.Texte.size(), 1u) << falsch;
      EXPECT_EQ(e->text(), vorher) << falsch;
      // A result of 0 means the dialog has not been ended by the click.
      EXPECT_EQ(l.result(), 0) << falsch;
      boxen += ok.Texte.size();
    }
    TLabeledEditVk* helligkeit = l.Edits[Ls3Spalte::Helligkeit];
    helligkeit->selectAll();
    QTest::keyClicks(helligkeit, "0.5");
    l.ButtonOK->click();
  });
  V().setCurrentCell(1, 1);
  d.ActionVerknBearbeiten->trigger();
  EXPECT_EQ(boxen, 4u);
  // The text is taken over as typed, not padded to four decimals.
  EXPECT_EQ(V().Cell(Ls3Spalte::Helligkeit, 1), "0.5");
}

TEST_F(Ls3DialogTest, RowActionsWithoutARowSayWhatIsMissingAndCallNothing) {
  int aufrufe = 0;
  // The callbacks only count; without a current row the actions must stop before they reach them.
  d.SubsetBearbeiten = [&aufrufe](int32_t, bool) { return ++aufrufe; };
  d.AnimationBearbeiten = [&aufrufe](bool, int32_t, bool) { return ++aufrufe; };
  d.AnimationLoeschen = [&aufrufe](bool, int32_t) { ++aufrufe; };
  const std::pair<TStringGridVk*, QAction*> faelle[] = {
      {d.StringGridVkMeshes, d.ActionMeshBearbeiten},
      {d.StringGridVkVerknAnimation, d.ActionVerknAnimation},
      {d.StringGridVkMeshAnimation, d.ActionMeshAnimationLoeschen},
  };
  for (const auto& [raster, aktion] : faelle) {
    SCOPED_TRACE(aktion->objectName().toStdString());
    const size_t vorher = meldungen.Eintraege().size();
    // Clears the grid's current cell, so the action has no row to work on.
    raster->setCurrentCell(-1, -1);
    aktion->trigger();
    ASSERT_EQ(meldungen.Eintraege().size(), vorher + 1);
    EXPECT_EQ(meldungen.Eintraege().back().schwere, 2);
    EXPECT_EQ(meldungen.Eintraege().back().text, "Bitte zuerst eine Zeile wählen.");
  }
  EXPECT_EQ(aufrufe, 0);
}

TEST_F(Ls3DialogTest, KeyPointsShowAxisAndAngleAndStoreAQuaternion) {
  // With `false` the new animation goes into `MeshAnimationen`, which is filled right after.
  objekt.AnimationNeu(false);
  TAniPunkt ruhe;
  // The unit quaternion, meaning no rotation; the grid shows axis and angle as zeros for it.
  ruhe.q = {0, 0, 0, 1};
  objekt.LS3->MeshAnimationen->at(0)->Punkte = {ruhe};
  ImDialog<TFormAnimationBearbeiten>([](TFormAnimationBearbeiten& f) {
    TStringGridVk& g = *f.StringGridVkAnimation;
    EXPECT_EQ(g.Cell(5, 1), "0.000000");
    EXPECT_EQ(g.Cell(8, 1), "0.000000");
    // A turn of 90 degrees about z. The quaternion holds the half angle, so z = sin 45° and w =
    // cos 45°, both 0.70711.
    g.SetCell(7, 1, "1");
    g.SetCell(8, 1, "90");
    f.LabeledEditVkAniNr->setText("3");
    f.done(1);
  });
  EXPECT_EQ(Ls3AnimationBearbeiten(objekt, false, 0), 1);
  const TRovuAnimation& a = *objekt.LS3->MeshAnimationen->at(0);
  EXPECT_EQ(a.AniNr, 3);
  ASSERT_EQ(a.Punkte.size(), 1u);
  EXPECT_NEAR(a.Punkte[0].q.z, 0.70711f, 1e-5);
  EXPECT_NEAR(a.Punkte[0].q.w, 0.70711f, 1e-5);
}

TEST_F(Ls3DialogTest, TheObjectShowsTheDialogThroughTheRegisteredInterface) {
  // Must run before the registration below. The result is the same 2 that a cancelled dialog
  // gives.
  EXPECT_EQ(objekt.EigenschaftenAnzeigen(-1, {}, false), 2);  // nothing registered
  Ls3OberflaecheRegistrieren();
  ImDialog<TFormls3Bearbeiten>([](TFormls3Bearbeiten& f) {
    f.LabeledEditVkDateiname->setText("UMBENANNT.LS3");
    f.ActionOK->trigger();
  });
  EXPECT_EQ(objekt.EigenschaftenAnzeigen(-1, {}, false), 1);
  EXPECT_EQ(objekt.LS3->Name, "UMBENANNT.LS3");
  // There are only two subsets, so no dialog opens, and no step is set up to close one.
  EXPECT_EQ(objekt.EigenschaftenAnzeigen(7, {}, false), 2);  // no such subset
  // The dialog's own sound callbacks: two added, the selected one deleted.
  ImDialog<TFormls3Bearbeiten>([](TFormls3Bearbeiten& f) {
    f.ActionSoundNeu->trigger();
    f.ActionSoundNeu->trigger();
    // The heading row and two sounds.
    EXPECT_EQ(f.StringGridVkSounds->GetRowCount(), 3);
    f.ActionSoundLoeschen->trigger();
    f.ActionAbbrechen->trigger();
  });
  EXPECT_EQ(objekt.EigenschaftenAnzeigen(-1, {}, false), 2);
  // The sound callbacks change the record at once, so the one remaining sound stays although the
  // dialog was cancelled.
  EXPECT_EQ(objekt.LS3->Sounds.size(), 1u);
  // The registration is global and would outlast this test; it is cleared so that others again
  // start with nothing registered.
  Ls3Oberflaeche() = nullptr;
}

TEST_F(Ls3DialogTest, SoundsAreAddedAndEditedInTheHiddenSoundPage) {
  d.SoundWaehlen = [this](int32_t i) { Ls3SoundWaehlen(objekt, d, i); };
  d.SoundNeu = [this] {
    objekt.LS3->Sounds.push_back(std::make_unique<TRovuAllgSound>());
    Ls3SoundsGridFuellen(objekt, d);
  };
  d.SoundGeaendert = [this](int32_t i) {
    // The cast relies on `SoundNeu` above, which puts only `TRovuAllgSound` into the list. The
    // frame's values go into the sound first, then the grid row is filled from it.
    d.FrameSound->FrameUebernehmen(*dynamic_cast<TRovuAllgSound*>(objekt.LS3->Sounds[size_t(i)].get()));
    SoundZeileFuellen(objekt, d, i);
  };
  EXPECT_FALSE(d.Seiten->isTabVisible(3));
  EXPECT_FALSE(d.FrameSound->isEnabled());
  d.ActionSoundNeu->trigger();
  ASSERT_EQ(objekt.LS3->Sounds.size(), 1u);
  EXPECT_TRUE(d.FrameSound->isEnabled());  // the new row is selected
  d.FrameSound->Sounddaten->EditSounddatei->setText("Sound\\Demo\\Bach.wav");
  d.FrameSound->ButtonUebernehmen->click();
  // The grid shows the file name without its folders.
  EXPECT_EQ(d.StringGridVkSounds->Cell(1, 1), "Bach.wav");
  // Index 4 is past the single sound, which leaves nothing to edit.
  Ls3SoundWaehlen(objekt, d, 4);
  EXPECT_FALSE(d.FrameSound->isEnabled());
}

// Runs `schritt` once a mesh editor is the active modal window (again).
void ImMeshEditor(std::function<void(TFormMeshEditor&)> schritt) {
  // Looks every 10 ms and sets itself up again until a mesh editor is on top, so it can be called
  // before the editor opens. `schritt` is captured by value, since the caller's copy is gone by
  // the time the timer fires.
  QTimer::singleShot(10, [schritt] {
    auto* f = dynamic_cast<TFormMeshEditor*>(QApplication::activeModalWidget());
    if (!f) return ImMeshEditor(schritt);
    schritt(*f);
  });
}

TEST_F(Ls3DialogTest, TheSubsetEditorRefusesMissingCornersAndTakesBackItsValues) {
  ImMeshEditor([](TFormMeshEditor& f) {
    EXPECT_EQ(f.StringGridIndizes->Cell(3, 1), "2");
    f.StringGridIndizes->SetCell(3, 1, "9");  // subset 0 has three vertices
    // Set up before OK is clicked: the refusal brings the editor up again inside the same
    // `Ls3SubsetBearbeiten` call, and without a second step nobody would close it.
    ImMeshEditor([](TFormMeshEditor& wieder) {
      wieder.StringGridIndizes->SetCell(3, 1, "1");
      wieder.StringGridIndizes->SetCell(2, 1, "2");
      wieder.SpinEditLs3Typ->setValue(9);
      wieder.FrameDiffus->SetFarbe(0xFF00FF00);
      wieder.StringGridTexturStufen->SetCell(3, 1, "7");  // COLOROP of stage 0
      wieder.ButtonOK->click();
    });
    f.ButtonOK->click();
  });
  EXPECT_EQ(Ls3SubsetBearbeiten(objekt, 0, false), 1);
  EXPECT_TRUE(meldungen.Enthaelt("Vertex 9 gibt es nicht"));
  // The first corner was left alone and the other two were swapped, so {0, 1, 2} has become {0, 2,
  // 1}; the refused 9 never reached the mesh.
  EXPECT_EQ(objekt.Subset(0)->Indizes, (TRovu3DIndexArray{0, 2, 1}));
  EXPECT_EQ(objekt.MaterialInfo(0)->ls3Typ, 9);
  EXPECT_EQ(ColorValueZuFarbe(objekt.MaterialInfo(0)->Material->Material.diffuse), 0xFF00FF00u);
  EXPECT_EQ(objekt.Subset(0)->RenderFlags.TexturStufen[0].COLOROP, 7u);
  // No subset 5 exists, so the call returns the cancel result without opening an editor.
  EXPECT_EQ(Ls3SubsetBearbeiten(objekt, 5, false), 2);
}

}  // namespace

// The combined controller's page: the notch grids edit a working copy; the
// controller changes only with the page's main "Übernehmen"; the proposal
// replaces the working copy's notches.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>

#include <QImage>

#include "Artefakt.h"
#include "MeldungsMitschnitt.h"
#include "DemoKopie.h"
#include "TempDir.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/ui/FstEditorForm.h"
#include "cab/ui/FstEditorSeiten.h"
#include "cab/ui/KombischalterFrame.h"
#include "cab/ui/KombischalterVorschlagForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "ui/EditorTestHilfen.h"

namespace {

// Checks the controller page against the three places a notch can live: the page's grids, its
// working copy Kopie, and the controller in the loaded cab. Oeffnen loads a copied demo locomotive
// and returns the page, and Schalter fetches the controller behind it for comparison.
// ButtonRasteUebernehmen takes the selected notch's fields into Kopie, and ButtonUebernehmen takes
// Kopie into the controller. The tests therefore look at Kopie first, and two of them then confirm
// that the controller is unchanged until the main button is clicked. Schalter reads the loaded
// cab, so Oeffnen has to come first.
class KombischalterSeite : public ::testing::Test {
 protected:
  // The application must exist before the form. The reference editor_ is declared after the
  // pointer, so it binds to a form that is already built.
  KombischalterSeite()
      : editorZeiger_((QtAnwendung(), std::make_unique<TFormFstEditor>())), editor_(*editorZeiger_) {}

  // Opens the editor on the demo locomotive's controller `name` and its tab "Kombischalter".
  TFrameRovuFstFunktionalitaetKombischalter* Oeffnen(const QString& name) {
    EXPECT_TRUE(editor_.Laden("Fahrzeuge\\Demo\\Elektrolok.ftd"));
    editor_.show();
    QTreeWidgetItem* wurzel = editor_.Baum->topLevelItem(0);
    for (int i = 0; i < wurzel->childCount(); ++i) {
      if (wurzel->child(i)->text(0) == name) editor_.Baum->setCurrentItem(wurzel->child(i));
    }
    // Selecting the node fills Frames with that function's pages, so the search has to follow the
    // selection.
    for (TKomponentenFrame* f : editor_.EditorSeiten->Frames) {
      if (auto* k = dynamic_cast<TFrameRovuFstFunktionalitaetKombischalter*>(f)) return k;
    }
    ADD_FAILURE() << "keine Seite Kombischalter";
    return nullptr;
  }
  // Returns a reference and so has no way to say "not found": an unknown name throws, and a
  // function of another kind makes the cast throw.
  TFstFunktionKombischalter& Schalter(const std::string& name) {
    for (const auto& f : editor_.Fuehrerstand->Funktionen) {
      if (f->Name == name) return dynamic_cast<TFstFunktionKombischalter&>(*f);
    }
    throw std::runtime_error(name);
  }

  // A copy of the demo data, because one test saves the changed cab file. Declared first, it
  // outlives the editor.
  testsupport::DemoKopie demo_{"Fahrzeuge"};
  std::unique_ptr<TFormFstEditor> editorZeiger_;
  TFormFstEditor& editor_;
};

// Follows two edits and one new notch through all stages: grid, working copy, controller, saved
// file.
TEST_F(KombischalterSeite, NotchEditsReachTheControllerOnlyWithTheMainTakeOver) {
  auto* seite = Oeffnen("Fahrschalter");
  ASSERT_NE(seite, nullptr);
  TFstFunktionKombischalter& schalter = Schalter("Fahrschalter");
  ASSERT_EQ(seite->GridRasten->rowCount(), 6);
  EXPECT_EQ(seite->GridRasten->item(1, 0)->text(), "Zugkraft absolut (0.20)");
  EXPECT_TRUE(seite->GridRasten->item(1, 0)->text().endsWith("(0.20)")) << seite->GridRasten->item(1, 0)->text().toStdString();
  // The window as a person sees it, kept for a look: the tree on the left
  // holds text, the page below the cab picture its notch grid.
  editor_.resize(1000, 1100);
  editor_.Seiten->setCurrentIndex(1);
  ASSERT_EQ(editor_.Seiten->tabText(editor_.Seiten->currentIndex()), "Kombischalter");
  QApplication::processEvents();
  const QImage bild = editor_.grab().toImage();
  EXPECT_TRUE(bild.save(QString::fromStdString(testsupport::Artefakt("fst_editor_kombischalter.png").string())));
  // True as soon as a sampled pixel differs from the corner pixel, so an area of one colour counts
  // as empty. Every second pixel is enough to meet text.
  auto gemischt = [&bild](QRect r) {
    const QRgb erstes = bild.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); y += 2) {
      for (int x = r.left(); x <= r.right(); x += 2) {
        if (bild.pixel(x, y) != erstes) return true;
      }
    }
    return false;
  };
  // The picture shows the whole window, so widget positions are mapped to window coordinates
  // before they are used as pixels.
  const QRect baum(editor_.Baum->mapTo(&editor_, QPoint(0, 0)), editor_.Baum->size());
  const QRect raster(seite->GridRasten->mapTo(&editor_, QPoint(0, 0)), seite->GridRasten->size());
  // Four pixels are cut off on each side, so that a widget's frame alone cannot pass for content.
  EXPECT_TRUE(gemischt(baum.adjusted(4, 4, -4, -4)));
  EXPECT_TRUE(gemischt(raster.adjusted(4, 4, -4, -4)));
  // Notch 1's value typed into the assignment grid, taken into the notch.
  seite->GridRasten->setCurrentCell(1, 0);
  ASSERT_EQ(seite->GridBelegung->rowCount(), 1);
  EXPECT_EQ(seite->GridBelegung->item(0, 1)->text(), "0.2000");
  seite->GridBelegung->item(0, 1)->setText("0.3");
  Klick(seite->ButtonRasteUebernehmen);
  // A new notch and a time lock on notch 0.
  Klick(seite->ButtonNeueRaste);
  EXPECT_EQ(seite->GridRasten->rowCount(), 7);
  // Back to notch 0 before typing, since the lock fields belong to the selected row.
  seite->GridRasten->setCurrentCell(0, 0);
  editortest::Tippen(seite->EditSperrZeit, "2");
  Klick(seite->CheckSperreRauf);
  Klick(seite->ButtonRasteUebernehmen);
  EXPECT_FLOAT_EQ(seite->Kopie.Rasten[1]->Belegungen[0]->Parameter, 0.3f);
  // The controller has not changed yet.
  ASSERT_EQ(schalter.Rasten.size(), 6u);
  // Still 0.2 while the copy holds 0.3: the notch button must not touch the controller.
  EXPECT_FLOAT_EQ(schalter.Rasten[1]->Belegungen[0]->Parameter, 0.2f);
  EXPECT_FALSE(schalter.Rasten[0]->SperreRauf);
  Klick(seite->ButtonUebernehmen);
  ASSERT_EQ(schalter.Rasten.size(), 7u);
  // The stored count has to follow the list, from 6 to 7.
  EXPECT_EQ(schalter.Anzahl, 7);
  EXPECT_FLOAT_EQ(schalter.Rasten[1]->Belegungen[0]->Parameter, 0.3f);
  EXPECT_TRUE(schalter.Rasten[0]->SperreRauf);
  EXPECT_FLOAT_EQ(schalter.Rasten[0]->SperrZeit, 2.0f);
  // Saved and read again.
  ASSERT_TRUE(editor_.Speichern());
  // A second editor reads the file afresh, so nothing held in memory by the first can hide a value
  // that was not written.
  TFormFstEditor wieder;
  ASSERT_TRUE(wieder.Laden("Fahrzeuge\\Demo\\Elektrolok.ftd"));
  for (const auto& f : wieder.Fuehrerstand->Funktionen) {
    if (f->Name != "Fahrschalter") continue;
    auto& k = dynamic_cast<TFstFunktionKombischalter&>(*f);
    ASSERT_EQ(k.Rasten.size(), 7u);
    EXPECT_FLOAT_EQ(k.Rasten[1]->Belegungen[0]->Parameter, 0.3f);
    // The new notch was added at the end and has no assignment; it must survive saving even though
    // it is empty.
    EXPECT_TRUE(k.Rasten[6]->Belegungen.empty());
  }
}

// No coupling locks both fields, KoppelartVerriegeln opens only the switch choice, and
// KoppelartMitnehmen also opens the notch number.
TEST_F(KombischalterSeite, CouplingFieldsFollowTheKindAndTheGridShowsTheCoupling) {
  auto* seite = Oeffnen("Zusatzbremse");
  ASSERT_NE(seite, nullptr);
  seite->GridRasten->setCurrentCell(2, 0);
  EXPECT_FALSE(seite->ComboKoppelSchalter->isEnabled());
  EXPECT_FALSE(seite->EditRastenNummer->isEnabled());
  EXPECT_EQ(seite->ComboKoppelart->currentText(), "Keine Koppelung");
  // The list index must equal the enum value, because the calls below pass the constants as
  // indexes.
  EXPECT_EQ(seite->ComboKoppelart->itemText(KoppelartVerriegeln), "Verriegeln");
  seite->ComboKoppelart->setCurrentIndex(KoppelartVerriegeln);
  EXPECT_TRUE(seite->ComboKoppelSchalter->isEnabled());
  EXPECT_FALSE(seite->EditRastenNummer->isEnabled());
  seite->ComboKoppelart->setCurrentIndex(KoppelartMitnehmen);
  EXPECT_TRUE(seite->EditRastenNummer->isEnabled());
  seite->ComboKoppelSchalter->setCurrentText("Führerbremsventil");
  editortest::Tippen(seite->EditRastenNummer, "3");
  // An assignment whose text is no function is reported and stored as none.
  testsupport::MeldungsMitschnitt meldungen;
  Klick(seite->ButtonBelegungNeu);
  // The notch already had one assignment in row 0, so the new one is row 1.
  auto* c = static_cast<QComboBox*>(seite->GridBelegung->cellWidget(1, 0));
  c->setCurrentText("Kaffeemaschine");
  Klick(seite->ButtonRasteUebernehmen);
  EXPECT_EQ(seite->GridRasten->item(2, 1)->text(), "->Führerbremsventil");
  const TKombiSchalterRaste& r = *seite->Kopie.Rasten[2];
  EXPECT_EQ(r.Koppelung.RastenNummer, 3);
  ASSERT_EQ(r.Belegungen.size(), 2u);
  // The unknown text does not drop the assignment: it stays in the list with function 0.
  EXPECT_EQ(r.Belegungen[1]->Funktion, 0);
  bool gemeldet = false;
  for (const auto& m : meldungen.Eintraege()) gemeldet |= m.text.find("Kaffeemaschine") != std::string::npos;
  EXPECT_TRUE(gemeldet);
}

TEST_F(KombischalterSeite, TheMainSwitchPresetProposesThreeSpringingNotches) {
  auto* seite = Oeffnen("Fahrschalter");
  ASSERT_NE(seite, nullptr);
  // The step is queued before the click, because the proposal dialog blocks the click until it is
  // closed.
  ImDialog<TFormKombischalterVorschlagen>([](TFormKombischalterVorschlagen& d) {
    Klick(d.Vorlagen[1]);
    // This preset fixes the notches itself, so their number cannot be typed.
    EXPECT_FALSE(d.EditAnzahlOben->isEnabled());
    Klick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
  });
  Klick(seite->ButtonVorschlagen);
  ASSERT_EQ(seite->Kopie.Rasten.size(), 3u);
  EXPECT_EQ(seite->GridRasten->rowCount(), 3);
  // The function numbers fall as the notch index rises: 51, 50, 49.
  EXPECT_EQ(seite->Kopie.Rasten[0]->Belegungen[0]->Funktion, 51);
  EXPECT_EQ(seite->Kopie.Rasten[1]->Belegungen[0]->Funktion, 50);
  EXPECT_EQ(seite->Kopie.Rasten[2]->Belegungen[0]->Funktion, 49);
  // The proposal replaced only the copy; the controller keeps its six notches until the main
  // take-over.
  EXPECT_EQ(Schalter("Fahrschalter").Rasten.size(), 6u);
  Klick(seite->ButtonUebernehmen);
  const TFstFunktionKombischalter& s = Schalter("Fahrschalter");
  EXPECT_EQ(s.Rasten.size(), 3u);
  EXPECT_TRUE(s.FedertOben);
  EXPECT_TRUE(s.FedertUnten);
  // Of the notches 0 to 2 the middle one is 1, and it serves as both start and centre position,
  // with springs on either side.
  EXPECT_EQ(s.Startposition, 1);
  EXPECT_EQ(s.Mittelposition, 1);
}

}  // namespace

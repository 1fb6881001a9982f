// The display elements' panels in the cab editor: the indicator's size and
// move, the gauge's support-point grid and the element's texture list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QMessageBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>

#include "../../foundation/ui/DialogSchritt.h"
#include "DemoKopie.h"
#include "EditorSpeichern.h"
#include "Globale.h"
#include "TempDir.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/RovuInstrument.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "cab/ui/FstEditorForm.h"
#include "cab/ui/FstEditorSeiten.h"
#include "cab/ui/InstrumentFrames.h"
#include "vehicle/RovuFahrzeugVariante.h"
#include "vehicle/ui/FahrzeugFrames.h"
#include "engine3d/Rovu3DFont.h"
#include "models/ui/ImageDirectX.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/LabeledEditVk.h"
#include "ui/EditorTestHilfen.h"

namespace {

// Drives the display elements' panels of the cab editor through their widgets and compares the
// outcome with the loaded cab model, the grids and the written files. The fixture loads a copied
// demo locomotive; a test calls Oeffnen to select a tree node and gets back both the model element
// and its panel, then types, clicks and reads either side. Panel edits reach the element through
// the panel's buttons, most of them through ButtonUebernehmen. File dialogs are replaced by hooks
// or answered by steps queued beforehand. Some hooks are static, so the tests that set them put
// them back. The last test needs no fixture and reaches the editor from the vehicle panel.
class InstrumentSeiten : public ::testing::Test {
 protected:
  // The comma operator runs QtAnwendung() before the form is made, because Qt widgets need an
  // application object first.
  InstrumentSeiten()
      : editorZeiger_((QtAnwendung(), std::make_unique<TFormFstEditor>())) {
    EXPECT_TRUE(editorZeiger_->Laden("Fahrzeuge\\Demo\\Elektrolok.ftd"));
    editorZeiger_->show();
  }

  // Selects the element `name` of the first picture; its element and the panel of type T.
  template <class T>
  T* Oeffnen(const QString& name, TInstrument*& element) {
    // Top-level node 1 is the first picture, matching Grafiken.front() below; the functions hang
    // under node 0.
    QTreeWidgetItem* grafik = editorZeiger_->Baum->topLevelItem(1);
    for (int i = 0; i < grafik->childCount(); ++i) {
      if (grafik->child(i)->text(0) == name) editorZeiger_->Baum->setCurrentItem(grafik->child(i));
    }
    // The tree gives only the caption, so the model element is found again by the same name. The
    // caller's pointer is left as it was when nothing matches.
    for (const auto& e : editorZeiger_->Fuehrerstand->Grafiken.front()->Elemente) {
      if (e->Name == name.toStdString()) element = e.get();
    }
    // Searched after the selection, since the frames belong to the node selected last. The first
    // frame that is a T wins, so a base class such as TFrameRovuInstrument also finds a derived
    // panel.
    for (TKomponentenFrame* f : editorZeiger_->EditorSeiten->Frames) {
      if (auto* t = dynamic_cast<T*>(f)) return t;
    }
    // A function that returns a value cannot use a fatal assertion, so this only records the
    // failure and each caller stops on the null panel.
    ADD_FAILURE() << name.toStdString();
    return nullptr;
  }

  // Declared before the editor: the copy exists when the editor is built and is removed only after
  // the editor is gone.
  testsupport::DemoKopie demo_{"Fahrzeuge"};
  std::unique_ptr<TFormFstEditor> editorZeiger_;
};

// Pixels count on a picture of 1024 by 768 while points are stored as fractions: 512 / 1024 gives
// 0.5 in X and 384 / 768 gives 0.5 in Y.
TEST_F(InstrumentSeiten, SizeAndMoveSetTheIndicatorsPointsInReferencePixels) {
  TInstrument* e = nullptr;
  auto* seite = Oeffnen<TFrameRovuMelder>("3D-Fenster", e);
  ASSERT_NE(seite, nullptr);
  auto& m = dynamic_cast<TMelderBasis&>(*e);
  // The demo window is the whole width and 0.5521 of the height.
  EXPECT_EQ(seite->EditBreite->text(), "1024");
  // 0.5521 * 768 is 424.01, shown as a whole number.
  EXPECT_EQ(seite->EditHoehe->text(), "424");
  editortest::Tippen(seite->EditBreite, "512");
  editortest::Tippen(seite->EditHoehe, "384");
  Klick(seite->ButtonAbmessungen);
  EXPECT_FLOAT_EQ(m.Punkte[0].X, 0.0f);
  EXPECT_FLOAT_EQ(m.Punkte[0].Y, 0.5f);
  EXPECT_FLOAT_EQ(m.Punkte[1].X, 0.5f);
  EXPECT_FLOAT_EQ(m.Punkte[2].Y, 0.0f);
  editortest::Tippen(seite->EditVerschiebenX, "256");
  editortest::Tippen(seite->EditVerschiebenY, "-192");
  Klick(seite->ButtonVerschieben);
  // 256 / 1024 is 0.25 and -192 / 768 is -0.25. Each point moves by that, so Punkte[1] goes from
  // (0.5, 0.5) to (0.75, 0.25).
  EXPECT_FLOAT_EQ(m.X1, 0.25f);
  EXPECT_FLOAT_EQ(m.Y1, -0.25f);
  EXPECT_FLOAT_EQ(m.Punkte[1].X, 0.75f);
  EXPECT_FLOAT_EQ(m.Punkte[1].Y, 0.25f);
  // The move fields return to 0 once applied, so a second click does not shift the indicator
  // again.
  EXPECT_EQ(seite->EditVerschiebenX->text(), "0");
  // The take-over moves the indicator back into the picture, whole.
  Klick(seite->ButtonUebernehmen);
  // The upper edge was at -0.25, so all of it shifts down by 0.25. The lower edge goes from 0.25
  // to 0.5, which keeps the height, and X was inside already and stays.
  EXPECT_FLOAT_EQ(m.Y1, 0.0f);
  EXPECT_FLOAT_EQ(m.Punkte[1].X, 0.75f);
  EXPECT_FLOAT_EQ(m.Punkte[1].Y, 0.5f);
}

// The controls are checked in sequence on one panel: locked until CheckGenerator is ticked, then
// the limits of the size, then the font file's path.
TEST_F(InstrumentSeiten, TheFontGeneratorControlsFollowTheirSwitchAndTheChosenFontFileIsStoredRelative) {
  TInstrument* e = nullptr;
  auto* seite = Oeffnen<TFrameRovuMelder>("Pult", e);
  ASSERT_NE(seite, nullptr);
  EXPECT_FALSE(seite->ButtonGenerieren->isEnabled());
  EXPECT_FALSE(seite->CheckFett->isEnabled());
  Klick(seite->CheckGenerator);
  EXPECT_TRUE(seite->ButtonGenerieren->isEnabled());
  EXPECT_TRUE(seite->EditSchriftgroesse->isEnabled());
  Klick(seite->CheckFett);
  EXPECT_TRUE(seite->LabelSchriftprobe->font().bold());
  // The size sizes the glyph texture: a size taller than the cab picture is
  // refused in a box that names the field, and the sample never takes it.
  for (const char* getippt : {"1000000000", "769", "0"}) {
    SCOPED_TRACE(getippt);
    editortest::Tippen(seite->EditSchriftgroesse, getippt);
    // Checked before the field loses focus, so the sample must hold the limit while the text is
    // still being typed.
    EXPECT_LE(seite->LabelSchriftprobe->font().pixelSize(), 768);
    QString titel;
    ImDialog<QMessageBox>([&titel](QMessageBox& box) {
      titel = box.windowTitle();
      box.accept();
    });
    // The input is judged when the field loses focus. The event is sent directly, so the test does
    // not depend on the window system giving the window focus.
    QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(seite->EditSchriftgroesse, &weg);
    EXPECT_EQ(titel.toStdString(), "Schriftgröße [Pixel]");
    // Each refused text gives way to 16, the last valid size, so every round starts from the same
    // state.
    EXPECT_EQ(seite->EditSchriftgroesse->text().toStdString(), "16");
    // No title means no box came up; pending events are then run so that this round's dialog step
    // does not linger into the next one.
    if (titel.isEmpty()) QApplication::processEvents();
  }
  // 768 is the largest size accepted, one below the refused 769.
  editortest::Tippen(seite->EditSchriftgroesse, "768");
  QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(seite->EditSchriftgroesse, &weg);
  EXPECT_EQ(seite->LabelSchriftprobe->font().pixelSize(), 768);
  // Stands in for the file choice. It returns a full path with forward slashes, while the font
  // must store it relative to the data directory and with backslashes.
  seite->SchriftWaehlen = [] { return QString::fromStdString(Datenverzeichnis + "Fahrzeuge/Demo/Fst/Ziffern.fnt"); };
  Klick(seite->ButtonSchriftAuswaehlen);
  Klick(seite->ButtonUebernehmen);
  EXPECT_EQ(dynamic_cast<TMelderBasis&>(*e).Font.Dateiname, "Fahrzeuge\\Demo\\Fst\\Ziffern.fnt");
}

TEST_F(InstrumentSeiten, GeneratingAFontWritesItsTextureAndFontFileOutsideARun) {
  TInstrument* e = nullptr;
  auto* seite = Oeffnen<TFrameRovuMelder>("Pult", e);
  ASSERT_NE(seite, nullptr);
  // The two files asked for: the texture first, then the font file.
  std::vector<uint8_t> gefragt;
  const auto ordner = demo_.path() / "Fahrzeuge/Demo/Fst";
  // The hook is static and outlives this test, so the former one is kept and put back.
  auto altDialog = TD3DRovuFont::DateiDialog;
  TD3DRovuFont::DateiDialog = [&gefragt, &ordner](uint8_t zeile, std::string& datei) {
    gefragt.push_back(zeile);
    // The count already includes the current question: 1 answers with the texture, 2 with the font
    // file.
    datei = (ordner / (gefragt.size() == 1 ? "Neu.dds" : "Neu.fnt")).string();
    return true;
  };
  Klick(seite->CheckGenerator);
  editortest::Tippen(seite->EditSchriftgroesse, "12");
  Klick(seite->CheckFett);
  Klick(seite->ButtonGenerieren);
  // Restored before the assertions, because a fatal one leaves the test at once.
  TD3DRovuFont::DateiDialog = altDialog;
  EXPECT_EQ(gefragt.size(), 2u);
  // The texture holds the glyphs: some texels are not transparent.
  const QImage glyphen = TexturBild(ordner / "Neu.dds");
  ASSERT_FALSE(glyphen.isNull());
  bool gezeichnet = false;
  for (int y = 0; y < glyphen.height() && !gezeichnet; ++y) {
    for (int x = 0; x < glyphen.width() && !gezeichnet; ++x) gezeichnet = qAlpha(glyphen.pixel(x, y)) > 0;
  }
  EXPECT_TRUE(gezeichnet);
  const std::string font = testsupport::readFile(ordner / "Neu.fnt");
  // Size 12 and the ticked CheckFett must both arrive in the file, and the texture is named
  // relative to the data directory although the hook gave a full path.
  EXPECT_NE(font.find("FontHoehe=\"12\" FontFlags=\"1\""), std::string::npos) << font;
  EXPECT_NE(font.find("Dateiname=\"Fahrzeuge\\Demo\\Fst\\Neu.dds\""), std::string::npos) << font;
}

TEST_F(InstrumentSeiten, TheProgramAsksForTheGeneratedFontsFilesInASaveDialog) {
  auto altDialog = TD3DRovuFont::DateiDialog;
  // Emptied first, so that a hook found afterwards can only come from FuehrerstandEditorAnmelden.
  TD3DRovuFont::DateiDialog = nullptr;
  FuehrerstandEditorAnmelden();
  ASSERT_TRUE(TD3DRovuFont::DateiDialog);
  const std::string ziel = (demo_.path() / "Schrift.dds").string();
  // Queued before the call, because the save dialog blocks until it is closed.
  ImDialog<QFileDialog>([&ziel](QFileDialog& d) {
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    d.selectFile(QString::fromStdString(ziel));
    // QFileDialog declares accept() protected while QDialog has it public. The call is virtual, so
    // the file dialog's own version still runs.
    static_cast<QDialog&>(d).accept();
  });
  std::string datei;
  EXPECT_TRUE(TD3DRovuFont::DateiDialog(16, datei));
  EXPECT_EQ(datei, ziel);
  // A cancelled dialog must come back as false, which tells the caller that no file was chosen.
  ImDialog<QFileDialog>([](QFileDialog& d) { d.reject(); });
  EXPECT_FALSE(TD3DRovuFont::DateiDialog(50, datei));
  TD3DRovuFont::DateiDialog = altDialog;
}

// Column 3 holds a point's value and column 2 its angle in degrees. Cells show rounded text, so an
// unedited cell must give back the stored number and not its text.
TEST_F(InstrumentSeiten, TheGaugeGridRebuildsTheSupportPointsKeepingUntouchedCellsExactly) {
  TInstrument* e = nullptr;
  auto* seite = Oeffnen<TFrameRovuZeigerinstrument>("Tacho", e);
  ASSERT_NE(seite, nullptr);
  auto& z = dynamic_cast<TZeigerinstrumentBasis&>(*e);
  QTableWidget* g = seite->GridStuetzpunkte;
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->item(1, 3)->text(), "160.000");
  EXPECT_EQ(g->item(1, 2)->text(), "315.001");  // 5.4978 rad in degrees
  g->item(1, 3)->setText("180");
  // A new row before the first, valued 80, sorted into the middle.
  g->setCurrentCell(0, 0);
  Klick(seite->ButtonZeileNeu);
  ASSERT_EQ(g->rowCount(), 3);
  g->item(0, 3)->setText("80");
  Klick(seite->ButtonSortieren);
  EXPECT_EQ(g->item(0, 3)->text(), "0.000");
  // Sorting by value turns 80, 0, 180 into 0, 80, 180. The typed text moves along unformatted.
  EXPECT_EQ(g->item(1, 3)->text(), "80");
  Klick(seite->ButtonUebernehmen);
  ASSERT_EQ(z.Stuetzpunkte.size(), 3u);
  EXPECT_FLOAT_EQ(z.Stuetzpunkte[1].Wert, 80.0f);
  EXPECT_FLOAT_EQ(z.Stuetzpunkte[2].Wert, 180.0f);
  // Reading the shown 315.001 back would give about 5.497805 rad, which is outside the tolerance
  // of this comparison, so the exact 5.4978 must have been kept through the insert and the sort.
  EXPECT_FLOAT_EQ(z.Stuetzpunkte[2].Winkel, 5.4978f);
  EXPECT_FLOAT_EQ(z.Stuetzpunkte[2].Laenge, 0.1152f);
  // Scaling multiplies every value.
  editortest::Tippen(seite->EditSkalieren, "2");
  Klick(seite->ButtonMal);
  EXPECT_EQ(g->item(2, 3)->text(), "360.000");
}

// "Skalieren" is a number field of 0.001 to 1000: empty, no number, or one
// outside is refused in a box when Enter ends the input, the field shows its
// last value again, and "x" and "/" then change no value. Before, empty or
// "x" set every support value to 0 without a word.
TEST_F(InstrumentSeiten, TheScaleFactorTakesOnlyANumberOfItsRange) {
  TInstrument* e = nullptr;
  auto* seite = Oeffnen<TFrameRovuZeigerinstrument>("Tacho", e);
  ASSERT_NE(seite, nullptr);
  QTableWidget* g = seite->GridStuetzpunkte;
  const QString wert = g->item(1, 3)->text();
  const QString faktor = seite->EditSkalieren->text();
  // Covers empty text, non-numbers, a number with a tail, and numbers below and above the range.
  for (const char* falsch : {"", "x", "12abc", "NaN", "0", "-2", "1e9"}) {
    SCOPED_TRACE(falsch);
    {
      // Lives only in this block, so it answers and counts just the box that Enter raises: exactly
      // one.
      testsupport::BoxAntwort ok(QMessageBox::Ok);
      editortest::Tippen(seite->EditSkalieren, falsch);
      QTest::keyClick(seite->EditSkalieren, Qt::Key_Return);
      EXPECT_EQ(ok.Texte.size(), 1u);
    }
    EXPECT_EQ(seite->EditSkalieren->text(), faktor);
    Klick(seite->ButtonMal);
    Klick(seite->ButtonDurch);
    EXPECT_EQ(g->item(1, 3)->text(), wert);
  }
  editortest::Tippen(seite->EditSkalieren, "2");
  QTest::keyClick(seite->EditSkalieren, Qt::Key_Return);
  Klick(seite->ButtonDurch);
  // 160 / 2, which shows that a valid factor still works after all the refused ones.
  EXPECT_EQ(g->item(1, 3)->text(), "80.000");
}

TEST_F(InstrumentSeiten, TexturesAreAddedThroughTheDialogDeletedAndMoved) {
  TInstrument* e = nullptr;
  auto* seite = Oeffnen<TFrameRovuInstrument>("Tacho", e);
  ASSERT_NE(seite, nullptr);
  const size_t vorher = e->Texturen.size();
  ASSERT_GE(vorher, 1u);
  const std::string erste = e->Texturen.front()->Beschreibung();
  int geoeffnet = -1;
  // Replaces the texture dialog. The new texture is already in the list when this is called, so
  // index i can be filled; returning true keeps it.
  seite->Dialog = [&](int i) {
    geoeffnet = i;
    auto t = std::make_unique<TFstEinzeltextur>();
    t->Datei.Dateiname = "Fahrzeuge\\Demo\\Fst\\LampeRot.bmp";
    e->Texturen[static_cast<size_t>(i)]->Einzeltexturen.push_back(std::move(t));
    return true;
  };
  Klick(seite->ButtonTexturNeu);
  EXPECT_EQ(geoeffnet, static_cast<int>(vorher));
  ASSERT_EQ(e->Texturen.size(), vorher + 1);
  EXPECT_EQ(seite->ListeTexturen->count(), static_cast<int>(vorher + 1));
  EXPECT_EQ(seite->ListeTexturen->currentItem()->text(), "Fahrzeuge\\Demo\\Fst\\LampeRot.bmp");
  // Moved to the top, past which it goes no further.
  for (size_t i = 0; i <= vorher; ++i) Klick(seite->ButtonTexturHoch);
  EXPECT_EQ(e->Texturen.front()->Beschreibung(), "Fahrzeuge\\Demo\\Fst\\LampeRot.bmp");
  EXPECT_EQ(e->Texturen[1]->Beschreibung(), erste);
  // The selection followed the texture upwards, so this deletes the added one and the former first
  // texture leads again.
  Klick(seite->ButtonTexturLoeschen);
  ASSERT_EQ(e->Texturen.size(), vorher);
  EXPECT_EQ(e->Texturen.front()->Beschreibung(), erste);
}

}  // namespace

namespace {

// Works on the demo data itself and not on a copy, since it only opens the cab file and never
// saves.
TEST(FuehrerstandAusFahrzeugEditor, TheCabFileButtonOpensTheCabEditorOnTheVariantsCabFile) {
  QtAnwendung();
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  FuehrerstandEditorAnmelden();
  TFahrzeugVariante variante;
  variante.DateiFuehrerstand.Dateiname = "Fahrzeuge\\Demo\\Triebwagen.ftd";
  TFrameRovuFahrzeugVariante seite(variante);
  ASSERT_TRUE(seite.ButtonFuehrerstandBearbeiten->isEnabled());
  Klick(seite.ButtonFuehrerstandBearbeiten);
  TFormFstEditor* editor = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Only a visible editor counts, as a hidden form can still be among the top-level widgets.
    if (auto* e = dynamic_cast<TFormFstEditor*>(w); e && e->isVisible()) editor = e;
  }
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->Fuehrerstand, nullptr);
  EXPECT_FALSE(editor->Fuehrerstand->Funktionen.empty());
  EXPECT_EQ(editor->Baum->topLevelItem(0)->text(0), "Fahrzeuge/Demo/Triebwagen.ftd");
  editor->close();
  QApplication::processEvents();

  // A vehicle without a cab has none to edit: the button is greyed out
  // until a cab file is named.
  TFahrzeugVariante ohne;
  TFrameRovuFahrzeugVariante ohneSeite(ohne);
  EXPECT_TRUE(ohneSeite.CheckBoxKeinFuehrerstand->isChecked());
  EXPECT_FALSE(ohneSeite.ButtonFuehrerstandBearbeiten->isEnabled());
  Klick(ohneSeite.CheckBoxKeinFuehrerstand);
  EXPECT_FALSE(ohneSeite.ButtonFuehrerstandBearbeiten->isEnabled());
  ohneSeite.EditFuehrerstand->setText(QStringLiteral("Fahrzeuge\\Demo\\Triebwagen.ftd"));
  EXPECT_TRUE(ohneSeite.ButtonFuehrerstandBearbeiten->isEnabled());
  Klick(ohneSeite.CheckBoxKeinFuehrerstand);
  EXPECT_FALSE(ohneSeite.ButtonFuehrerstandBearbeiten->isEnabled());
  // FuehrerstandBearbeiten is static, so it is cleared to keep later tests from opening a cab
  // editor.
  TFrameRovuFahrzeugVariante::FuehrerstandBearbeiten = nullptr;
}

}  // namespace

// The colour frame, the texture preview with its ".dds" conversion, and the
// mesh editor's transfer of a subset's arrays.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>

#include "Globale.h"
#include "../../foundation/ui/DialogSchritt.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/StringGridVk.h"
#include "models/ui/D3DColorFrame.h"
#include "models/ui/ImageDirectX.h"
#include "models/ui/MeshEditorForm.h"
#include "platform/gfx/Dds.h"
#include "platform/gfx/Image.h"

namespace {

// Each test of the frame builds its own TFrameD3DColor after QtAnwendung(), since Qt widgets can't
// be constructed before the application object exists.
TEST(FrameD3DColor, ColourValuesAreRoundedAndLimitedPerChannel) {
  QtAnwendung();
  TFrameD3DColor f;
  struct Fall {
    float r, g, b, a;
    uint32_t farbe;
  };
  // Values outside 0..1 stay in their own channel.
  for (const Fall& fall : {Fall{1, 0.5f, 0, 1, 0xFFFF8000u}, Fall{2, -1, 0.5f, 1.5f, 0xFFFF0080u},
                           Fall{0, 0, 0, 0, 0u}, Fall{0.2f, 0.4f, 0.6f, 0.8f, 0xCC336699u}}) {
    // The packed value has alpha in the top byte, then red, green and blue. Each channel is
    // limited to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 0x80, -1 gives 0 and 1.5
    // gives 0xFF. The last case works out as 51, 102, 153 and 204, which is 0x33, 0x66, 0x99 and
    // alpha 0xCC.
    f.SetColorValue(fall.r, fall.g, fall.b, fall.a);
    EXPECT_EQ(f.Farbe(), fall.farbe) << std::hex << fall.farbe;
  }
  // The controls still show the last case of the loop, so adding a case at its end changes the
  // three expectations below.
  EXPECT_EQ(f.LabeledEditVkHex->text(), "CC336699");
  EXPECT_EQ(f.SpinEdit_G->value(), 0x66);
  // The Windows order puts blue in the high byte and red in the low one, without alpha: 0xCC336699
  // becomes 0x996633.
  EXPECT_EQ(f.WindowsFarbe(), 0x996633u);
}

TEST(FrameD3DColor, SpinEditsAndHexEditFollowEachOther) {
  QtAnwendung();
  TFrameD3DColor f;
  f.SetFarbe(0xFF102030);
  // A change in one spin edit replaces that channel's byte alone: 0x10 becomes 0xAB, and alpha,
  // green and blue stay.
  f.SpinEdit_R->setValue(0xAB);
  EXPECT_EQ(f.Farbe(), 0xFFAB2030u);
  EXPECT_EQ(f.LabeledEditVkHex->text(), "FFAB2030");
  // Setting the text is enough; the frame takes the eight digits over without a press of Enter.
  // The first pair is alpha, the last blue.
  f.LabeledEditVkHex->setText("80000001");
  EXPECT_EQ(f.Farbe(), 0x80000001u);
  EXPECT_EQ(f.SpinEdit_A->value(), 0x80);
  EXPECT_EQ(f.SpinEdit_B->value(), 1);
  EXPECT_EQ(f.Titel(), "Farbe");
}

// Gives each test a fresh folder holding one half-transparent PNG of 300 x 100. The unequal sides
// make it possible to tell the picture's own size from that of the square preview.
class TexturVorschauTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    QImage bild(300, 100, QImage::Format_ARGB32);
    bild.fill(QColor(200, 30, 40, 128));
    // A fatal failure here keeps the test body from running, so no test goes on without its
    // picture.
    ASSERT_TRUE(bild.save(QString::fromStdString((ordner_ / "Haus.png").string())));
  }
  // Members are constructed in the order of their declaration and before SetUp runs, so the call
  // in SetUp would come too late for bild_. Keep this line above it.
  bool qt_ = (QtAnwendung(), true);  // before the picture control
  testsupport::TempDir ordner_;
  testsupport::MeldungsMitschnitt meldungen_;
  TImageDirectX bild_;
};

TEST_F(TexturVorschauTest, APictureIsPreviewedSquareWithItsOwnSize) {
  std::string groesse, ergebnis;
  bild_.TexturLaden(ordner_.path().string(), "Haus.png", groesse, ergebnis, false);
  EXPECT_FALSE(bild_.Fehler);
  EXPECT_EQ(groesse, "300 x 100");
  EXPECT_EQ(bild_.Bild.size(), QSize(512, 512));
  // The picture is filled evenly with red 200 at half alpha. An unchanged 200 shows that the
  // preview doesn't blend it with the background; over white it would come out near 227.
  EXPECT_EQ(QColor(bild_.Bild.pixel(299, 99)).red(), 200);
  EXPECT_EQ(ergebnis, "Haus.png");
}

TEST_F(TexturVorschauTest, ConversionWritesADxt3TextureWithItsMipChain) {
  int gefragt = 0;
  // Stands in for the question to the user. It receives the file name without its folder, and the
  // number it returns picks the format; the counter shows below how often it was asked.
  bild_.FormatFragen = [&](const QString& datei) {
    ++gefragt;
    EXPECT_EQ(datei, "Haus.png");
    return 1;  // DXT3
  };
  std::string groesse, ergebnis;
  // With true as the last argument the conversion is offered. The name handed back is then that of
  // the new file, which lies beside its source.
  bild_.TexturLaden(ordner_.path().string(), "Haus.png", groesse, ergebnis, true);
  EXPECT_EQ(ergebnis, "Haus.dds");
  const std::string dds = testsupport::readFile(ordner_ / "Haus.dds");
  platform::gfx::DdsInfo info;
  // The reader gets a view into dds, not a copy, so the string has to outlive the call. The
  // assertion stops the test before fields of an unread header are compared.
  ASSERT_EQ(platform::gfx::readDdsInfo({reinterpret_cast<const uint8_t*>(dds.data()), dds.size()}, info),
            platform::gfx::kOk);
  EXPECT_EQ(info.format, platform::gfx::Format::DXT3);
  EXPECT_EQ(info.mipLevels, platform::gfx::mipChainLength(300, 100));
  // A ".dds" file is never offered for conversion.
  bild_.TexturLaden(ordner_.path().string(), "Haus.dds", groesse, ergebnis, true);
  // Still one: the second load, although it also passed true, did not reach the callback. The size
  // reported for it comes from the texture, so the conversion kept 300 x 100.
  EXPECT_EQ(gefragt, 1);
  EXPECT_EQ(ergebnis, "Haus.dds");
  EXPECT_EQ(groesse, "300 x 100");
}

TEST_F(TexturVorschauTest, KeepingTheFileOrAMissingFileLeavesTheName) {
  // The answer 3 keeps the file as it is: the name comes back unchanged and no texture is written.
  bild_.FormatFragen = [](const QString&) { return 3; };
  std::string groesse, ergebnis;
  bild_.TexturLaden(ordner_.path().string(), "Haus.png", groesse, ergebnis, true);
  EXPECT_EQ(ergebnis, "Haus.png");
  EXPECT_FALSE(std::filesystem::exists(ordner_ / "Haus.dds"));
  bild_.TexturLaden(ordner_.path().string(), "Fehlt.tga", groesse, ergebnis, true);
  EXPECT_TRUE(bild_.Fehler);
  EXPECT_EQ(bild_.Meldung, ".tga-preview not supported");
  // The string was already used by the load above, so the dash shows that a failed load overwrites
  // the size instead of leaving the old one standing.
  EXPECT_EQ(groesse, "-");
  EXPECT_EQ(bild_.Bild.pixel(200, 200), QColor(Qt::white).rgb());
}

TEST(MeshEditor, TrianglesAreWholeAndCornersMustBeVertices) {
  QtAnwendung();
  testsupport::MeldungsMitschnitt meldungen;
  TFormMeshEditor f;
  TRovu3DVertexArray v(3);
  v[2].Position = {1, 2, 3};
  v[2].tu = 0.5f;
  TBuchstabenArray b = {TBuchstabe{'A', 0.1f, 0.2f, 0.3f, 0.4f}};
  // Eight indices make 8 / 3 = 2 whole triangles. With its header row the index grid therefore has
  // three rows.
  MeshEditorFuellen(f, v, {0, 1, 2, 2, 1, 0, 1, 2}, {}, b);
  EXPECT_EQ(f.StringGridIndizes->GetRowCount(), 3);  // two whole triangles; the last two indices make none
  // Cells are addressed by column, then row. Row 0 is the header, so v[2] stands in row 3; column
  // 3 is its z with four decimals, column 7 its tu with three.
  EXPECT_EQ(f.StringGridVertices->Cell(3, 3), "3.0000");
  EXPECT_EQ(f.StringGridVertices->Cell(7, 3), "0.500");
  // No entries were passed for this grid, yet it has two rows: the header and one blank row to
  // type into.
  EXPECT_EQ(f.StringGridSchriftfelder->GetRowCount(), 2);

  TRovu3DVertexArray v2;
  TRovu3DIndexArray i2;
  TSchriftfeldArray s2;
  TBuchstabenArray b2;
  std::string fehler;
  ASSERT_TRUE(MeshEditorAuslesen(f, v2, i2, s2, b2, fehler)) << fehler;
  EXPECT_EQ(i2, (TRovu3DIndexArray{0, 1, 2, 2, 1, 0}));
  EXPECT_EQ(v2.size(), 3u);
  ASSERT_EQ(b2.size(), 1u);
  EXPECT_EQ(b2[0].Buchst_Bez, 'A');
  EXPECT_FLOAT_EQ(b2[0].Buchst_h, 0.4f);

  // With three vertices the valid corners are 0 to 2. The cases are the first number past the end,
  // a negative one, and one beyond the 16-bit range.
  for (const char* schlecht : {"3", "-1", "70000"}) {
    f.StringGridIndizes->SetCell(2, 2, schlecht);
    // The 9 is a marker: a refused reading must leave the caller's index array untouched.
    TRovu3DIndexArray alt = {9};
    EXPECT_FALSE(MeshEditorAuslesen(f, v2, alt, s2, b2, fehler)) << schlecht;
    EXPECT_EQ(alt, TRovu3DIndexArray{9});
    EXPECT_NE(fehler.find("Zeile 2"), std::string::npos);
  }
}

// A row begun without its key cells was dropped at OK (a triangle with one
// corner read its others as vertex 0): it is refused, naming the row.
TEST(MeshEditor, RowsBegunWithoutTheirKeyCellsAreRefusedNotDropped) {
  QtAnwendung();
  TFormMeshEditor f;
  MeshEditorFuellen(f, TRovu3DVertexArray(3), {0, 1, 2}, {}, {});
  // The column is the cell that gets filled; the message names a different cell, the key that is
  // still missing in that row.
  struct Fall {
    TStringGridVk* gitter;
    int spalte;
    const char* meldung;
  } faelle[] = {{f.StringGridVertices, 2, "Vertex in Zeile 4: \"x\" ist leer"},
                {f.StringGridIndizes, 1, "Dreieck in Zeile 2: \"i2\" ist leer"},
                {f.StringGridBuchstaben, 3, "Buchstabe in Zeile 1: \"Buchstabe\" ist leer"},
                {f.StringGridSchriftfelder, 2, "Schriftfeld in Zeile 1: \"Text\" ist leer"}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.meldung);
    TStringGridVk& g = *fall.gitter;
    // An empty grid keeps a blank row below its header, so the row count alone can't show that it
    // is empty. Where there are entries a row is appended: three vertices plus the header make
    // four rows, and the new one has number 4.
    const bool leer = g.Cell(1, 1).isEmpty() && g.Cell(2, 1).isEmpty();
    const int zeile = leer ? 1 : g.GetRowCount();
    if (!leer) g.SetRowCount(zeile + 1);
    g.SetCell(fall.spalte, zeile, "1");
    TRovu3DVertexArray v;
    TRovu3DIndexArray i = {9};
    TSchriftfeldArray s;
    TBuchstabenArray b;
    std::string fehler;
    EXPECT_FALSE(MeshEditorAuslesen(f, v, i, s, b, fehler));
    EXPECT_NE(fehler.find(fall.meldung), std::string::npos) << fehler;
    EXPECT_EQ(i, TRovu3DIndexArray{9});
    // Blanking the cell also clears the way for the next case, whose reading would otherwise stop
    // at this grid's row.
    g.SetCell(fall.spalte, zeile, "");
    EXPECT_TRUE(MeshEditorAuslesen(f, v, i, s, b, fehler)) << fehler;  // an empty row is no entry
  }
}

TEST_F(TexturVorschauTest, TheMeshEditorPreviewsAndConvertsTheChosenTexture) {
  // Makes the temporary folder the data folder for this test, so that the form finds "Haus.png" by
  // its bare name.
  const testsupport::Datenordner datenordner(ordner_.path());
  TFormMeshEditor f;
  f.BildWaehlen = [] { return std::string("Haus.png"); };
  f.ImageTextur[0]->FormatFragen = [](const QString&) { return 1; };
  // click() runs the connected slots before it returns, so choice, conversion and preview are done
  // when the checks start.
  f.ButtonTextur[0]->click();
  EXPECT_EQ(f.EditTextur[0]->text(), "Haus.dds");
  EXPECT_EQ(f.LabelTexturGroesse[0]->text(), "300 x 100");
  EXPECT_TRUE(std::filesystem::exists(ordner_ / "Haus.dds"));
  f.EditTextur[1]->setText("Haus.png");
  // The second slot previews the name typed into its field. That it loads shows the conversion
  // left the PNG in place.
  f.TexturVorschau(1);
  EXPECT_FALSE(f.ImageTextur[1]->Fehler);
  EXPECT_EQ(f.ImageTextur[1]->Bild.size(), QSize(512, 512));
}

TEST(MeshEditor, ReadOnlyLeavesOnlyCancel) {
  QtAnwendung();
  TFormMeshEditor f;
  MeshEditorRenderFlagsFuellen(f);
  EXPECT_EQ(f.ComboBoxVoreinstellung->count(), 11);
  EXPECT_EQ(f.ComboBoxVoreinstellung2->itemText(0), "-");
  MeshEditorNurLesen(f, true);
  EXPECT_FALSE(f.ButtonOK->isEnabled());
  EXPECT_FALSE(f.EditName->isEnabled());
  EXPECT_FALSE(f.ButtonTextur[1]->isEnabled());
  // The grid is checked by its edit triggers, not by isEnabled(): without triggers no key or mouse
  // action opens a cell for editing.
  EXPECT_EQ(f.StringGridVertices->editTriggers(), QAbstractItemView::NoEditTriggers);
  // The lock has to be reversible, so the same call with false gives the OK button back.
  MeshEditorNurLesen(f, false);
  EXPECT_TRUE(f.ButtonOK->isEnabled());
}

}  // namespace

// The texture dialog: the first two single textures with their previews and
// the blend fields; "OK" rebuilds the texture, "Abbrechen" keeps it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "Globale.h"
#include "TempDir.h"
#include "ui/EditorTestHilfen.h"
#include "cab/RovuFstTextur.h"
#include "cab/ui/FstTexturBearbeitenForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/ui/D3DColorFrame.h"
#include "platform/gfx/TextureFile.h"

namespace {

// The dialogs work on textur_, and the tests compare it with the dialog's fields to tell a value
// that is merely shown from one written back.
class FstTexturDialog : public ::testing::Test {
 protected:
  FstTexturDialog() {
    QtAnwendung();
    for (const char* datei : {"Fahrzeuge\\Demo\\Fst\\Pult.bmp", "Fahrzeuge\\Demo\\Fst\\LampeRot.bmp"}) {
      auto e = std::make_unique<TFstEinzeltextur>();
      e->Datei.Dateiname = datei;
      e->Transparent = 1;
      e->TransFarbe = 0xFF00FF;
      textur_.Einzeltexturen.push_back(std::move(e));
    }
    // Blend values start at 1 but the combo boxes count from 0: 5 selects item 4,
    // D3DBLEND_SRCALPHA, and 6 selects item 5, D3DBLEND_INVSRCALPHA. On OK the index plus one is
    // written back.
    textur_.SrcBlend = 5;
    textur_.DestBlend = 6;
  }
  // The relative texture names are resolved against this folder, so it has to be in place before a
  // dialog loads its previews.
  testsupport::Datenordner datenordner_{ROVU_DEMO};
  TFstTexture textur_;
};

TEST_F(FstTexturDialog, ShowsBothTexturesWithPreviewsAndCancelKeepsTheTexture) {
  TFormFstTexturBearbeiten d(textur_);
  d.show();
  EXPECT_EQ(d.Felder[0].Datei->text(), "Fahrzeuge\\Demo\\Fst\\Pult.bmp");
  EXPECT_EQ(d.Felder[1].Datei->text(), "Fahrzeuge\\Demo\\Fst\\LampeRot.bmp");
  EXPECT_FALSE(d.Felder[0].Vorschau->pixmap().isNull());
  EXPECT_FALSE(d.Felder[1].Vorschau->pixmap().isNull());
  EXPECT_EQ(d.Felder[0].Transparenz->currentIndex(), 1);
  EXPECT_EQ(d.ComboSrcBlend->currentText(), "D3DBLEND_SRCALPHA");
  EXPECT_EQ(d.ComboDestBlend->currentText(), "D3DBLEND_INVSRCALPHA");
  // Removing changes the fields alone; textur_ keeps both entries until OK. The blend item chosen
  // below would be written as 2, so a SrcBlend still at 5 shows that nothing was taken over.
  Klick(d.Felder[1].ButtonEntfernen);
  EXPECT_EQ(d.Felder[1].Datei->text(), "-");
  EXPECT_TRUE(d.Felder[1].Vorschau->pixmap().isNull());
  d.ComboSrcBlend->setCurrentIndex(1);
  Klick(d.ButtonAbbrechen);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  ASSERT_EQ(textur_.Einzeltexturen.size(), 2u);
  EXPECT_EQ(textur_.Einzeltexturen[1]->Datei.Dateiname, "Fahrzeuge\\Demo\\Fst\\LampeRot.bmp");
  EXPECT_EQ(textur_.SrcBlend, 5u);
}

TEST_F(FstTexturDialog, OkRebuildsTheSingleTexturesFromTheFieldsAndTakesTheBlendFields) {
  TFormFstTexturBearbeiten d(textur_);
  d.show();
  // The first texture replaced by a chosen picture, the second removed.
  d.Waehlen = [] { return QString::fromStdString(std::string(ROVU_DEMO) + "/Fahrzeuge/Demo/Fst/LampeGruen.bmp"); };
  // The button gets its path from Waehlen, replaced here so that no file dialog is needed. The
  // full path under ROVU_DEMO becomes a name relative to the data folder, with backslashes.
  Klick(d.Felder[0].ButtonTextur);
  EXPECT_EQ(d.Felder[0].Datei->text(), "Fahrzeuge\\Demo\\Fst\\LampeGruen.bmp");
  d.Felder[0].Transparenz->setCurrentIndex(2);
  Klick(d.Felder[1].ButtonEntfernen);
  d.ComboSrcBlend->setCurrentIndex(1);  // D3DBLEND_ONE
  d.ComboDestBlend->setCurrentIndex(0);  // D3DBLEND_ZERO
  // A click toggles the box, so AlphaBlending ends up true only if it started out false.
  Klick(d.CheckAlphaBlend);
  Klick(d.ButtonOK);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(textur_.Einzeltexturen.size(), 1u);
  EXPECT_EQ(textur_.Einzeltexturen[0]->Datei.Dateiname, "Fahrzeuge\\Demo\\Fst\\LampeGruen.bmp");
  EXPECT_EQ(textur_.Einzeltexturen[0]->Transparent, 2);
  EXPECT_EQ(textur_.Einzeltexturen[0]->TransFarbe, 0xFF00FFu);
  EXPECT_EQ(textur_.SrcBlend, 2u);
  EXPECT_EQ(textur_.DestBlend, 1u);
  EXPECT_TRUE(textur_.AlphaBlending);
}

TEST_F(FstTexturDialog, AFileThatDoesNotExistIsNotKept) {
  textur_.Einzeltexturen[1]->Datei.Dateiname = "Fahrzeuge\\Demo\\Fst\\Fehlt.bmp";
  textur_.SrcBlend = 0;  // below 1: the first item
  TFormFstTexturBearbeiten d(textur_);
  EXPECT_TRUE(d.Felder[1].Vorschau->pixmap().isNull());
  EXPECT_EQ(d.ComboSrcBlend->currentIndex(), 0);
  // OK alone drops the entry whose file is missing and keeps the other, though no field was
  // touched.
  Klick(d.ButtonOK);
  ASSERT_EQ(textur_.Einzeltexturen.size(), 1u);
  EXPECT_EQ(textur_.Einzeltexturen[0]->Datei.Dateiname, "Fahrzeuge\\Demo\\Fst\\Pult.bmp");
}

// A 4 x 4 picture of one opaque colour (ARGB) in the given file kind.
void Einfarbig(const std::filesystem::path& pfad, platform::gfx::ImageFileFormat art, uint32_t farbe) {
  platform::gfx::Image bild;
  bild.width = bild.height = 4;
  bild.format = platform::gfx::Format::A8R8G8B8;
  std::vector<uint8_t> pixel;
  for (int i = 0; i < 16; ++i) {
    // The lowest byte goes in first, giving blue, green, red, alpha: 0xFFFF0000 becomes 00 00 FF
    // FF. Sixteen pixels of four bytes fill the single level with 64 bytes.
    for (int b = 0; b < 4; ++b) pixel.push_back(static_cast<uint8_t>(farbe >> (8 * b)));
  }
  bild.levels.push_back(pixel);
  ASSERT_FALSE(platform::gfx::failed(platform::gfx::saveTextureFile(pfad, art, bild)));
}

TEST_F(FstTexturDialog, PreviewsShowDdsAndTgaTextures) {
  testsupport::TempDir ordner;
  Einfarbig(ordner.path() / "rot.dds", platform::gfx::ImageFileFormat::Dds, 0xFFFF0000);
  Einfarbig(ordner.path() / "gruen.tga", platform::gfx::ImageFileFormat::Tga, 0xFF00FF00);
  // Takes the place of the fixture's folder, so that "rot.dds" is looked up in ordner. Declared
  // after ordner, it is destroyed before the directory it refers to.
  const testsupport::Datenordner datenordner(ordner.path());
  textur_.Einzeltexturen[0]->Datei.Dateiname = "rot.dds";
  textur_.Einzeltexturen[1]->Datei.Dateiname = "gruen.tga";
  TFormFstTexturBearbeiten d(textur_);
  for (auto [feld, farbe] : {std::pair{0, QColor(255, 0, 0)}, std::pair{1, QColor(0, 255, 0)}}) {
    const QImage bild = d.Felder[static_cast<size_t>(feld)].Vorschau->pixmap().toImage();
    ASSERT_FALSE(bild.isNull()) << feld;
    // A solid colour gives the same centre pixel at whatever size the preview is drawn. Red would
    // come out as blue if the channels were swapped.
    EXPECT_EQ(bild.pixelColor(bild.width() / 2, bild.height() / 2), farbe) << feld;
  }
}

}  // namespace

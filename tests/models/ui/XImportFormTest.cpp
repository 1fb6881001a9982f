// The ".x" import dialog: presets, the axis mapping it hands the importer,
// its stored state, and an import run through it as a user does.
#include "models/ui/XImportForm.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <filesystem>

#include "../../foundation/ui/DialogSchritt.h"
#include "../LandschaftTestFixture.h"
#include "QtAnwendung.h"

namespace {

using platform::gfx::Vector3;

TEST(XImportForm, PresetsSetTheAxesAndIndividuellKeepsThemEditable) {
  QtAnwendung();
  // Keeps the dialog's stored state in a registry folder of the test's own. It is declared before
  // the dialog so that it is there when the dialog is built and outlives it.
  testsupport::ScopedRegistryFolder registry;
  TFormxImport d;
  Klick(d.RadioGroupVorgabe->button(1));  // ".x-File-Standard"
  EXPECT_FALSE(d.Achse[0][0]->isEnabled());
  EXPECT_FALSE(d.CheckBoxAusrichtung->isEnabled());
  TRovu3DVertex v;
  v.Position = {1, 2, 3};
  v.Normale = {0, 0, 1};
  v.tu = 0.5f;
  // The preset takes x from the source's z, y from its negated x and z from its y: (1, 2, 3)
  // becomes (3, -1, 2). The normal turns the same way, and the texture coordinate stays as it was.
  const TRovu3DVertex z = VertexUmrechnen(d.Einstellungen().Achsen, v);
  EXPECT_EQ(z.Position, (Vector3{3, -1, 2}));
  EXPECT_EQ(z.Normale, (Vector3{1, 0, 0}));
  EXPECT_EQ(z.tu, 0.5f);

  Klick(d.RadioGroupVorgabe->button(0));  // "Individuell"
  // The choice made by the preset is still there: row 0 is the target x and column 2 the source z,
  // and the second sign box negates y. Only now can the boxes be changed.
  EXPECT_TRUE(d.Achse[0][2]->isChecked());
  EXPECT_TRUE(d.Vorzeichen[1]->isChecked());
  EXPECT_TRUE(d.Achse[0][0]->isEnabled());

  // "3D-Studio-Standard" and "Maya-Standard" are the same choice.
  Klick(d.RadioGroupVorgabe->button(3));
  const TXImportEinstellungen studio = d.Einstellungen();
  Klick(d.RadioGroupVorgabe->button(5));
  EXPECT_EQ(d.Einstellungen().Achsen.Quelle, studio.Achsen.Quelle);
  EXPECT_EQ(d.Einstellungen().Achsen.Vorzeichen, studio.Achsen.Vorzeichen);
  EXPECT_EQ(d.Einstellungen().Ausrichtung, studio.Ausrichtung);

  // The thresholds follow the optimisation; the angle is shown in degrees.
  EXPECT_EQ(d.LabeledEditVkMeshSmooth->text(), "4.0000");
  // The field shows 4 degrees, while the settings carry radians: 4 * pi / 180 is about 0.0698.
  EXPECT_NEAR(d.Einstellungen().Smooth, 4 * 3.14159265f / 180, 1e-6);
  EXPECT_FLOAT_EQ(d.Einstellungen().Abstand, 0.001f);
  EXPECT_FLOAT_EQ(d.Einstellungen().UV, 0.02f);
  // A click toggles, so this relies on the optimisation being on in a dialog with no stored state.
  Klick(d.CheckBoxOptimieren);
  EXPECT_FALSE(d.LabeledEditVkMeshUV->isEnabled());
  EXPECT_FALSE(d.Einstellungen().Optimieren);
}

// Puts a real ".x" file into the data folder and gives the object an empty record to import into.
class XImportFormTest : public landschafttest::LandschaftTest {
 protected:
  void SetUp() override {
    // The base class goes first here and last in TearDown, so its data folder is in place for as
    // long as this class uses it.
    LandschaftTest::SetUp();
    QtAnwendung();
    std::filesystem::create_directories(daten_.path() / "Modelle");
    std::filesystem::copy_file(std::filesystem::path(ROVU_FIXTURES) / "gfx/zwei_materialien.x",
                               daten_.path() / "Modelle/teil.x");
    record_.Name = "MODELLE\\TEIL.LS3";
    objekt_.LS3 = &record_;
  }
  void TearDown() override {
    // The object only points at a record that the fixture holds as a member. The pointer is taken
    // away before the base class clears up.
    objekt_.LS3 = nullptr;
    LandschaftTest::TearDown();
  }
  TRovu3DLS3Landschaft record_;
  landschafttest::Landschaft objekt_;
  testsupport::ScopedRegistryFolder registry_;
};

TEST_F(XImportFormTest, TheUsersChoiceIsStoredOnOkAndAppliedWithoutTheDialog) {
  TXImportOberflaeche oberflaeche;
  // Cancel imports nothing.
  ImDialog<TFormxImport>([](TFormxImport& d) { d.reject(); });
  // The dialog's answer has to be arranged before this call, which returns only once the dialog is
  // closed.
  EXPECT_FALSE(XImportieren(objekt_, "Modelle\\teil.x", true, &oberflaeche));
  EXPECT_EQ(record_.SubsetAnzahl(), 0);

  ImDialog<TFormxImport>([](TFormxImport& d) {
    Klick(d.RadioGroupVorgabe->button(1));
    // The box may stand either way, and a click toggles it; the test makes sure that it ends up
    // off.
    if (d.CheckBoxOptimieren->isChecked()) Klick(d.CheckBoxOptimieren);
    d.accept();
  });
  ASSERT_TRUE(XImportieren(objekt_, "Modelle\\teil.x", true, &oberflaeche));
  ASSERT_EQ(record_.SubsetAnzahl(), 2);
  // Kept as a copy, to be compared with the second import.
  const Vector3 gezeigt = record_.Meshes[0]->Vertices[0].Position;

  // Without showing it the dialog applies what was stored: the same mapping.
  TRovu3DLS3Landschaft zweiter;
  zweiter.Name = "MODELLE\\ZWEI.LS3";
  // An import needs an empty record, so the object is pointed at a second one instead of the one
  // just filled.
  objekt_.LS3 = &zweiter;
  // No dialog answer is arranged, because false means that none is shown; preset and optimisation
  // come from what OK stored. The equal vertex count below covers the optimisation, the equal
  // position the axes.
  ASSERT_TRUE(XImportieren(objekt_, "Modelle\\teil.x", false, &oberflaeche));
  ASSERT_EQ(zweiter.SubsetAnzahl(), 2);
  EXPECT_EQ(zweiter.Meshes[0]->Vertices[0].Position, gezeigt);
  EXPECT_EQ(zweiter.Meshes[0]->Vertices.size(), record_.Meshes[0]->Vertices.size());

  // A second import into the filled record is refused with an error box.
  ImDialog<QMessageBox>([](QMessageBox& box) {
    EXPECT_NE(box.text().toStdString().find("nicht leer"), std::string::npos);
    box.accept();
  });
  // The object still points at the second record, which the import above has filled.
  EXPECT_FALSE(XImportieren(objekt_, "Modelle\\teil.x", true, &oberflaeche));
  // The second record is local and gone before TearDown runs, so the object must not keep pointing
  // at it.
  objekt_.LS3 = &record_;
}

}  // namespace

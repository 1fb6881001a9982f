// Importing an ".x" file into an empty landscape record.
#include "models/Rovu3DXImport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "LandschaftTestFixture.h"
#include "engine3d/Rovu3DMeshes.h"
#include "platform/gfx/Mesh.h"

namespace {

using landschafttest::Landschaft;
using landschafttest::LandschaftTest;
using platform::gfx::Vector3;

// Runs XImportieren on ".x" files in the test's data folder and compares the subsets, materials,
// textures and messages that come out. The host class plays the user: it answers the dialog with a
// fixed decision and fixed settings and records what the import reports or asks for. The fixture
// hangs an empty record on the landscape object; each test imports into that record and then reads
// its parallel lists and the host's notes. Since an import needs an empty record, tests that
// compare two successful imports clear the four lists in between.
class HostMitschnitt : public TXImportHost {
 public:
  explicit HostMitschnitt(bool bestaetigen, TXImportEinstellungen wahl) : bestaetigen_(bestaetigen), wahl_(wahl) {}
  bool DialogBestaetigen(bool zeigen, TXImportEinstellungen& einstellungen) override {
    gezeigt = zeigen;
    // Filled in whatever zeigen says: the merging test imports without showing the dialog and
    // still relies on these settings.
    einstellungen = wahl_;
    return bestaetigen_;
  }
  void FehlerBox(const std::string& text) override { fehler.push_back(text); }
  void InfoBox(const std::string& text) override { infos.push_back(text); }
  std::string TexturLaden(const std::string& pfad, const std::string& name) override {
    texturen.emplace_back(pfad, name);
    // The name goes back unchanged and nothing is loaded, so the texture files need not exist.
    return name;
  }
  bool gezeigt = false;
  std::vector<std::string> fehler, infos;
  std::vector<std::pair<std::string, std::string>> texturen;

 private:
  bool bestaetigen_;
  TXImportEinstellungen wahl_;
};

class XImportTest : public LandschaftTest {
 protected:
  void SetUp() override {
    LandschaftTest::SetUp();
    std::filesystem::create_directories(daten_.path() / "Modelle");
    std::filesystem::copy_file(std::filesystem::path(ROVU_FIXTURES) / "gfx/zwei_materialien.x",
                               daten_.path() / "Modelle/teil.x");
    record_.Name = "MODELLE\\TEIL.LS3";
    objekt_.LS3 = &record_;
  }
  void TearDown() override {
    // record_ belongs to the fixture, so the object lets go of it before the base class tears
    // down.
    objekt_.LS3 = nullptr;
    LandschaftTest::TearDown();
  }
  // The positions of one face's corners, in the face's order.
  std::array<Vector3, 3> Ecken(int32_t subset, size_t dreieck) const {
    const TRovu3DMesh& m = *record_.Meshes[subset];
    // Triangle 1, for instance, uses index entries 3, 4 and 5. Neither the subset nor the triangle
    // number is range-checked.
    return {m.Vertices[m.Indizes[dreieck * 3]].Position, m.Vertices[m.Indizes[dreieck * 3 + 1]].Position,
            m.Vertices[m.Indizes[dreieck * 3 + 2]].Position};
  }

  TRovu3DLS3Landschaft record_;
  Landschaft objekt_;
};

// (X, Y, Z) of the file to (Z, -X, Y).
TXImportEinstellungen Gedreht(bool ausrichtung) {
  TXImportEinstellungen e;
  // Quelle names the source axis for each target axis, and Vorzeichen applies to the target place.
  // The point (10, 20, 32) thus becomes (32, -10, 20).
  e.Achsen.Quelle = {2, 0, 1};
  e.Achsen.Vorzeichen = {1, -1, 1};
  e.Ausrichtung = ausrichtung;
  return e;
}

TEST_F(XImportTest, OneSubsetPerUsedMaterialWithMaterialTextureAndTurnedAxes) {
  for (const bool umgekehrt : {false, true}) {
    SCOPED_TRACE(umgekehrt);
    // Without this the second pass would be refused, because the record still holds the subsets of
    // the first.
    record_.Meshes.clear();
    record_.Materialien.clear();
    record_.Texturen.clear();
    record_.Texturen2.clear();
    HostMitschnitt host(true, Gedreht(umgekehrt));
    ASSERT_TRUE(XImportieren(objekt_, "Modelle\\teil.x", true, &host));
    EXPECT_TRUE(host.gezeigt);
    ASSERT_EQ(record_.SubsetAnzahl(), 2);
    ASSERT_EQ(record_.Materialien.size(), 2u);
    ASSERT_EQ(record_.Texturen.size(), 2u);
    // The list gets one null per subset, so that it keeps the same indices as Meshes.
    EXPECT_EQ(record_.Texturen2, (std::vector<TRovu3DTextur*>{nullptr, nullptr}));
    // The marks are not cleared between the passes, so two entries after the second one show that
    // the import does not append to the old ones.
    EXPECT_EQ(objekt_.SubsetMarkierungen, (std::vector<bool>{false, false}));
    EXPECT_THAT(record_.Meshes[0]->Name, testing::EndsWith("%0"));
    EXPECT_THAT(record_.Meshes[1]->Name, testing::EndsWith("%1"));

    // Material 0 ("Rot") holds the file's second face, material 1 the other two.
    EXPECT_EQ(record_.Meshes[0]->Indizes.size(), 3u);
    EXPECT_EQ(record_.Meshes[1]->Indizes.size(), 6u);
    const platform::gfx::Material& rot = record_.Materialien[0]->Material->Material;
    EXPECT_EQ(rot.diffuse.r, 1.0f);
    EXPECT_EQ(rot.diffuse.a, 0.0f);
    EXPECT_EQ(rot.ambient.r, 1.0f);
    EXPECT_EQ(rot.specular.g, 0.5f);
    EXPECT_FLOAT_EQ(rot.emissive.r, 0.1f);
    EXPECT_EQ(rot.power, 12.5f);
    EXPECT_EQ(record_.Materialien[1]->Material->Material.diffuse.g, 1.0f);
    EXPECT_EQ(record_.Materialien[1]->Material->Material.power, 4.0f);
    EXPECT_EQ(record_.Meshes[0]->MeterProTex, 10.0f);
    EXPECT_EQ(record_.Meshes[0]->RenderFlags.TexVoreinstellung, StandardRenderFlags().TexVoreinstellung);

    ASSERT_EQ(host.texturen.size(), 2u);
    EXPECT_EQ(host.texturen[0].second, "Texturen\\rot.png");
    EXPECT_EQ(host.texturen[1].second, "gruen.bmp");
    // A bare texture name is resolved against the folder of the ".x" file, while the name handed
    // over beside the path stays bare.
    EXPECT_THAT(host.texturen[1].first, testing::EndsWith("Modelle/gruen.bmp"));

    // The face (0,0,2) (1,0,2) (0,1,2), moved by the frame to (10,20,32)
    // (10,21,32) (9,20,32), then turned.
    const std::array<Vector3, 3> ecken = Ecken(0, 0);
    const Vector3 b{32, -10, 21}, c{32, -9, 20};
    EXPECT_EQ(ecken[0], (Vector3{32, -10, 20}));
    // Ausrichtung swaps the second and third corner and leaves the first, which reverses the
    // winding.
    EXPECT_EQ(ecken[1], umgekehrt ? c : b);
    EXPECT_EQ(ecken[2], umgekehrt ? b : c);
    // The normal does not follow the winding: the cross product of the edges is (-1, 0, 0) for the
    // order b, c and (1, 0, 0) for c, b, yet the same normal is expected in both passes.
    EXPECT_EQ(record_.Meshes[0]->Vertices[0].Normale, (Vector3{1, 0, 0}));
    ASSERT_TRUE(record_.Meshes[0]->Mesh);
    EXPECT_EQ(record_.Meshes[0]->Mesh->faceCount(), 1u);
  }
}

TEST_F(XImportTest, UnusedMaterialGetsNoSubset) {
  std::filesystem::copy_file(std::filesystem::path(ROVU_FIXTURES) / "models/drei_materialien.x",
                             daten_.path() / "Modelle/drei.x");
  HostMitschnitt host(true, {});
  ASSERT_TRUE(XImportieren(objekt_, "Modelle\\drei.x", false, &host));
  ASSERT_EQ(record_.SubsetAnzahl(), 2);
  // The skipped material leaves no hole in the numbering; the names count the subsets made.
  EXPECT_THAT(record_.Meshes[0]->Name, testing::EndsWith("%0"));
  EXPECT_THAT(record_.Meshes[1]->Name, testing::EndsWith("%1"));
  ASSERT_EQ(record_.Materialien.size(), 2u);
  EXPECT_EQ(record_.Materialien[0]->Material->Material.power, 1.0f);
  EXPECT_EQ(record_.Materialien[1]->Material->Material.power, 3.0f);
  EXPECT_EQ(record_.Meshes[0]->Indizes.size(), 3u);
  EXPECT_EQ(record_.Meshes[1]->Indizes.size(), 6u);
  ASSERT_EQ(host.texturen.size(), 1u);
  EXPECT_EQ(host.texturen[0].second, "drei.png");
  // One texture was requested for two subsets, but the list still has an entry for each, so that
  // an index means the same subset in every list.
  EXPECT_EQ(record_.Texturen.size(), 2u);
}

TEST_F(XImportTest, RefusedWhenNotEmptyOrNotConfirmed) {
  HostMitschnitt abgelehnt(false, {});
  EXPECT_FALSE(XImportieren(objekt_, "Modelle\\teil.x", true, &abgelehnt));
  EXPECT_EQ(record_.SubsetAnzahl(), 0);

  // The declined import left the record empty, so this one can use it without any clearing.
  HostMitschnitt host(true, {});
  ASSERT_TRUE(XImportieren(objekt_, "Modelle\\teil.x", false, &host));
  EXPECT_FALSE(host.gezeigt);
  // The record now holds two subsets. The import must refuse with a single error message and leave
  // both in place.
  EXPECT_FALSE(XImportieren(objekt_, "Modelle\\teil.x", false, &host));
  ASSERT_EQ(host.fehler.size(), 1u);
  EXPECT_THAT(host.fehler[0], testing::HasSubstr("nicht leer"));
  EXPECT_EQ(record_.SubsetAnzahl(), 2);
  EXPECT_EQ(record_.Materialien.size(), 2u);
}

TEST_F(XImportTest, DamagedFileIsReportedAndChangesNothing) {
  const std::string text = testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "gfx/zwei_materialien.x");
  // The stream is a temporary and closes at the end of this statement, so the half file is fully
  // written before the import reads it.
  std::ofstream(daten_.path() / "Modelle/kaputt.x", std::ios::binary) << text.substr(0, text.size() / 2);
  // A mark that a successful import would replace with false entries; finding it unchanged below
  // shows that the failure came before any change to the object.
  objekt_.SubsetMarkierungen = {true};
  // With no host to show an error box, the failure has to appear among the recorded messages.
  EXPECT_FALSE(XImportieren(objekt_, "Modelle\\kaputt.x", false, nullptr));
  EXPECT_TRUE(meldungen.Enthaelt("kaputt.x"));
  EXPECT_EQ(record_.SubsetAnzahl(), 0);
  EXPECT_TRUE(record_.Materialien.empty());
  EXPECT_EQ(objekt_.SubsetMarkierungen, std::vector<bool>{true});
  EXPECT_EQ(listen_.Meshes->Anzahl(), 0u);
}

TEST_F(XImportTest, MergingReportsTheRemovedVertices) {
  HostMitschnitt ohne(true, {});
  ASSERT_TRUE(XImportieren(objekt_, "Modelle\\teil.x", false, &ohne));
  // Counted before the lists are cleared, since the second import fills the same record.
  const size_t vorher = record_.Meshes[0]->Vertices.size() + record_.Meshes[1]->Vertices.size();
  EXPECT_TRUE(ohne.infos.empty());
  record_.Meshes.clear();
  record_.Materialien.clear();
  record_.Texturen.clear();
  record_.Texturen2.clear();

  // Tolerances wide enough to fold every face's corners into one point.
  TXImportEinstellungen wahl;
  wahl.Optimieren = true;
  wahl.Abstand = 100;
  wahl.UV = 100;
  wahl.Smooth = 180;
  HostMitschnitt host(true, wahl);
  ASSERT_TRUE(XImportieren(objekt_, "Modelle\\teil.x", false, &host));
  const size_t nachher = record_.Meshes[0]->Vertices.size() + record_.Meshes[1]->Vertices.size();
  // Has to stop the test: both counts are unsigned, so vorher - nachher below would wrap to a huge
  // number if nachher were larger.
  ASSERT_LT(nachher, vorher);
  ASSERT_EQ(host.infos.size(), 1u);
  // One message covers the whole import and gives the sum over both subsets.
  EXPECT_EQ(host.infos[0], "Es wurden " + std::to_string(vorher - nachher) + " Vertices gelöscht");
}

}  // namespace

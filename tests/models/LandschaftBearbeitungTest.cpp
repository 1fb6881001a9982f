// The editing host on the demo data: every landscape saves unchanged to the
// same bytes, and an edited route landscape keeps its edits through a save.
#include <gtest/gtest.h>

#include <filesystem>

#include "DemoKopie.h"
#include "LandschaftBauen.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/RovuLandschaftBearbeitung.h"
#include "platform/gfx/Math.h"

namespace fs = std::filesystem;
namespace gfx = platform::gfx;

namespace {

// gtest builds a new fixture for each test, so both members start fresh and neither test sees the
// other's edits.
class LandschaftBearbeitungTest : public ::testing::Test {
 protected:
  landschafttest::DemoKopie daten_;
  testsupport::MeldungsMitschnitt meldungen_;
};

TEST_F(LandschaftBearbeitungTest, EveryDemoLandscapeSavedUnchangedGivesTheSameFiles) {
  int dateien = 0;
  for (const auto& e : fs::recursive_directory_iterator(daten_.path())) {
    if (e.path().extension() != ".ls3") continue;
    const std::string name = fs::relative(e.path(), daten_.path()).string();
    SCOPED_TRACE(name);
    fs::path lsb = e.path();
    lsb.replace_extension(".lsb");
    // Both files are read before the host opens them, because Speichern writes to the same names
    // and the old bytes would be gone afterwards.
    const std::string ls3Vorher = testsupport::readFile(e.path()), lsbVorher = testsupport::readFile(lsb);
    TLandschaftBearbeitung host;
    ASSERT_TRUE(host.Oeffnen(name));
    EXPECT_FALSE(host.Geaendert());
    ASSERT_TRUE(host.Speichern());
    EXPECT_EQ(testsupport::readFile(e.path()), ls3Vorher);
    EXPECT_EQ(testsupport::readFile(lsb), lsbVorher);
    ++dateien;
  }
  // The loop checks nothing when the walk finds no landscape, so the test also demands more than
  // ten files compared.
  EXPECT_GT(dateien, 10);
}

TEST_F(LandschaftBearbeitungTest, AMovedHouseASnappedVertexAndNewRailsSurviveASave) {
  const std::string suedtal = "Strecken\\Demo\\Suedtal.ls3";
  TLandschaftBearbeitung host;
  ASSERT_TRUE(host.Oeffnen(suedtal));
  TRovu3DRovuLS3Datei& o = *host.Objekt();
  // Finds the first subset whose group name matches and returns its index, or -1 when there is
  // none. Indices are looked up by name because the order of the subsets belongs to the file.
  auto subset = [&](const std::string& gruppe) {
    for (int32_t s = 0; s < o.SubsetAnzahl(); ++s)
      if (o.MaterialInfo(s)->GruppenName == gruppe) return s;
    return -1;
  };
  const int32_t haus = subset("Gebäude"), dach = subset("Dächer"), bahnsteig = subset("Bahnsteig"),
                schienen = subset("Schienen");
  ASSERT_GE(haus, 0);
  ASSERT_GE(dach, 0);
  ASSERT_GE(bahnsteig, 0);
  ASSERT_GE(schienen, 0);
  // A copy, not a reference: the vertex itself moves in the next step. House and roof are separate
  // subsets, so each needs the same shift.
  const gfx::Vector3 hausVorher = o.Subset(haus)->Vertices[0].Position;
  o.SubsetVerschieben({10, -5, 0}, haus);
  o.SubsetVerschieben({10, -5, 0}, dach);

  // The platform as its own kind serves as reference; a ground corner
  // beside its edge snaps onto it.
  o.MaterialInfo(bahnsteig)->ls3Typ = 7;
  const gfx::Vector3 kante = o.Subset(bahnsteig)->Vertices[0].Position;
  TRovu3DMesh& boden = *o.Subset(subset("Boden"));
  boden.Vertices[0].Position = kante + gfx::Vector3{0.2f, 0.1f, 0.05f};
  // The corner was put (0.2, 0.1, 0.05) off the platform's vertex, inside the limits (0.5, 0.5,
  // 0.3) given here. The 7 is the kind just given to the platform.
  host.Fangen(0, 0, 7, {0.5f, 0.5f, 0.3f}, 0);
  EXPECT_NEAR(gfx::length(o.Subset(subset("Boden"))->Vertices[0].Position - kante), 0, 1e-4);

  // A flat rail band of kind 16 beside the track gets rails.
  TRovu3DVertexArray band;
  TRovu3DIndexArray dreiecke;
  // Three quads give 2 * 4 = 8 vertices and 18 indices, 30 long and 0.07 wide.
  landschafttest::Band(3, band, dreiecke, 0.07f, 10);
  landschafttest::SubsetAnlegen(o, *ZentralObjekt->GlobaleListen.load(), band, dreiecke, 16);
  const int32_t neu = o.SubsetAnzahl() - 1;
  const size_t schienenVorher = o.Subset(schienen)->Vertices.size();
  o.OberbauErzeugen();
  const size_t mitFlanken = o.Subset(neu)->Vertices.size();
  // `band` still holds its 8 vertices, so the subset must have grown to 20.
  EXPECT_EQ(mitFlanken, band.size() + 12);
  EXPECT_EQ(o.Subset(schienen)->Vertices.size(), schienenVorher);  // other kinds stay
  ASSERT_TRUE(host.Speichern());

  // A second host opens the saved file, so the checks below don't look at the object edited above.
  TLandschaftBearbeitung wieder;
  ASSERT_TRUE(wieder.Oeffnen(suedtal));
  TRovu3DRovuLS3Datei& w = *wieder.Objekt();
  const gfx::Vector3 hausNachher = w.Subset(haus)->Vertices[0].Position;
  EXPECT_NEAR(hausNachher.x - hausVorher.x, 10, 1e-4);
  EXPECT_NEAR(hausNachher.y - hausVorher.y, -5, 1e-4);
  ASSERT_EQ(w.SubsetAnzahl(), neu + 1);
  EXPECT_EQ(w.Subset(neu)->Vertices.size(), mitFlanken);
  EXPECT_EQ(w.MaterialInfo(neu)->ls3Typ, 16);
  EXPECT_NEAR(gfx::length(w.Subset(subset("Boden"))->Vertices[0].Position - kante), 0, 1e-4);
}

}  // namespace

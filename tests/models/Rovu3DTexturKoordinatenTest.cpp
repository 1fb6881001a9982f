// Planar and unfolded texture coordinates of a landscape subset.
#include "models/Rovu3DTexturKoordinaten.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LandschaftTestFixture.h"
#include "engine3d/Rovu3DMeshes.h"

namespace {

using landschafttest::Landschaft;
using landschafttest::LandschaftTest;

struct UV {
  float u, v;
};

class TexturKoordinatenTest : public LandschaftTest {
 protected:
  void TearDown() override {
    objekt_.LS3 = nullptr;
    LandschaftTest::TearDown();
  }
  // One subset of the given corners (x, y, z) and triangles; every vertex
  // starts with (9, 9) in both sets.
  TRovu3DMesh& Subset(const std::vector<platform::gfx::Vector3>& ecken, const TRovu3DIndexArray& indizes,
                      const std::string& name = "Q%0") {
    TRovu3DMesh* mesh = listen_.Meshes->Anfordern(name);
    for (const auto& p : ecken) mesh->Vertices.push_back({p, {0, 0, 1}, 9, 9, 9, 9});
    mesh->Indizes = indizes;
    record_.Meshes.push_back(mesh);
    record_.Texturen.push_back(nullptr);
    record_.Texturen2.push_back(nullptr);
    record_.Materialien.push_back(std::make_unique<TRovu3DMaterialLS>());
    objekt_.LS3 = &record_;
    objekt_.Geaendert = false;
    return *mesh;
  }

  TRovu3DLS3Landschaft record_;
  Landschaft objekt_;
};

// A 10 m x 10 m quad from (-23, 5) to (-13, 15), and a 2 m x 1 m one at the origin.
const std::vector<platform::gfx::Vector3> kGrosses{{-23, 5, 0}, {-13, 5, 0}, {-13, 15, 0}, {-23, 15, 0}};
const std::vector<platform::gfx::Vector3> kKleines{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
const TRovu3DIndexArray kZweiDreiecke{0, 1, 2, 0, 2, 3};

struct Fall {
  const char* name;
  const std::vector<platform::gfx::Vector3>* ecken;
  int32_t modus, satz, start;
  float meter, meterProTex2;
  std::vector<UV> erwartet;
};

TEST_F(TexturKoordinatenTest, ModesAndSetsOnAQuad) {
  const std::vector<Fall> faelle{
      // round(-2.3 - 0.5) = -3: the grid starts at -30; round(0.5 - 0.5) = 0.
      {"planar", &kGrosses, kTexturPlanar, 0, 0, 10, 10, {{0.7f, 0.5f}, {1.7f, 0.5f}, {1.7f, 1.5f}, {0.7f, 1.5f}}},
      // No value given: the subset's 5 m of set 2; round(1 - 0.5) = 0 by halves to even.
      {"planar, set 2", &kGrosses, kTexturPlanar, 1, 0, 0, 5, {{0.4f, 1}, {2.4f, 1}, {2.4f, 3}, {0.4f, 3}}},
      {"unfolded", &kKleines, kTexturAusbreiten, 0, -1, 2, 10, {{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}}},
      // From the second triangle (0, 2, 3): its first edge runs along u.
      {"unfolded from triangle 1, set 2", &kKleines, kTexturAusbreiten, 1, 1, 0, 0,
       {{0, 0}, {0.1788854f, -0.0894427f}, {0.2236068f, 0}, {0.0447214f, 0.0894427f}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    record_.Meshes.clear();
    record_.Texturen.clear();
    record_.Texturen2.clear();
    record_.Materialien.clear();
    TRovu3DMesh& mesh = Subset(*f.ecken, kZweiDreiecke, f.name);
    mesh.MeterProTex2 = f.meterProTex2;
    TexturKoordinatenBerechnen(objekt_, 0, f.start, f.meter, f.modus, f.satz);
    EXPECT_TRUE(objekt_.Geaendert);
    ASSERT_EQ(mesh.Vertices.size(), f.erwartet.size());
    for (size_t i = 0; i < f.erwartet.size(); ++i) {
      SCOPED_TRACE(i);
      const TRovu3DVertex& v = mesh.Vertices[i];
      EXPECT_NEAR(f.satz == 1 ? v.tu2 : v.tu, f.erwartet[i].u, 1e-5f);
      EXPECT_NEAR(f.satz == 1 ? v.tv2 : v.tv, f.erwartet[i].v, 1e-5f);
      // The other set stays.
      EXPECT_EQ(f.satz == 1 ? v.tu : v.tu2, 9.0f);
    }
  }
}

TEST_F(TexturKoordinatenTest, ZeroAreaTriangleStopsTheUnfolding) {
  // The second triangle is a sliver on the shared edge's line: its third corner keeps its coordinates.
  TRovu3DMesh& mesh = Subset({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {0, 1, 2, 0, 2, 3});
  TexturKoordinatenBerechnen(objekt_, 0, 0, 1, kTexturAusbreiten, 0);
  EXPECT_NEAR(mesh.Vertices[2].tu, 1, 1e-5f);
  EXPECT_NEAR(mesh.Vertices[2].tv, 1, 1e-5f);
  EXPECT_EQ(mesh.Vertices[3].tu, 9.0f);
  EXPECT_EQ(mesh.Vertices[3].tv, 9.0f);
}

TEST_F(TexturKoordinatenTest, BadSubsetOrTriangleIsReportedAndChangesNothing) {
  TRovu3DMesh& mesh = Subset(kKleines, kZweiDreiecke);
  TexturKoordinatenBerechnen(objekt_, 1, 0, 1, kTexturPlanar, 0);
  TexturKoordinatenBerechnen(objekt_, 0, 2, 1, kTexturAusbreiten, 0);
  EXPECT_EQ(meldungen.Anzahl(), 2u);
  EXPECT_FALSE(objekt_.Geaendert);
  for (const TRovu3DVertex& v : mesh.Vertices) EXPECT_EQ(v.tu, 9.0f);
}

}  // namespace

// The object's own operation takes (start triangle, metres, mode, set).
TEST_F(TexturKoordinatenTest, TheObjectOperationPassesItsParameters) {
  TRovu3DMesh& mesh = Subset(kKleines, kZweiDreiecke);
  TRovu3DObjekt& objekt = objekt_;
  objekt.TexturKoordinatenBerechnen(0, {-1, 2, float(kTexturAusbreiten), 0});
  const std::vector<UV> erwartet{{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}};
  ASSERT_EQ(mesh.Vertices.size(), erwartet.size());
  for (size_t i = 0; i < erwartet.size(); ++i) {
    EXPECT_NEAR(mesh.Vertices[i].tu, erwartet[i].u, 1e-5f) << i;
    EXPECT_NEAR(mesh.Vertices[i].tv, erwartet[i].v, 1e-5f) << i;
    EXPECT_EQ(mesh.Vertices[i].tu2, 9.0f);
  }
}

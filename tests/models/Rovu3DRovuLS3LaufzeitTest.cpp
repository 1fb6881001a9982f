// The landscape object's run-time operations: rebuilding a subset's mesh,
// the hole cut along a tile, sort offset, render-flag switch, quarter turn,
// reading animation names alone, and the sound calls of a frame.
#include <gtest/gtest.h>

#include <cmath>

#include "LandschaftTestFixture.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"

using namespace landschafttest;
namespace gfx = platform::gfx;

namespace {

// The test geometry lies flat in the xy plane, hence the normal along z.
TRovu3DVertex V(float x, float y, float z = 0) {
  TRovu3DVertex v;
  v.Position = {x, y, z};
  v.Normale = {0, 0, 1};
  return v;
}

// Returns three Vertex elements without a Face; the caller adds the faces and may append more
// vertices first, as the square does.
std::string Dreieck(float x0, float y0, float x1, float y1, float x2, float y2) {
  auto p = [](float x, float y) {
    return "<Vertex><p X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\"/><n Z=\"1\"/></Vertex>";
  };
  return p(x0, y0) + p(x1, y1) + p(x2, y2);
}

class Ls3LaufzeitTest : public LandschaftTest {
 protected:
  // Three subsets of kind 4: a small triangle, a 4 m square of two
  // triangles and another small triangle.
  void DreiSubsetsLesen() {
    // Spans 1.5 to 2.5 in both directions and so fits wholly inside the tile from 1 to 3 used by
    // the cut test.
    const std::string klein = "<SubSet ls3Typ=\"4\">" + Dreieck(1.5f, 1.5f, 2.5f, 1.5f, 2, 2.5f) +
                              "<Face i=\"0;1;2\"/></SubSet>";
    // The fourth corner gives only Y, as a missing X reads as 0, which makes it (0, 4). The faces
    // 0;1;2 and 0;2;3 share the diagonal from (0, 0) to (4, 4).
    const std::string quadrat = "<SubSet ls3Typ=\"4\">" + Dreieck(0, 0, 4, 0, 4, 4) +
                                "<Vertex><p Y=\"4\"/><n Z=\"1\"/></Vertex><Face i=\"0;1;2\"/><Face i=\"0;2;3\"/></SubSet>";
    // Starts at (10, 10), far from the tile, so the cut must leave it alone.
    const std::string fern = "<SubSet ls3Typ=\"4\">" + Dreieck(10, 10, 11, 10, 10, 11) +
                             "<Face i=\"0;1;2\"/></SubSet>";
    daten_.write("a.ls3", Ls3Text("A.1", klein + quadrat + fern));
    ASSERT_EQ(Lesen(objekt, "a.ls3"), kOK);
    ASSERT_EQ(objekt.SubsetAnzahl(), 3);
  }

  Landschaft objekt;
};

// Adds up the triangle areas in the xy plane, ignoring z. The absolute value makes winding
// irrelevant, and overlapping triangles count twice. For (0, 0), (4, 0), (4, 4) it gets |4 * 4 - 4
// * 0| / 2 = 8, so the whole square gives 16.
float Flaeche(const TRovu3DVertexArray& v, const TRovu3DIndexArray& i) {
  float summe = 0;
  // Written as t + 2 < size because size - 2 would wrap around for an empty unsigned size; it also
  // skips an incomplete last triangle.
  for (size_t t = 0; t + 2 < i.size(); t += 3) {
    const gfx::Vector3 a = v[i[t]].Position, b = v[i[t + 1]].Position, c = v[i[t + 2]].Position;
    summe += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return summe;
}

TEST_F(Ls3LaufzeitTest, MeshAufbauenBuildsWholeTrianglesAndKeepsTheFlags) {
  DreiSubsetsLesen();
  // An arbitrary mark that has to survive each of the rebuilds below.
  objekt.Subset(1)->RenderFlags.TexVoreinstellung = 7;
  const TRovu3DVertexArray vier = {V(0, 0), V(1, 0), V(1, 1), V(0, 1)};
  struct Fall {
    size_t indizes;
    uint32_t dreiecke;
  };
  // Trailing indices that make no whole triangle are left out of the
  // drawable mesh (a fifth index would otherwise close a stray face).
  for (const Fall& fall : {Fall{3, 1}, Fall{4, 1}, Fall{5, 1}, Fall{6, 2}}) {
    SCOPED_TRACE(fall.indizes);
    TRovu3DIndexArray i = {0, 1, 2, 0, 2, 3};
    i.resize(fall.indizes);
    EXPECT_EQ(objekt.MeshAufbauen(vier, i, 1), kOK);
    const TRovu3DMesh& m = *objekt.Subset(1);
    ASSERT_NE(m.Mesh, nullptr);
    EXPECT_EQ(m.Mesh->faceCount(), fall.dreiecke);
    EXPECT_EQ(m.Mesh->vertexCount(), 4u);
    // The stored array keeps the trailing indices although the drawable mesh drops them: five
    // indices give one face but remain five here.
    EXPECT_EQ(m.Indizes, i);
    EXPECT_EQ(m.Vertices.size(), 4u);
    EXPECT_EQ(m.RenderFlags.TexVoreinstellung, 7);
    EXPECT_EQ(m.Mesh->position(2), (gfx::Vector3{1, 1, 0}));
  }
  // Empty arrays: no drawable mesh and no report.
  const size_t vorher = meldungen.Anzahl();
  // The result kMeshLeer sets an empty mesh apart from both success and failure, and the drawable
  // mesh of the previous rebuild is dropped.
  EXPECT_EQ(objekt.MeshAufbauen({}, {0, 1, 2}, 1), kMeshLeer);
  EXPECT_EQ(objekt.Subset(1)->Mesh, nullptr);
  EXPECT_EQ(objekt.MeshAufbauen(vier, {}, 1), kMeshLeer);
  EXPECT_EQ(meldungen.Anzahl(), vorher);
  // Without a device only the arrays change.
  zentral_.D3Device = nullptr;
  // Still succeeds: the arrays hold the geometry, and the drawable mesh is merely absent.
  EXPECT_EQ(objekt.MeshAufbauen(vier, {0, 1, 2}, 1), kOK);
  EXPECT_EQ(objekt.Subset(1)->Indizes.size(), 3u);
  EXPECT_EQ(objekt.Subset(1)->Mesh, nullptr);
}

TEST_F(Ls3LaufzeitTest, TileCutRemovesCoveredSubsetsAndHolesTheOthers) {
  DreiSubsetsLesen();
  objekt.Geaendert = false;
  // The square's own values must survive its rebuild (a save after it keeps them).
  TRovu3DMesh& vorher = *objekt.Subset(1);
  vorher.zBias = 3;
  vorher.MeterProTex = 2.5f;
  vorher.MeterProTex2 = 4;
  vorher.zZoom = 1.5f;
  vorher.DoppeltRendern = true;
  vorher.Nachtumschaltung = 0.25f;
  vorher.NachtEinstellung = 6;
  vorher.RenderFlags.TexVoreinstellung = 3;
  vorher.Buchstaben = {TBuchstabe{'A', 0.5f, 0, 0.1f, 0.2f}};
  vorher.Schriftfelder = {TSchriftfeld{"Gleis 1", {}, {1, 0, 0}, {0, 1, 0}}};
  // The object stands 10 m east; the tile (1..3, 1..3 in the object) is
  // given in world coordinates, counter-clockwise.
  const gfx::Matrix welt = gfx::translationMatrix(10, 0, 0);
  // Taking the object's offset of 10 from x gives the corners (1, 1), (3, 1), (3, 3) and (1, 3) in
  // object coordinates. Without that conversion the tile would miss the square altogether.
  const TRovu3DVertexArray kachel = {V(11, 1), V(13, 1), V(13, 3), V(11, 3)};
  objekt.MeshesNeuAufbauen(kachel, {}, welt);

  // The small triangle lay inside the tile and is gone; the square moved
  // into its place and got the hole; the far triangle is untouched.
  ASSERT_EQ(objekt.SubsetAnzahl(), 2);
  EXPECT_TRUE(objekt.Geaendert);
  const TRovu3DMesh& quadrat = *objekt.Subset(0);
  EXPECT_EQ(quadrat.Name, objekt.LS3->Name + "%0");
  EXPECT_EQ(quadrat.zBias, 3);
  EXPECT_EQ(quadrat.MeterProTex, 2.5f);
  EXPECT_EQ(quadrat.MeterProTex2, 4.0f);
  EXPECT_EQ(quadrat.zZoom, 1.5f);
  EXPECT_TRUE(quadrat.DoppeltRendern);
  EXPECT_EQ(quadrat.Nachtumschaltung, 0.25f);
  EXPECT_EQ(quadrat.NachtEinstellung, 6);
  EXPECT_EQ(quadrat.RenderFlags.TexVoreinstellung, 3);
  ASSERT_EQ(quadrat.Buchstaben.size(), 1u);
  EXPECT_EQ(quadrat.Buchstaben[0].Buchst_Bez, 'A');
  ASSERT_EQ(quadrat.Schriftfelder.size(), 1u);
  EXPECT_EQ(quadrat.Schriftfelder[0].Schrift_Bez, "Gleis 1");
  // 4 * 4 for the square less 2 * 2 for the tile. The area does not depend on how the remainder is
  // divided into triangles, so the test leaves that open.
  EXPECT_NEAR(Flaeche(quadrat.Vertices, quadrat.Indizes), 16.0f - 4.0f, 1e-3);
  ASSERT_NE(quadrat.Mesh, nullptr);
  EXPECT_EQ(quadrat.Mesh->faceCount(), quadrat.Indizes.size() / 3);
  for (size_t t = 0; t + 2 < quadrat.Indizes.size(); t += 3) {
    gfx::Vector3 s{};
    // Averages the three corners. The area check alone would also accept a hole in the wrong
    // place; the centre of each triangle shows that the tile itself is empty.
    for (size_t k = 0; k < 3; ++k) s = s + quadrat.Vertices[quadrat.Indizes[t + k]].Position * (1.0f / 3);
    EXPECT_FALSE(s.x > 1 && s.x < 3 && s.y > 1 && s.y < 3) << "triangle " << t / 3 << " inside the tile";
  }
  // The far triangle moved up from index 2 to 1 with its geometry unchanged.
  EXPECT_EQ(objekt.Subset(1)->Indizes.size(), 3u);
  EXPECT_FLOAT_EQ(objekt.Subset(1)->Vertices[0].Position.x, 10);

  // Kinds not switched on for tile clipping are left alone.
  einstellungen_.Ls3TypKachel[4] = false;
  objekt.Geaendert = false;
  // This tile from 9 to 12 covers the far triangle completely and would delete it if its kind were
  // still switched on.
  objekt.MeshesNeuAufbauen({V(9, 9), V(12, 9), V(12, 12), V(9, 12)}, {}, gfx::identityMatrix());
  EXPECT_EQ(objekt.SubsetAnzahl(), 2);
  EXPECT_FALSE(objekt.Geaendert);
}

TEST_F(Ls3LaufzeitTest, SortOffsetFlagSwitchAndQuarterTurn) {
  // No file has been read yet, so these calls also show that an object without a record gives 0,
  // reports no names and does not fail.
  EXPECT_EQ(objekt.SortierVersatz(), 0);
  std::vector<std::string> namen;
  objekt.SubsetsUebergeben(namen);
  objekt.KoordinatenUmrechnen();
  EXPECT_TRUE(namen.empty());

  DreiSubsetsLesen();
  objekt.Subset(0)->zBias = 3;
  objekt.Subset(1)->zBias = -1;
  // The offsets of the subsets are added, 3 + (-1) = 2, rather than the largest being taken.
  EXPECT_EQ(objekt.SortierVersatz(), 2);

  // A copy, not a reference, so it still holds the old flags after the switch.
  const TMeshRenderFlags vorher = objekt.Subset(1)->RenderFlags;
  objekt.Subset(0)->RenderFlags.TexVoreinstellung = 0;
  objekt.Subset(1)->RenderFlags.TexVoreinstellung = 4;
  objekt.Subset(2)->RenderFlags.TexVoreinstellung = 0;
  objekt.Geaendert = false;
  // Only subsets whose setting is 0 are switched to 1, and their names are appended to the list.
  // The second one, with 4, keeps its setting and is not named.
  objekt.SubsetsUebergeben(namen);
  EXPECT_EQ(namen, (std::vector<std::string>{objekt.Subset(0)->Name, objekt.Subset(2)->Name}));
  EXPECT_EQ(objekt.Subset(0)->RenderFlags.TexVoreinstellung, 1);
  EXPECT_EQ(objekt.Subset(1)->RenderFlags.TexVoreinstellung, 4);
  EXPECT_EQ(objekt.Subset(2)->RenderFlags.TexVoreinstellung, 1);
  EXPECT_EQ(objekt.Subset(1)->RenderFlags.ALPHABLENDENABLE, vorher.ALPHABLENDENABLE);
  EXPECT_TRUE(objekt.Geaendert);

  // One vertex at (1, 2, 3) with normal (0, 1, 0), one key point.
  TRovu3DVertex v = V(1, 2, 3);
  v.Normale = {0, 1, 0};
  ASSERT_EQ(objekt.MeshAufbauen({v, V(0, 0), V(0, 1)}, {0, 1, 2}, 0), kOK);
  auto ani = std::make_unique<TRovuAnimation>();
  ani->Punkte.push_back({0, {1, 2, 3}, {0.1f, 0.2f, 0.3f, 0.9f}, 0});
  objekt.LS3->MeshAnimationen = std::make_unique<TRovuAnimationsListe>();
  // Animation lists may contain null entries, and the turn has to step over them.
  objekt.LS3->MeshAnimationen->push_back(nullptr);
  objekt.LS3->MeshAnimationen->push_back(std::move(ani));
  const TRovu3DVertexArray original = objekt.Subset(1)->Vertices;

  objekt.KoordinatenUmrechnen();
  const TRovu3DMesh& m = *objekt.Subset(0);
  // The turn maps (x, y, z) to (y, -x, z), so (1, 2, 3) becomes (2, -1, 3). Normals turn the same
  // way, and the drawable mesh must follow the array.
  EXPECT_EQ(m.Vertices[0].Position, (gfx::Vector3{2, -1, 3}));
  EXPECT_EQ(m.Vertices[0].Normale, (gfx::Vector3{1, 0, 0}));
  EXPECT_EQ(m.Mesh->position(0), (gfx::Vector3{2, -1, 3}));
  // A reference into the record, so the check at the end reads the values after all four turns.
  const TAniPunkt& p = (*objekt.LS3->MeshAnimationen)[1]->Punkte[0];
  EXPECT_EQ(p.p, (gfx::Vector3{2, -1, 3}));
  // The x and y parts of the quaternion turn like a position, (0.1, 0.2) to (0.2, -0.1), while z
  // and w stay.
  EXPECT_EQ(p.q, (gfx::Vector4{0.2f, -0.1f, 0.3f, 0.9f}));
  // With the first turn this makes four: (2, -1) goes to (-1, -2), (-2, 1) and back to (1, 2).
  // Swapping and negating floats loses nothing, so exact comparison is right.
  for (int k = 0; k < 3; ++k) objekt.KoordinatenUmrechnen();
  EXPECT_EQ(m.Vertices[0].Position, (gfx::Vector3{1, 2, 3}));
  for (size_t k = 0; k < original.size(); ++k) {
    EXPECT_EQ(objekt.Subset(1)->Vertices[k].Position, original[k].Position);
    EXPECT_EQ(objekt.Subset(1)->Vertices[k].Normale, original[k].Normale);
  }
  EXPECT_EQ(p.q, (gfx::Vector4{0.1f, 0.2f, 0.3f, 0.9f}));
}

TEST_F(Ls3LaufzeitTest, AnimationNamesAreReadWithoutLoading) {
  // Names come from the Animation elements only; the one on the MeshAnimation must not turn up.
  daten_.write("ani.ls3", Ls3Text("A.1", R"(<Animation AniBeschreibung="Tuer auf" AniID="3"/>
<MeshAnimation AniIndex="0" AniBeschreibung="nicht diese"><AniPunkt AniZeit="1"/></MeshAnimation>
<Animation AniBeschreibung="Tuer zu"/>)"));
  // Well-formed, but its DateiTyp is a different one, so its animation name must be ignored.
  daten_.write("anderes.xml", "<?xml version=\"1.0\"?><Rovu><Info DateiTyp=\"Strecke\"/><Strecke>"
                              "<Animation AniBeschreibung=\"x\"/></Strecke></Rovu>");
  // The entry already present shows that names are appended and the list is not cleared.
  std::vector<std::string> namen{"vorher"};
  TRovu3DRovuLS3Datei::AnimationsListeLesen("ani.ls3", namen);
  EXPECT_EQ(namen, (std::vector<std::string>{"vorher", "Tuer auf", "Tuer zu"}));
  TRovu3DRovuLS3Datei::AnimationsListeLesen("anderes.xml", namen);
  TRovu3DRovuLS3Datei::AnimationsListeLesen("fehlt.ls3", namen);
  EXPECT_EQ(namen.size(), 3u);

  objekt.DateinameSetzen("neu\\leer.ls3");
  EXPECT_EQ(objekt.Dateiname(), "neu\\leer.ls3");
}

// The sound manager as the landscape calls it.
struct SoundProtokoll : TSoundVerwaltungBasis {
  // The test sounds write into this same list, so calls to the manager and to the sounds appear in
  // one common order.
  std::vector<std::string> aufrufe;
  void AllePausieren() override {}
  void AlleFortsetzen() override {}
  bool Abspielen(int32_t i) override { return Merken("ab", i); }
  bool Stoppen(int32_t i) override { return Merken("stop", i); }
  // Coordinates are cut to whole numbers to keep the entries readable; z is not recorded.
  bool PositionSetzen(int32_t i, const gfx::Vector3& p) override {
    return Merken("pos" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)), i);
  }
  bool Merken(const std::string& was, int32_t i) {
    aufrufe.push_back(was + " " + std::to_string(i));
    return true;
  }
};

struct TestSound : TSzenenSoundBasis {
  // Keeps a reference to the log, which therefore has to outlive the sound and its copies.
  TestSound(int32_t nummer, std::vector<std::string>& log) : nummer_(nummer), log_(log) {}
  // Passes on the number but not Index, so a copy of a registered sound starts out unregistered.
  std::unique_ptr<TSzenenSoundBasis> Kopie() const override { return std::make_unique<TestSound>(nummer_, log_); }
  void SoundErzeugen() override {
    // An index already assigned is kept, so a second call changes nothing.
    if (Index == -1) Index = nummer_;
  }
  void SoundFreigeben() override {
    // Logged before the reset, otherwise the entry would always read -1.
    log_.push_back("frei " + std::to_string(Index));
    Index = -1;
  }
  void UhrzeitBerechnen() override { log_.push_back("uhr " + std::to_string(Index)); }
  int32_t nummer_;
  std::vector<std::string>& log_;
};

TEST_F(Ls3LaufzeitTest, SoundsFollowTheObject) {
  auto protokoll = std::make_unique<SoundProtokoll>();
  // Taken before the manager is moved away; it stays valid until another manager is set at the end
  // of the test.
  SoundProtokoll& p = *protokoll;
  zentral_.SoundVerwaltungSetzen(std::move(protokoll));
  DreiSubsetsLesen();
  objekt.LS3->Sounds.push_back(std::make_unique<TestSound>(7, p.aufrufe));
  objekt.LS3->Sounds.push_back(std::make_unique<TestSound>(9, p.aufrufe));

  // Copies the record's sounds into the object, registers the copies and starts them at once,
  // which gives the first "ab 7" and "ab 9" of the log.
  objekt.SoundsInitialisieren();
  ASSERT_EQ(objekt.Sounds.size(), 2u);
  EXPECT_EQ(objekt.LS3->Sounds[0]->Index, -1) << "the file's sound stays unregistered";
  objekt.SoundsStoppen();
  objekt.SoundsStarten();
  objekt.SoundPositionenSetzen(gfx::translationMatrix(5, 6, 0));
  objekt.SoundsFreigeben();
  EXPECT_TRUE(objekt.Sounds.empty());
  // Each sound gets its position and directly afterwards its clock update before the next one is
  // handled. Release runs backwards, 9 before 7.
  EXPECT_EQ(p.aufrufe, (std::vector<std::string>{"ab 7", "ab 9", "stop 7", "stop 9", "ab 7", "ab 9", "pos5,6 7",
                                                   "uhr 7", "pos5,6 9", "uhr 9", "frei 9", "frei 7"}));
  zentral_.SoundVerwaltungSetzen(nullptr);
}

}  // namespace

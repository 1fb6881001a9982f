// Closing seams between landscape objects: collecting reference geometry,
// snapping corners with edge splits, moving vertices onto segments,
// inserting border points, and the anchor points of an editor.
#include <gtest/gtest.h>

#include "LandschaftBauen.h"
#include "platform/gfx/Math.h"

using namespace landschafttest;
namespace gfx = platform::gfx;

namespace {

// Gives landscape objects a list of reference points and checks how their vertices follow. The
// three seam methods share their arguments: a subset kind to leave out, the references in world
// coordinates, a tolerance for each axis and the object's world matrix. VerticesFangen reads the
// references as single points, VerticesVerschieben as segments of two points, and VerticesAnpassen
// uses the first of each pair. The collecting methods supply such lists from other objects and
// append to what is already there.
class Ls3FangenTest : public LandschaftTest {
 protected:
  TRovu3DMesh& M(int32_t s) { return *objekt.Subset(s); }
  Landschaft objekt;
  const gfx::Matrix eins = gfx::identityMatrix();
};

TEST_F(Ls3FangenTest, ACornerSnapsOnlyWithinTheStrictTolerance) {
  struct Fall {
    gfx::Vector3 daneben;
    bool faengt;
  };
  // A difference equal to the tolerance, 0.5 in x or 0.3 in z, no longer snaps. The last case has
  // an overall length of about 0.51, above 0.5, and still snaps, because z is held against its own
  // limit.
  for (const Fall& f : {Fall{{0.4f, 0, 0.2f}, true}, Fall{{0.5f, 0, 0}, false}, Fall{{0, 0, 0.3f}, false},
                        Fall{{0.3f, 0.3f, -0.29f}, true}}) {
    SCOPED_TRACE(f.daneben.x + f.daneben.z);
    Landschaft o;
    SubsetAnlegen(o, listen_, {Punkt(10, 10), Punkt(20, 10), Punkt(10, 20)}, {0, 1, 2});
    const TRovu3DVertexArray ref = {Punkt(10 + f.daneben.x, 10 + f.daneben.y, f.daneben.z)};
    o.Geaendert = false;
    o.VerticesFangen(99, ref, {0.5f, 0.5f, 0.3f}, eins);
    const gfx::Vector3 p = o.Subset(0)->Vertices[0].Position;
    // Both coordinates are compared because the third case differs from the reference in z alone.
    EXPECT_EQ(p.x == ref[0].Position.x && p.z == ref[0].Position.z, f.faengt);
    EXPECT_EQ(o.Geaendert, f.faengt);
    o.RessourcenFreigeben(&listen_);
  }
}

TEST_F(Ls3FangenTest, TheNearestReferenceWinsAndTiesKeepTheEarlier) {
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(20, 0), Punkt(0, 20)}, {0, 1, 2});
  // The distances are 0.2, 0.2 and 0.1, so the third reference wins. The next call starts from
  // (-0.1, 0), where both references are 0.2 away and the first is kept.
  objekt.VerticesFangen(99, {Punkt(0.2f, 0), Punkt(0, 0.2f), Punkt(-0.1f, 0)}, {0.5f, 0.5f, 1}, eins);
  EXPECT_NEAR(M(0).Vertices[0].Position.x, -0.1f, 1e-6);
  objekt.VerticesFangen(99, {Punkt(-0.1f, 0.2f), Punkt(-0.1f, -0.2f)}, {0.5f, 0.5f, 1}, eins);
  EXPECT_NEAR(M(0).Vertices[0].Position.y, 0.2f, 1e-6);
}

TEST_F(Ls3FangenTest, AnEdgeWhoseMidpointMeetsAReferenceIsSplitThere) {
  TRovu3DVertexArray v = {Punkt(0, 0, 0, 0, 0), Punkt(10, 0, 0, 1, 0), Punkt(0, 10, 0, 0, 1)};
  v[0].tu2 = v[1].tu2 = 5;
  SubsetAnlegen(objekt, listen_, v, {0, 1, 2});
  const TRovu3DVertexArray ref = {Punkt(0.1f, 0), Punkt(10.1f, 0), Punkt(5, 0.2f, 0.1f)};
  objekt.VerticesFangen(99, ref, {0.5f, 0.5f, 0.3f}, eins);
  // Triangle (0, 1, 2) becomes (0, 3, 2) and (2, 3, 1), both with the original sense of rotation.
  // The new vertex 3 sits on the reference, not on the computed midpoint.
  ASSERT_EQ(M(0).Indizes, (TRovu3DIndexArray{0, 3, 2, 2, 3, 1}));
  const TRovu3DVertex& n = M(0).Vertices[3];
  EXPECT_NEAR(n.Position.x, 5, 1e-5);
  EXPECT_NEAR(n.Position.y, 0.2f, 1e-5);
  EXPECT_NEAR(n.Position.z, 0.1f, 1e-5);
  EXPECT_NEAR(n.tu, 0.5f, 1e-5);
  // Both ends carry 5 in the second set, but the new vertex has 0 there; tu is the mean of 0 and
  // 1.
  EXPECT_EQ(n.tu2, 0);
}

TEST_F(Ls3FangenTest, SubsetsOfTheLeftOutKindStayAsTheyAre) {
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(20, 0), Punkt(0, 20)}, {0, 1, 2}, 7);
  // The subset has kind 7, the one left out, so it stays put although the reference is just 0.1
  // away.
  objekt.VerticesFangen(7, {Punkt(0.1f, 0)}, {0.5f, 0.5f, 1}, eins);
  EXPECT_EQ(M(0).Vertices[0].Position.x, 0);
}

TEST_F(Ls3FangenTest, VerticesMoveOntoTheLastMatchingSegmentInsideIt) {
  SubsetAnlegen(objekt, listen_, {Punkt(5, 0.2f), Punkt(0, 0.1f), Punkt(9, 9)}, {0, 1, 2});
  // Two segments under vertex 0; vertex 1's foot is the end of the first.
  const TRovu3DVertexArray ref = {Punkt(0, 0), Punkt(10, 0), Punkt(0, 0.3f), Punkt(10, 0.3f)};
  // Vertex 0 is within reach of both segments and takes the later one, at y = 0.3. Vertex 1 has
  // its foot at x = 0, an end point and not inside, so it does not move.
  objekt.VerticesVerschieben(99, ref, {0.5f, 0.5f, 1}, eins);
  EXPECT_NEAR(M(0).Vertices[0].Position.y, 0.3f, 1e-6);
  EXPECT_NEAR(M(0).Vertices[1].Position.y, 0.1f, 1e-6);
}

TEST_F(Ls3FangenTest, BorderPointsAreInsertedIntoBorderEdgesAwayFromTheirEnds) {
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  Band(1, v, i, 10, 10);  // a 10 m square: (0,2,1), (1,2,3); the diagonal 2-1 is inner
  SubsetAnlegen(objekt, listen_, v, i);
  // Pairs: only the first of each is read. (5, 0) lies on the border edge
  // 0-2; (0.3, 10) is within |tolerance| of the corner (0, 10); (5, 5) lies
  // on the inner diagonal only.
  const TRovu3DVertexArray ref = {Punkt(5, 0.1f), Punkt(99, 99), Punkt(0.3f, 10), Punkt(99, 99), Punkt(5, 5),
                                  Punkt(99, 99)};
  objekt.VerticesAnpassen(99, ref, {0.5f, 0.5f, 0.3f}, eins);
  ASSERT_EQ(M(0).Vertices.size(), 5u);
  EXPECT_NEAR(M(0).Vertices[4].Position.x, 5, 1e-6);
  // One of the three points is inserted. It splits a single border triangle in two, so six indices
  // become nine.
  EXPECT_EQ(M(0).Indizes.size(), 9u);
}

TEST_F(Ls3FangenTest, CollectingTakesOneKindInWorldCoordinates) {
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, {0, 1, 2}, 7);
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, {0, 1, 2}, 8);
  TRovu3DVertexArray ref;
  objekt.RandVerticesSammeln(7, ref, gfx::translationMatrix(100, 0, 0));
  // Three border edges with two ends each give six points, stored as pairs. The first pair is the
  // edge from 0 to 1, moved by 100.
  ASSERT_EQ(ref.size(), 6u);
  EXPECT_EQ(ref[0].Position.x, 100);
  EXPECT_EQ(ref[1].Position.x, 101);
  objekt.VerticesSammeln(8, ref, eins);
  // The three vertices of the kind 8 subset are added behind the six, without clearing the list.
  EXPECT_EQ(ref.size(), 9u);
}

TEST_F(Ls3FangenTest, AnchorPointsAreCollectedAsCopiesAndAddedToTheRecord) {
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, {0, 1, 2});
  std::vector<std::unique_ptr<TAnkerpunktKlasse>> liste;
  objekt.AnkerpunkteSammeln(liste, eins);
  EXPECT_TRUE(liste.empty());
  auto anker = std::make_unique<TAnkerpunktKlasse>();
  anker->p = {1, 2, 3};
  anker->Beschreibung = "Mast";
  EXPECT_TRUE(objekt.AnkerpunktHinzufuegen(anker));
  // The record takes over the anchor and leaves the caller's pointer empty.
  EXPECT_EQ(anker, nullptr);
  objekt.AnkerpunkteSammeln(liste, gfx::translationMatrix(10, 0, 0));
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0]->WeltPosition.x, 11);
  EXPECT_EQ(liste[0]->Beschreibung, "Mast");
  // The collected anchor is a separate object, so changing the list does not touch the record. Its
  // world position is 1 + 10 = 11 in x.
  EXPECT_NE(liste[0].get(), objekt.LS3->Ankerpunkte->front().get());
}

}  // namespace

// The ".b3d" reader and the merging of its blocks into subsets, from small
// texts written here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/MeldungsMitschnitt.h"
#include "models/Rovu3Db3dLesen.h"

namespace {

using platform::gfx::Vector3;

using Dreieck = std::array<uint32_t, 3>;

// The fixed path is written with a backslash, while the expected messages below spell it
// "Objekte/test.b3d". Tests that check messages therefore also check that the separator is
// converted.
std::vector<Tb3dMeshBlock> Lesen(const std::string& text) { return B3dTextLesen(text, "Objekte\\test.b3d"); }

// Reduces a block to its positions in file order, so a single comparison checks count, order and
// values while normals and texture coordinates stay out of it.
std::vector<Vector3> Positionen(const Tb3dMeshBlock& b) {
  std::vector<Vector3> p;
  for (const auto& v : b.Vertices) p.push_back(v.Position);
  return p;
}

TEST(B3dZeileZerlegen, TrenntAnLeerzeichenUndKommasUndSchneidetKommentareAb) {
  struct Fall {
    const char* zeile;
    std::vector<std::string> tokens;
  };
  // A run of blanks and commas counts as one separator, even at the end of the line: "Vertex 1,,
  // ,2,3," yields four tokens and no empty ones. A line with nothing left after the comment is cut
  // still yields one empty token, so the list is not empty there.
  const Fall faelle[] = {
      {"Vertex 1, 2, 3", {"VERTEX", "1", "2", "3"}},
      {"vertex 1 2 3", {"VERTEX", "1", "2", "3"}},
      {"Vertex 1, 2, 3 ; comment", {"VERTEX", "1", "2", "3"}},
      {"Vertex 1,,  ,2,3,", {"VERTEX", "1", "2", "3"}},
      {"Load Tex\\Holz.PNG", {"LOAD", "Tex\\Holz.PNG"}},  // only the command is upper-cased
      {"Vertex\t1, 2", {"VERTEX\t1", "2"}},               // a tab does not separate
      {"; only a comment", {""}},
      {"", {""}},
  };
  for (const Fall& f : faelle) EXPECT_EQ(ZeileZerlegen(f.zeile), f.tokens) << f.zeile;
}

TEST(B3dLesen, BefehleDesMeshTeils) {
  struct Fall {
    const char* zeilen;
    std::vector<Vector3> vertices;
    std::vector<Dreieck> faces;
  };
  // A polygon is split into a fan around its first corner: Face 0, 1, 2, 3 becomes (0,1,2) and
  // (0,2,3). Face 0, 1 has too few corners for a triangle and adds nothing. Vertex is accepted
  // with exactly three numbers; two or six leave no entry.
  const Fall faelle[] = {
      {"Vertex 1, 2, 3\nvertex 1 2 3\nVERTEX 1, 2, 3 ; comment\n", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {}},
      {"Vertex -1.5, 0.25, +2\n", {{-1.5f, 0.25f, 2}}, {}},
      // Position and normal: not a vertex of this format.
      {"Vertex 1, 2, 3, 0, 0, 1\nVertex 4, 5, 6\n", {{4, 5, 6}}, {}},
      {"Vertex 1, 2\n", {}, {}},
      {"Face 0, 1, 2, 3\n", {}, {}},  // names vertices the block lacks: dropped
      {"Vertex 0,0,0\nVertex 1,0,0\nVertex 1,1,0\nVertex 0,1,0\nFace 0, 1, 2, 3\nFace 0, 1\n",
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       {{0, 1, 2}, {0, 2, 3}}},
      // A face may come before the vertices it names.
      {"Face 2, 1, 0\nVertex 0,0,0\nVertex 1,0,0\nVertex 1,1,0\n", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{2, 1, 0}}},
      // Mesh commands in the texture part, and unknown commands, do nothing.
      {"Vertex 1,2,3\nShape 1\n[texture]\nVertex 4,5,6\n", {{1, 2, 3}}, {}},
  };
  for (const Fall& f : faelle) {
    testsupport::MeldungsMitschnitt m;
    const auto bloecke = Lesen(std::string("[MeshBuilder]\n") + f.zeilen);
    // Must be an ASSERT, because the lines below index block 0 and would read past the end of an
    // empty result.
    ASSERT_EQ(bloecke.size(), 1u) << f.zeilen;
    EXPECT_EQ(Positionen(bloecke[0]), f.vertices) << f.zeilen;
    EXPECT_EQ(bloecke[0].Faces, f.faces) << f.zeilen;
  }
}

TEST(B3dLesen, FarbeUndTexturteil) {
  const auto bloecke = Lesen(
      "Vertex 9, 9, 9 ; before any block: ignored\n"
      "  [MESHBUILDER]  \n"
      "Color 255, 128, 0\n"
      "Vertex 0,0,0\nVertex 1,0,0\n"
      "[Texture]\n"
      "Load Holz.png\n"
      "Coordinates 1, 0.5, 1\n"
      "Transparent 0, 0, 255\n"
      "[MeshBuilder]\n"
      "Color 1, 2\n"
      "[Texture]\n"
      "Load Mein Holz.png\n"
      "Transparent\n");
  ASSERT_EQ(bloecke.size(), 2u);
  const Tb3dMeshBlock& a = bloecke[0];
  // Channels are divided by 256, not 255, so 128 gives exactly 0.5 and 255 stays just below 1. A
  // valid Color line also sets alpha to 1, whereas a block without one keeps the default 1, 1, 1
  // with alpha 0.
  EXPECT_EQ(a.Farbe, (platform::gfx::ColorValue{255.0f / 256, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(a.Texturdatei, "Holz.png");
  // The first number of Coordinates is the zero-based vertex index, followed by tu and tv. Vertex
  // 0 is not named and stays at zero.
  EXPECT_EQ(a.Vertices[1].tu, 0.5f);
  EXPECT_EQ(a.Vertices[1].tv, 1.0f);
  EXPECT_EQ(a.Vertices[0].tu, 0.0f);
  EXPECT_EQ(a.Texturanforderung.Transparenzmodus, kTransparenzFarbe);
  // Red 0, green 0, blue 255 gives 255, so blue sits in the lowest byte and the top byte stays
  // clear.
  EXPECT_EQ(a.Texturanforderung.Transparenzfarbe, 255u);
  EXPECT_EQ(a.Texturanforderung.MipMapStufen, 1);

  const Tb3dMeshBlock& b = bloecke[1];
  EXPECT_EQ(b.Farbe, (platform::gfx::ColorValue{1, 1, 1, 0}));  // two values: not a colour
  EXPECT_EQ(b.Texturdatei, "");                                 // a name with a blank is split: ignored
  EXPECT_EQ(b.Texturanforderung.Transparenzmodus, kTransparenzFarbe);
  // Transparent without numbers still switches colour keying on, with black as the key.
  EXPECT_EQ(b.Texturanforderung.Transparenzfarbe, 0u);
}

TEST(B3dLesen, KoordinatenEinesFehlendenVertexWerdenGemeldet) {
  testsupport::MeldungsMitschnitt m;
  // Five vertices have the indices 0 to 4, which makes 5 the first index out of range.
  const auto bloecke = Lesen(
      "[MeshBuilder]\nVertex 0,0,0\nVertex 1,0,0\nVertex 2,0,0\nVertex 3,0,0\nVertex 4,0,0\n"
      "[Texture]\nCoordinates 5, 0.5, 1\n");
  ASSERT_EQ(bloecke.size(), 1u);
  for (const auto& v : bloecke[0].Vertices) EXPECT_EQ(v.tu, 0.0f);
  EXPECT_TRUE(m.Enthaelt("Falsche Texturkoordinaten der B3D-Datei Objekte/test.b3d - Vertex \"5\" existiert nicht"));
}

TEST(B3dLesen, FehlerhafteZeilenWerdenMitDateiUndZeileGemeldetUndUebersprungen) {
  testsupport::MeldungsMitschnitt m;
  // The lines end in CR LF, yet the messages expected below quote them without the carriage
  // return. The numbers in the margin are the 1-based line numbers the messages must carry.
  const auto bloecke = Lesen(
      "[MeshBuilder]\r\n"     // 1
      "Vertex 0, 0, 0\r\n"    // 2
      "Vertex 1, x, 0\r\n"    // 3: no number
      "Vertex 1, 0, 0\r\n"    // 4
      "Color 255, -1, 0\r\n"  // 5: negative
      "Vertex 0, 1, 0\r\n"    // 6
      "Face 0, -1, 2\r\n"     // 7: negative
      "Face 0, 1, 2\r\n"      // 8
      "Face 0, 1, 7\r\n"      // 9: no vertex 7
      "[MeshBuilder]\r\n"
      "Vertex 5, 5, 5\r\n");
  ASSERT_EQ(bloecke.size(), 2u);
  EXPECT_EQ(Positionen(bloecke[0]), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(bloecke[0].Faces, (std::vector<Dreieck>{{0, 1, 2}}));
  // The 255 in the rejected Color line is readable, but the line counts as a whole or not at all,
  // so the default colour remains.
  EXPECT_EQ(bloecke[0].Farbe, (platform::gfx::ColorValue{1, 1, 1, 0}));
  EXPECT_EQ(Positionen(bloecke[1]), (std::vector<Vector3>{{5, 5, 5}}));
  const std::string kopf = "Interpretation der B3D-Zeile fehlgeschlagen (Datei \"Objekte/test.b3d\" - Zeile";
  EXPECT_TRUE(m.Enthaelt(kopf + "\"Vertex 1, x, 0\") (Zeile 3)"));
  EXPECT_TRUE(m.Enthaelt(kopf + "\"Color 255, -1, 0\") (Zeile 5)"));
  EXPECT_TRUE(m.Enthaelt("(Zeile 7)"));
  // Since a face may precede its vertices, index 7 can only be judged once the block's vertices
  // are known; the message must still name the line of the face.
  EXPECT_TRUE(m.Enthaelt("(Zeile 9)"));
  // One message for each bad line and none for the good ones.
  EXPECT_EQ(m.Anzahl(), 4u);
}

// Vertices of a unit square in the x/y plane, counter-clockwise seen from +z
// or clockwise.
std::string Quadrat(bool gegenUhrzeiger, float versatz = 0) {
  const std::string x1 = std::to_string(versatz + 1), x0 = std::to_string(versatz);
  const std::string a = "Vertex " + x0 + ",0,0\n", b = "Vertex " + x1 + ",0,0\n", c = "Vertex " + x1 + ",1,0\n",
                    d = "Vertex " + x0 + ",1,0\n";
  // Both orders start at corner a, so the two squares differ only in their turning sense.
  return gegenUhrzeiger ? a + b + c + d : a + d + c + b;
}

TEST(B3dGeometrie, BlockNormaleFolgtDemUmlaufsinn) {
  struct Fall {
    std::string zeilen;
    Vector3 normale;
  };
  // No case has a Face line, so the normal has to come from the order of the vertices, by the
  // right-hand rule. For the triangle, edge (0,1,0) crossed with (1,-1,0) gives (0,0,-1). Two
  // vertices span no plane, and the expected normal is the zero vector rather than a division by
  // zero length.
  const Fall faelle[] = {
      {Quadrat(true), {0, 0, 1}},
      {Quadrat(false), {0, 0, -1}},
      {"Vertex 0,0,0\nVertex 0,1,0\nVertex 1,0,0\n", {0, 0, -1}},
      // First corners turning one way, the polygon as a whole the other.
      {"Vertex 0,0,0\nVertex 1,0,0\nVertex 1,-0.1,0\nVertex 0,-5,0\nVertex -1,-1,0\n", {0, 0, -1}},
      {"Vertex 0,0,0\nVertex 1,0,0\n", {0, 0, 0}},
  };
  for (const Fall& f : faelle) {
    const auto bloecke = Lesen("[MeshBuilder]\n" + f.zeilen);
    Tb3dGeometrie g;
    ASSERT_TRUE(B3dGeometrieAufbauen(bloecke, g));
    for (const auto& v : g.Vertices) {
      EXPECT_NEAR(v.Normale.x, f.normale.x, 1e-6) << f.zeilen;
      EXPECT_NEAR(v.Normale.y, f.normale.y, 1e-6) << f.zeilen;
      EXPECT_NEAR(v.Normale.z, f.normale.z, 1e-6) << f.zeilen;
    }
  }
}

TEST(B3dGeometrie, GleicheFarbeUndTexturWerdenEinSubsetInDerReihenfolgeIhresErstenBlocks) {
  const std::string dreieck = "Vertex 0,0,0\nVertex 1,0,0\nVertex 0,1,0\nFace 0,1,2\n";
  // Blocks 0 and 2 share colour and lack of texture and merge, although block 1 lies between them.
  // Blocks 1 and 3 are both green, but the texture keeps them apart, so four blocks give three
  // subsets.
  const auto bloecke = Lesen(
      "[MeshBuilder]\nColor 255,0,0\n" + dreieck +                                 // block 0: red
      "[MeshBuilder]\nColor 0,255,0\n" + dreieck + "[Texture]\nLoad gras.png\n" +  // block 1: green, textured
      "[MeshBuilder]\nColor 255,0,0\n" + dreieck + "Face 2,1,0\n" +               // block 2: red again
      "[MeshBuilder]\nColor 0,255,0\n" + dreieck);                                 // block 3: untextured
  Tb3dGeometrie g;
  ASSERT_TRUE(B3dGeometrieAufbauen(bloecke, g));
  ASSERT_EQ(g.Subsets.size(), 3u);
  // Block holds the index of the first block that went into the subset, not the subset's own
  // position.
  EXPECT_EQ(g.Subsets[0].Block, 0);
  EXPECT_EQ(g.Subsets[1].Block, 1);
  EXPECT_EQ(g.Subsets[2].Block, 3);
  EXPECT_EQ(g.Subsets[1].Texturdatei, "gras.png");
  // Block 0 then block 2 (vertices 3..5), each block's faces last first.
  EXPECT_EQ(g.Subsets[0].Indizes, (TRovu3DIndexArray{0, 1, 2, 5, 4, 3, 3, 4, 5}));
  // Vertices are laid out subset by subset, not in file order: blocks 0 and 2 take 0 to 5, so
  // block 1 starts at 6 and block 3 at 9.
  EXPECT_EQ(g.Subsets[1].Indizes, (TRovu3DIndexArray{6, 7, 8}));
  EXPECT_EQ(g.Subsets[2].Indizes, (TRovu3DIndexArray{9, 10, 11}));
  // Four blocks of three vertices each; equal positions are not shared, even within a subset.
  ASSERT_EQ(g.Vertices.size(), 12u);
  EXPECT_EQ(g.Vertices[4].Position, (Vector3{1, 0, 0}));
}

TEST(B3dGeometrie, MehrVerticesAlsSechzehnBitFassenScheitern) {
  Tb3dMeshBlock gross;
  // 40000 fits an unsigned 16-bit index but not a signed one, so the first call also rules out a
  // limit of 32767. Two such blocks need 80000 vertices, more than the 65536 that 16 bits can
  // number.
  gross.Vertices.resize(40000);
  gross.Faces.push_back({0, 1, 39999});
  Tb3dGeometrie g;
  EXPECT_TRUE(B3dGeometrieAufbauen({gross}, g));
  // A fresh target, so that the refusal comes from the two blocks alone and not from vertices left
  // by the first call.
  Tb3dGeometrie zuViel;
  EXPECT_FALSE(B3dGeometrieAufbauen({gross, gross}, zuViel));
}

}  // namespace

/*
 * Checks what reading an ls3 file makes of its text and its binary lsb companion. The tests write
 * the files into the data folder, let a Landschaft read them and compare the resulting record, the
 * caller's link list and the reported messages. Version A.1 is taken over as it stands, while A.0
 * has its axes, kinds and level numbers converted on the way in. Broken input is covered too: what
 * was read before the error remains in the record. The companion's layout must be chosen on the
 * object before reading.
 */
#include <gmock/gmock.h>

#include "LandschaftTestFixture.h"
#include "Speichergrenze.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "models/Rovu3DLsbDatei.h"
#include "platform/gfx/Mesh.h"

using namespace landschafttest;

namespace {

// The texture coordinates repeat x and y, so that each vertex in a companion differs in more than
// its position.
TRovu3DVertex V(float x, float y) {
  TRovu3DVertex v;
  v.Position = {x, y, 0};
  v.Normale = {0, 0, 1};
  v.tu = x;
  v.tv = y;
  return v;
}

// Three subsets of the kinds 0, 15 and 3; the first and last take their
// geometry from the companion (layout 1), the dropped one has its own block.
const char* const kA1Inhalt = R"(<Verknuepfte GruppenName="Haus" SichtbarBis="1" LODbit="6" Flags="4294967295"><Datei Dateiname="haus.ls3"/><p X="1" Y="2" Z="3"/><phi Z="0.5"/></Verknuepfte>
<Verknuepfte BoundingR="12.6" SichtbarBis="0"><Datei Dateiname="Anderswo\baum.ls3"/></Verknuepfte>
<Verknuepfte BoundingR="30000000000"><Datei Dateiname="x.ls3"/></Verknuepfte>
<lsb Dateiname="welt.lsb"/>
<SubSet C="0FF102030" E="0FF000001" GruppenName="Boden" MeshV="3" MeshI="3" zBias="2" MeterProTex="5"><RenderFlags TexVoreinstellung="0"/><Textur><Datei Dateiname="tex\gras.png"/></Textur></SubSet>
<SubSet ls3Typ="15" MeshV="1" MeshI="0"/>
<SubSet ls3Typ="3" C="0FF0000FF" CA="0FF00FF00" MeshV="4" MeshI="6"><Textur><Datei Dateiname="a.png"/></Textur><Textur TransparentModus="1"><Datei Dateiname="b.png"/></Textur><Buchstabe Buchst_Bez="Ab" Buchst_u="0.5"/><Schriftfeld Schrift_Bez="Gleis 1"><Schrift_ur X="2"/></Schriftfeld></SubSet>
<Animation AniBeschreibung="Tür" AniID="3" AniLoopen="1"><AniNrs AniNr="4"/><AniNrs AniNr="7"/></Animation>
<MeshAnimation AniIndex="1" AniNr="9"/>
<MeshAnimation AniIndex="0" AniNr="4" AniGeschw="2"><AniPunkt AniZeit="0"/><AniPunkt AniZeit="2" AniDimmung="0.5"><p Z="1"/><q Z="1" W="0"/></AniPunkt></MeshAnimation>)";

}  // namespace

TEST_F(LandschaftTest, ReadsSubsetsLinksAnimationsAndCompanion) {
  // The blocks have to follow the order of the subsets in the text, each with its vertices before
  // its indices, because the text states only the counts.
  TLsbSchreiber lsb;
  lsb.VerticesSchreiben({V(0, 0), V(1, 0), V(0, 1)});
  lsb.IndizesSchreiben({0, 1, 2});
  // Belongs to the kind-15 subset. Although that subset is dropped, its block must be consumed, or
  // the last subset would begin with this vertex and have all its later ones shifted.
  lsb.VerticesSchreiben({V(9, 9)});
  lsb.VerticesSchreiben({V(0, 0), V(1, 0), V(1, 1), V(0, 1)});
  lsb.IndizesSchreiben({0, 1, 2, 0, 2, 3});
  // The text names the companion without a folder; it is found beside the ls3 file.
  daten_.write("Welt/welt.lsb", lsb.Inhalt());
  daten_.write("Welt/welt.ls3", Ls3Text("A.1", kA1Inhalt));

  Landschaft o;
  o.EditiermodusSetzen(true);
  o.LsbLesenModus1Setzen(true);
  ASSERT_EQ(Lesen(o, "Welt\\welt.ls3"), kOK);
  const TRovu3DLS3Landschaft& r = *o.LS3;
  EXPECT_EQ(r.Name, "WELT\\WELT.LS3");

  // The kind-15 subset is gone; the others are numbered without a gap.
  ASSERT_EQ(r.SubsetAnzahl(), 2);
  ASSERT_EQ(r.Texturen.size(), 2u);
  ASSERT_EQ(r.Texturen2.size(), 2u);
  ASSERT_EQ(r.Materialien.size(), 2u);
  EXPECT_EQ(r.Meshes[0]->Name, "WELT\\WELT.LS3%0");
  EXPECT_EQ(r.Meshes[1]->Name, "WELT\\WELT.LS3%1");
  EXPECT_EQ(r.Meshes[0]->Vertices.size(), 3u);
  EXPECT_EQ(r.Meshes[1]->Vertices[2].Position.y, 1.0f);
  EXPECT_EQ(r.Meshes[1]->Indizes, (TRovu3DIndexArray{0, 1, 2, 0, 2, 3}));
  ASSERT_TRUE(r.Meshes[1]->Mesh);
  EXPECT_EQ(r.Meshes[1]->Mesh->faceCount(), 2u);
  // Six indices of 4 bytes and four vertices of 40 bytes, 24 + 160 = 184.
  EXPECT_EQ(r.Meshes[1]->Speichergroesse, 6 * 4 + 4 * 40);
  EXPECT_EQ(r.Meshes[0]->zBias, 2);
  EXPECT_EQ(r.Meshes[0]->MeterProTex, 5.0f);
  EXPECT_EQ(r.Meshes[1]->MeterProTex, 0.0f);

  // Without "CA" the ambient colour is the diffuse one.
  const auto& m0 = r.Materialien[0]->Material->Material;
  EXPECT_EQ(ColorValueZuFarbeABGR(m0.ambient), 0xFF102030u);
  EXPECT_EQ(ColorValueZuFarbeABGR(m0.emissive), 0xFF000001u);
  // The text gives no gloss for this subset, so 100 is the default.
  EXPECT_EQ(m0.power, 100.0f);
  EXPECT_EQ(ColorValueZuFarbeABGR(r.Materialien[1]->Material->Material.ambient), 0xFF00FF00u);
  EXPECT_EQ(r.Materialien[0]->GruppenName, "Boden");
  EXPECT_EQ(r.Materialien[1]->ls3Typ, 3);

  // Texture names are completed with the file's folder; the second "Textur" is stage 1.
  ASSERT_TRUE(r.Texturen[0]);
  // A name with a folder of its own is left as it is; only the bare "a.png" gets the prefix
  // "Welt\".
  EXPECT_EQ(r.Texturen[0]->Dateiname, "tex\\gras.png");
  EXPECT_EQ(r.Texturen2[0], nullptr);
  EXPECT_EQ(r.Texturen[1]->Dateiname, "Welt\\a.png");
  ASSERT_TRUE(r.Texturen2[1]);
  EXPECT_EQ(r.Texturen2[1]->Transparenzmodus, 1);
  // The text says "Ab", but only the first character is kept.
  EXPECT_EQ(r.Meshes[1]->Buchstaben.at(0).Buchst_Bez, 'A');
  EXPECT_EQ(r.Meshes[1]->Schriftfelder.at(0).Schrift_ur.x, 2.0f);

  // Links: into the caller's list and as copies into the record.
  ASSERT_EQ(links.size(), 3u);
  ASSERT_EQ(r.Verknuepfungen.size(), 3u);
  const TVerknuepfungsParameter& l0 = *r.Verknuepfungen[0];
  EXPECT_EQ(l0.Datei.Dateiname, "Welt\\haus.ls3");
  // The text's 1 becomes a distance of 3000, whereas the 0 of the second link stays 0.
  EXPECT_EQ(l0.SichtbarBis, 3000.0f);
  EXPECT_EQ(l0.LODbit, 6);
  // 4294967295 is the largest 32-bit value and is still accepted; one more stops the load, as a
  // later test shows.
  EXPECT_EQ(l0.Flags, 0xFFFFFFFFu);
  EXPECT_EQ(l0.phi.z, 0.5f);
  EXPECT_EQ(l0.BoundingR, 708);
  EXPECT_EQ(l0.Objektart, 12);
  EXPECT_EQ(links[1]->Datei.Dateiname, "Anderswo\\baum.ls3");
  EXPECT_EQ(links[1]->SichtbarBis, 0.0f);
  // 12.6 is rounded to the nearest whole number, not cut to 12.
  EXPECT_EQ(links[1]->BoundingR, 13);
  // 30000000000 does not fit into 32 bits, and -1 is stored instead of a wrapped value.
  EXPECT_EQ(links[2]->BoundingR, -1);

  // Animations: the one without key points stays an empty entry.
  ASSERT_TRUE(r.Animationen);
  EXPECT_EQ(r.Animationen->at(0)->AniBeschreibung, "Tür");
  EXPECT_EQ(r.Animationen->at(0)->AniNrs, (TAnimationsNrs{4, 7}));
  EXPECT_TRUE(r.Animationen->at(0)->AniLoopen);
  ASSERT_TRUE(r.MeshAnimationen);
  ASSERT_EQ(r.MeshAnimationen->size(), 2u);
  // The null entry holds the place of the animation without key points, so the positions of the
  // following ones still match the file.
  EXPECT_EQ(r.MeshAnimationen->at(0), nullptr);
  ASSERT_EQ(r.MeshAnimationen->at(1)->Punkte.size(), 2u);
  EXPECT_EQ(r.MeshAnimationen->at(1)->Punkte[1].q.z, 1.0f);
  // The file has no such element, so the list itself is absent rather than empty.
  EXPECT_EQ(r.VerknAnimationen, nullptr);

  // Run-time state follows the record.
  EXPECT_EQ(o.AnimationsZustaende.size(), 1u);
  ASSERT_EQ(o.MeshAnimationsAblaeufe.size(), 2u);
  // The run-time list mirrors the record entry by entry, including the null one.
  EXPECT_EQ(o.MeshAnimationsAblaeufe[0], nullptr);
  EXPECT_TRUE(o.MeshAnimationsAblaeufe[1]->Zweiteilig);
  EXPECT_EQ(o.SubsetMarkierungen, (std::vector<bool>{false, false}));
}

TEST_F(LandschaftTest, FacesKeepTheirOrderAndTrianglesPastTheVerticesAreDropped) {
  // Three vertices allow the indices 0 to 2. The faces with 7 and with 3 and 9 must go as whole
  // triangles, because dropping single indices would shift all corners after them.
  daten_.write("f.ls3", Ls3Text("A.1", R"(<SubSet><Vertex U="1"><p X="1"/></Vertex><Vertex/><Vertex/>
<Face i="2;0;1"/><Face i="0;1;7"/><Face i="1;2;0"/><Face i="3;9;0"/></SubSet>)"));
  Landschaft o;
  ASSERT_EQ(Lesen(o, "f.ls3"), kOK);
  // Only whole triangles inside the vertex array reach the mesh, in file order.
  EXPECT_EQ(o.LS3->Meshes[0]->Indizes, (TRovu3DIndexArray{2, 0, 1, 1, 2, 0}));
  EXPECT_EQ(o.LS3->Meshes[0]->Vertices[0].tu, 1.0f);
  EXPECT_TRUE(meldungen.Enthaelt("Index 7 zu groß F.LS3%0"));
  EXPECT_FALSE(meldungen.Enthaelt("Index 3 zu groß"));  // once per subset
}

TEST_F(LandschaftTest, OutOfRangeValuesStopTheLoadKeepingWhatWasRead) {
  // Values outside their ranges: 256 is one past 8 bits, 4294967296 one past 32 bits and 65536 one
  // past 16 bits, while the negative ones stand where only zero and above are accepted.
  struct Fall {
    const char* element;
  } faelle[] = {
      {R"(<Verknuepfte LODbit="256"/>)"},
      {R"(<Verknuepfte Flags="4294967296"/>)"},
      {R"(<SubSet BeleuchtungTyp="-1"/>)"},
      {R"(<SubSet NachtEinstellung="300"/>)"},
      {R"(<SubSet><Face i="1;2;65536"/></SubSet>)"},
      {R"(<SubSet MeshV="-4"/>)"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.element);
    // The bad element sits between two valid subsets, so the test can tell what came before the
    // error from what follows it.
    daten_.write("e.ls3", Ls3Text("A.1", std::string("<SubSet/>\n") + f.element +
                                             "\n<SubSet><Vertex><p X=\"1\"/></Vertex><Face i=\"0;0;0\"/></SubSet>"));
    // A recorder for each case, so the count below covers only this file's messages.
    testsupport::MeldungsMitschnitt m;
    Landschaft o;
    EXPECT_EQ(Lesen(o, "e.ls3"), platform::kFail);
    EXPECT_TRUE(o.Lesefehler());
    EXPECT_TRUE(m.Enthaelt("e.ls3"));
    // Nothing after the error is read, nor reported as unknown.
    EXPECT_EQ(m.Anzahl(), 1u);
    // Only the leading subset remains. The subset that contains the bad value is not kept, and the
    // one after it is never reached.
    EXPECT_EQ(o.LS3->SubsetAnzahl(), 1);
  }
}

TEST_F(LandschaftTest, LinksWithoutAListAreReportedAndDropped) {
  daten_.write("v.ls3", Ls3Text("A.1", R"(<Verknuepfte><Datei Dateiname="a.ls3"/></Verknuepfte>)"));
  Landschaft o;
  o.ArtSetzen(ArtSignalgrafik, 0);
  // A null list means that links are not allowed here. They are reported and left out, yet the
  // load itself succeeds.
  ASSERT_EQ(o.Ls3Lesen(Datenverzeichnis, "v.ls3", nullptr), kOK);
  EXPECT_TRUE(o.LS3->Verknuepfungen.empty());
  EXPECT_TRUE(meldungen.Enthaelt("Verknüpfung in Datei a.ls3 hier nicht zulässig"));
  Landschaft s;
  s.ArtSetzen(ArtSignalgrafik, 0);
  ASSERT_EQ(Lesen(s, "v.ls3"), kOK);
  // The same link without a kind of its own gets 1 here but 12 in the first test: the default
  // depends on the kind set on the reading object.
  EXPECT_EQ(links.at(0)->Objektart, 1);
}

TEST_F(LandschaftTest, OldFilesAreMappedToTheCurrentAxes) {
  daten_.write("alt.ls3", Ls3Text("A.0", R"(<Verknuepfte VerknuepfteDatei="a.ls3" VerknuepfteX="5" VerknuepfteY="2" VerknuepfteZ="7" VerknuepftePhiZ="0.5" VerknuepftePhiX="0.25" LOD="1" Flags="35"/>
<Verknuepfte VerknuepfteDatei="b.ls3" LOD="2" Kachel="3" Sichtbar="12"/>
<SubSet Typ="13" zBias="-0.2"><Vertex X="1" Y="2" Z="3" nX="1" nZ="0.5" U="0.5"/><Index i="0"/><Index i="0"/><Index i="0"/></SubSet>
<SubSet Typ="25" zBias="0.3"/>
<VerknAnimation AniIndex="1"><AniPunkt AniZeit="1" X="1" Y="2" Z="3" RotX="0.1" RotY="0.2" RotZ="0.3" W="0.9" Dimmung="0.4"/></VerknAnimation>)"));
  Landschaft o;
  ASSERT_EQ(Lesen(o, "alt.ls3"), kOK);
  const TRovu3DLS3Landschaft& r = *o.LS3;
  const TVerknuepfungsParameter& a = *r.Verknuepfungen.at(0);
  // Old axes map as x = Z, y = -X, z = Y, so (5, 2, 7) becomes (7, -5, 2). Vertices, normals and
  // key points below follow the same rule.
  EXPECT_EQ(a.p.x, 7.0f);
  EXPECT_EQ(a.p.y, -5.0f);
  EXPECT_EQ(a.p.z, 2.0f);
  // Angles swap axes like positions but with the opposite sign: the old Z angle 0.5 becomes x =
  // -0.5, and the old X angle 0.25 becomes y = 0.25.
  EXPECT_EQ(a.phi.x, -0.5f);
  EXPECT_EQ(a.phi.y, 0.25f);
  EXPECT_EQ(a.Flags, 2u);
  EXPECT_EQ(r.Verknuepfungen[1]->Flags, 3u);
  EXPECT_EQ(r.Verknuepfungen[1]->SichtbarBis, 3000.0f);
  // The links use only the levels 1 and 2 (bits 4 | 2 < 7): all bits go.
  EXPECT_EQ(a.LODbit, 0);
  EXPECT_EQ(links.at(1)->LODbit, 0);

  ASSERT_EQ(r.SubsetAnzahl(), 2);
  // Old kind numbers are translated, not copied: 13 turns into kind 20 with GFTyp 1, and 25 into
  // kind 0.
  EXPECT_EQ(r.Materialien[0]->ls3Typ, 20);
  EXPECT_EQ(r.Materialien[0]->GFTyp, 1);
  EXPECT_EQ(r.Materialien[1]->ls3Typ, 0);
  EXPECT_EQ(r.Materialien[1]->GFTyp, 0);
  // Fractions become whole steps away from zero, -0.2 to -1 and 0.3 to 1. Rounding to the nearest
  // would give 0 and lose the offset.
  EXPECT_EQ(r.Meshes[0]->zBias, -1);
  EXPECT_EQ(r.Meshes[1]->zBias, 1);
  const TRovu3DVertex& v = r.Meshes[0]->Vertices.at(0);
  EXPECT_EQ(v.Position.x, 3.0f);
  EXPECT_EQ(v.Position.y, -1.0f);
  EXPECT_EQ(v.Position.z, 2.0f);
  EXPECT_EQ(v.Normale.x, 0.5f);
  EXPECT_EQ(v.Normale.y, -1.0f);
  EXPECT_EQ(v.tu, 0.5f);
  // The old format has one Index element per corner, so three of them make one triangle.
  EXPECT_EQ(r.Meshes[0]->Indizes.size(), 3u);

  const TAniPunkt& p = r.VerknAnimationen->at(0)->Punkte.at(0);
  EXPECT_EQ(p.p.x, 3.0f);
  EXPECT_EQ(p.p.y, -1.0f);
  EXPECT_EQ(p.p.z, 2.0f);
  EXPECT_FLOAT_EQ(p.q.x, 0.3f);
  EXPECT_FLOAT_EQ(p.q.y, -0.1f);
  EXPECT_FLOAT_EQ(p.q.z, 0.2f);
  // The first three parts are mapped like a position, (0.1, 0.2, 0.3) to (0.3, -0.1, 0.2).
  // Negating w alone reverses the sense of rotation, which matches the flipped signs of the link
  // angles.
  EXPECT_FLOAT_EQ(p.q.w, -0.9f);
  EXPECT_FLOAT_EQ(p.AniDimmung, 0.4f);
}

TEST_F(LandschaftTest, OldFilesKeepLevelBitsThatCoverTheNearLevels) {
  daten_.write("alt.ls3",
               Ls3Text("A.0", R"(<Verknuepfte LOD="0"/><Verknuepfte LOD="1"/><Verknuepfte LOD="2"/>)"));
  Landschaft o;
  ASSERT_EQ(Lesen(o, "alt.ls3"), kOK);
  // The levels 0, 1 and 2 become the bits 8, 4 and 2. Together they make 14, which is not below 7,
  // so the bits are kept; without level 0 the sum is only 6 and they are cleared.
  EXPECT_EQ(o.LS3->Verknuepfungen[0]->LODbit, 8);
  EXPECT_EQ(links.at(2)->LODbit, 2);
}

TEST_F(LandschaftTest, ShortCompanionIsReportedWithItsNameAndKeepsWhatWasRead) {
  for (int layout : {1, 2}) {
    SCOPED_TRACE(layout);
    TLsbSchreiber lsb;
    // Layout 2 starts with a head and puts the indices before the vertices, the reverse of layout
    // 1.
    if (layout == 2) lsb.KopfSchreiben(3), lsb.IndizesSchreiben({0, 1, 2});
    lsb.VerticesSchreiben({V(0, 0), V(1, 0), V(0, 1)});
    if (layout == 1) lsb.IndizesSchreiben({0, 1, 2});
    std::string bytes = lsb.Inhalt();
    // A vertex takes 40 bytes, so 84 bytes hold two and a remainder of 4. In layout 2 the vertices
    // begin after 12 bytes, and the 50 left hold one and a remainder of 10.
    bytes.resize(layout == 1 ? 84 : 6 + 6 + 50);  // two whole vertices (layout 1) / one (layout 2)
    daten_.write("k.lsb", bytes);
    daten_.write("k.ls3", Ls3Text("A.1", R"(<SubSet MeshV="3" MeshI="3"/><SubSet MeshV="3"/>)"));
    testsupport::MeldungsMitschnitt m;
    Landschaft o;
    (layout == 1 ? o.LsbLesenModus1Setzen(true) : o.LsbLesenModus2Setzen(true));
    // Layout 1 cannot go on once its blocks are out of step; layout 2 keeps reading.
    EXPECT_EQ(Lesen(o, "k.ls3"), layout == 1 ? platform::kFail : kOK);
    EXPECT_TRUE(m.Enthaelt("k.lsb zu kurz"));
    ASSERT_GE(o.LS3->SubsetAnzahl(), 1);
    const TRovu3DMesh& mesh = *o.LS3->Meshes[0];
    EXPECT_EQ(mesh.Vertices.size(), layout == 1 ? 2u : 1u);
    // The last whole vertex is (1, 0) in layout 1 and (0, 0) in layout 2, which shows that no
    // partly read vertex was appended.
    EXPECT_EQ(mesh.Vertices.back().Position.x, layout == 1 ? 1.0f : 0.0f);
    // Layout 2 read its indices, but their triangle reaches past the one vertex.
    EXPECT_EQ(mesh.Indizes.size(), 0u);
    // Layout 1 stops at the first subset but keeps it; layout 2 goes on to the second.
    EXPECT_EQ(o.LS3->SubsetAnzahl(), layout == 1 ? 1 : 2);
  }
}

TEST_F(LandschaftTest, CountsBeyondTheCompanionAreNotAllocated) {
  // 100 subsets each claiming 2^20 vertices and indices over an empty
  // companion: every block is reported short, and no array is sized from
  // the claims (here with far less memory than one claim would take).
  const std::filesystem::path fixtures = std::filesystem::path(ROVU_FIXTURES) / "ls3";
  for (const char* name : {"anspruch.ls3", "anspruch.lsb"})
    daten_.write(name, testsupport::readFile(fixtures / name));
  // Returns its verdict as a bool instead of using test macros, so the same load can run both
  // normally and under the memory limit.
  const auto laden = [this] {
    testsupport::MeldungsMitschnitt m;
    Landschaft o;
    o.EditiermodusSetzen(true);
    o.LsbLesenModus2Setzen(true);
    const bool gelesen = Lesen(o, "anspruch.ls3") == kOK && o.LS3->SubsetAnzahl() == 100 &&
                         o.LS3->Meshes[99]->Vertices.empty() && m.Enthaelt("anspruch.lsb zu kurz");
    return gelesen;
  };
  // Run without a limit first, so that a failure of the second run points to memory use and not to
  // the reading itself.
  EXPECT_TRUE(laden());
  // The limit is 24 MiB. The vertices of a single claim would need 2^20 * 40 bytes, which is 40
  // MiB, so sizing even one array from a claim would exceed it.
  testsupport::MitSpeichergrenzeErwarten(size_t{24} << 20, laden);
}

TEST_F(LandschaftTest, MissingFileFailsWithNothingRead) {
  Landschaft o;
  EXPECT_EQ(Lesen(o, "fehlt.ls3"), platform::kFail);
  // No record at all, unlike a file that breaks off in the middle, which leaves one with the
  // subsets read so far.
  EXPECT_EQ(o.LS3, nullptr);
  EXPECT_TRUE(meldungen.Enthaelt("fehlt.ls3"));
}

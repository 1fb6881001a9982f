/*
 * Saves landscape objects as an XML file, with or without a binary companion for the geometry, and
 * checks the result by searching the written text and by loading it into a fresh object. Most
 * tests start from the same sample text, which is read in editing mode, sometimes altered in
 * memory, and then saved under another name or over an existing pair. The tests of failed and
 * cut-off saves first keep the bytes of both files and then expect either the old pair or the new
 * pair, not a mixture. Files lie in the fixture's data folder, so a later step can find what an
 * earlier one wrote.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>

#include "LandschaftTestFixture.h"
#include "NullWerte.h"
#include "SpeichernAbbrechen.h"
#include "sound/RovuAllgSound.h"
#include "models/Rovu3DLsbDatei.h"

using namespace landschafttest;
using testsupport::readFile;

namespace {

// The values are picked so that losses show. Flags 4000000000 is above 2147483647 and would turn
// negative in a signed 32-bit number. The first subset has "CA" equal to "C", the second has them
// different and holds no geometry at all. The first link animation has no points. Changing a value
// here also means changing the literals that the tests below compare with.
const char* const kQuelle = R"(<Verknuepfte GruppenName="Bäume" SichtbarAb="10" Vorlade="2" LODbit="12" Flags="4000000000" Helligkeit="0.5"><Datei Dateiname="Welt\baum.ls3"/><p X="1.5" Y="-2" Z="3"/><phi Z="0.123456"/><sk X="1" Y="1" Z="2"/></Verknuepfte>
<SubSet C="0FF102030" CA="0FF102030" E="0FF000001" ls3Typ="4" GFTyp="4" GruppenName="Gleis" BeleuchtungTyp="2" Zwangshelligkeit="0.7" Blink="1.5" MeterProTex="5" MeterProTex2="2.5" zBias="3" zZoom="0.1" DoppeltRendern="1" Nachtumschaltung="0.3" NachtEinstellung="4">
<RenderFlags ALPHAREF="100"/><Textur><Datei Dateiname="a.png"/></Textur><Textur AnzahlMipMapLevel="2"><Datei Dateiname="b.png"/></Textur>
<Vertex U="0.25" V="0.5" U2="1" V2="2"><p X="1" Y="2" Z="3"/><n Z="1"/></Vertex><Vertex><p X="4"/></Vertex><Vertex><p Y="4"/></Vertex>
<Face i="0;1;2"/><Face i="2;1;0"/><Buchstabe Buchst_Bez="Z" Buchst_w="0.125"/><Schriftfeld Schrift_Bez="Bahnhof"><Schrift_up Z="1.5"/></Schriftfeld></SubSet>
<SubSet C="0FF0000FF" CA="0FF00FF00"><Textur><Datei Dateiname="x.png"/></Textur></SubSet>
<Ankerpunkt AnkerTyp="2" AnkerKat="1" Beschreibung="Signal"><p X="2"/><phi Z="0.5"/><Datei Dateiname="Welt\mast.ls3"/></Ankerpunkt>
<Animation AniBeschreibung="Schranke" AniID="5" AniLoopen="1"><AniNrs AniNr="1"/></Animation>
<Sound><Sound dreiD="1" MaxRadius="80" MinRadius="2"><Datei Dateiname="Sound\glocke.wav"/></Sound><Abhaengigkeit PhysikGroesse="16" LautstaerkeAbh="1"/></Sound>
<MeshAnimation AniIndex="1" AniNr="1" AniGeschw="2"><AniPunkt AniZeit="0.5"><p Z="1"/><q Z="1" W="0"/></AniPunkt></MeshAnimation>
<VerknAnimation AniIndex="0"/>
<VerknAnimation AniIndex="0" AniNr="1" AniGeschw="0.5"><AniPunkt AniZeit="1" AniDimmung="0.25"><p X="1"/><q X="0.5" W="0.866025"/></AniPunkt></VerknAnimation>)";

// Compares the source a with the copy b member by member; floats must match exactly, so the text
// form has to carry enough digits. It fits only the sample above, because the later checks expect
// its literal values. An ASSERT in here leaves this function but not the calling test.
void ErwarteGleich(const TRovu3DLS3Landschaft& a, const TRovu3DLS3Landschaft& b) {
  ASSERT_EQ(a.SubsetAnzahl(), b.SubsetAnzahl());
  for (int32_t i = 0; i < a.SubsetAnzahl(); ++i) {
    SCOPED_TRACE(i);
    const TRovu3DMesh& x = *a.Meshes[i];
    const TRovu3DMesh& y = *b.Meshes[i];
    // Fatal, because the loop below indexes both vertex lists by the count of x. The vertices are
    // compared as raw bytes, so even 0 against -0 would count as a difference.
    ASSERT_EQ(x.Vertices.size(), y.Vertices.size());
    for (size_t k = 0; k < x.Vertices.size(); ++k)
      EXPECT_EQ(0, std::memcmp(&x.Vertices[k], &y.Vertices[k], sizeof(TRovu3DVertex)));
    EXPECT_EQ(x.Indizes, y.Indizes);
    EXPECT_EQ(x.RenderFlags.ALPHAREF, y.RenderFlags.ALPHAREF);
    EXPECT_EQ(x.MeterProTex2, y.MeterProTex2);
    EXPECT_EQ(x.zBias, y.zBias);
    EXPECT_EQ(x.zZoom, y.zZoom);
    EXPECT_EQ(x.DoppeltRendern, y.DoppeltRendern);
    EXPECT_EQ(x.Nachtumschaltung, y.Nachtumschaltung);
    EXPECT_EQ(x.NachtEinstellung, y.NachtEinstellung);
    EXPECT_EQ(x.Buchstaben.size(), y.Buchstaben.size());
    EXPECT_EQ(x.Schriftfelder.size(), y.Schriftfelder.size());
    // Materials are looked up by the subset's index, so mesh and material lists have to run in
    // parallel.
    const TRovu3DMaterialLS& m = *a.Materialien[i];
    const TRovu3DMaterialLS& n = *b.Materialien[i];
    EXPECT_EQ(m.Material->Material.ambient, n.Material->Material.ambient);
    EXPECT_EQ(m.Material->Material.emissive, n.Material->Material.emissive);
    EXPECT_EQ(m.GruppenName, n.GruppenName);
    EXPECT_EQ(m.BeleuchtungTyp, n.BeleuchtungTyp);
    EXPECT_EQ(m.Blink, n.Blink);
    EXPECT_EQ(m.Zwangshelligkeit, n.Zwangshelligkeit);
    EXPECT_EQ(m.ls3Typ, n.ls3Typ);
    EXPECT_EQ(m.GFTyp, n.GFTyp);
    EXPECT_EQ(m.Material->Material.diffuse, n.Material->Material.diffuse);
    EXPECT_EQ(x.MeterProTex, y.MeterProTex);
    // The size check further up does not stop the function, so the smaller count keeps the index
    // inside both lists when they differ.
    for (size_t k = 0; k < std::min(x.Buchstaben.size(), y.Buchstaben.size()); ++k) {
      EXPECT_EQ(x.Buchstaben[k].Buchst_Bez, y.Buchstaben[k].Buchst_Bez);
      EXPECT_EQ(x.Buchstaben[k].Buchst_w, y.Buchstaben[k].Buchst_w);
    }
    for (size_t k = 0; k < std::min(x.Schriftfelder.size(), y.Schriftfelder.size()); ++k) {
      EXPECT_EQ(x.Schriftfelder[k].Schrift_Bez, y.Schriftfelder[k].Schrift_Bez);
      EXPECT_EQ(x.Schriftfelder[k].Schrift_up, y.Schriftfelder[k].Schrift_up);
    }
  }
  ASSERT_EQ(a.Verknuepfungen.size(), b.Verknuepfungen.size());
  for (size_t i = 0; i < a.Verknuepfungen.size(); ++i) {
    const TVerknuepfungsParameter& v = *a.Verknuepfungen[i];
    const TVerknuepfungsParameter& w = *b.Verknuepfungen[i];
    EXPECT_EQ(v.Datei.Dateiname, w.Datei.Dateiname);
    EXPECT_EQ(v.p, w.p);
    EXPECT_EQ(v.phi, w.phi);
    EXPECT_EQ(v.sk, w.sk);
    EXPECT_EQ(v.Flags, w.Flags);
    EXPECT_EQ(v.LODbit, w.LODbit);
    EXPECT_EQ(v.SichtbarAb, w.SichtbarAb);
    EXPECT_EQ(v.Vorlade, w.Vorlade);
    EXPECT_EQ(v.Helligkeit, w.Helligkeit);
    EXPECT_EQ(v.GruppenName, w.GruppenName);
    EXPECT_EQ(v.BoundingR, w.BoundingR);
  }
  // Equal sizes alone would allow two empty lists; at(0) then throws and the test still fails.
  ASSERT_EQ(a.Animationen->size(), b.Animationen->size());
  EXPECT_EQ(a.Animationen->at(0)->AniNrs, b.Animationen->at(0)->AniNrs);
  EXPECT_EQ(a.Animationen->at(0)->AniBeschreibung, b.Animationen->at(0)->AniBeschreibung);
  EXPECT_EQ(a.Animationen->at(0)->AniID, b.Animationen->at(0)->AniID);
  EXPECT_EQ(a.Animationen->at(0)->AniLoopen, b.Animationen->at(0)->AniLoopen);
  // From here b is mostly held against the sample's own numbers, so a value that was already lost
  // when the source was loaded is noticed too.
  ASSERT_TRUE(b.MeshAnimationen);
  ASSERT_EQ(b.MeshAnimationen->size(), 1u);
  EXPECT_EQ(b.MeshAnimationen->at(0)->AniGeschw, 2.0f);
  EXPECT_EQ(b.MeshAnimationen->at(0)->Punkte.at(0).p.z, 1.0f);
  ASSERT_TRUE(b.Ankerpunkte);
  ASSERT_EQ(b.Ankerpunkte->size(), 1u);
  EXPECT_EQ(b.Ankerpunkte->at(0)->Beschreibung, a.Ankerpunkte->at(0)->Beschreibung);
  EXPECT_EQ(b.Ankerpunkte->at(0)->Dateien, a.Ankerpunkte->at(0)->Dateien);
  ASSERT_EQ(b.Sounds.size(), 1u);
  // The cast to a reference throws if the loaded sound is of another class, which fails the test
  // instead of reading through a wrong type.
  const auto& klang = dynamic_cast<const TRovuAllgSound&>(*b.Sounds[0]);
  EXPECT_EQ(klang.Sounddaten->Sounddaten.Datei.Dateiname, "Sound\\glocke.wav");
  EXPECT_EQ(klang.Sounddaten->Sounddaten.MaxRadius, 80.0f);
  EXPECT_EQ(klang.Sounddaten->Sounddaten.MinRadius, 2.0f);
  EXPECT_TRUE(klang.Sounddaten->Sounddaten.dreiD);
  ASSERT_EQ(klang.AnzahlAbhaengigkeiten(), 1);
  EXPECT_EQ(klang.Abhaengigkeiten[0]->PhysikGroesse, 16);
}

// The helpers use ASSERT, which needs a void function and only returns from the helper itself.
// Callers therefore wrap them in ASSERT_NO_FATAL_FAILURE, or they would carry on with a
// half-prepared object.
class SchreibTest : public LandschaftTest {
 protected:
  // The source file read in editing mode, so its textures stay plain references.
  void QuelleLesen(Landschaft& o) {
    daten_.write("q.ls3", Ls3Text("A.1", kQuelle));
    o.EditiermodusSetzen(true);
    ASSERT_EQ(Lesen(o, "q.ls3"), kOK);
  }
  // The source saved as the pair "p.ls3" and "p.lsb" (kept in `alt`), then
  // given one vertex more, so that the next save differs.
  void PaarAnlegen(Landschaft& o, std::string (&alt)[2]) {
    ASSERT_NO_FATAL_FAILURE(QuelleLesen(o));
    // The setting stays on in the object, so later saves by the test write a companion as well.
    o.LsbSchreibenModus1Setzen(true);
    ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "p.ls3"), kOK);
    // Both files are read back before the extra vertex is added: the kept pair stands for 3
    // vertices, the object in memory for 4.
    alt[0] = readFile(daten_ / "p.ls3");
    alt[1] = readFile(daten_ / "p.lsb");
    o.LS3->Meshes[0]->Vertices.push_back(o.LS3->Meshes[0]->Vertices[0]);
  }
};

}  // namespace

TEST_F(LandschaftTest, SaveThenLoadKeepsTheFileInEveryGeometryLayout) {
  daten_.write("Welt/quelle.ls3", Ls3Text("A.1", kQuelle));
  Landschaft quelle;
  quelle.EditiermodusSetzen(true);
  ASSERT_EQ(Lesen(quelle, "Welt\\quelle.ls3"), kOK);

  // 0 keeps the geometry inside the XML file, 1 and 2 put it into a companion in two different
  // layouts.
  for (int layout : {0, 1, 2}) {
    SCOPED_TRACE(layout);
    const std::string name = "Welt\\kopie" + std::to_string(layout) + ".ls3";
    // Both switches are set on every pass, since the source object is reused: in the pass for
    // layout 2, the first call turns layout 1 off again.
    quelle.LsbSchreibenModus1Setzen(layout == 1);
    quelle.LsbSchreibenModus2Setzen(layout == 2);
    ASSERT_EQ(quelle.Ls3Schreiben(Datenverzeichnis, name), kOK);
    const std::filesystem::path lsb = daten_ / ("Welt/kopie" + std::to_string(layout) + ".lsb");
    EXPECT_EQ(std::filesystem::exists(lsb), layout != 0);
    const std::string text = readFile(daten_ / ("Welt/kopie" + std::to_string(layout) + ".ls3"));
    EXPECT_THAT(text, testing::HasSubstr("Version=\"A.1\""));
    EXPECT_THAT(text, testing::HasSubstr("MinVersion=\"A.1\""));
    if (layout != 0) {
      // The reference holds the bare file name, without the "Welt" folder that both files lie in.
      EXPECT_THAT(text, testing::HasSubstr("<lsb Dateiname=\"kopie" + std::to_string(layout) + ".lsb\""));
      // Three vertices and two faces of three indices each, as in the first subset of the sample.
      EXPECT_THAT(text, testing::HasSubstr("MeshV=\"3\" MeshI=\"6\""));
      EXPECT_THAT(text, testing::Not(testing::HasSubstr("<Vertex")));
      // 3 vertices of 40 bytes and 6 indices of 2 bytes make 132 bytes in layout 1; layout 2 takes
      // 12 more, 144 in all.
      EXPECT_EQ(std::filesystem::file_size(lsb), (layout == 2 ? 12u : 0u) + 3 * 40 + 6 * 2);
    }

    Landschaft kopie;
    kopie.EditiermodusSetzen(true);
    // The reader is told the layout by the same pair of switches, so they have to match those used
    // for writing.
    kopie.LsbLesenModus1Setzen(layout == 1);
    kopie.LsbLesenModus2Setzen(layout == 2);
    TVerknuepfungsListe l;
    // Set up just before the load, so that the entries checked below come from reading this copy
    // and not from saving it.
    testsupport::MeldungsMitschnitt m;
    ASSERT_EQ(kopie.Ls3Lesen(Datenverzeichnis, name, &l), kOK);
    for (const auto& e : m.Eintraege()) ADD_FAILURE() << e.text;  // everything written is read back
    ErwarteGleich(*quelle.LS3, *kopie.LS3);
    // The empty link animation is not written back.
    EXPECT_EQ(kopie.LS3->VerknAnimationen->size(), 1u);
    EXPECT_EQ(kopie.LS3->VerknAnimationen->at(0)->Punkte.at(0).q.w, 0.866025f);
  }
}

TEST_F(SchreibTest, WrittenSubsetLeavesOutWhatRepeatsAndMovesALoneSecondTexture) {
  Landschaft o;
  ASSERT_NO_FATAL_FAILURE(QuelleLesen(o));
  // The second subset has one texture, "x.png", in the first slot. The swap leaves that slot empty
  // and the texture alone in the second one. The save writes a single texture element, which the
  // next load puts into the first slot.
  std::swap(o.LS3->Texturen[1], o.LS3->Texturen2[1]);
  ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "z.ls3"), kOK);
  const std::string text = readFile(daten_ / "z.ls3");
  // "CA" equal to "C" is not written; a differing one is.
  EXPECT_THAT(text, testing::HasSubstr("<SubSet C=\"0FF102030\" E=\"0FF000001\" ls3Typ=\"4\""));
  EXPECT_THAT(text, testing::HasSubstr("C=\"0FF0000FF\" CA=\"0FF00FF00\""));
  // The second face runs through the same corners as the first in reverse, so this also shows that
  // the index order is kept.
  EXPECT_THAT(text, testing::HasSubstr("<Face i=\"2;1;0\""));
  EXPECT_THAT(text, testing::HasSubstr("<Datei Dateiname=\"Welt\\baum.ls3\""));
  EXPECT_THAT(text, testing::HasSubstr("Flags=\"4000000000\""));

  Landschaft z;
  z.EditiermodusSetzen(true);
  ASSERT_EQ(Lesen(z, "z.ls3"), kOK);
  ASSERT_TRUE(z.LS3->Texturen[1]);
  EXPECT_EQ(z.LS3->Texturen[1]->Dateiname, "x.png");
  EXPECT_EQ(z.LS3->Texturen2[1], nullptr);
}

TEST_F(SchreibTest, CompanionIsNamedLikeTheCleanedLandscapeFile) {
  Landschaft o;
  ASSERT_NO_FATAL_FAILURE(QuelleLesen(o));
  // Outside editing mode the geometry always goes to a companion in layout 1.
  o.EditiermodusSetzen(false);
  // Asks for layout 2 on purpose; the load below reads layout 1 and still gets the three vertices,
  // so the request had no effect.
  o.LsbSchreibenModus2Setzen(true);
  ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "Brücke.ls3"), kOK);
  // The "ü" of the given name becomes "ue" in both names, so the pair still belongs together.
  EXPECT_TRUE(std::filesystem::exists(daten_ / "Bruecke.ls3"));
  EXPECT_TRUE(std::filesystem::exists(daten_ / "Bruecke.lsb"));
  Landschaft b;
  b.LsbLesenModus1Setzen(true);
  ASSERT_EQ(Lesen(b, "Bruecke.ls3"), kOK);
  EXPECT_EQ(b.LS3->Meshes[0]->Vertices.size(), 3u);
}

TEST_F(SchreibTest, FailedCompanionSaveLeavesBothOldFiles) {
  Landschaft o;
  ASSERT_NO_FATAL_FAILURE(QuelleLesen(o));
  o.LsbSchreibenModus2Setzen(true);
  // Overwrites the sample file that was just read; from here on "q.ls3" and "q.lsb" are the old
  // pair that has to survive.
  ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "q.ls3"), kOK);
  const std::string altLs3 = readFile(daten_ / "q.ls3");
  const std::string altLsb = readFile(daten_ / "q.lsb");
  EXPECT_FALSE(std::filesystem::exists(daten_ / "q.ls3~"));
  EXPECT_FALSE(std::filesystem::exists(daten_ / "q.lsb~"));

  // Layout 2 counts indices in 16 bits: a bigger subset cannot be saved.
  o.LS3->Meshes[0]->Indizes.assign(65536 + 2, 0);
  // 65538 is the next multiple of three above 65535, so the triangles are whole and only the count
  // is too big; cut to 16 bits it would read as 2.
  EXPECT_EQ(o.Ls3Schreiben(Datenverzeichnis, "q.ls3"), platform::kFail);
  EXPECT_TRUE(meldungen.Enthaelt("Zu viele Indizes"));
  EXPECT_EQ(readFile(daten_ / "q.ls3"), altLs3);
  EXPECT_EQ(readFile(daten_ / "q.lsb"), altLsb);
}

TEST_F(LandschaftTest, AMissingTextureKeepsItsNameThroughASave) {
  daten_.write("m.ls3", Ls3Text("A.1", R"(<SubSet><Textur TransparentModus="1"><Datei Dateiname="fehlt.png"/></Textur></SubSet>)"));
  Landschaft o;  // loaded for the simulator: textures are shared entries
  ASSERT_EQ(Lesen(o, "m.ls3"), kOK);
  EXPECT_TRUE(meldungen.Enthaelt("fehlt.png"));
  // The entry exists although its image could not be loaded: it carries the file name and the
  // transparency mode, and the save takes both from there.
  ASSERT_NE(o.LS3->Texturen[0], nullptr);
  EXPECT_EQ(o.LS3->Texturen[0]->Textur, nullptr);
  ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "m2.ls3"), kOK);
  const std::string text = readFile(daten_ / "m2.ls3");
  EXPECT_THAT(text, testing::HasSubstr("fehlt.png"));
  EXPECT_THAT(text, testing::HasSubstr("TransparentModus=\"1\""));
}

TEST_F(SchreibTest, FailedLandscapeSaveLeavesTheOldPairLoadable) {
  Landschaft o;
  std::string paar[2];
  ASSERT_NO_FATAL_FAILURE(PaarAnlegen(o, paar));
  const std::string& altLs3 = paar[0];
  const std::string& altLsb = paar[1];

  // The landscape file cannot be written (a folder stands where its "~" file
  // goes, as a full disk would stop it): the companion must not change either.
  std::filesystem::create_directories(daten_ / "p.ls3~" / "x");
  // The folder "x" inside keeps the obstacle from being empty, so a plain remove or a file renamed
  // onto it cannot clear it away.
  EXPECT_EQ(o.Ls3Schreiben(Datenverzeichnis, "p.ls3"), platform::kFail);
  EXPECT_EQ(readFile(daten_ / "p.ls3"), altLs3);
  EXPECT_EQ(readFile(daten_ / "p.lsb"), altLsb);
  EXPECT_FALSE(std::filesystem::exists(daten_ / "p.lsb~"));
  // Cleared before the next case, so that the second failure comes from the companion alone.
  std::filesystem::remove_all(daten_ / "p.ls3~");

  // The companion cannot take its place (a folder stands there): the old
  // landscape file is put back.
  std::filesystem::rename(daten_ / "p.lsb", daten_ / "p.lsb.alt");
  // Here both new files can be written, and the failure comes only when the companion is to be
  // moved to its final name.
  std::filesystem::create_directories(daten_ / "p.lsb" / "x");
  EXPECT_EQ(o.Ls3Schreiben(Datenverzeichnis, "p.ls3"), platform::kFail);
  EXPECT_EQ(readFile(daten_ / "p.ls3"), altLs3);
  std::filesystem::remove_all(daten_ / "p.lsb");
  std::filesystem::rename(daten_ / "p.lsb.alt", daten_ / "p.lsb");
  // Checked after the test has removed its own obstacles and put the companion back, so anything
  // found would be left by the two failed saves.
  EXPECT_EQ(testsupport::SpeicherReste(daten_.path()), std::vector<std::string>{});

  Landschaft wieder;
  wieder.LsbLesenModus1Setzen(true);
  ASSERT_EQ(Lesen(wieder, "p.ls3"), kOK);
  // Three vertices, not the four held by the object whose saves failed.
  EXPECT_EQ(wieder.LS3->Meshes[0]->Vertices.size(), 3u);
}

TEST_F(SchreibTest, ASaveCutOffBetweenItsTwoFilesIsSettledByTheNextLoad) {
  namespace fs = std::filesystem;
  Landschaft o;
  std::string paar[2];
  ASSERT_NO_FATAL_FAILURE(PaarAnlegen(o, paar));
  const std::string& altLs3 = paar[0];
  const std::string& altLsb = paar[1];
  ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "p.ls3"), kOK);
  const std::string neuLs3 = readFile(daten_ / "p.ls3");
  const std::string neuLsb = readFile(daten_ / "p.lsb");
  // Without a difference between old and new bytes the comparisons in the loop would prove
  // nothing.
  ASSERT_NE(neuLsb, altLsb);

  // The program stops while it writes the list of the two files, with
  // neither file in place, with the companion in place, and with both in
  // place and the old ones still aside.
  struct Schnitt {
    // Text for the trace, the function that installs the hook, and the step at which the save is
    // cut off. Two kinds of hook share this table, so a step number means something only together
    // with its hook.
    const char* wo;
    void (*haken)(std::function<void(size_t)>);
    size_t schritt;
  };
  const Schnitt schnitte[] = {{"while its list is written", platform::setGroupListHook, 1},
                              {"at step 0", platform::setGroupCommitStepHook, 0},
                              {"at step 1", platform::setGroupCommitStepHook, 1},
                              {"at step 2", platform::setGroupCommitStepHook, 2}};
  for (const Schnitt& s : schnitte) {
    SCOPED_TRACE(std::string("cut off ") + s.wo);
    // Every pass starts from the old pair again, whatever the pass before has left in the folder.
    daten_.write("p.ls3", altLs3);
    daten_.write("p.lsb", altLsb);
    ASSERT_TRUE(testsupport::SpeichernAbbrechenBei(s.haken, s.schritt,
                                                   [&] { o.Ls3Schreiben(Datenverzeichnis, "p.ls3"); }));

    // Only once both new files are in place does the next load keep them; at the three earlier
    // cuts it goes back to the old pair. That gives 4 vertices in the last pass and 3 in the
    // others.
    const bool neu = s.haken == platform::setGroupCommitStepHook && s.schritt == 2;
    // Counts the messages so far that contain the given text; the comparison adds 0 or 1. The
    // recorder is not emptied between passes, so counts are taken before the load and compared
    // with those after it.
    const auto zaehlen = [this](const char* teil) {
      size_t n = 0;
      for (const auto& e : meldungen.Eintraege()) n += e.text.find(teil) != std::string::npos;
      return n;
    };
    const size_t gesagt = zaehlen("Das Speichern von");
    const size_t lesefehler = zaehlen("Lesefehler");
    Landschaft wieder;
    wieder.LsbLesenModus1Setzen(true);
    // The load is what settles the interrupted save, so the files can be compared only after it.
    ASSERT_EQ(Lesen(wieder, "p.ls3"), kOK);
    EXPECT_EQ(wieder.LS3->Meshes[0]->Vertices.size(), neu ? 4u : 3u);
    EXPECT_EQ(readFile(daten_ / "p.ls3"), neu ? neuLs3 : altLs3);
    EXPECT_EQ(readFile(daten_ / "p.lsb"), neu ? neuLsb : altLsb);
    // Exactly one more message: the user is told of the interrupted save once per load.
    EXPECT_EQ(zaehlen("Das Speichern von"), gesagt + 1);
    EXPECT_EQ(zaehlen("nur zum Teil"), 0u);
    EXPECT_EQ(zaehlen("Lesefehler"), lesefehler);
    EXPECT_EQ(testsupport::SpeicherReste(daten_.path()), std::vector<std::string>{});
  }
}

TEST_F(SchreibTest, EveryValueOfALandscapeFileKeepsItsZero) {
  // Read and written in editing mode, the geometry inside the file, so that
  // every value of it is an attribute.
  const auto ladenSpeichern = [this](const std::string& text) {
    daten_.write("n.ls3", text);
    Landschaft o;
    o.EditiermodusSetzen(true);
    Lesen(o, "n.ls3");
    o.Ls3Schreiben(Datenverzeichnis, "n2.ls3");
    return readFile(daten_ / "n2.ls3");
  };
  // The same kinds of element without attributes, so that the values start from their defaults
  // instead of the sample's numbers.
  const std::string leer = "<Verknuepfte/><SubSet><Vertex/><Face/></SubSet><Ankerpunkt/><Animation><AniNrs/></Animation>"
                           "<Sound><Sound/><Abhaengigkeit/></Sound><MeshAnimation><AniPunkt/></MeshAnimation>";
  for (const std::string& inhalt : {std::string(kQuelle), leer}) {
    // A face of one index is no face; an anchor's files are always written
    // as files to show only.
    const testsupport::NullWerteErgebnis e =
        testsupport::NullWertePruefen(Ls3Text("A.1", inhalt), ladenSpeichern, {"Face.i", "Datei.NurInfo"});
    // Guards against an empty pass: with no values tried, the list of lost ones would be empty as
    // well.
    EXPECT_GT(e.geprueft, 10u);
    for (const std::string& v : e.verloren) ADD_FAILURE() << v;
  }
}

TEST_F(SchreibTest, SaveTypesFilterGroupsAndKinds) {
  Landschaft o;
  ASSERT_NO_FATAL_FAILURE(QuelleLesen(o));
  // The two groups are those of the sample's first subset and of its link; the second subset
  // belongs to no group.
  einstellungen_.GruppeHinzufuegen("Gleis");
  einstellungen_.GruppeHinzufuegen("Bäume");
  einstellungen_.GruppeSchalten("Gleis", false);
  einstellungen_.GruppeSchalten("Bäume", false);
  // Type 4 goes by groups: the link and the first subset drop out, while the subset without a
  // group, the animations and the sound stay.
  o.Speicherart = 4;
  ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "g.ls3"), kOK);
  const std::string g = readFile(daten_ / "g.ls3");
  EXPECT_THAT(g, testing::Not(testing::HasSubstr("<Verknuepfte")));
  EXPECT_THAT(g, testing::Not(testing::HasSubstr("Gleis")));
  EXPECT_THAT(g, testing::HasSubstr("CA=\"0FF00FF00\""));
  EXPECT_THAT(g, testing::HasSubstr("<Animation"));

  einstellungen_.Ls3TypAn.fill(true);
  // The second subset gives no "ls3Typ" and so counts as 0, the one kind switched off here.
  einstellungen_.Ls3TypAn[0] = false;
  // Type 5 goes by the kind of subset. The first one, of kind 4, is written although its group is
  // still switched off, and links, animations, sounds and anchor points are left out.
  o.Speicherart = 5;
  ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "t.ls3"), kOK);
  const std::string t = readFile(daten_ / "t.ls3");
  EXPECT_THAT(t, testing::HasSubstr("ls3Typ=\"4\""));
  EXPECT_THAT(t, testing::Not(testing::HasSubstr("CA=\"0FF00FF00\"")));
  EXPECT_THAT(t, testing::Not(testing::HasSubstr("<Animation")));
  // Wider than the check before it: it also catches the subset and link animations, whose element
  // names only end in this word.
  EXPECT_THAT(t, testing::Not(testing::HasSubstr("Animation")));
  EXPECT_THAT(t, testing::Not(testing::HasSubstr("<Verknuepfte")));
  EXPECT_THAT(t, testing::Not(testing::HasSubstr("<Sound")));
  EXPECT_THAT(t, testing::Not(testing::HasSubstr("<Ankerpunkt")));
  // Looks at the first file again, to show that the sound missing from the second was dropped by
  // the save type.
  EXPECT_THAT(g, testing::HasSubstr("glocke.wav"));
}

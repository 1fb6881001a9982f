/*
 * Exercises an ls3 object from load to release: sharing one record between several objects,
 * deleting and editing subsets, marking, bounding box and save-as. Most tests first call
 * Speichern, which turns a source text into a saved ls3 file with its lsb companion, and then load
 * that pair, so the load path runs on what the save path wrote. Frames hang under the fixture's
 * root frame and own the objects, while the scene's lists show whether records, meshes and
 * materials are registered once and vanish with the last holder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LandschaftTestFixture.h"
#include "ModellTestSzene.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "models/RovuModellArten.h"

using namespace modelltest;
using landschafttest::Ls3Text;
using testsupport::readFile;

namespace {

// Three subsets of one triangle each, with corners on the axes at distance 1, 2 and 3, so that a
// coordinate tells which subset a vertex came from. Only the first has a kind, a group name and a
// texture, which lets the tests see defaults next to given values.
const char* const kBaumQuelle = R"(<Verknuepfte><Datei Dateiname="welt\baum.x"/><p X="2"/></Verknuepfte>
<SubSet C="0FF102030" ls3Typ="4" GruppenName="Gleis"><Textur><Datei Dateiname="t0.png"/></Textur>
<Vertex><p X="1"/></Vertex><Vertex><p Y="1"/></Vertex><Vertex><p Z="1"/></Vertex><Face i="0;1;2"/></SubSet>
<SubSet C="0FF0000FF"><Vertex><p X="2"/></Vertex><Vertex><p Y="2"/></Vertex><Vertex><p Z="2"/></Vertex><Face i="0;1;2"/></SubSet>
<SubSet C="0FF00FF00"><Vertex><p X="3"/></Vertex><Vertex><p Y="3"/></Vertex><Vertex><p Z="3"/></Vertex><Face i="0;1;2"/></SubSet>)";

class Ls3LadenTest : public ::testing::Test {
 protected:
  // The fixture's members outlive TearDown, so the frames under wurzel are destroyed only after
  // the kinds have been deregistered.
  void SetUp() override { ModellArtenRegistrieren(); }
  void TearDown() override { ModellArtenAbmelden(); }

  // Writes the source as "welt/a.ls3" with its companion through save-as.
  void Speichern() {
    // Program names are relative to the folder "daten", so the "q.ls3" read below is this file and
    // "welt/a.ls3" ends up in "daten/welt".
    szene.ordner.write("daten/q.ls3", Ls3Text("A.1", kBaumQuelle));
    TRovu3DRovuLS3Datei quelle;
    TVerknuepfungsListe links;
    // A failing ASSERT leaves only this helper, not the calling test. Tests that go on to use the
    // record therefore check it for null first.
    ASSERT_EQ(quelle.Ls3Lesen(Datenverzeichnis, "q.ls3", &links), kOK);
    ASSERT_EQ(quelle.SpeichernUnter("welt/a.ls3", nullptr, 0, 0), kOK);
    // Gives up what the source object holds, so that the tests count only what they load
    // themselves.
    quelle.RessourcenFreigeben(nullptr);
  }

  // "welt/a.ls3" loaded through a new frame; a failed load leaves no record.
  TRovu3DRovuLS3Datei& Geladen() {
    // Starts as a failure, so a load that never writes its result cannot pass.
    THResult r = platform::kFail;
    TRovu3DFrame* f = szene.Laden(wurzel, *Link("welt/a.ls3"), r);
    // ASSERT needs a function returning void, so a failed load is only noted here and the caller
    // still gets the object.
    EXPECT_EQ(r, kOK);
    return Objekt(f);
  }

  // Neither the pointer nor the type is checked: the frame must already hold an object, and it
  // must be an ls3 object.
  TRovu3DRovuLS3Datei& Objekt(TRovu3DFrame* f) { return static_cast<TRovu3DRovuLS3Datei&>(*f->FObjekt); }

  ModellSzene szene;
  testsupport::MeldungsMitschnitt meldungen;
  // Declared last and so destroyed first: frames that still hold loaded objects go while the scene
  // and its lists exist.
  TRovu3DFrame wurzel;
};

TEST_F(Ls3LadenTest, SavedFileWithCompanionLoadsThroughAFrame) {
  Speichern();
  const std::filesystem::path ordner = szene.ordner / "daten" / "welt";
  ASSERT_TRUE(std::filesystem::exists(ordner / "a.ls3"));
  ASSERT_TRUE(std::filesystem::exists(ordner / "a.lsb"));
  // Both files are put in place whole: no temporaries stay behind.
  for (const auto& e : std::filesystem::directory_iterator(ordner))
    EXPECT_EQ(e.path().string().find('~'), std::string::npos) << e.path();
  // The text has to name its companion, or a later load could not find the geometry stored there.
  EXPECT_NE(readFile(ordner / "a.ls3").find("lsb"), std::string::npos);

  THResult r = platform::kFail;
  TRovu3DFrame* f = szene.Laden(wurzel, *Link("welt\\a.ls3"), r);
  ASSERT_EQ(r, kOK);
  TRovu3DRovuLS3Datei& o = Objekt(f);
  EXPECT_EQ(o.Art(), 4);
  ASSERT_EQ(o.SubsetAnzahl(), 3);
  EXPECT_EQ(o.Subset(2)->Vertices.size(), 3u);
  EXPECT_FLOAT_EQ(o.Subset(2)->Vertices[0].Position.x, 3);
  EXPECT_EQ(o.MaterialInfo(0)->GruppenName, "Gleis");
  EXPECT_EQ(o.Textur(false, 1), nullptr);
  std::string name;
  o.DateiName(name);
  // The name is upper-cased but keeps the separator of the link: "welt\a.ls3" gives a backslash
  // here, while the subset names after loading "welt/a.ls3" contain a slash.
  EXPECT_EQ(name, "WELT\\A.LS3");
  EXPECT_TRUE(o.HatInhalt());
  EXPECT_TRUE(meldungen.Enthaelt("Lade ls3-Datei"));
}

TEST_F(Ls3LadenTest, TwoFramesShareOneRecordAndTheLastReleaseFreesIt) {
  Speichern();
  // Mesh counts are compared with this baseline, not with zero.
  const size_t meshesVorher = szene.listen.Meshes->Anzahl();
  THResult r1 = platform::kFail, r2 = platform::kFail;
  TRovu3DFrame* a = szene.Laden(wurzel, *Link("welt/a.ls3"), r1);
  TVerknuepfungsListe links;
  // The second frame is built step by step so that the test can pass its own link list to Laden.
  // The name differs in case from the first and must still find the same record.
  TRovu3DFrame* b = wurzel.KindHinzufuegen(*Link("WELT/A.LS3"), false);
  ASSERT_EQ(b->ObjektErzeugen(), kOK);
  r2 = Objekt(b).Laden(nullptr, *b->Parameter, links);
  ASSERT_EQ(r1, kOK);
  ASSERT_EQ(r2, kOK);
  EXPECT_EQ(Objekt(a).LS3, Objekt(b).LS3);
  EXPECT_EQ(Objekt(a).LS3->Referenzen, 2);
  EXPECT_EQ(szene.listen.LS3s->Anzahl(), 1u);
  // The second object read nothing but got copies of the first one's links.
  ASSERT_EQ(links.size(), 1u);
  // Different pointers with equal names: the caller's list owns its links independently of the
  // record, which may be freed earlier.
  EXPECT_NE(links[0].get(), Objekt(a).LS3->Verknuepfungen[0].get());
  EXPECT_EQ(links[0]->Datei.Dateiname, Objekt(a).LS3->Verknuepfungen[0]->Datei.Dateiname);

  // The count drops from 2 to 1, so the record stays listed and b can go on using it. Only b's
  // release removes it, together with its meshes and materials.
  EXPECT_EQ(Objekt(a).RessourcenFreigeben(nullptr), kOK);
  EXPECT_EQ(Objekt(a).LS3, nullptr);
  EXPECT_EQ(szene.listen.LS3s->Anzahl(), 1u);
  EXPECT_EQ(Objekt(b).SubsetAnzahl(), 3);
  EXPECT_EQ(Objekt(b).RessourcenFreigeben(nullptr), kOK);
  EXPECT_EQ(szene.listen.LS3s->Anzahl(), 0u);
  EXPECT_EQ(szene.listen.Meshes->Anzahl(), meshesVorher);
  EXPECT_EQ(szene.listen.Materials->Anzahl(), 0u);
  // A released object may load again.
  TVerknuepfungsListe nochmal;
  EXPECT_EQ(Objekt(a).Laden(nullptr, *a->Parameter, nochmal), kOK);
  EXPECT_EQ(Objekt(a).SubsetAnzahl(), 3);
}

TEST_F(Ls3LadenTest, ConcurrentLoadersOfOneFileMakeOneRecordAndSeeItWhole) {
  Speichern();
  constexpr int kLader = 4;
  std::vector<TRovu3DRovuLS3Datei> objekte(kLader);
  std::vector<THResult> ergebnisse(kLader, platform::kFail);
  // Each thread writes only element i. Elements of these vectors are separate memory locations, so
  // no lock is needed, which would not hold for a vector of bool.
  std::vector<int32_t> subsets(kLader, 0);
  {
    // The jthreads join when this block ends, so the checks after it see finished loads.
    std::vector<std::jthread> lader;
    for (int i = 0; i < kLader; ++i)
      lader.emplace_back([&, i] {
        TVerknuepfungsListe links;
        ergebnisse[i] = objekte[i].Laden(nullptr, *Link(i % 2 ? "welt/a.ls3" : "WELT/A.LS3"), links);
        // Read right after the thread's own load, while others may still be loading: a record
        // handed out half filled would show fewer than 3 subsets.
        subsets[i] = objekte[i].SubsetAnzahl();
      });
  }
  EXPECT_EQ(szene.listen.LS3s->Anzahl(), 1u);
  for (int i = 0; i < kLader; ++i) {
    EXPECT_EQ(ergebnisse[i], kOK);
    EXPECT_EQ(subsets[i], 3);
    EXPECT_EQ(objekte[i].LS3, objekte[0].LS3);
  }
  EXPECT_EQ(objekte[0].LS3->Referenzen, kLader);
  for (auto& o : objekte) EXPECT_EQ(o.RessourcenFreigeben(nullptr), kOK);
  EXPECT_EQ(szene.listen.LS3s->Anzahl(), 0u);
}

TEST_F(Ls3LadenTest, MissingFileIsReportedAndLeavesNoRecord) {
  // Starts as success, so the failure expected below must really have been reported by the load.
  THResult r = kOK;
  TRovu3DFrame* f = szene.Laden(wurzel, *Link("fehlt.ls3"), r);
  EXPECT_EQ(r, platform::kFail);
  EXPECT_EQ(Objekt(f).LS3, nullptr);
  EXPECT_EQ(szene.listen.LS3s->Anzahl(), 0u);
  EXPECT_TRUE(meldungen.Enthaelt("Datei fehlt.ls3 nicht gefunden"));
}

TEST_F(Ls3LadenTest, LinkAskingForANewFileGetsAnEmptyObjectOfThatName) {
  auto link = Link("welt\\neu.ls3");
  link->NeueDatei = true;
  TRovu3DFrame* f = wurzel.KindHinzufuegen(*link, false);
  // kAbbruch is the regular outcome here: the object exists and carries the name, but nothing has
  // been read.
  EXPECT_EQ(f->ObjektErzeugen(), kAbbruch);
  ASSERT_NE(f->FObjekt, nullptr);
  EXPECT_EQ(Objekt(f).Dateiname(), "welt\\neu.ls3");
  EXPECT_EQ(Objekt(f).LS3, nullptr);
}

TEST_F(Ls3LadenTest, NewFileGetsAnUnlistedRecordOfItsOwn) {
  TRovu3DRovuLS3Datei a, b;
  TVerknuepfungsListe links;
  ASSERT_EQ(a.Laden(nullptr, *Link("NewFile.ls3"), links), kOK);
  ASSERT_EQ(b.Laden(nullptr, *Link("NewFile.ls3"), links), kOK);
  ASSERT_NE(a.LS3, nullptr);
  // This name is exempt from sharing. Two loads give two records, although any other name loaded
  // twice would yield one with two references.
  EXPECT_NE(a.LS3, b.LS3);
  EXPECT_EQ(a.LS3->Name, "NEWFILE.LS3");
  EXPECT_EQ(szene.listen.LS3s->Anzahl(), 0u);
  EXPECT_FALSE(a.HatInhalt());
  EXPECT_EQ(a.RessourcenFreigeben(nullptr), kOK);
  EXPECT_EQ(a.LS3, nullptr);
}

TEST_F(Ls3LadenTest, SubsetOperations) {
  Speichern();
  TRovu3DRovuLS3Datei& o = Geladen();
  ASSERT_NE(o.LS3, nullptr);
  ASSERT_EQ(o.SubsetAnzahl(), 3);
  o.SubsetMarkierungSetzen(true, 2);
  // Kept to show that deleting the middle subset moves this very mesh from index 2 to 1 and does
  // not build a new one.
  TRovu3DMesh* dritter = o.Subset(2);

  struct Fall {
    const char* was;
    int32_t index;
    int32_t anzahlDanach;
  };
  // Indices out of range change nothing; a valid one removes for all holders.
  for (const Fall& fall : {Fall{"negative", -1, 3}, Fall{"past the end", 3, 3}, Fall{"middle", 1, 2}}) {
    SCOPED_TRACE(fall.was);
    o.Geaendert = false;
    o.SubsetLoeschen(fall.index);
    EXPECT_EQ(o.SubsetAnzahl(), fall.anzahlDanach);
    EXPECT_EQ(o.LS3->Texturen.size(), size_t(fall.anzahlDanach));
    EXPECT_EQ(o.LS3->Materialien.size(), size_t(fall.anzahlDanach));
    EXPECT_EQ(o.Geaendert, fall.anzahlDanach != 3);
  }
  EXPECT_EQ(o.Subset(1), dritter);
  // Names carry the index, so the remaining subsets are renumbered after the deletion; the mark
  // set on index 2 moves to 1 in the same way.
  EXPECT_EQ(o.Subset(0)->Name, "WELT/A.LS3%0");
  EXPECT_EQ(o.Subset(1)->Name, "WELT/A.LS3%1");
  ASSERT_EQ(o.SubsetMarkierungen.size(), 2u);
  EXPECT_TRUE(o.SubsetMarkierungen[1]);

  // A texture that exists is requested; a missing one leaves none.
  szene.ordner.write("daten/welt/neu.png", "");
  o.TexturErsetzen({"welt/fehlt.png"}, false, 0);
  EXPECT_EQ(o.Textur(false, 0), nullptr);

  TLadeSubset edit;
  edit.MeterProTex = 7;
  edit.zBias = 2;
  edit.ls3Typ = 6;
  edit.GruppenName = "Neu";
  // Red is the lowest byte: 0xFF0000FF gives diffuse.r 1, and 0xFF00FF00 below gives specular.g 1.
  edit.C = 0xFF0000FF;
  edit.S = 0xFF00FF00;
  edit.Glanz = 12;
  o.SubsetUebernehmen(1, edit);
  EXPECT_FLOAT_EQ(o.MaterialInfo(1)->Material->Material.specular.g, 1.0f);
  EXPECT_FLOAT_EQ(o.MaterialInfo(1)->Material->Material.power, 12.0f);
  EXPECT_EQ(o.Subset(1)->MeterProTex, 7);
  EXPECT_EQ(o.Subset(1)->zBias, 2);
  EXPECT_EQ(o.MaterialInfo(1)->ls3Typ, 6);
  EXPECT_EQ(o.MaterialInfo(1)->GruppenName, "Neu");
  EXPECT_FLOAT_EQ(o.MaterialInfo(1)->Material->Material.diffuse.r, 1.0f);
}

}  // namespace

namespace {

TEST_F(Ls3LadenTest, PickingTakesOnlySubsetsTheDisplayOptionsShow) {
  Speichern();
  TRovu3DRovuLS3Datei& o = Geladen();
  ASSERT_NE(o.LS3, nullptr);
  szene.einstellungen.Ls3TypAn[4] = false;  // the kind of subset 0

  // Value-initialised, so every kind is off and nothing may be marked.
  TArtTabelle aus{};
  TMarkierungsListe keine;
  o.AllesMarkieren(keine, &aus);
  EXPECT_TRUE(keine.Neu.empty());

  TMarkierungsListe liste;
  // A null table lifts the restriction by kind, but the display options still apply: subset 0 is
  // hidden, which leaves subsets 1 and 2.
  o.AllesMarkieren(liste, nullptr);
  EXPECT_EQ(liste.Neu.size(), 2u);
  EXPECT_FALSE(o.SubsetMarkierung(0));
  EXPECT_TRUE(o.SubsetMarkierung(1));
  EXPECT_TRUE(o.SubsetMarkierung(2));

  // Without a device no subset has a drawable mesh, so there is no box.
  Vector3 mn, mx;
  EXPECT_EQ(o.BoundingBox(mn, mx), platform::kFail);
  EXPECT_EQ(mx, Vector3{});
}

TEST_F(Ls3LadenTest, BoundingBoxCoversAllDrawableSubsets) {
  std::unique_ptr<Device> device;
  ASSERT_EQ(Device::createNull({}, device), kOk);
  // Must be set before loading, because the drawable meshes are created then and the box is taken
  // from them.
  szene.zentral.D3Device = device.get();
  Speichern();
  TRovu3DRovuLS3Datei& o = Geladen();
  ASSERT_NE(o.LS3, nullptr);
  Vector3 mn, mx;
  ASSERT_EQ(o.BoundingBox(mn, mx), kOK);
  EXPECT_EQ(mn, (Vector3{0, 0, 0}));
  // The third subset reaches 3 on each axis; the first alone would give 1. The zeros of the
  // minimum come from the corners lying on the axes.
  EXPECT_EQ(mx, (Vector3{3, 3, 3}));
  // The root frame outlives the local device, so the meshes are released here while the device
  // still exists, and the borrowed pointer is cleared afterwards.
  wurzel.KinderUndObjektFreigeben(&szene.listen);
  szene.zentral.D3Device = nullptr;
}

}  // namespace

namespace {

TEST_F(Ls3LadenTest, SaveAsWritesTheGivenLinksIntoNewFolders) {
  Speichern();
  TRovu3DRovuLS3Datei& o = Geladen();
  ASSERT_NE(o.LS3, nullptr);
  TVerknuepfungsListe links;
  links.push_back(Link("welt/anders.x"));
  o.Geaendert = true;
  // The list passed in replaces the links of the record, so "baum.x" from the source must not
  // appear in the result. Neither of the two folders exists beforehand.
  ASSERT_EQ(o.SpeichernUnter("neu/tief/b.ls3", &links, 0, 0), kOK);
  EXPECT_FALSE(o.Geaendert);
  const std::string text = readFile(szene.ordner / "daten" / "neu" / "tief" / "b.ls3");
  EXPECT_NE(text.find("anders.x"), std::string::npos);
  EXPECT_EQ(text.find("baum.x"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(szene.ordner / "daten" / "neu" / "tief" / "b.lsb"));

  // A save that fails keeps the changes marked as unsaved.
  szene.ordner.write("daten/blockiert", "eine Datei, kein Ordner");
  o.Geaendert = true;
  // A plain file already has the name the folder would need, so the folder cannot be created.
  EXPECT_EQ(o.SpeichernUnter("blockiert/c.ls3", &links, 0, 0), platform::kFail);
  EXPECT_TRUE(o.Geaendert);
}

}  // namespace

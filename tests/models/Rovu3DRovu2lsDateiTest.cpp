// The ".ls" object in a scene of its own: loaded through a frame from a data
// folder of our own, shared between frames, drawn offscreen through the real
// device and released to the last entry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "Globale.h"
#include "../platform/gfx/GfxFixture.h"
#include "LsTestDatei.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DRovu2lsDatei.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/VertexBuffer.h"
#include "models/RovuModellArten.h"

namespace {

using namespace platform::gfx;
using lstest::Rechteck;

// Colours in the file have red in the lowest byte and blue in the third, the reverse of the
// device's ARGB order.
constexpr uint32_t kRot = 0x000000FF, kGruen = 0x0000FF00, kBlau = 0x00FF0000;

// Gives each test its own lists, settings and data folder, and a root frame under which files are
// loaded. Tests either look into the shared records in listen_ or draw a frame and read pixels
// back.
class LsDateiTest : public gfxtest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    zentral_.Einstellungen = &einstellungen_;
    zentral_.GlobaleListen = &listen_;
    zentral_.D3Device = device_.get();
    // No loading thread: the tests look at the object as soon as Laden returns.
    grafik_.LadeThread = false;
    ModellArtenRegistrieren();
  }
  void TearDown() override {
    // The frames go first, because their objects hold entries in listen_ with buffers of the
    // device, which must both still be there when the entries are given back.
    wurzel_.reset();
    ModellArtenAbmelden();
    GfxTest::TearDown();
  }

  // A frame below the root for the link, with its object loaded.
  TRovu3DFrame* Laden(const std::string& datei, TVerknuepfungsListe& links, THResult erwartet = kOK) {
    // Creating the object and loading it are separate steps: the link decides the kind of object,
    // then Laden fills it and puts the file's own links into links. The root keeps the frame, so
    // the pointer stays valid until KindEntfernen or TearDown.
    TVerknuepfungsParameter p;
    p.Datei.Dateiname = datei;
    TRovu3DFrame* f = wurzel_->KindHinzufuegen(p, false);
    EXPECT_EQ(f->ObjektErzeugen(), kOK);
    EXPECT_EQ(f->Objekt()->Laden(nullptr, *f->Parameter, links), erwartet);
    return f;
  }
  TRovu3DFrame* Laden(const std::string& datei) {
    TVerknuepfungsListe links;
    return Laden(datei, links);
  }
  // The cast is unchecked, so this is for frames whose link names an ".ls" file.
  static TRovu3DRovu2lsDatei& Ls(TRovu3DFrame* f) { return *static_cast<TRovu3DRovu2lsDatei*>(f->Objekt()); }

  // Draws the frame over a cleared blue picture, in clip space, lit only by a white ambient light.
  std::vector<Color> Zeichnen(TRovu3DFrame* f, uint32_t flags = 0) {
    // The flags are set before each drawing and replace those of the previous one. With identity
    // matrices the file's coordinates are clip coordinates, so a square from -1 to 1 fills the
    // picture.
    f->Parameter->Flags = flags;
    device_->setTransform(TransformType::View, identityMatrix());
    device_->setTransform(TransformType::Projection, identityMatrix());
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::Ambient, 0xFFFFFFFFu);
    EXPECT_EQ(device_->beginScene(), kOk);
    // Blue is what remains where nothing is drawn; the cases below tell a hidden object from one
    // drawn black by it.
    device_->clear(ClearFlag::Target, argb(255, 0, 0, 255), 1.0f, 0);
    f->Rendern(nullptr, false);
    EXPECT_EQ(device_->endScene(), kOk);
    return readBack();
  }
  // Both samples are in the middle row, a quarter of the width from the left and from the right,
  // well away from the edge between two halves.
  static Color Links(const std::vector<Color>& p) { return p[16 * kSize + 8]; }
  static Color Rechts(const std::vector<Color>& p) { return p[16 * kSize + 24]; }

  testsupport::TempDir daten_;
  testsupport::Datenordner datenordner_{daten_.path()};
  TZentralObjekt zentral_;
  TRovuD3DEinstellungen einstellungen_{false};
  TGlobaleListen listen_;
  TSimEinstellungen grafik_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  // The settings are built from grafik_ at each call, so LadeThread takes effect although SetUp
  // sets it after this member is made.
  testsupport::GeberSetzen<TSzenenGrafikGeber> grafikGeben_{SzenenGrafikGeben, [this] { return SzenenGrafikAus(grafik_); }};
  // Declared last and so destroyed first, before the lists and the central object its frames use.
  std::unique_ptr<TRovu3DFrame> wurzel_ = std::make_unique<TRovu3DFrame>();
};

TEST_F(LsDateiTest, ZweiFarbgruppenWerdenInIhrenFarbenGezeichnet) {
  daten_.write("Alt/Haus.ls",
               lstest::LsText({}, {Rechteck(-1, -1, 0, 1, kRot), Rechteck(0, -1, 1, 1, kGruen)}));
  // The file was written as "Alt/Haus.ls": it is found regardless of case and kind of separator,
  // and its name is reported in capitals with backslashes.
  TRovu3DFrame* f = Laden("alt\\haus.ls");
  ASSERT_TRUE(f->Objekt()->HatInhalt());
  std::string name;
  f->Objekt()->DateiName(name);
  EXPECT_EQ(name, "ALT\\HAUS.LS");
  EXPECT_EQ(f->Objekt()->Art(), ArtLs);
  const auto p = Zeichnen(f);
  EXPECT_RGB_NEAR(Links(p), 255, 0, 0, 2);
  EXPECT_RGB_NEAR(Rechts(p), 0, 255, 0, 2);
}

// A, B, A: the two A elements form one subset before B.
TEST_F(LsDateiTest, GleicheFarbenBildenEinenSubsetAusFaechern) {
  // The square comes last although it is red, so its elements must be gathered by colour and not
  // by their order in the file.
  daten_.write("g.ls", lstest::LsText({}, {lstest::Dreieck(0, 0, kRot), lstest::Dreieck(5, 0, kGruen),
                                           Rechteck(0, 0, 1, 1, kRot)}));
  TRovu3DFrame* f = Laden("g.ls");
  const TRovu3DLSDatei& d = *Ls(f).Datei;
  ASSERT_EQ(d.Bloecke.size(), 1u);
  const TRovu3DLSBlock& b = d.Bloecke[0];
  ASSERT_EQ(b.IndexBuffers.size(), 2u);
  // Both groups share one vertex buffer: 3 + 4 red vertices and 3 green ones. The red indices are
  // 3 for the triangle and 6 for the two halves of the square.
  EXPECT_EQ(b.VertexBuffer->Vertexanzahl, 10);
  EXPECT_EQ(b.IndexBuffers[0]->Indexanzahl, 9);
  EXPECT_EQ(b.IndexBuffers[1]->Indexanzahl, 3);
  EXPECT_EQ(b.IndexBuffers[0]->Name, "G.LS%0");
  EXPECT_EQ(b.IndexBuffers[1]->Name, "G.LS%1");
  EXPECT_EQ(b.VertexBuffer->Name, "G.LS%0");
  EXPECT_FLOAT_EQ(b.Materials[0].Material->Material.diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(b.Materials[1].Material->Material.diffuse.g, 1.0f);

  // The square P0..P3 (second in the group, from vertex 3) is written P3, P2,
  // P1, P0 and fans into (P0, P3, P2) and (P0, P2, P1).
  void* daten = nullptr;
  ASSERT_EQ(b.IndexBuffers[0]->IndexBuffer->lock(0, 0, &daten, LockFlag::ReadOnly), kOk);
  const auto* i = static_cast<const uint16_t*>(daten);
  // Each fan starts at the last vertex of its element: 2 for the triangle with vertices 0 to 2, 6
  // for the square with vertices 3 to 6.
  EXPECT_EQ(std::vector<uint16_t>(i, i + 9), (std::vector<uint16_t>{2, 0, 1, 6, 3, 4, 6, 4, 5}));
  b.IndexBuffers[0]->IndexBuffer->unlock();
  ASSERT_EQ(b.VertexBuffer->VertexBuffer->lock(0, 0, &daten, LockFlag::ReadOnly), kOk);
  const auto* v = static_cast<const TRovu3DVertex*>(daten);
  EXPECT_FLOAT_EQ(v[3].Position.x, 0);  // P3 = (0, 1)
  EXPECT_FLOAT_EQ(v[3].Position.y, 1);
  EXPECT_FLOAT_EQ(v[6].Position.y, 0);  // P0 = (0, 0)
  EXPECT_FLOAT_EQ(v[6].Position.x, 0);
  // Only the size is checked, since the sign depends on the winding.
  EXPECT_NEAR(std::fabs(v[6].Normale.z), 1.0f, 1e-5);  // the normal pass gave the face normal
  b.VertexBuffer->VertexBuffer->unlock();
}

TEST_F(LsDateiTest, GrosseDateiWirdInBloeckeGeteilt) {
  std::vector<lstest::Polygon> viele;
  // All triangles have the same colour, so only the number of vertices, 1400 * 3 = 4200, can force
  // a second block.
  for (int i = 0; i < 1400; ++i) viele.push_back(lstest::Dreieck(float(i), 0, kRot));
  daten_.write("gross.ls", lstest::LsText({}, viele));
  testsupport::MeldungsMitschnitt mitschnitt;
  TRovu3DFrame* f = Laden("gross.ls");
  const TRovu3DLSDatei& d = *Ls(f).Datei;
  ASSERT_EQ(d.Bloecke.size(), 2u);
  EXPECT_EQ(d.Bloecke[0].VertexBuffer->Name, "GROSS.LS%0");
  EXPECT_EQ(d.Bloecke[1].VertexBuffer->Name, "GROSS.LS%1");
  // The sum shows that no vertex is lost or doubled at the cut, and the first block must stay
  // below the limit.
  EXPECT_EQ(d.Bloecke[0].VertexBuffer->Vertexanzahl + d.Bloecke[1].VertexBuffer->Vertexanzahl, 4200);
  EXPECT_LT(d.Bloecke[0].VertexBuffer->Vertexanzahl, kLsBlockVertices);
  int teilungen = 0;
  // The comparison adds 1 for each message with this text. Two blocks mean one cut and so one
  // message.
  for (const auto& e : mitschnitt.Eintraege()) teilungen += e.text.find("ls-Datei wird aufgeteilt") != std::string::npos;
  EXPECT_EQ(teilungen, 1);
}

TEST_F(LsDateiTest, ZweiFramesTeilenEinenEintragBisZumLetzten) {
  daten_.write("t.ls", lstest::LsText({{"Baum.x", {1, 2, 3}, {0, 0, 0.5f}}}, {Rechteck(-1, -1, 1, 1, kBlau)}));
  testsupport::MeldungsMitschnitt mitschnitt;
  TVerknuepfungsListe erste, zweite;
  TRovu3DFrame* a = Laden("t.ls", erste);
  // The other spelling must lead to the same entry, or the file would be held twice.
  TRovu3DFrame* b = Laden("T.LS", zweite);
  EXPECT_EQ(Ls(a).Datei, Ls(b).Datei);
  EXPECT_EQ(listen_.LSs->Anzahl(), 1u);
  // Each frame counts once on the file's entry and once on the buffers below it.
  EXPECT_EQ(listen_.LSs->Referenzen(Ls(a).Datei), 2);
  EXPECT_EQ(listen_.VertexBuffers->Referenzen(Ls(a).Datei->Bloecke[0].VertexBuffer), 2);
  int geladen = 0;
  for (const auto& e : mitschnitt.Eintraege()) geladen += e.text.find("Lade ls-Datei") != std::string::npos;
  // The second frame takes the entry from the list without reading the file again.
  EXPECT_EQ(geladen, 1);
  ASSERT_EQ(erste.size(), 1u);
  ASSERT_EQ(zweite.size(), 1u);
  // Each frame still gets links of its own, so the shared record must keep the file's links beyond
  // the first load.
  for (const auto* l : {erste[0].get(), zweite[0].get()}) {
    EXPECT_EQ(l->Datei.Dateiname, "Baum.x");
    EXPECT_FLOAT_EQ(l->p.y, 2);
    EXPECT_FLOAT_EQ(l->phi.z, 0.5f);
    EXPECT_EQ(l->BoundingR, 10);
  }

  auto klon = a->Objekt()->Klonen();
  // A clone shares the record and counts as a third user; destroying it gives back only its own
  // share.
  EXPECT_EQ(listen_.LSs->Referenzen(Ls(a).Datei), 3);
  klon.reset();
  wurzel_->KindEntfernen(a, true, nullptr);
  // The record outlives the frame that loaded it, because b still uses it.
  EXPECT_EQ(listen_.LSs->Anzahl(), 1u);
  wurzel_->KindEntfernen(b, true, nullptr);
  // With the last user the record goes, and with it the buffers and materials it held; a count
  // left over in any of the four lists would be a leak.
  EXPECT_EQ(listen_.LSs->Anzahl(), 0u);
  EXPECT_EQ(listen_.VertexBuffers->Anzahl(), 0u);
  EXPECT_EQ(listen_.IndexBuffers->Anzahl(), 0u);
  EXPECT_EQ(listen_.Materials->Anzahl(), 0u);
}

// One full-screen square per case, seen in the middle of the picture.
TEST_F(LsDateiTest, ArtenNachtUndBlinkenSteuernDasZeichnen) {
  struct Fall {
    const char* name;
    lstest::Polygon polygon;
    uint32_t flags;
    double sekunden;
    bool sichtbar;
    int r, g, b;
  };
  // Kind 24 is drawn only with bit 3 and kind 23 is hidden by it; kind 26 appears with bit 4 even
  // when higher bits are set. Bit 5 is night, which leaves just the glow colour: without one the
  // square turns black but still covers the blue. A blinking period of 2 s is on in its first
  // half: 10.999 s is 0.999 s into a period and visible, 11.0 s is exactly 1 s in and hidden.
  const Fall faelle[] = {
      {"Art 24 ohne Bit 3", Rechteck(-1, -1, 1, 1, kRot, 0, 24), 0, 0, false, 0, 0, 255},
      {"Art 24 mit Bit 3", Rechteck(-1, -1, 1, 1, kRot, 0, 24), 1u << 3, 0, true, 255, 0, 0},
      {"Art 23 mit Bit 3", Rechteck(-1, -1, 1, 1, kRot, 0, 23), 1u << 3, 0, false, 0, 0, 255},
      {"Art 26 mit Bit 4 über 16 Bit", Rechteck(-1, -1, 1, 1, kRot, 0, 26), (1u << 16) | (1u << 4), 0, true, 255, 0, 0},
      {"Nacht: nur Leuchtfarbe", Rechteck(-1, -1, 1, 1, kRot, kGruen), 1u << 5, 0, true, 0, 255, 0},
      {"Nacht ohne Leuchtfarbe", Rechteck(-1, -1, 1, 1, kRot), 1u << 5, 0, true, 0, 0, 0},
      {"Blinken 2 s bei 0,999 s", Rechteck(-1, -1, 1, 1, kRot, 0, 0, "2"), 0, 10.999, true, 255, 0, 0},
      {"Blinken 2 s bei 1 s", Rechteck(-1, -1, 1, 1, kRot, 0, 0, "2"), 0, 11.0, false, 0, 0, 255},
      {"Blinken 2 s bei 1,999 s", Rechteck(-1, -1, 1, 1, kRot, 0, 0, "2"), 0, 11.999, false, 0, 0, 255},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case needs its own name. The earlier frames stay loaded, so a repeated name would
    // return the shared entry with the previous polygon.
    const std::string datei = "fall" + std::to_string(n++) + ".ls";
    daten_.write(datei, lstest::LsText({}, {f.polygon}));
    // Simulation time is counted in days, hence the division by 86400. It must be set before
    // drawing, as blinking is decided then.
    zentral_.Timer->FSimzeit = f.sekunden / 86400.0;
    const auto p = Zeichnen(Laden(datei), f.flags);
    EXPECT_RGB_NEAR(Links(p), f.r, f.g, f.b, 2);
  }
}

TEST_F(LsDateiTest, BeschaedigteDateiBehaeltDasGelesene) {
  std::string text = lstest::LsText({}, {Rechteck(-1, -1, 1, 1, kRot)});
  // Appends only the first 30 characters of a green polygon, so the text breaks off inside an
  // element after a complete red one.
  text += lstest::PolygonText(Rechteck(-1, -1, 1, 1, kGruen)).substr(0, 30);
  daten_.write("kaputt.ls", text);
  testsupport::MeldungsMitschnitt mitschnitt;
  // Laden expects kOK here: damage is reported with file and line but does not fail the load.
  TRovu3DFrame* f = Laden("kaputt.ls");
  EXPECT_TRUE(mitschnitt.Enthaelt("kaputt.ls"));
  EXPECT_TRUE(mitschnitt.Enthaelt("Zeile"));
  ASSERT_TRUE(f->Objekt()->HatInhalt());
  // One subset means that the unfinished green polygon has left nothing behind, not even an empty
  // group.
  EXPECT_EQ(Ls(f).Datei->Bloecke[0].IndexBuffers.size(), 1u);
  EXPECT_RGB_NEAR(Links(Zeichnen(f)), 255, 0, 0, 2);
}

TEST_F(LsDateiTest, FehlendeDateiUndSpeichernScheitern) {
  testsupport::MeldungsMitschnitt mitschnitt;
  TVerknuepfungsListe links;
  // The frame and its object remain after a failed load, just without content.
  TRovu3DFrame* f = Laden("fehlt.ls", links, platform::kFail);
  EXPECT_TRUE(mitschnitt.Enthaelt("Datei fehlt.ls nicht gefunden"));
  EXPECT_FALSE(f->Objekt()->HatInhalt());
  // Drawing the empty object succeeds, so a missing file does not disturb the drawing of a scene.
  EXPECT_EQ(f->Objekt()->Render(0, identityMatrix()), kOK);

  daten_.write("s.ls", lstest::LsText({}, {Rechteck(-1, -1, 1, 1, kRot)}));
  TRovu3DFrame* s = Laden("s.ls");
  const auto ziel = daten_ / "neu.ls";
  // The object is loaded and intact, so the refusal concerns the format itself. It must come
  // before the target is opened, as no empty file may be left.
  EXPECT_EQ(s->Objekt()->SpeichernUnter(ziel.string(), 0), platform::kFail);
  EXPECT_TRUE(mitschnitt.Enthaelt("ls-Datei wird nicht gespeichert"));
  EXPECT_FALSE(std::filesystem::exists(ziel));
}

}  // namespace

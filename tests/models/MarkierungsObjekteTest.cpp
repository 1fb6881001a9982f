// The track-element marker and the compass: the spindle's geometry and
// colours, drawing at the frame's place, and the compass's teapot stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ModellTestSzene.h"
#include "models/Rovu3DMarkerEinstellungen.h"

namespace {

using namespace modelltest;

// Has to match the vertex layout of Fvf::PosDiffuse, position first and then the packed colour,
// because Vertices copies raw bytes over it.
struct MarkerVertex {
  Vector3 p;
  Color farbe;
};

// Keeps the marker settings of one test.
struct EinstellungenMerken {
  // Taken when the object is created, so it must be declared before a test changes a setting. The
  // destructor puts the copy back even when a failed ASSERT leaves the test early.
  TMarkerEinstellungen alt = MarkerEinstellungen;
  ~EinstellungenMerken() { MarkerEinstellungen = alt; }
};

// Copies vertex count times sizeof(MarkerVertex) bytes out of the mesh, so it suits meshes in the
// marker's format alone.
std::vector<MarkerVertex> Vertices(const Mesh& mesh) {
  std::vector<MarkerVertex> v(mesh.vertexCount());
  std::memcpy(v.data(), mesh.vertexData().data(), v.size() * sizeof(MarkerVertex));
  return v;
}

TEST(Gleismarker, SpindelUndBandUmDenUrsprung) {
  ModellSzene szene;
  EinstellungenMerken merken;
  MarkerEinstellungen.Spitzenlaenge = 2.0f;
  MarkerEinstellungen.SpitzenBreite = 0.4f;
  MarkerEinstellungen.KastenBreite = 0.1f;
  struct Fall {
    float laenge;
    bool band;
    float spitze;  // the tip length that results
  };
  // At length 10 both tips keep their set 2 and leave a box of 6. At length 3 two such tips would
  // need 4, so each shrinks to half the length, 1.5, and the box vanishes.
  for (const Fall& fall : {Fall{10, false, 2}, Fall{10, true, 2}, Fall{3, false, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << "L=" << fall.laenge << " band=" << fall.band);
    MarkerEinstellungen.Band = fall.band;
    auto link = Link("", ArtGleismarker);
    // The marker takes its length from Vorlade and the band's measures from sk. After loading, the
    // frame's own sk must be zero again, which is checked below.
    link->Vorlade = fall.laenge;
    link->sk = {0.5f, 3.0f, 0};  // band height, half-width
    TRovu3DFrame wurzel;
    THResult r = platform::kFail;
    TRovu3DFrame* f = szene.Laden(wurzel, *link, r);
    ASSERT_EQ(r, kOK);
    auto* marker = dynamic_cast<TRovu3DMarkerStrElement*>(f->FObjekt.get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Art(), ArtGleismarker);
    EXPECT_EQ(f->Parameter->sk, (Vector3{0, 0, 0}));
    const Mesh& mesh = *marker->Subset(0)->Mesh;
    EXPECT_EQ(mesh.format(), Fvf::PosDiffuse);
    // The spindle alone has 18 vertices and 20 triangles; the band adds four corners and two
    // triangles.
    EXPECT_EQ(mesh.vertexCount(), fall.band ? 22u : 18u);
    EXPECT_EQ(mesh.faceCount(), fall.band ? 24u : 20u);
    const auto v = Vertices(mesh);
    // The spindle is centred on the origin. For length 10 it runs from -5 to 5, with the tips
    // ending at -3 and 3; for length 3 both tips meet at 0.
    const float h = fall.laenge / 2;
    EXPECT_EQ(v[0].p, (Vector3{-h, 0, 0}));
    EXPECT_EQ(v[17].p, (Vector3{h, 0, 0}));
    EXPECT_FLOAT_EQ(v[1].p.x, -h + fall.spitze);
    EXPECT_FLOAT_EQ(v[13].p.x, h - fall.spitze);
    EXPECT_FLOAT_EQ(v[12].p.x - v[5].p.x, fall.laenge - 2 * fall.spitze);  // the box, 0 when short
    for (uint16_t i : mesh.indices()) EXPECT_LT(i, mesh.vertexCount());
    if (fall.band) {
      // The band's corners follow the 18 spindle vertices. Absolute values leave the signs open,
      // so the two checks after the loop make sure that corners 18 and 19 differ in y and 18 and
      // 20 in x.
      for (int i = 18; i < 22; ++i) {
        EXPECT_FLOAT_EQ(std::fabs(v[size_t(i)].p.x), h);
        EXPECT_FLOAT_EQ(std::fabs(v[size_t(i)].p.y), 3.0f);
        EXPECT_FLOAT_EQ(v[size_t(i)].p.z, 0.5f);
        EXPECT_EQ(v[size_t(i)].farbe >> 24, 102u);  // alpha 0.4
      }
      EXPECT_NE(v[18].p.y, v[19].p.y);
      EXPECT_NE(v[18].p.x, v[20].p.x);
    }
    EXPECT_EQ(marker->RessourcenFreigeben(nullptr), kOK);
    EXPECT_EQ(marker->Datei(), nullptr);
  }
  // The markers own their meshes and materials, so the shared lists stay empty after all three
  // cases.
  EXPECT_EQ(szene.listen.Meshes->Anzahl(), 0u);  // nothing of the markers enters the lists
  EXPECT_EQ(szene.listen.Materials->Anzahl(), 0u);
}

TEST(Gleismarker, FarbenNachSchalterUndFlags) {
  ModellSzene szene;
  EinstellungenMerken merken;
  struct Fall {
    bool farbig;
    uint32_t flags;
    Color anfang, mitte, ende;
  };
  // Components are singles times 255, to the nearest whole number (0.9 -> 229, 0.3 -> 77).
  const Fall faelle[] = {
      {false, 1u << 28, argb(255, 0, 229, 0), argb(255, 0, 0, 0), argb(255, 0, 0, 229)},
      {true, (1u << 28) | (1u << 27), argb(255, 178, 255, 178), argb(255, 178, 178, 178), argb(255, 178, 178, 255)},
      {true, (1u << 27) | (1u << 29), argb(255, 0, 102, 0), argb(255, 0, 0, 0), argb(255, 0, 0, 102)},
      {true, 1u << 29, argb(255, 140, 229, 0), argb(255, 128, 51, 51), argb(255, 77, 0, 229)},
      {true, 0, argb(255, 0, 229, 0), argb(255, 0, 0, 0), argb(255, 0, 0, 229)},
  };
  // The first and last cases expect the same colours: with Farbig off, bit 28 has no effect, just
  // as if no flag were set.
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(testing::Message() << "farbig=" << fall.farbig << " flags=" << std::hex << fall.flags);
    MarkerEinstellungen.Farbig = fall.farbig;
    auto link = Link("", ArtGleismarker);
    link->Vorlade = 8;
    link->Flags = fall.flags;
    // A new root for each case, so the marker is built again with the current switch and flags.
    TRovu3DFrame wurzel;
    THResult r = platform::kFail;
    TRovu3DFrame* f = szene.Laden(wurzel, *link, r);
    ASSERT_EQ(r, kOK);
    // Vertex 0 is the start's point, 5 belongs to the box and 17 is the end's point, one sample
    // for each colour zone.
    const auto v = Vertices(*f->FObjekt->Subset(0)->Mesh);
    EXPECT_EQ(v[0].farbe, fall.anfang);
    EXPECT_EQ(v[5].farbe, fall.mitte);
    EXPECT_EQ(v[17].farbe, fall.ende);
  }
}

class MarkerZeichnen : public ZeichenTest {};

TEST_F(MarkerZeichnen, GleismarkerAnSeinerStelle) {
  EinstellungenMerken merken;
  MarkerEinstellungen.Spitzenlaenge = 2.0f;
  MarkerEinstellungen.SpitzenBreite = 1.0f;
  MarkerEinstellungen.Farbig = false;
  auto link = Link("", ArtGleismarker);
  // Length 6 with tips of 2 puts the ends at -3 and 3, with a box of 2 between them. After the
  // quarter turn the tips cover 1 to 3 m on either side along y.
  link->Vorlade = 6;
  TRovu3DFrame wurzel;
  THResult r = platform::kFail;
  TRovu3DFrame* f = szene->Laden(wurzel, *link, r);
  ASSERT_EQ(r, kOK);
  // Turned to run along y (start on -y, seen on the right) and raised 1.5 m.
  const Matrix welt = rotationZ(std::numbers::pi_v<float> / 2) * translationMatrix(0, 0, 1.5f);
  const auto pixels = Zeichnen(*f->FObjekt, welt);
  // Pixels are stored row by row from the top, so a smaller y lies higher in the picture.
  auto px = [&](uint32_t x, uint32_t y) { return pixels[y * kSize + x]; };
  EXPECT_RGB_NEAR(px(21, 10), 0, 230, 0, 3);  // the start's tip
  EXPECT_RGB_NEAR(px(10, 10), 0, 0, 230, 3);  // the end's tip
  EXPECT_RGB_NEAR(px(21, 22), 0, 0, 0, 3);    // below it: nothing
  EXPECT_RGB_NEAR(px(10, 22), 0, 0, 0, 3);
}

TEST_F(MarkerZeichnen, KompassOhneDateiIstDieTeekanneInDerSchalterfarbe) {
  EinstellungenMerken merken;
  testsupport::MeldungsMitschnitt mitschnitt;
  TRovu3DFrame wurzel;
  // Starts as success, the opposite of what is expected, so the failure below must come from the
  // load itself.
  THResult r = kOK;
  TRovu3DFrame* f = szene->Laden(wurzel, *Link("", ArtKompass), r);
  EXPECT_EQ(r, platform::kFail);  // the frame learns that the needle is missing
  auto* kompass = dynamic_cast<TRovu3DMarkerKompass*>(f->FObjekt.get());
  ASSERT_NE(kompass, nullptr);
  EXPECT_EQ(kompass->Art(), ArtKompass);
  ASSERT_NE(kompass->Datei(), nullptr);
  EXPECT_EQ(kompass->Datei()->Name, "Kompaß");
  std::unique_ptr<Mesh> teekanne;
  ASSERT_EQ(createTeapot(teekanne), kOk);
  // Compared with a teapot made here, so the test needs no fixed face count.
  EXPECT_EQ(kompass->Subset(0)->Mesh->faceCount(), teekanne->faceCount());
  // A missing needle must not raise a message of severity 2 or lower.
  for (const auto& e : mitschnitt.Eintraege()) EXPECT_GT(e.schwere, 2) << e.text;

  struct Fall {
    bool rot;
    int r, g;
  };
  // The same loaded compass is drawn three times, so the colour has to follow the switch at
  // drawing time. The third case shows that it also turns back from red to green.
  for (const Fall& fall : {Fall{false, 0, 255}, Fall{true, 255, 0}, Fall{false, 0, 255}}) {
    MarkerEinstellungen.KompassRot = fall.rot;
    const auto pixels = Zeichnen(*kompass, identityMatrix());
    EXPECT_RGB_NEAR(pixels[16 * kSize + 10], fall.r, fall.g, 0, 3);
  }
}

TEST(Kompass, NadelAusDerProgrammdatei) {
  ModellSzene szene;
  const std::string text = testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "models/zwei_farben.x");
  // Written before the load, below the folder that ModellSzene sets as the program folder; there
  // the compass finds its needle and the load succeeds instead of falling back to the teapot.
  szene.ordner.write("programm/_InstSetup/kompass.x", text);
  TRovu3DFrame wurzel;
  THResult r = platform::kFail;
  TRovu3DFrame* f = szene.Laden(wurzel, *Link("", ArtKompass), r);
  EXPECT_EQ(r, kOK);
  const Mesh& mesh = *f->FObjekt->Subset(0)->Mesh;
  EXPECT_EQ(mesh.format(), Fvf::PosNormalTex2);
  EXPECT_EQ(mesh.vertexCount(), 8u);
  Vector3 min, max;
  ASSERT_EQ(f->FObjekt->BoundingBox(min, max), kOK);
  // The needle is flat in x, 6 long in y and 2 high in z.
  EXPECT_EQ(min, (Vector3{0, -3, -1}));  // in the system's axes
  EXPECT_EQ(max, (Vector3{0, 3, 1}));
  // A needle read from a file stays out of the shared mesh list too.
  EXPECT_EQ(szene.listen.Meshes->Anzahl(), 0u);
}

}  // namespace

// ".b3d" objects in a scene: loaded through a frame from a data folder of
// their own, shared between links to the same file, released completely, and
// drawn offscreen through the real device.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Globale.h"
#include "../platform/gfx/GfxFixture.h"
#include "../support/MeldungsMitschnitt.h"
#include "../support/TempDir.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3Db3dFile.h"
#include "models/RovuModellArten.h"

namespace {

using namespace platform::gfx;

// A 24-bit bitmap of 2 x 2 pixels of one colour.
std::string Bitmap(uint8_t r, uint8_t g, uint8_t b) {
  std::string d(70, '\0');
  auto setze = [&](size_t at, uint32_t v, size_t n) { std::memcpy(&d[at], &v, n); };
  d[0] = 'B';
  d[1] = 'M';
  setze(2, 70, 4);
  setze(10, 54, 4);
  setze(14, 40, 4);
  setze(18, 2, 4);
  setze(22, 2, 4);
  setze(26, 1, 2);
  setze(28, 24, 2);
  setze(34, 16, 4);
  for (size_t zeile = 0; zeile < 2; ++zeile) {
    for (size_t x = 0; x < 2; ++x) {
      const size_t at = 54 + zeile * 8 + x * 3;
      d[at] = char(b);
      d[at + 1] = char(g);
      d[at + 2] = char(r);
    }
  }
  return d;
}

// Two faces that cover the screen under identity transforms: the left half
// red, the right half textured blue.
const char* const kZweiFlaechen =
    "; a house front\n"
    "[MeshBuilder]\n"
    "Vertex -1, -1, 0.5\nVertex 0, -1, 0.5\nVertex 0, 1, 0.5\nVertex -1, 1, 0.5\n"
    "Face 0, 1, 2, 3\n"
    "Color 255, 0, 0\n"
    "[MeshBuilder]\n"
    "Vertex 0, -1, 0.5\nVertex 1, -1, 0.5\nVertex 1, 1, 0.5\nVertex 0, 1, 0.5\n"
    "Face 0, 1, 2, 3\n"
    "Color 255, 255, 255\n"
    "[Texture]\n"
    "Load ..\\Texturen\\blau.bmp\n"
    "Coordinates 1, 1, 0\nCoordinates 2, 1, 1\nCoordinates 3, 0, 1\n";

// A scene's central object and lists over a data folder in a temporary
// folder holding the file above.
class B3dUmgebung {
 public:
  B3dUmgebung() {
    daten.write("Objekte/Haus.b3d", kZweiFlaechen);
    daten.write("Texturen/blau.bmp", Bitmap(0, 0, 255));
    zentral.GlobaleListen = &listen;
    ModellArtenRegistrieren();
  }
  ~B3dUmgebung() {
    ModellArtenAbmelden();
  }

  // A child of the root for the file, its object made by the factory and loaded.
  TRovu3DFrame* Laden(TRovu3DFrame& wurzel, const std::string& datei, THResult& ergebnis) {
    TVerknuepfungsParameter link;
    link.Datei.Dateiname = datei;
    TRovu3DFrame* kind = wurzel.KindHinzufuegen(link, false);
    ergebnis = kind->ObjektErzeugen();
    if (ergebnis != kOK) return kind;
    TVerknuepfungsListe verknuepfungen;
    ergebnis = kind->Objekt()->Laden(nullptr, *kind->Parameter, verknuepfungen);
    EXPECT_TRUE(verknuepfungen.empty());
    return kind;
  }

  const TRovu3Db3d* Datensatz(TRovu3DFrame* frame) {
    return static_cast<TRovu3Db3dFile*>(frame->Objekt())->Datensatz();
  }

  size_t Eintraege() {
    return listen.VertexBuffers->Anzahl() + listen.IndexBuffers->Anzahl() + listen.Materials->Anzahl() +
           listen.Texturen->Anzahl() + listen.b3ds->Anzahl();
  }

  testsupport::TempDir daten;
  TGlobaleListen listen;
  TZentralObjekt zentral;

 private:
  testsupport::Datenordner datenordner_{daten.path()};
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral};
};

TEST(B3dObjekt, ZweiFramesTeilenEinenDatensatzBisZurLetztenFreigabe) {
  B3dUmgebung u;
  testsupport::MeldungsMitschnitt m;
  TRovu3DFrame wurzel;
  THResult r1 = platform::kFail, r2 = platform::kFail;
  TRovu3DFrame* a = u.Laden(wurzel, "Objekte\\Haus.b3d", r1);
  TRovu3DFrame* b = u.Laden(wurzel, "objekte\\HAUS.B3D", r2);  // stored names ignore case
  ASSERT_EQ(r1, kOK);
  ASSERT_EQ(r2, kOK);
  const TRovu3Db3d* d = u.Datensatz(a);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(u.Datensatz(b), d);
  EXPECT_EQ(d->Name, "OBJEKTE\\HAUS.B3D");
  EXPECT_EQ(u.listen.b3ds->Anzahl(), 1u);
  EXPECT_EQ(u.listen.b3ds->Referenzen(d), 2);
  EXPECT_EQ(u.listen.VertexBuffers->Referenzen(d->VertexBuffer), 2);
  EXPECT_EQ(d->VertexBuffer->Vertexanzahl, 8);
  ASSERT_EQ(d->Materials.size(), 2u);
  ASSERT_EQ(d->Texturen.size(), 2u);
  EXPECT_EQ(d->Texturen[0], nullptr);
  ASSERT_NE(d->Texturen[1], nullptr);
  EXPECT_EQ(u.listen.Texturen->Referenzen(d->Texturen[1]), 2);
  EXPECT_EQ(d->IndexBuffers[1]->Name, "OBJEKTE\\HAUS.B3D%1");
  EXPECT_EQ(d->Materials[0]->Material.diffuse, (ColorValue{255.0f / 256, 0, 0, 1}));
  EXPECT_EQ(d->Materials[0]->Material.power, 100.0f);
  EXPECT_TRUE(a->Objekt()->HatInhalt());
  TMarkierungsListe liste;
  EXPECT_EQ(a->Objekt()->Markieren(TMarkierAuftrag{}, liste, Matrix{}), 0);
  // The file is read once, by the first link.
  size_t gelesen = 0;
  for (const auto& e : m.Eintraege()) gelesen += e.text.find("Lade b3d-Datei") != std::string::npos;
  EXPECT_EQ(gelesen, 1u);

  {
    // A clone shares the record and gives back only what it took.
    std::unique_ptr<TRovu3DObjekt> klon = a->Objekt()->Klonen();
    EXPECT_EQ(static_cast<TRovu3Db3dFile*>(klon.get())->Datensatz(), d);
    EXPECT_EQ(u.listen.b3ds->Referenzen(d), 3);
  }
  EXPECT_EQ(u.listen.b3ds->Referenzen(d), 2);

  ASSERT_EQ(wurzel.KindLoeschen(0, true, &u.listen), kOK);
  EXPECT_EQ(u.listen.b3ds->Referenzen(d), 1);
  EXPECT_EQ(u.listen.Texturen->Referenzen(d->Texturen[1]), 1);
  ASSERT_EQ(wurzel.KindLoeschen(0, true, &u.listen), kOK);
  EXPECT_EQ(u.Eintraege(), 0u);
}

TEST(B3dObjekt, FehlendeDateiUndFehlerhafteZeilen) {
  B3dUmgebung u;
  testsupport::MeldungsMitschnitt m;
  TRovu3DFrame wurzel;
  THResult r = kOK;
  u.Laden(wurzel, "Objekte\\Fehlt.b3d", r);
  EXPECT_EQ(r, platform::kFail);
  EXPECT_TRUE(m.Enthaelt("Datei Objekte/Fehlt.b3d nicht gefunden"));
  EXPECT_EQ(u.Eintraege(), 0u);

  // More vertices than 16-bit indices reach: the load fails and leaves nothing behind.
  std::string riesig = "[MeshBuilder]\n";
  for (int i = 0; i <= 65536; ++i) riesig += "Vertex 0, 0, 0\n";
  u.daten.write("Objekte/Riesig.b3d", riesig);
  u.Laden(wurzel, "Objekte\\Riesig.b3d", r);
  EXPECT_EQ(r, platform::kFail);
  EXPECT_TRUE(m.Enthaelt("Fehler beim Lesen der B3D-Datei (Objekte/Riesig.b3d)"));
  EXPECT_EQ(u.Eintraege(), 0u);

  // A bad line is reported and skipped; the rest of the file is kept.
  u.daten.write("Objekte/Schief.b3d",
                "[MeshBuilder]\nVertex 0,0,0\nVertex 1,0,0\nVertex 1,zwei,0\nVertex 0,1,0\nFace 0,1,2\nFace 0,1,3\n");
  TRovu3DFrame* f = u.Laden(wurzel, "Objekte\\Schief.b3d", r);
  EXPECT_EQ(r, kOK);
  EXPECT_TRUE(m.Enthaelt("Objekte/Schief.b3d\" - Zeile\"Vertex 1,zwei,0\") (Zeile 4)"));
  EXPECT_TRUE(m.Enthaelt("(Zeile 7)"));
  const TRovu3Db3d* d = u.Datensatz(f);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->VertexBuffer->Vertexanzahl, 3);
  EXPECT_EQ(d->IndexBuffers[0]->Indexanzahl, 3);
}

class B3dZeichnenTest : public gfxtest::GfxTest {};

TEST_F(B3dZeichnenTest, ZeichnetSeineFlaechenInIhrenFarben) {
  B3dUmgebung u;
  u.zentral.D3Device = device_.get();
  TRovu3DFrame wurzel;
  THResult r = platform::kFail;
  TRovu3DFrame* f = u.Laden(wurzel, "Objekte\\Haus.b3d", r);
  ASSERT_EQ(r, kOK);

  // Lit by white ambient light only: the material's colour shows as it is.
  device_->setRenderState(RenderState::Lighting, 1);
  device_->setRenderState(RenderState::Ambient, 0xFFFFFFFFu);
  device_->setTransform(TransformType::View, Matrix{});
  device_->setTransform(TransformType::Projection, Matrix{});
  device_->clear(ClearFlag::Target, argb(255, 0, 0, 0), 1.0f, 0);
  device_->beginScene();
  ASSERT_EQ(f->Rendern(nullptr, false), kOK);
  device_->endScene();

  EXPECT_RGB_NEAR(pixel(4, 16), 254, 0, 0, 2);
  EXPECT_RGB_NEAR(pixel(27, 16), 0, 0, 255, 2);
}

}  // namespace

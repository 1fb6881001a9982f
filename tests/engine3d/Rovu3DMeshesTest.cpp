/*
 * Checks the mesh list, its array and normal helpers and the lists of loaded model files, then
 * lets two threads use the shared lists at once. Records are requested by name, counted while held
 * and dropped from their list when the count reaches zero. The helpers move vertices and indices
 * between plain arrays and a drawable mesh and have to stay inside whichever side is shorter. The
 * last test pairs its requests with releases, so empty lists at the end show that no count was
 * lost.
 */
#include "engine3d/Rovu3DMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <numeric>
#include <thread>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/Result.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/VertexFormat.h"

namespace {

namespace gfx = platform::gfx;

TRovu3DVertexArray Punkte(std::initializer_list<gfx::Vector3> positionen) {
  TRovu3DVertexArray v;
  for (const auto& p : positionen) {
    TRovu3DVertex x;
    x.Position = p;
    // The impossible normal (9, 9, 9) marks vertices that a calculation has not touched.
    x.Normale = {9, 9, 9};
    v.push_back(x);
  }
  return v;
}

void ErwarteVektor(const gfx::Vector3& a, const gfx::Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-6f);
  EXPECT_NEAR(a.y, b.y, 1e-6f);
  EXPECT_NEAR(a.z, b.z, 1e-6f);
}

TEST(Meshes, SharedByNameAndReleasedByCount) {
  Tg_Rovu3DMeshes liste;
  TRovu3DMesh* m = liste.Anfordern("datei.ls3%1");
  EXPECT_EQ(m->Name, "DATEI.LS3%1");
  EXPECT_EQ(m->RenderFlags.TexVoreinstellung, 1);
  EXPECT_EQ(m->MeterProTex, 10.0f);
  ASSERT_EQ(gfx::Mesh::create(1, 3, gfx::Fvf::PosNormalTex2, m->Mesh), gfx::kOk);
  EXPECT_EQ(liste.Anfordern("DATEI.ls3%1"), m);
  EXPECT_EQ(liste.Referenzen(m), 2);
  liste.Freigeben(m);
  EXPECT_EQ(liste.Referenzen(m), 1);
  EXPECT_TRUE(m->Mesh);
  EXPECT_EQ(liste.Anzahl(), 1u);
  liste.Freigeben(m);
  EXPECT_EQ(liste.Anzahl(), 0u);
}

TEST(Meshes, NormalsAreTheMeanOfTheFaceNormals) {
  // Two triangles share the edge 1-2; the second one stands upright.
  TRovu3DVertexArray v = Punkte({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 1}, {5, 5, 5}});
  Tg_Rovu3DMeshes::NormalenBerechnen(v, {0, 1, 2, 1, 2, 3});
  ErwarteVektor(v[0].Normale, {0, 0, 1});  // clockwise from above: up
  // Vertex 3 belongs to the second triangle alone, so its normal is that triangle's own. The
  // expected value for the shared vertex 1 is the plain half sum; with one face level and one
  // upright its length is 0.707, not 1, so no normalising follows the averaging.
  const gfx::Vector3 n2 = v[3].Normale;
  ErwarteVektor(v[1].Normale, (gfx::Vector3{0, 0, 1} + n2) * 0.5f);
  ErwarteVektor(v[4].Normale, {9, 9, 9});  // unused vertex keeps its normal

  // A degenerate triangle changes nothing; an index beyond the vertices skips its triangle.
  TRovu3DVertexArray d = Punkte({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  // Points on one line have no face normal, and the second triple names vertex 40 of three; both
  // must leave the marker normal alone.
  Tg_Rovu3DMeshes::NormalenBerechnen(d, {0, 1, 2, 0, 1, 40});
  ErwarteVektor(d[0].Normale, {9, 9, 9});
}

TEST(Meshes, SevenIndicesGiveTwoTriangles) {
  testsupport::MeldungsMitschnitt mitschnitt;
  TRovu3DVertexArray v = Punkte({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {3, 0, 0}, {3, 1, 0}, {4, 0, 0}, {7, 7, 0}});
  // Seven indices hold two whole triangles; the seventh is left over, is reported and gives vertex
  // 6 no normal.
  Tg_Rovu3DMeshes::NormalenBerechnen(v, {0, 1, 2, 3, 4, 5, 6});
  ErwarteVektor(v[5].Normale, {0, 0, 1});
  ErwarteVektor(v[6].Normale, {9, 9, 9});
  EXPECT_TRUE(mitschnitt.Enthaelt("Vielfaches von 3"));
}

TEST(Meshes, ArraysToAndFromTheDrawableMeshStayInBounds) {
  testsupport::MeldungsMitschnitt mitschnitt;
  TRovu3DMesh m;
  m.Name = "M";
  m.Vertices = Punkte({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.Indizes = {0, 1, 2};
  ASSERT_EQ(gfx::Mesh::create(1, 3, gfx::Fvf::PosNormalTex2, m.Mesh), gfx::kOk);

  // Shorter arrays write what they have and report the rest.
  EXPECT_EQ(Tg_Rovu3DMeshes::ArraysSchreiben(m, Punkte({{5, 5, 5}}), {2}), 0u);
  EXPECT_TRUE(mitschnitt.Enthaelt("unvollständig"));
  ErwarteVektor(m.Vertices[0].Position, {5, 5, 5});
  ErwarteVektor(m.Vertices[1].Position, {1, 0, 0});
  EXPECT_EQ(m.Indizes, (TRovu3DIndexArray{2, 1, 2}));
  ErwarteVektor(m.Mesh->position(0), {5, 5, 5});

  // Longer arrays fill the record and the mesh, never beyond.
  EXPECT_EQ(Tg_Rovu3DMeshes::ArraysSchreiben(m, Punkte({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}),
                                             {0, 1, 2, 2, 1, 0}),
            0u);
  ErwarteVektor(m.Mesh->position(2), {3, 3, 3});
  EXPECT_EQ(m.Vertices.size(), 3u);

  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  ASSERT_EQ(Tg_Rovu3DMeshes::ArraysAusMesh(m, v, i, 40), 0u);
  ASSERT_EQ(v.size(), 3u);
  ErwarteVektor(v[1].Position, {2, 2, 2});
  EXPECT_EQ(i, (TRovu3DIndexArray{0, 1, 2}));
  // A vertex size beyond 40 bytes copies no more than the arrays hold.
  ASSERT_EQ(Tg_Rovu3DMeshes::ArraysAusMesh(m, v, i, 64), 0u);
  ErwarteVektor(v[0].Position, {1, 1, 1});

  // 16-byte vertices: positions only.
  TRovu3DMesh klein;
  // Each vertex here is three floats and a colour, 12 + 4 = 16 bytes. The arrays still hold the
  // previous mesh with its normals of 9, so the zero normals show that old contents do not shine
  // through.
  ASSERT_EQ(gfx::Mesh::create(1, 3, gfx::Fvf::PosDiffuse, klein.Mesh), gfx::kOk);
  klein.Mesh->setPosition(2, {7, 8, 9});
  ASSERT_EQ(Tg_Rovu3DMeshes::ArraysAusMesh(klein, v, i, 16), 0u);
  ErwarteVektor(v[2].Position, {7, 8, 9});
  ErwarteVektor(v[2].Normale, {0, 0, 0});

  TRovu3DMesh ohne;
  EXPECT_EQ(Tg_Rovu3DMeshes::ArraysAusMesh(ohne, v, i, 40), platform::kFail);
  EXPECT_TRUE(v.empty());
}

TEST(Meshes, SubsetTakeOverKeepsTheRecordsBookkeeping) {
  TRovu3DMesh subset;
  subset.Referenzen = 7;
  subset.Name = "anders";
  subset.zBias = 3;
  subset.Vertices = Punkte({{1, 2, 3}});
  subset.Schluessel = {1};
  subset.RenderFlags.TexVoreinstellung = 4;
  TRovu3DMesh ziel;
  ziel.Name = "ZIEL";
  ziel.Schluessel = {5, 6};
  // Content such as vertices, bias and render flags goes over; the target keeps its own name and
  // does not take the source's count of 7. Neither side's Schluessel survives.
  Tg_Rovu3DMeshes::SubsetUebernehmen(subset, ziel);
  EXPECT_EQ(ziel.Referenzen, 1);
  EXPECT_EQ(ziel.Name, "ZIEL");
  EXPECT_EQ(ziel.zBias, 3);
  EXPECT_EQ(ziel.RenderFlags.TexVoreinstellung, 4);
  EXPECT_EQ(ziel.Vertices.size(), 1u);
  EXPECT_TRUE(ziel.Schluessel.empty());
}

TEST(ModellDateien, FindRequestAndRelease) {
  testsupport::MeldungsMitschnitt mitschnitt;
  Tg_Rovu3DLS3s ls3;
  auto neu = std::make_unique<TRovu3DLS3>();
  neu->Name = "strecke\\haus.ls3";
  // Adding already counts as the first reference, so the request after it makes two. Names are
  // compared without regard to case.
  TRovu3DLS3* r = ls3.Hinzufuegen(std::move(neu));
  EXPECT_EQ(ls3.Anfordern("STRECKE\\HAUS.LS3"), r);
  EXPECT_EQ(ls3.Referenzen(r), 2);
  EXPECT_EQ(ls3.Freigeben(r), 0u);
  EXPECT_EQ(ls3.Finden("strecke\\haus.ls3"), r);  // count 2 released once stays findable
  EXPECT_EQ(ls3.Referenzen(r), 1);
  EXPECT_EQ(ls3.Freigeben(r), 0u);
  EXPECT_EQ(ls3.Finden("strecke\\haus.ls3"), nullptr);
  EXPECT_TRUE(mitschnitt.Enthaelt("Lösche STRECKE/HAUS.LS3"));

  Tg_Rovu3DXs xs;
  auto x = std::make_unique<TRovu3DX>();
  x->Name = "a.x";
  TRovu3DX* xr = xs.Hinzufuegen(std::move(x));
  EXPECT_EQ(xs.Finden("A.X"), xr);
  EXPECT_EQ(xs.Referenzen(xr), 1);  // finding takes no reference
  // An unknown name yields null instead of a new record, in contrast to the mesh list, which
  // creates one.
  EXPECT_EQ(xs.Anfordern("b.x"), nullptr);
  EXPECT_EQ(xs.Anzahl(), 1u);
  EXPECT_EQ(xs.Freigeben(nullptr), platform::kFail);
}

// The loader thread and the main thread request and release one record at
// once; a release to zero must never free a record the other thread has just
// found, and a texture loaded on both threads at once is shared, not doubled.
TEST(ModellDateien, RequestAndReleaseFromTwoThreads) {
  testsupport::TempDir daten;
  std::filesystem::create_directories(daten / "tex");
  gfx::Image bild;
  bild.width = bild.height = 4;
  bild.format = gfx::Format::X8R8G8B8;
  bild.levels.assign(1, std::vector<uint8_t>(64, 0xFF));
  ASSERT_EQ(gfx::saveTextureFile(daten / "tex" / "a.png", gfx::ImageFileFormat::Png, bild), gfx::kOk);
  std::unique_ptr<gfx::Device> device;
  ASSERT_EQ(gfx::Device::createNull({}, device), gfx::kOk);
  const testsupport::Datenordner datenordner(daten.path());
  TZentralObjekt zentral;
  zentral.D3Device = device.get();
  const testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen(ZentralObjekt, &zentral);

  // The lists are declared after the device and the central object, so they are destroyed while
  // both still exist.
  Tg_Rovu3DLS3s ls3;
  Tg_Rovu3DMeshes meshes;
  Tg_Rovu3DVertexBuffers puffer;
  Tg_Rovu3DIndexBuffers indizes;
  Tg_Rovu3DTexturen texturen;
  Tg_Rovu3DMaterials materials;
  Tg_Rovu3DLichter lichter;
  const TRovu3DVertexArray vertices(4);
  const TRovu3DIndexArray dreieck = {0, 1, 2};
  TRovu3DTextur referenz;
  referenz.MipMapStufen = 1;
  constexpr int kRunden = 2000;
  constexpr int kLichterJeThread = 50;
  std::atomic<int> erzeugt = 0;
  auto arbeiten = [&](std::vector<int32_t>& lichtIndizes) {
    for (int i = 0; i < kRunden; ++i) {
      TRovu3DLS3* r = ls3.Anfordern("gemeinsam.ls3");
      // Looking up and adding are two separate steps, so both threads may find nothing and both
      // add. The test therefore asks only for at least one creation, and each thread releases the
      // very record it got.
      if (!r) {
        auto neu = std::make_unique<TRovu3DLS3>();
        neu->Name = "gemeinsam.ls3";
        r = ls3.Hinzufuegen(std::move(neu));
        ++erzeugt;
      }
      // Reading the name needs the record to be alive: the other thread's release must not free it
      // while this reference is held.
      EXPECT_EQ(r->Name, "GEMEINSAM.LS3");  // in use while held
      ls3.Freigeben(r);
      TRovu3DMesh* m = meshes.Anfordern("gemeinsam%0");
      EXPECT_EQ(m->Name, "GEMEINSAM%0");
      meshes.Freigeben(m);
      TRovu3DVertexBuffer* v = puffer.Anfordern("gleis", vertices);
      EXPECT_EQ(v->Vertexanzahl, 4);
      EXPECT_LE(puffer.Anzahl(), 1u);  // one shared entry, never one per thread
      puffer.Freigeben(v);
      TRovu3DIndexBuffer* ib = indizes.Anfordern("gleis", dreieck);
      // Index buffers and materials get an entry per request, so no upper limit on their number is
      // checked in the loop.
      EXPECT_EQ(ib->Indexanzahl, 3);
      EXPECT_TRUE(ib->IndexBuffer);
      indizes.Freigeben(ib);
      TRovu3DMaterial* mat = materials.Hinzufuegen({1, 0, 0, 1}, {}, {}, {}, 2);
      EXPECT_EQ(mat->Material.power, 2.0f);
      materials.Freigeben(mat);
      TRovu3DTextur* t = texturen.Anfordern("tex\\a.png", referenz);
      EXPECT_TRUE(t && t->Textur && t->Schluessel == "TEX\\A.PNG_T0_MM1");
      EXPECT_LE(texturen.Anzahl(), 1u);
      texturen.Freigeben(t);
      if (i < kLichterJeThread) lichtIndizes.push_back(lichter.IndexBelegen());
    }
  };
  // Each thread writes to its own vector, so these need no lock; std::ref is needed because
  // std::thread would otherwise copy the argument.
  std::vector<int32_t> lichtLader, lichtHaupt;
  std::thread lader(arbeiten, std::ref(lichtLader));
  arbeiten(lichtHaupt);
  lader.join();

  EXPECT_GE(erzeugt.load(), 1);
  EXPECT_EQ(ls3.Anzahl(), 0u);
  EXPECT_EQ(meshes.Anzahl(), 0u);
  EXPECT_EQ(puffer.Anzahl(), 0u);
  EXPECT_EQ(indizes.Anzahl(), 0u);
  EXPECT_EQ(materials.Anzahl(), 0u);
  EXPECT_EQ(texturen.Anzahl(), 0u);
  // Every light index was handed out once: together they are 0 .. 2n-1.
  std::vector<int32_t> alle = lichtLader;
  alle.insert(alle.end(), lichtHaupt.begin(), lichtHaupt.end());
  // Which thread got which number depends on timing; only the sorted union, 0 to 99, is fixed.
  std::sort(alle.begin(), alle.end());
  std::vector<int32_t> erwartet(2 * kLichterJeThread);
  std::iota(erwartet.begin(), erwartet.end(), 0);
  EXPECT_EQ(alle, erwartet);
}

}  // namespace

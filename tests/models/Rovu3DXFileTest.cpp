// The ".x" mesh object: loading through the shared records, drawing each
// subset with its material and texture, sharing and releasing, damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "ModellTestSzene.h"
#include "foundation/RovuMeldungen.h"

namespace {

using namespace modelltest;

// A 2 x 2 24-bit BMP of one colour.
std::string EinfarbigesBmp(uint8_t r, uint8_t g, uint8_t b) {
  std::string s;
  auto u16 = [&](uint32_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  s += "BM";
  u32(70), u32(0), u32(54);
  u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0), u32(0);
  for (int zeile = 0; zeile < 2; ++zeile) {
    for (int p = 0; p < 2; ++p) s += char(b), s += char(g), s += char(r);
    s += std::string(2, '\0');
  }
  return s;
}

// The two-colour model in the data folder: a red square (no texture) on the
// file's -x side and a white one with a blue texture on its +x side.
void ModellAnlegen(const ModellSzene& szene) {
  const std::string text = testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "models/zwei_farben.x");
  ASSERT_FALSE(text.empty());
  szene.ordner.write("daten/Modelle/zwei.x", text);
  szene.ordner.write("daten/Modelle/blau.bmp", EinfarbigesBmp(0, 0, 255));
}

class XFileZeichnen : public ZeichenTest {};

TEST_F(XFileZeichnen, BeideSubsetsInIhrenFarbenAchsenUmgestellt) {
  ModellAnlegen(*szene);
  TRovu3DFrame wurzel;
  THResult r = platform::kFail;
  TRovu3DFrame* f = szene->Laden(wurzel, *Link("Modelle\\zwei.x"), r);
  ASSERT_EQ(r, kOK);
  auto* objekt = dynamic_cast<TRovu3DXFile*>(f->FObjekt.get());
  ASSERT_NE(objekt, nullptr);
  EXPECT_EQ(objekt->Art(), ArtXMesh);
  ASSERT_NE(objekt->Datei(), nullptr);
  EXPECT_EQ(objekt->Datei()->Name, "MODELLE\\ZWEI.X");
  ASSERT_EQ(objekt->Datei()->Materials.size(), 2u);
  EXPECT_EQ(objekt->Datei()->Texturen[0], nullptr);  // red names no texture
  EXPECT_NE(objekt->Datei()->Texturen[1], nullptr);
  EXPECT_TRUE(objekt->HatInhalt());

  // The file's x runs to the system's -y, its y up: the squares stand side by side in the y/z plane.
  Vector3 min, max;
  ASSERT_EQ(objekt->BoundingBox(min, max), kOK);
  EXPECT_EQ(min, (Vector3{0, -3, -1}));
  EXPECT_EQ(max, (Vector3{0, 3, 1}));

  const auto pixels = Zeichnen(*objekt, identityMatrix());
  auto px = [&](uint32_t x, uint32_t y) { return pixels[y * kSize + x]; };
  EXPECT_RGB_NEAR(px(9, 16), 255, 0, 0, 3);   // the red square, untextured
  EXPECT_RGB_NEAR(px(22, 16), 0, 0, 255, 3);  // white material times the blue texture
  EXPECT_RGB_NEAR(px(16, 16), 0, 0, 0, 3);    // the gap between them
  EXPECT_RGB_NEAR(px(16, 2), 0, 0, 0, 3);     // above them
}

TEST(XFile, ZweiVerknuepfungenTeilenEinenDatensatzUndGebenIhnFrei) {
  ModellSzene szene;
  ModellAnlegen(szene);
  TRovu3DFrame wurzel;
  THResult r1 = platform::kFail, r2 = platform::kFail;
  TRovu3DFrame* a = szene.Laden(wurzel, *Link("Modelle\\zwei.x"), r1);
  TRovu3DFrame* b = szene.Laden(wurzel, *Link("modelle\\ZWEI.X"), r2);
  ASSERT_EQ(r1, kOK);
  ASSERT_EQ(r2, kOK);
  auto* xa = static_cast<TRovu3DXFile*>(a->FObjekt.get());
  auto* xb = static_cast<TRovu3DXFile*>(b->FObjekt.get());
  TRovu3DX* datei = xa->Datei();
  ASSERT_NE(datei, nullptr);
  EXPECT_EQ(xb->Datei(), datei);
  EXPECT_EQ(szene.listen.Xs->Anzahl(), 1u);
  EXPECT_EQ(szene.listen.Meshes->Anzahl(), 1u);
  EXPECT_EQ(datei->Referenzen, 2);
  EXPECT_EQ(datei->Mesh->Referenzen, 2);
  EXPECT_EQ(datei->Texturen[1]->Referenzen, 2);
  for (TRovu3DMaterial* m : datei->Materials) {
    EXPECT_EQ(m->Referenzen, 2);
    EXPECT_EQ(m->Material.ambient, m->Material.diffuse);
  }

  // A clone holds the same record as a third holder and gives it back when it goes.
  auto klon = xa->Klonen();
  EXPECT_EQ(static_cast<TRovu3DXFile&>(*klon).Datei(), datei);
  EXPECT_EQ(datei->Referenzen, 3);
  EXPECT_EQ(datei->Mesh->Referenzen, 3);
  klon.reset();
  EXPECT_EQ(datei->Referenzen, 2);
  EXPECT_EQ(datei->Mesh->Referenzen, 2);

  EXPECT_EQ(xa->RessourcenFreigeben(nullptr), kOK);
  EXPECT_EQ(xa->Datei(), nullptr);
  EXPECT_FALSE(xa->HatInhalt());
  EXPECT_EQ(szene.listen.Xs->Anzahl(), 1u);
  EXPECT_EQ(datei->Referenzen, 1);
  EXPECT_EQ(xb->RessourcenFreigeben(nullptr), kOK);
  EXPECT_EQ(szene.listen.Xs->Anzahl(), 0u);
  EXPECT_EQ(szene.listen.Meshes->Anzahl(), 0u);
  EXPECT_EQ(szene.listen.Materials->Anzahl(), 0u);
  EXPECT_EQ(szene.listen.Texturen->Anzahl(), 0u);
}

TEST(XFile, FehlendeUndBeschaedigteDateienWerdenGemeldet) {
  ModellSzene szene;
  const std::string text = testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "models/zwei_farben.x");
  szene.ordner.write("daten/kaputt.x", text.substr(0, text.size() / 2));
  struct Fall {
    const char* datei;
    THResult ergebnis;
    const char* meldung;
  };
  for (const Fall& fall : {Fall{"fehlt.x", platform::kFail, "Datei fehlt.x nicht gefunden"},
                           Fall{"kaputt.x", kOK, ".x-Datei nicht geladen (KAPUTT.X)"}}) {
    SCOPED_TRACE(fall.datei);
    testsupport::MeldungsMitschnitt mitschnitt;
    TRovu3DFrame wurzel;
    THResult r = kAbbruch;
    TRovu3DFrame* f = szene.Laden(wurzel, *Link(fall.datei), r);
    EXPECT_EQ(r, fall.ergebnis);
    auto* objekt = static_cast<TRovu3DXFile*>(f->FObjekt.get());
    EXPECT_EQ(objekt->Datei(), nullptr);
    EXPECT_FALSE(objekt->HatInhalt());
    bool treffer = true;
    Vector3 punkt{1, 1, 1};
    objekt->Treffer({{-10, 0, 0}, {1, 0, 0}}, treffer, punkt);
    EXPECT_FALSE(treffer);
    EXPECT_EQ(punkt, (Vector3{0, 0, 0}));
    size_t warnungen = 0;
    for (const auto& e : mitschnitt.Eintraege()) warnungen += e.schwere == 2;
    EXPECT_EQ(warnungen, 1u);
    EXPECT_TRUE(mitschnitt.Enthaelt(fall.meldung));
    EXPECT_EQ(szene.listen.Xs->Anzahl(), 0u);
    EXPECT_EQ(szene.listen.Meshes->Anzahl(), 0u);
  }
}

}  // namespace

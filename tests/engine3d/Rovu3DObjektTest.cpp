/*
 * Checks the base object class, the creation of objects from links and the adjustment of texture
 * coordinates. The first test changes one object step by step, so later checks rely on the kind
 * and flags set before them. The factory test adds a link to a root frame, asks the new frame for
 * its object and records the messages reported meanwhile. The last test calls a static function on
 * plain vertex and index arrays, without an object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MeldungsMitschnitt.h"
#include "SzenenTestObjekt.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DObjekt.h"

namespace {

using szenentest::Link;
using szenentest::TestObjekt;

TEST(Rovu3DObjekt, GrundverhaltenUndMarkierungen) {
  TestObjekt o("a.ls3");
  EXPECT_EQ(o.Art(), ArtStandard);
  EXPECT_EQ(o.VertexGroesse, 40);
  EXPECT_EQ(o.SpeichernUnter("x", 0), platform::kFail);
  platform::gfx::Vector3 a, b;
  EXPECT_EQ(o.BoundingBox(a, b), platform::kFail);
  EXPECT_EQ(o.EigenschaftenAnzeigen(-1, {}, false), 2);

  o.SubsetMarkierungen.assign(5, false);
  // Index -1 addresses all subsets at once.
  o.SubsetMarkierungSetzen(true, -1);
  EXPECT_EQ(o.SubsetMarkierungen, std::vector<bool>(5, true));
  // With five flags, 7 lies past the end: setting it must change nothing, and reading it below
  // gives false.
  o.SubsetMarkierungSetzen(false, 7);
  o.SubsetMarkierungSetzen(false, 2);
  EXPECT_TRUE(o.SubsetMarkierung(1));
  EXPECT_FALSE(o.SubsetMarkierung(2));
  EXPECT_FALSE(o.SubsetMarkierung(7));

  TArtTabelle tabelle;
  std::fill(std::begin(tabelle), std::end(tabelle), true);
  tabelle[ArtLandschaft] = false;
  // A null table hides nothing, whatever the kind of the object.
  EXPECT_TRUE(o.ArtSichtbar(nullptr));
  EXPECT_TRUE(o.ArtSichtbar(&tabelle));
  o.ArtSetzen(ArtLandschaft, 0);
  EXPECT_FALSE(o.ArtSichtbar(&tabelle));
  o.ArtSetzen(13, 0);  // not a kind: kept as it was
  EXPECT_EQ(o.Art(), ArtLandschaft);

  struct Fall {
    uint8_t art;
    bool sonder;
  };
  for (Fall f : {Fall{0, true}, Fall{1, true}, Fall{4, false}, Fall{8, true}, Fall{10, true}, Fall{12, false}}) {
    o.ArtSetzen(f.art, 0);
    EXPECT_EQ(o.IstSonderobjekt(), f.sonder) << int(f.art);
  }

  o.EditiermodusSetzen(true);
  o.LsbSchreibenModus2Setzen(true);
  EXPECT_EQ(o.Optionen, (1u << 1) | (1u << 5));
  // Clearing one option must leave the other alone: the value falls from 34 to 32.
  o.EditiermodusSetzen(false);
  EXPECT_EQ(o.Optionen, 1u << 5);
}

TEST(Rovu3DObjekt, FabrikNachErweiterungUndArt) {
  szenentest::SzenenFixture fixture;
  // The registration is not tied to an object in this scope, so it is taken back after the loop
  // with an empty function.
  ObjektKlasseRegistrieren(TObjektKlasse::Gleismarker,
                           [](const TVerknuepfungsParameter&) { return std::make_unique<TestObjekt>("marker"); });
  struct Fall {
    const char* datei;
    uint8_t objektart;
    THResult ergebnis;
    int art;  // -1: no object
  };
  // The last extension decides, so "a.lod.ls3" counts as ls3, and "Schirm.LS3" shows that case
  // does not matter. Among the ls3 rows, Objektart 1 gives a signal graphic and 12 the standard
  // kind.
  const Fall faelle[] = {
      {"Strecke\\a.lod.ls3", 12, kOK, ArtStandard},
      {"obj.x", 12, kOK, ArtStandard},
      {"sig\\Schirm.LS3", 1, kOK, ArtSignalgrafik},
      {"gleis.mrk", 0, kOK, ArtStandard},
      {"haus.b3d", 12, platform::kFail, -1},  // kind not built: not loadable
      {"alt.ls", 12, platform::kFail, -1},
      {"bild.png", 12, platform::kFail, -1},
      {"gelaende.dem", 10, platform::kFail, -1},
  };
  for (const auto& f : faelle) {
    // A recorder for each row keeps the counts apart: a failing row must report exactly one
    // message, a good row none.
    testsupport::MeldungsMitschnitt meldungen;
    TRovu3DFrame wurzel;
    auto l = Link(f.datei);
    l->Objektart = f.objektart;
    TRovu3DFrame* frame = wurzel.KindHinzufuegen(*l, false);
    EXPECT_EQ(frame->ObjektErzeugen(), f.ergebnis) << f.datei;
    if (f.art < 0) {
      EXPECT_EQ(frame->Objekt(), nullptr) << f.datei;
      EXPECT_TRUE(meldungen.Enthaelt(std::string("Unbekannter Objekttyp (") + f.datei + ")")) << f.datei;
      ASSERT_EQ(meldungen.Anzahl(), 1u);
      EXPECT_EQ(meldungen.Eintraege()[0].schwere, 2);
    } else {
      ASSERT_NE(frame->Objekt(), nullptr) << f.datei;
      EXPECT_EQ(frame->Objekt()->Art(), f.art) << f.datei;
      EXPECT_EQ(meldungen.Anzahl(), 0u) << f.datei;
    }
  }
  ObjektKlasseRegistrieren(TObjektKlasse::Gleismarker, {});

  // A new file makes an empty landscape object and asks for no loading.
  TRovu3DFrame wurzel;
  auto l = Link("neu.ls3");
  l->NeueDatei = true;
  TRovu3DFrame* frame = wurzel.KindHinzufuegen(*l, false);
  // The return value differs from kOk although the object exists, so a caller cannot take it as a
  // sign that creation failed.
  EXPECT_EQ(frame->ObjektErzeugen(), kAbbruch);
  EXPECT_NE(frame->Objekt(), nullptr);
}

TEST(Rovu3DObjekt, UVAnpassenKanteUndDreieck) {
  auto v = [](float x, float y, float u, float w) {
    TRovu3DVertex r;
    r.Position = {x, y, 0};
    r.tu = u;
    r.tv = w;
    return r;
  };
  // Vertex 2 alone in one triangle: edge method against 0-1, where u runs
  // with x (1 per metre) and v with -y.
  TRovu3DVertexArray vs = {v(0, 0, 0, 0), v(1, 0, 1, 0), v(0.5f, 1, 9, 9)};
  TRovu3DIndexArray ind = {0, 1, 2};
  // The 9, 9 of vertex 2 are placeholders to be overwritten. It lies one metre off the middle of
  // edge 0-1, which gives u = 0.5 and a v of magnitude 1; the check leaves the sign open.
  TRovu3DObjekt::UVAnpassen(vs, ind, 1, {}, false, {2});
  EXPECT_NEAR(vs[2].tu, 0.5f, 1e-5f);
  EXPECT_NEAR(std::fabs(vs[2].tv), 1.0f, 1e-5f);
  EXPECT_EQ(vs[2].tu2, 0.0f);  // pair 2 not asked for

  // Vertex 4 in the middle of four triangles: barycentric method from the
  // first non-collinear triple of its neighbours, u = x and v = y.
  TRovu3DVertexArray q = {v(0, 0, 0, 0), v(2, 0, 2, 0), v(2, 2, 2, 2), v(0, 2, 0, 2), v(0.5f, 1.5f, 7, 7)};
  TRovu3DIndexArray qi = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
  // With corners 0, 1 and 2, for example, the weights are 0.75, -0.5 and 0.75: v = 0.75 * 0 - 0.5
  // * 0 + 0.75 * 2 = 1.5. A weight may be negative because the vertex can lie outside the chosen
  // triple.
  TRovu3DObjekt::UVAnpassen(q, qi, 1, {}, false, {4});
  EXPECT_NEAR(q[4].tu, 0.5f, 1e-5f);
  EXPECT_NEAR(q[4].tv, 1.5f, 1e-5f);
}

}  // namespace

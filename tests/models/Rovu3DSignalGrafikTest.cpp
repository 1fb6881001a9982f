// The signal graphic hands its signal's 3D files to the scene as links and
// names itself in the object tree.
#include <gtest/gtest.h>

#include "ModellTestSzene.h"
#include "models/Rovu3DSignalGrafik.h"
#include "models/RovuModellArten.h"

using namespace modelltest;

namespace {

// Checks how TRovu3DSignalGrafik turns the sub-links of its parameter into entries of the link
// list given to Laden. The fixture registers the model kinds before each test, so that
// ObjektErzeugen can make the object for the link's kind, and takes them back afterwards. One test
// goes the whole way through a frame and its status text, the other calls Laden on a bare object.
class SignalGrafikTest : public ::testing::Test {
 protected:
  void SetUp() override { ModellArtenRegistrieren(); }
  void TearDown() override { ModellArtenAbmelden(); }

  ModellSzene szene;
  // Declared after szene and therefore destroyed before it.
  TRovu3DFrame wurzel;
};

TEST_F(SignalGrafikTest, SubLinksBecomeCopiedLinksInOrder) {
  auto link = Link("", ArtSignalgrafik);
  link->Unterverknuepfungen = std::make_unique<TVerknuepfungsParameter::TListe>();
  for (const char* datei : {"signal\\mast.ls3", "signal\\schirm.ls3", "signal\\lampe.ls3"}) {
    auto* unter = new TVerknuepfungsParameter();
    unter->Datei.Dateiname = datei;
    unter->SichtbarBis = 250;
    link->Unterverknuepfungen->push_back(unter);
  }
  TRovu3DFrame* f = wurzel.KindHinzufuegen(*link, false);
  ASSERT_EQ(f->ObjektErzeugen(), kOK);
  ASSERT_NE(dynamic_cast<TRovu3DSignalGrafik*>(f->FObjekt.get()), nullptr);
  EXPECT_EQ(f->FObjekt->Art(), ArtSignalgrafik);

  TVerknuepfungsListe links;
  EXPECT_EQ(f->FObjekt->Laden(nullptr, *f->Parameter, links), kOK);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0]->Datei.Dateiname, "signal\\mast.ls3");
  EXPECT_EQ(links[1]->Datei.Dateiname, "signal\\schirm.ls3");
  EXPECT_EQ(links[2]->Datei.Dateiname, "signal\\lampe.ls3");
  EXPECT_EQ(links[2]->SichtbarBis, 250);
  // Renaming the returned link must not reach the parameter's own sub-link, so the list has to
  // hold copies.
  links[0]->Datei.Dateiname = "anders.ls3";
  EXPECT_EQ((*f->Parameter->Unterverknuepfungen)[0]->Datei.Dateiname, "signal\\mast.ls3");
  EXPECT_EQ(f->FObjekt->Render(0, identityMatrix()), kOK);

  std::vector<std::string> knoten;
  wurzel.StatusText(
      7, {},
      [&](void* e, const std::string& t) {
        knoten.push_back(t);
        return e;
      },
      nullptr);
  // Stops the test on a short list, because knoten[2] would read past its end.
  ASSERT_GE(knoten.size(), 3u);
  EXPECT_EQ(knoten[2], "<Signal>") << "the signal's node follows its frame's";
}

TEST_F(SignalGrafikTest, WithoutSubLinksNothingIsLinked) {
  TRovu3DSignalGrafik grafik;
  // No sub-link list is set up here; Laden still has to succeed.
  TVerknuepfungsParameter p;
  TVerknuepfungsListe links;
  EXPECT_EQ(grafik.Laden(nullptr, p, links), kOK);
  EXPECT_TRUE(links.empty());
}

}  // namespace

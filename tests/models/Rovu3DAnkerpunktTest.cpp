/*
 * Loads landscape files holding anchor points and compares the fields of the record that results.
 * The first test also writes the record to a second file, checks its text and reads it back, so
 * reader and writer are held against each other. The second covers the older file version, whose
 * points use other axes.
 */
#include <gmock/gmock.h>

#include "LandschaftTestFixture.h"

using namespace landschafttest;
using testsupport::readFile;

TEST_F(LandschaftTest, AnchorPointsTravelWithTheLandscapeFile) {
  daten_.write("a.ls3", Ls3Text("A.1", R"(<Ankerpunkt AnkerTyp="2" AnkerKat="1" Beschreibung="Mast 1"><p X="1" Y="2" Z="3"/><phi Z="0.5"/><Datei Dateiname="a.ls3" NurInfo="1"/><Datei Dateiname="b.ls3"/></Ankerpunkt>
<Ankerpunkt/>)"));
  Landschaft o;
  ASSERT_EQ(Lesen(o, "a.ls3"), kOK);
  ASSERT_TRUE(o.LS3->Ankerpunkte);
  ASSERT_EQ(o.LS3->Ankerpunkte->size(), 2u);
  // A reference into o's record, so o must stay loaded for the comparisons with b further down.
  const TAnkerpunktKlasse& a = *o.LS3->Ankerpunkte->at(0);
  EXPECT_EQ(a.AnkerTyp, 2);
  EXPECT_EQ(a.AnkerKat, 1);
  EXPECT_EQ(a.Beschreibung, "Mast 1");
  EXPECT_EQ(a.p.z, 3.0f);
  EXPECT_EQ(a.phi.z, 0.5f);
  EXPECT_EQ(a.Dateien, (std::vector<std::string>{"a.ls3", "b.ls3"}));

  ASSERT_EQ(o.Ls3Schreiben(Datenverzeichnis, "b.ls3"), kOK);
  const std::string text = readFile(daten_ / "b.ls3");
  // Without subsets there is no companion, even outside editing mode.
  EXPECT_FALSE(std::filesystem::exists(daten_ / "b.lsb"));
  // Dateien holds names only, so the flag is set on writing: here b.ls3, the file being written,
  // carries it, although the input had it on a.ls3.
  EXPECT_THAT(text, testing::HasSubstr("<Datei Dateiname=\"b.ls3\" NurInfo=\"1\""));
  // Kind and category 0 are not written.
  EXPECT_THAT(text, testing::HasSubstr("<Ankerpunkt>"));
  Landschaft b;
  ASSERT_EQ(Lesen(b, "b.ls3"), kOK);
  ASSERT_EQ(b.LS3->Ankerpunkte->size(), 2u);
  EXPECT_EQ(b.LS3->Ankerpunkte->at(0)->Dateien, a.Dateien);
  EXPECT_EQ(b.LS3->Ankerpunkte->at(0)->p, a.p);
  EXPECT_EQ(b.LS3->Ankerpunkte->at(1)->AnkerTyp, 0);
}

TEST_F(LandschaftTest, OldAnchorPointsAreMappedAndHaveNoAngles) {
  daten_.write("a.ls3", Ls3Text("A.0", R"(<Ankerpunkt X="1" Y="2" Z="3"/>)"));
  Landschaft o;
  ASSERT_EQ(Lesen(o, "a.ls3"), kOK);
  const TAnkerpunktKlasse& a = *o.LS3->Ankerpunkte->at(0);
  // The axes are exchanged: x takes the old Z (3), y the negated old X (-1) and z the old Y (2).
  EXPECT_EQ(a.p, (platform::gfx::Vector3{3, -1, 2}));
  EXPECT_EQ(a.phi, (platform::gfx::Vector3{}));
}

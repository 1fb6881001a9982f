/*
 * Checks TRovuXMLDatei, which reads a whole xml file into a tree of TRovuXMLKnoten and writes such
 * a tree back indented. LadenDatei fills the tree and returns the content node below the root
 * "Rovu", or null if there is none; Dokument() gives the level above the root, whatever the root
 * is called. Problems go out as reports, which MeldungsMitschnitt collects, so it has to exist
 * before the call that is watched.
 */
#include "foundation/RovuXMLDokument.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "MeldungsMitschnitt.h"
#include "TempDir.h"

using testsupport::MeldungsMitschnitt;
using testsupport::readFile;
using testsupport::TempDir;

TEST(RovuXMLDokument, LoadsAFileIntoNodesInOrderAndSavesItIndented) {
  TempDir dir;
  // Starts with a UTF-8 byte-order mark, which must not get in the way of the declaration.
  dir.write("a.ls3",
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Rovu>\r\n<Info Version=\"A.1\"/>\r\n"
            "<Landschaft>\r\n<Animation Name=\"eins\"/>\r\n<SubSet Typ=\"1\">\r\n<Face i=\"0;1;2\"/>\r\n</SubSet>\r\n"
            "<Animation Name=\"zwei &quot;b&quot;\" Leer=\"\"/>\r\n</Landschaft>\r\n</Rovu>\r\n");
  TRovuXMLDatei datei;
  TRovuXMLKnoten* inhalt = datei.LadenDatei(dir.path().string(), "a.ls3");
  ASSERT_NE(inhalt, nullptr);
  // The content node is the one beside Info, not the root itself.
  EXPECT_EQ(inhalt->Name, "Landschaft");
  EXPECT_EQ(datei.DeklarationVersion, "1.0");
  EXPECT_EQ(datei.DeklarationEncoding, "UTF-8");
  ASSERT_EQ(inhalt->Kinder.size(), 3u);
  EXPECT_EQ(inhalt->Kinder[0]->Name, "Animation");
  EXPECT_EQ(inhalt->Kinder[1]->Name, "SubSet");
  EXPECT_EQ(inhalt->Kinder[1]->Kinder[0]->Attribute[0].Wert, "0;1;2");
  ASSERT_EQ(inhalt->Kinder[2]->Attribute.size(), 2u);
  EXPECT_EQ(inhalt->Kinder[2]->Attribute[0].Wert, "zwei \"b\"");
  ASSERT_EQ(datei.Dokument().Kinder.size(), 1u);
  EXPECT_EQ(datei.Dokument().Kinder[0]->Kinder[0]->Name, "Info");

  // The folder "neu" does not exist yet, so saving has to create it.
  ASSERT_TRUE(datei.SpeichernDatei(dir.path().string(), "neu/b.ls3"));
  // Each level is indented by three blanks, quotes are escaped again, and the empty attribute
  // "Leer" is kept. The byte-order mark is not written back.
  EXPECT_EQ(readFile(dir / "neu/b.ls3"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<Rovu>\r\n"
            "   <Info Version=\"A.1\"/>\r\n"
            "   <Landschaft>\r\n"
            "      <Animation Name=\"eins\"/>\r\n"
            "      <SubSet Typ=\"1\">\r\n"
            "         <Face i=\"0;1;2\"/>\r\n"
            "      </SubSet>\r\n"
            "      <Animation Name=\"zwei &quot;b&quot;\" Leer=\"\"/>\r\n"
            "   </Landschaft>\r\n"
            "</Rovu>\r\n");

  // What was saved reads back to the same tree.
  TRovuXMLDatei wieder;
  ASSERT_NE(wieder.LadenDatei(dir.path().string(), "neu/b.ls3"), nullptr);
  EXPECT_EQ(wieder.Inhalt()->Kinder[2]->Attribute[0].Wert, "zwei \"b\"");
  EXPECT_EQ(wieder.Inhalt()->Kinder[2]->Attribute[1].Wert, "");
}

TEST(RovuXMLDokument, ARootOtherThanRovuOrAMissingFileGiveNoContentNode) {
  TempDir dir;
  dir.write("x.xml", "<Wurzel><Kind a=\"1\"/></Wurzel>");
  TRovuXMLDatei datei;
  EXPECT_EQ(datei.LadenDatei(dir.path().string(), "x.xml"), nullptr);
  // The return value alone does not tell that nothing was read: the tree is filled here all the
  // same.
  ASSERT_EQ(datei.Dokument().Kinder.size(), 1u);
  EXPECT_EQ(datei.Dokument().Kinder[0]->Kinder[0]->Name, "Kind");

  MeldungsMitschnitt mitschnitt;
  EXPECT_EQ(datei.LadenDatei(dir.path().string(), "fehlt.xml"), nullptr);
  EXPECT_TRUE(mitschnitt.Enthaelt("nicht gefunden"));
  // The tree of the file loaded before is dropped, so nothing stale is left after a failed load.
  EXPECT_TRUE(datei.Dokument().Kinder.empty());
}

TEST(RovuXMLDokument, AFailedSaveIsReportedAndKeepsTheOldFile) {
  TempDir dir;
  dir.write("alt.xml", "alt");
  // Makes a folder called "alt.xml~". Saving goes through a file of that name first, so it fails
  // before "alt.xml" is touched.
  dir.write("alt.xml~/x", "");
  TRovuXMLDatei datei;
  datei.Dokument().KindAnhaengen("Rovu");
  MeldungsMitschnitt mitschnitt;
  EXPECT_FALSE(datei.SpeichernDatei(dir.path().string(), "alt.xml"));
  EXPECT_TRUE(mitschnitt.Enthaelt("konnte nicht gespeichert werden"));
  EXPECT_EQ(readFile(dir / "alt.xml"), "alt");
}

TEST(RovuXMLDokument, ProblemsAtNestedLevelsNameTheFile) {
  // Nesting beyond the reader's limit is found many levels down; the report
  // names the file all the same.
  TempDir dir;
  std::string text = "<Rovu>";
  // The nodes are never closed, so each one lies a level below the one before, ten more than
  // XMLMaxTiefe.
  for (int i = 0; i < XMLMaxTiefe + 10; ++i) text += "<K>";
  dir.write("tief.xml", text);
  TRovuXMLDatei datei;
  MeldungsMitschnitt mitschnitt;
  // The result is left open here; only the report and its file name matter.
  datei.LadenDatei(dir.path().string(), "tief.xml");
  EXPECT_TRUE(mitschnitt.Enthaelt("Zu tief verschachtelte xml-Knoten in Datei \"tief.xml\""));
}

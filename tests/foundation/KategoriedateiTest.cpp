/*
 * Checks the category tree in both directions between text and memory, then through real files in
 * a temporary data folder. In the text each leading tab is one level of depth, and a node is a
 * pair of its name and its children. The plain tests call the text functions directly, while the
 * fixture tests go through loading and saving with a folder and a relative name. A recorder for
 * messages shows whether a problem was reported or passed silently.
 */
#include "foundation/Kategoriedatei.h"

#include <gtest/gtest.h>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

// The data folder points at a fresh temporary folder for one test.
class KategorieDatei : public ::testing::Test {
 protected:
  testsupport::TempDir daten_;
  // Declared after daten_, because it needs that folder's path and must be undone before the
  // folder goes away.
  testsupport::Datenordner datenordner_{daten_.path()};
};

}  // namespace

TEST(Kategorien, TabsGiveTheDepthAndTheTreeWritesBackUnchanged) {
  testsupport::MeldungsMitschnitt meldungen;
  const std::string text =
      "Gebäude\r\n\tBahnhof\r\n\t\tStellwerk\r\n\t\r\nFahrzeuge\r\n\tTriebwagen\r\n";
  const TKategorieBaum baum = KategorienAusText(text, "categories.txt");
  // The line holding a single tab is a node with an empty name below "Gebäude". It must survive,
  // or the text written back would differ.
  const TKategorieBaum erwartet = {
      {"Gebäude", {{"Bahnhof", {{"Stellwerk", {}}}}, {"", {}}}},
      {"Fahrzeuge", {{"Triebwagen", {}}}},
  };
  EXPECT_EQ(baum, erwartet);
  EXPECT_EQ(KategorienAlsText(baum), text);
  EXPECT_EQ(meldungen.Anzahl(), 0u);
}

TEST(Kategorien, ByteOrderMarkBlankLinesBareLineFeedsAndWindows1252AreRead) {
  testsupport::MeldungsMitschnitt meldungen;
  // The literal is split after \xBF and \xDF because a hex escape would swallow the following "A"
  // or "e" as a further digit. The bytes F6 and DF are "ö" and "ß" in Windows-1252, which is still
  // recognised after a UTF-8 byte order mark. The wholly empty line gives no node, unlike a line
  // with a tab.
  const TKategorieBaum baum = KategorienAusText("\xEF\xBB\xBF" "A\n\n\tB\n\tGr\xF6\xDF" "e\n", "x.txt");
  const TKategorieBaum erwartet = {{"A", {{"B", {}}, {"Größe", {}}}}};
  EXPECT_EQ(baum, erwartet);
  EXPECT_EQ(meldungen.Anzahl(), 0u);
}

TEST(Kategorien, AnIndentTooDeepIsReportedWithItsLineAndKeptOneLevelDown) {
  struct Fall {
    const char* text;
    TKategorieBaum erwartet;
    const char* zeile;
  } faelle[] = {
      {"\tA\nB\n", {{"A", {}}, {"B", {}}}, "Zeile 1"},
      {"A\n\t\t\tB\n\t\tC\n", {{"A", {{"B", {{"C", {}}}}}}}, "Zeile 2"},
  };
  // In the second case B has three tabs below A and is put at depth 1. C has two tabs, which is
  // exactly one level below B, so it is not reported again and the count stays at one.
  for (const Fall& f : faelle) {
    testsupport::MeldungsMitschnitt meldungen;
    EXPECT_EQ(KategorienAusText(f.text, "colouring.txt"), f.erwartet) << f.text;
    ASSERT_EQ(meldungen.Anzahl(), 1u) << f.text;
    EXPECT_EQ(meldungen.Eintraege()[0].schwere, 2);
    EXPECT_TRUE(meldungen.Enthaelt("colouring.txt, Zeile")) << meldungen.Eintraege()[0].text;
    EXPECT_TRUE(meldungen.Enthaelt(f.zeile));
  }
}

TEST(Kategorien, TabsAndLineBreaksInsideATextCannotChangeTheTreeOnDisk) {
  const TKategorieBaum baum = {{"\tA\nB", {{"C\tD", {}}}}};
  // A tab or line break in a name would be read back as depth or as a new node, so each becomes a
  // space: "\tA\nB" returns as " A B".
  const TKategorieBaum zurueck = KategorienAusText(KategorienAlsText(baum), "x");
  const TKategorieBaum erwartet = {{" A B", {{"C D", {}}}}};
  EXPECT_EQ(zurueck, erwartet);
}

TEST(Kategorien, PathOfNodeTextsHasABackslashBeforeEachPart) {
  EXPECT_EQ(KategoriePfad({"Gebäude", "Bahnhof", "Stellwerk"}), "\\Gebäude\\Bahnhof\\Stellwerk");
  EXPECT_EQ(KategoriePfad({}), "");
  EXPECT_EQ(KategorieDateiName(KategorieDateiKategorien), "_Setup\\categories.txt");
  EXPECT_EQ(KategorieDateiName(KategorieDateiFarben), "_Setup\\colouring.txt");
}

TEST_F(KategorieDatei, SavedTreeLoadsBackFromTheDataFolderIgnoringCase) {
  daten_.write("_setup/Categories.txt", "alt\r\n");
  const TKategorieBaum baum = {{"A", {{"B", {}}}}, {"C", {}}};
  // The file already exists in another spelling. Saving must overwrite that one, which the last
  // check reads by its old name, and not put a second file beside it.
  ASSERT_TRUE(KategorieDateiSpeichern(Datenverzeichnis, "_Setup\\categories.txt", baum));
  TKategorieBaum gelesen;
  ASSERT_TRUE(KategorieDateiLaden(Datenverzeichnis, "_Setup\\categories.txt", gelesen));
  EXPECT_EQ(gelesen, baum);
  EXPECT_EQ(testsupport::readFile(daten_ / "_setup/Categories.txt"), "A\r\n\tB\r\nC\r\n");
}

TEST_F(KategorieDatei, MissingOrUnwritableFilesAreReportedAndChangeNothing) {
  testsupport::MeldungsMitschnitt meldungen;
  // The tree starts with a node so that a failed load which cleared it would be noticed.
  TKategorieBaum baum = {{"bleibt", {}}};
  EXPECT_FALSE(KategorieDateiLaden(Datenverzeichnis, "_Setup\\categories.txt", baum));
  EXPECT_EQ(baum.size(), 1u);
  EXPECT_TRUE(meldungen.Enthaelt("_Setup/categories.txt konnte nicht gelesen werden"));

  // "_Setup" is a file, so nothing can be written below it.
  daten_.write("_Setup", "kein Ordner");
  EXPECT_FALSE(KategorieDateiSpeichern(Datenverzeichnis, "_Setup\\colouring.txt", baum));
  EXPECT_TRUE(meldungen.Enthaelt("_Setup/colouring.txt konnte nicht gespeichert werden"));
  EXPECT_EQ(testsupport::readFile(daten_ / "_Setup"), "kein Ordner");
}

TEST_F(KategorieDatei, AnEmptyFileIsAnEmptyTree) {
  daten_.write("_Setup/categories.txt", "");
  // The old node must be gone afterwards: a successful load replaces the tree and does not append
  // to it, and an empty file counts as success.
  TKategorieBaum baum = {{"alt", {}}};
  EXPECT_TRUE(KategorieDateiLaden(Datenverzeichnis, "_Setup\\categories.txt", baum));
  EXPECT_TRUE(baum.empty());
}

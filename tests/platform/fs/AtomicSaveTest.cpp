#include "platform/fs/AtomicSave.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string_view>
#include <utility>

#include "SpeichernAbbrechen.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

// The save of data files (flushed to disk) and that of temporary files (not
// flushed) replace a file alike.
using Speichern = bool (*)(const fs::path&, std::string_view, std::string*);
const std::pair<const char*, Speichern> kArten[] = {
    {"atomicSave", [](const fs::path& p, std::string_view c, std::string* e) { return platform::atomicSave(p, c, e); }},
    {"saveTemporaryFile", platform::saveTemporaryFile}};

}  // namespace

TEST(AtomicSave, ReplacesTheFileAndLeavesNoTildeFile) {
  for (const auto& [name, speichern] : kArten) {
    SCOPED_TRACE(name);
    TempDir dir;
    const fs::path target = dir.write("a.xml", "old");
    std::string error;
    ASSERT_TRUE(speichern(target, "new contents", &error)) << error;
    EXPECT_EQ(readFile(target), "new contents");
    EXPECT_FALSE(fs::exists(platform::tildeName(target)));
    EXPECT_EQ(platform::tildeName(target).filename(), "a.xml~");
  }
}

TEST(AtomicSave, FailuresLeaveTheOldFileAndReportFalse) {
  TempDir dir;
  std::string error;
  for (const auto& [name, speichern] : kArten) {
    SCOPED_TRACE(name);
    // Missing folder: the "~" file cannot even be created.
    error.clear();
    EXPECT_FALSE(speichern(dir / "missing/a.xml", "x", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;

    // The rename fails: the target is a folder that is not empty.
    const fs::path folder = dir / "target";
    fs::create_directories(folder / "inside");
    error.clear();
    EXPECT_FALSE(speichern(folder, "x", &error));
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_FALSE(fs::exists(platform::tildeName(folder)));
  }

  // A writer that fails aborts before anything is touched.
  const fs::path kept = dir.write("kept.txt", "old");
  EXPECT_FALSE(platform::atomicSave(kept, [](std::ostream& out) {
    out << "partial";
    return false;
  }));
  EXPECT_EQ(readFile(kept), "old");
  EXPECT_FALSE(fs::exists(platform::tildeName(kept)));
}

TEST(AtomicSave, KeepsThePermissionsAndWritesThroughALink) {
  TempDir dir;
  const fs::path privat = dir.write("privat.xml", "old");
  fs::permissions(privat, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(platform::atomicSave(privat, "new"));
  EXPECT_EQ(fs::status(privat).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // A link to a file in another folder stays a link; the file it leads to
  // takes the new contents, its "~" file lying beside it.
  const fs::path ziel = dir.write("daten/echt.xml", "old");
  fs::create_directories(dir / "sicht");
  const fs::path link = dir / "sicht/link.xml";
  fs::create_symlink("../daten/echt.xml", link);
  for (const char* inhalt : {"first", "second"}) {
    std::string error;
    ASSERT_TRUE(platform::atomicSave(link, inhalt, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(ziel), inhalt);
  }
  EXPECT_FALSE(fs::exists(dir / "sicht/link.xml~"));
  EXPECT_FALSE(fs::exists(dir / "daten/echt.xml~"));

  // Staged and committed in two steps, the same.
  ASSERT_TRUE(platform::stageSave(link, "staged"));
  EXPECT_TRUE(fs::exists(dir / "daten/echt.xml~"));
  ASSERT_TRUE(platform::commitStaged(link));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readFile(ziel), "staged");
}

TEST(SaveGroup, ACommitCutOffAfterAnyStepIsSettledAllOldOrAllNew) {
  TempDir dir;
  // Two files replaced, one new, and the main file, staged last.
  const char* namen[] = {"a.xml", "sub/b.xml", "neu.xml", "haupt.xml"};
  const char* alt[] = {"a alt", "b alt", nullptr, "haupt alt"};
  const fs::path haupt = dir / "haupt.xml";
  const auto zuruecksetzen = [&] {
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    for (size_t i = 0; i < 4; ++i) {
      if (alt[i]) dir.write(namen[i], alt[i]);
    }
  };
  const auto speichern = [&] {
    platform::SaveGroup gruppe;
    for (const char* n : namen) gruppe.stage(dir / n, std::string(n) + " neu");
    gruppe.commit();
  };
  for (size_t schritt = 0; schritt <= 4; ++schritt) {
    SCOPED_TRACE("cut off at step " + std::to_string(schritt));
    zuruecksetzen();
    ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(schritt, speichern));
    ASSERT_TRUE(fs::exists(platform::groupJournalName(haupt)));

    std::string detail;
    const bool neu = schritt == 4;
    EXPECT_EQ(platform::settleGroup(haupt, &detail),
              neu ? platform::GroupSettlement::Completed : platform::GroupSettlement::RolledBack)
        << detail;
    for (size_t i = 0; i < 4; ++i) {
      if (neu) {
        EXPECT_EQ(readFile(dir / namen[i]), std::string(namen[i]) + " neu");
      } else if (alt[i]) {
        EXPECT_EQ(readFile(dir / namen[i]), alt[i]);
      } else {
        EXPECT_FALSE(fs::exists(dir / namen[i])) << namen[i];
      }
    }
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
      EXPECT_NE(e.path().string().back(), '~') << e.path();
    }
    EXPECT_EQ(platform::settleGroup(haupt), platform::GroupSettlement::None);
  }

  // A list that is no list is reported and removed; the files stay.
  zuruecksetzen();
  dir.write("haupt.xml.gruppe~", std::string("Rovu-Speichergruppe 1\nXa.xml") + '\0');
  std::string detail;
  EXPECT_EQ(platform::settleGroup(haupt, &detail), platform::GroupSettlement::Damaged);
  EXPECT_NE(detail.find("damaged entry"), std::string::npos) << detail;
  EXPECT_FALSE(fs::exists(platform::groupJournalName(haupt)));
  EXPECT_EQ(readFile(dir / "a.xml"), "a alt");

  // A list that came with other files (a copied folder, a downloaded
  // timetable) names files its save never wrote: the user's own outside the
  // folder, a backup of his, while a file it claims waits. Reported as no
  // trace of a save, and nothing is touched.
  TempDir fremd;
  fremd.write("wichtig.txt", "wichtig");
  fremd.write("notizen.txt~", "sicherung");
  const std::string liste[] = {
      // Without the staged files' identity.
      std::string("Rovu-Speichergruppe 1\nN") + (fremd / "wichtig.txt").string() + '\0' + "Nneu.xml" + '\0',
      // With one that is not theirs.
      std::string("Rovu-Speichergruppe 1\nN1:1\t") + (fremd / "wichtig.txt").string() + '\0' + "N1:2\t" +
          (fremd / "notizen.txt").string() + '\0' + "N1:3\tneu.xml" + '\0',
  };
  for (const std::string& text : liste) {
    zuruecksetzen();
    dir.write("neu.xml~", "wartet");
    dir.write("haupt.xml.gruppe~", text);
    detail.clear();
    EXPECT_EQ(platform::settleGroup(haupt, &detail), platform::GroupSettlement::Damaged) << detail;
    EXPECT_EQ(readFile(fremd / "wichtig.txt"), "wichtig");
    EXPECT_EQ(readFile(fremd / "notizen.txt~"), "sicherung");
    EXPECT_EQ(readFile(dir / "neu.xml~"), "wartet");
    EXPECT_EQ(readFile(dir / "a.xml"), "a alt");
    EXPECT_FALSE(fs::exists(platform::groupJournalName(haupt)));
  }

  // Such an entry added to the list of a save that was really cut off: the
  // save's own files are settled, the named one is left alone.
  zuruecksetzen();
  ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(2, speichern));
  std::ofstream(platform::groupJournalName(haupt), std::ios::binary | std::ios::app)
      << "N1:1\t" << (fremd / "wichtig.txt").string() << '\0';
  EXPECT_EQ(platform::settleGroup(haupt, &detail), platform::GroupSettlement::RolledBack) << detail;
  EXPECT_EQ(readFile(dir / "a.xml"), "a alt");
  EXPECT_FALSE(fs::exists(dir / "neu.xml"));
  EXPECT_EQ(readFile(fremd / "wichtig.txt"), "wichtig");
  EXPECT_FALSE(fs::exists(platform::groupJournalName(haupt)));
}

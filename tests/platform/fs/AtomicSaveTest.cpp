#include "platform/fs/AtomicSave.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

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

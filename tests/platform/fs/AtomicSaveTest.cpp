#include "platform/fs/AtomicSave.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;

TEST(AtomicSave, ReplacesTheFileAndLeavesNoTildeFile) {
  TempDir dir;
  const fs::path target = dir.write("a.xml", "old");
  std::string error;
  ASSERT_TRUE(platform::atomicSave(target, "new contents", &error)) << error;
  EXPECT_EQ(readFile(target), "new contents");
  EXPECT_FALSE(fs::exists(platform::tildeName(target)));
  EXPECT_EQ(platform::tildeName(target).filename(), "a.xml~");
}

TEST(AtomicSave, FailuresLeaveTheOldFileAndReportFalse) {
  TempDir dir;
  std::string error;

  // Missing folder: the "~" file cannot even be created.
  EXPECT_FALSE(platform::atomicSave(dir / "missing/a.xml", "x", &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;

  // The rename fails: the target is a folder that is not empty.
  const fs::path folder = dir / "target";
  fs::create_directories(folder / "inside");
  error.clear();
  EXPECT_FALSE(platform::atomicSave(folder, "x", &error));
  EXPECT_NE(error.find("rename"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_FALSE(fs::exists(platform::tildeName(folder)));

  // A writer that fails aborts before anything is touched.
  const fs::path kept = dir.write("kept.txt", "old");
  EXPECT_FALSE(platform::atomicSave(kept, [](std::ostream& out) {
    out << "partial";
    return false;
  }));
  EXPECT_EQ(readFile(kept), "old");
  EXPECT_FALSE(fs::exists(platform::tildeName(kept)));
}

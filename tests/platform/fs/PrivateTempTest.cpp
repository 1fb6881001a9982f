// The program's temporary folder: the user's own, closed to others, and of a
// name no one can guess ahead.
#include "platform/fs/PrivateTemp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// Mode bits and whether the entry itself (not a link's target) is a folder of this user.
int Modus(const fs::path& p, bool& eigenerOrdner) {
  struct stat st {};
  eigenerOrdner = ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  return static_cast<int>(st.st_mode & 0777);
}

TEST(PrivateTemp, AUniqueFolderClosedToOthersBelowTheRuntimeFolder) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "run");
  const fs::path a = platform::makePrivateTempFolder(dir / "run", dir / "cache");
  const fs::path b = platform::makePrivateTempFolder(dir / "run", dir / "cache");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);  // two processes never share one
  EXPECT_EQ(a.parent_path(), dir / "run" / "rovu");
  bool eigen = false;
  EXPECT_EQ(Modus(a, eigen), 0700);
  EXPECT_TRUE(eigen);
  EXPECT_EQ(Modus(dir / "run" / "rovu", eigen), 0700);
  EXPECT_TRUE(eigen);
}

TEST(PrivateTemp, APlantedLinkOrAnOpenFolderIsNeverUsedAsItIs) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "run");
  fs::create_directories(dir / "fremd");
  fs::create_directories(dir / "cache");
  // "rovu" in the runtime folder is a link someone planted: refused, the
  // cache folder serves, and nothing is made where the link points.
  fs::create_directory_symlink(dir / "fremd", dir / "run" / "rovu");
  const fs::path a = platform::makePrivateTempFolder(dir / "run", dir / "cache");
  EXPECT_EQ(a.parent_path(), dir / "cache" / "rovu");
  EXPECT_TRUE(fs::is_empty(dir / "fremd"));

  // A folder of ours that others may enter is closed first.
  fs::create_directories(dir / "offen" / "rovu");
  fs::permissions(dir / "offen" / "rovu", fs::perms::all);
  const fs::path b = platform::makePrivateTempFolder(dir / "offen", {});
  EXPECT_EQ(b.parent_path(), dir / "offen" / "rovu");
  bool eigen = false;
  EXPECT_EQ(Modus(dir / "offen" / "rovu", eigen), 0700);

  // Neither usable: nothing, and why.
  std::string fehler;
  EXPECT_TRUE(platform::makePrivateTempFolder(dir / "run", "relativ", &fehler).empty());
  EXPECT_FALSE(fehler.empty());
}

TEST(PrivateTemp, TheProcessKeepsOneFolderOfItsOwn) {
  const fs::path& ordner = platform::privateTempFolder();
  ASSERT_FALSE(ordner.empty());
  EXPECT_EQ(&platform::privateTempFolder(), &ordner);
  bool eigen = false;
  EXPECT_EQ(Modus(ordner, eigen), 0700);
  EXPECT_TRUE(eigen);
}

}  // namespace

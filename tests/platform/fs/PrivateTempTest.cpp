// The program's temporary folder: the user's own, closed to others, and of a
// name no one can guess ahead.
#include "platform/fs/PrivateTemp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <utility>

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

// A program killed leaves its folder behind; the next start removes it, and
// leaves the folder of a program that still runs.
TEST(PrivateTemp, TheFolderOfAKilledProcessGoesAtTheNextStartThatOfALiveOneStays) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "run");
  // Each child makes its folder, tells it through the pipe and then dies
  // (`toeten`) or waits until the pipe is closed on its other side.
  const auto kind = [&](bool toeten, int& weiter) {
    int zu[2], von[2];
    if (::pipe(zu) != 0 || ::pipe(von) != 0) return std::make_pair(pid_t(-1), fs::path());
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(zu[1]);
      ::close(von[0]);
      const std::string ordner = platform::makePrivateTempFolder(dir / "run", {}).string() + "\n";
      if (::write(von[1], ordner.data(), ordner.size()) < 0) ::_exit(2);
      if (toeten) ::kill(::getpid(), SIGKILL);
      char c;
      while (::read(zu[0], &c, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(zu[0]);
    ::close(von[1]);
    std::string text;
    char c;
    while (::read(von[0], &c, 1) == 1 && c != '\n') text += c;
    ::close(von[0]);
    weiter = zu[1];
    return std::make_pair(pid, fs::path(text));
  };
  int weiterTot = -1, weiterLebt = -1;
  const auto [lebt, lebtOrdner] = kind(false, weiterLebt);
  const auto [tot, totOrdner] = kind(true, weiterTot);
  ASSERT_GT(tot, 0);
  ASSERT_GT(lebt, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(tot, &status, 0), tot);
  EXPECT_TRUE(WIFSIGNALED(status));
  ::close(weiterTot);
  ASSERT_TRUE(fs::is_directory(totOrdner)) << totOrdner;
  ASSERT_TRUE(fs::is_directory(lebtOrdner)) << lebtOrdner;

  const fs::path neu = platform::makePrivateTempFolder(dir / "run", {});
  ASSERT_FALSE(neu.empty());
  EXPECT_FALSE(fs::exists(totOrdner));
  EXPECT_TRUE(fs::is_directory(lebtOrdner));
  ::close(weiterLebt);
  ASSERT_EQ(::waitpid(lebt, &status, 0), lebt);
  // The folder of a program that ended without a mark (an earlier version's)
  // stays while it may still be in use.
  fs::create_directories(dir / "run" / "rovu" / "alt");
  EXPECT_FALSE(platform::makePrivateTempFolder(dir / "run", {}).empty());
  EXPECT_TRUE(fs::is_directory(dir / "run" / "rovu" / "alt"));
  EXPECT_TRUE(fs::is_directory(neu)) << "this process's own folder stays";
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

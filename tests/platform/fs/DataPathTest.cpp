#include "platform/fs/DataPath.h"

#include <gtest/gtest.h>

#include <chrono>

#include "TempDir.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

TEST(DataPath, AbsoluteNames) {
  struct Case {
    const char* name;
    bool absolute;
  } cases[] = {{"C:\\Daten\\a.ls3", true}, {"d:/x", true},   {"\\Strecken\\a.st3", true},
               {"/tmp/a", true},           {"Strecken\\a", false}, {":x", false},
               {"", false},                {"1:\\x", false}};
  for (const auto& c : cases) EXPECT_EQ(platform::isAbsoluteStoredName(c.name), c.absolute) << c.name;
}

TEST(DataPath, RelativeNameMatchesExistingComponentsIgnoringCase) {
  TempDir dir;
  dir.write("Strecken/Nord/Modul.st3", "x");
  dir.write("Signale/Müller.signal.xml", "x");
  EXPECT_EQ(platform::resolveDataPath("strecken\\NORD\\modul.ST3", dir.path()),
            dir.path() / "Strecken" / "Nord" / "Modul.st3");
  EXPECT_EQ(platform::resolveDataPath("SIGNALE\\MÜLLER.signal.xml", dir.path()),
            dir.path() / "Signale" / "Müller.signal.xml");
  // Doubled and mixed separators are one separator.
  EXPECT_EQ(platform::resolveDataPath("Strecken\\\\nord/modul.st3", dir.path()),
            dir.path() / "Strecken" / "Nord" / "Modul.st3");
}

TEST(DataPath, ExactSpellingWinsAndCaseTwinsResolveStably) {
  TempDir dir;
  dir.write("data/B.txt", "upper");
  dir.write("data/b.txt", "lower");
  EXPECT_EQ(platform::resolveDataPath("data\\b.txt", dir.path()), dir.path() / "data" / "b.txt");
  EXPECT_EQ(platform::resolveDataPath("data\\B.txt", dir.path()), dir.path() / "data" / "B.txt");
  // Neither spelling exists as written: the first in byte order ("B" < "b").
  const fs::path twin = platform::resolveDataPath("DATA\\b.TXT", dir.path());
  EXPECT_EQ(twin, dir.path() / "data" / "B.txt");
  EXPECT_EQ(platform::resolveDataPath("DATA\\b.TXT", dir.path()), twin);
}

TEST(DataPath, MissingComponentsAreKeptAsWritten) {
  TempDir dir;
  dir.write("Strecken/a.st3", "x");
  // The existing part is matched; from the first missing component on, the
  // name stays as written so a new file can be saved there.
  EXPECT_EQ(platform::resolveDataPath("STRECKEN\\Neu\\B.st3", dir.path()),
            dir.path() / "Strecken" / "Neu" / "B.st3");
  // A base folder that does not exist at all.
  EXPECT_EQ(platform::resolveDataPath("a\\b", dir.path() / "missing"), dir.path() / "missing" / "a" / "b");
}

TEST(DataPath, DriveLetterNamesStartAtTheRoot) {
  TempDir dir;
  dir.write("Sub/File.txt", "x");
  const std::string stored = "C:" + dir.path().string() + "\\sub\\file.TXT";
  EXPECT_EQ(platform::resolveDataPath(stored, "/elsewhere"), dir.path() / "Sub" / "File.txt");
}

// Listings of folders that have stood still are kept; each change of the
// folder (a file added, renamed or removed) is seen on the next lookup.
TEST(DataPath, KeptFolderListingsFollowEveryChange) {
  TempDir dir;
  dir.write("Texturen/Alt.dds", "x");
  const fs::path ordner = dir / "Texturen";
  auto stillstehen = [&, alter = 1] () mutable {
    fs::last_write_time(ordner, fs::file_time_type::clock::now() - std::chrono::hours(alter++));
  };
  auto aufloesen = [&](const char* name) { return platform::resolveDataPath(name, dir.path()); };
  stillstehen();
  EXPECT_EQ(aufloesen("TEXTUREN\\alt.DDS"), ordner / "Alt.dds");
  EXPECT_EQ(aufloesen("TEXTUREN\\neu.DDS"), ordner / "neu.DDS");

  dir.write("Texturen/Neu.dds", "x");  // the folder's time is now, as after any change
  EXPECT_EQ(aufloesen("TEXTUREN\\neu.DDS"), ordner / "Neu.dds");
  stillstehen();
  EXPECT_EQ(aufloesen("TEXTUREN\\neu.DDS"), ordner / "Neu.dds");

  fs::rename(ordner / "Neu.dds", ordner / "NEU2.dds");
  stillstehen();
  EXPECT_EQ(aufloesen("TEXTUREN\\neu.DDS"), ordner / "neu.DDS");
  EXPECT_EQ(aufloesen("TEXTUREN\\neu2.DDS"), ordner / "NEU2.dds");

  // A case twin that sorts first takes over.
  dir.write("Texturen/ALT.dds", "x");
  stillstehen();
  EXPECT_EQ(aufloesen("TEXTUREN\\alt.DDS"), ordner / "ALT.dds");
  fs::remove(ordner / "ALT.dds");
  fs::remove(ordner / "Alt.dds");
  stillstehen();
  EXPECT_EQ(aufloesen("TEXTUREN\\alt.DDS"), ordner / "alt.DDS");
}

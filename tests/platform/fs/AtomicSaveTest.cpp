#include "platform/fs/AtomicSave.h"
#include "platform/fs/SaveGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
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

    platform::GroupSettlementReport bericht;
    const bool neu = schritt == 4;
    EXPECT_EQ(platform::settleGroup(haupt, &bericht),
              neu ? platform::GroupSettlement::Completed : platform::GroupSettlement::RolledBack)
        << bericht.failure;
    EXPECT_TRUE(bericht.left.empty());
    // Every file given its old contents again or removed is named.
    EXPECT_EQ(bericht.putBack.size(), neu ? 0u : std::min<size_t>(schritt, 2)) << schritt;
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
  dir.write("haupt.xml.gruppe~", std::string("Rovu-Speichergruppe 2\nXa.xml") + '\0');
  platform::GroupSettlementReport bericht;
  EXPECT_EQ(platform::settleGroup(haupt, &bericht), platform::GroupSettlement::Damaged);
  EXPECT_NE(bericht.failure.find("damaged entry"), std::string::npos) << bericht.failure;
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
      // Without the contents the save wrote.
      std::string("Rovu-Speichergruppe 2\nN") + (fremd / "wichtig.txt").string() + '\0' + "Nneu.xml" + '\0',
      // With contents that are not theirs.
      std::string("Rovu-Speichergruppe 2\nN7:1\t") + (fremd / "wichtig.txt").string() + '\0' + "N1:2\t" +
          (fremd / "notizen.txt").string() + '\0' + "N6:3\tneu.xml" + '\0',
      // An older program's list, which named files by their inode alone.
      std::string("Rovu-Speichergruppe 1\nN1:3\tneu.xml") + '\0',
  };
  for (const std::string& text : liste) {
    zuruecksetzen();
    dir.write("neu.xml~", "wartet");
    dir.write("haupt.xml.gruppe~", text);
    bericht = {};
    EXPECT_EQ(platform::settleGroup(haupt, &bericht), platform::GroupSettlement::Damaged) << bericht.failure;
    EXPECT_EQ(readFile(fremd / "wichtig.txt"), "wichtig");
    EXPECT_EQ(readFile(fremd / "notizen.txt~"), "sicherung");
    EXPECT_EQ(readFile(dir / "neu.xml~"), "wartet");
    EXPECT_EQ(readFile(dir / "a.xml"), "a alt");
    EXPECT_FALSE(fs::exists(platform::groupJournalName(haupt)));
  }

  // Such an entry added to the list of a save that was really cut off: the
  // save's own files are settled, the named one is left alone and said.
  zuruecksetzen();
  ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(2, speichern));
  std::ofstream(platform::groupJournalName(haupt), std::ios::binary | std::ios::app)
      << "N1:1\t" << (fremd / "wichtig.txt").string() << '\0';
  bericht = {};
  EXPECT_EQ(platform::settleGroup(haupt, &bericht), platform::GroupSettlement::Mixed) << bericht.failure;
  EXPECT_EQ(bericht.left, std::vector<fs::path>{fremd / "wichtig.txt"});
  EXPECT_EQ(readFile(dir / "a.xml"), "a alt");
  EXPECT_FALSE(fs::exists(dir / "neu.xml"));
  EXPECT_EQ(readFile(fremd / "wichtig.txt"), "wichtig");
  EXPECT_FALSE(fs::exists(platform::groupJournalName(haupt)));
}

// What a user may do between a save cut off and the next load: each case
// changes the folder, then the next load settles it. A settlement acts only
// on files whose contents are what the save wrote or what it replaced; any
// other file stays as the user left it.
TEST(SaveGroup, ASettlementActsOnlyOnFilesItsSaveWroteOrReplaced) {
  TempDir dir;
  TempDir aussen;
  const char* namen[] = {"a.xml", "sub/b.xml", "neu.xml", "haupt.xml"};
  const char* alt[] = {"a alt", "b alt", nullptr, "haupt alt"};
  const fs::path haupt = dir / "haupt.xml";
  const auto speichern = [&] {
    platform::SaveGroup gruppe;
    for (const char* n : namen) gruppe.stage(dir / n, std::string(n) + " neu");
    gruppe.commit();
  };
  const auto kopieren = [](const fs::path& von, const fs::path& nach) {
    fs::copy_file(von, nach, fs::copy_options::overwrite_existing);
  };
  bool aussenBleibt = false;
  struct Fall {
    const char* name;
    std::function<fs::path()> eingriff;  // returns the main file to load
    // What each file holds after the settlement (nullptr: it is gone).
    std::array<const char*, 4> danach;
  };
  const Fall faelle[] = {
      // Saved under a new name (neu.xml is new), then a file of the user's
      // copied over it: "cp" keeps the inode.
      {"cp over a new file",
       [&] {
         const fs::path eigen = aussen.write("eigen.xml", "eigen");
         kopieren(eigen, dir / "neu.xml");
         return haupt;
       },
       {"a alt", "b alt", "eigen", "haupt alt"}},
      // A replaced file overwritten in place by the user.
      {"cp over a replaced file",
       [&] {
         kopieren(aussen.write("eigen.xml", "eigen"), dir / "a.xml");
         return haupt;
       },
       {"eigen", "b alt", nullptr, "haupt alt"}},
      // Removed, then copied anew: the file system may give it the inode
      // the saved file had.
      {"rm then cp over a replaced file",
       [&] {
         fs::remove(dir / "a.xml");
         kopieren(aussen.write("eigen.xml", "eigen"), dir / "a.xml");
         return haupt;
       },
       {"eigen", "b alt", nullptr, "haupt alt"}},
      // A hand-made list: a file of the user's outside the folder, named by
      // its absolute path, put in the list of a real cut-off save.
      {"a list naming a file outside the folder",
       [&] {
         const fs::path eigen = aussen.write("wichtig.txt", "wichtig");
         std::ifstream in(platform::groupJournalName(haupt), std::ios::binary);
         std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         // The entry of neu.xml again, pointing outside.
         const size_t n = text.find("neu.xml");
         const size_t anfang = text.rfind('\0', n) + 1;
         std::string eintrag = text.substr(anfang, n - anfang) + eigen.string() + '\0';
         std::ofstream(platform::groupJournalName(haupt), std::ios::binary | std::ios::app) << eintrag;
         fs::remove(eigen);
         fs::create_hard_link(dir / "neu.xml", eigen);
         aussenBleibt = true;
         return haupt;
       },
       {"a alt", "b alt", nullptr, "haupt alt"}},
      // The folder copied before the next load: the copy is settled on its
      // own and is all old as well.
      {"a copy of the folder",
       [&] {
         const fs::path kopie = aussen.path() / "kopie";
         fs::copy(dir.path(), kopie, fs::copy_options::recursive);
         return kopie / "haupt.xml";
       },
       {"a alt", "b alt", nullptr, "haupt alt"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    aussenBleibt = false;
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(aussen.path())) fs::remove_all(e.path());
    for (size_t i = 0; i < 4; ++i) {
      if (alt[i]) dir.write(namen[i], alt[i]);
    }
    // Cut off with a.xml, sub/b.xml and neu.xml in place, haupt.xml waiting.
    ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(3, speichern));
    const fs::path geladen = f.eingriff();
    const fs::path ordner = geladen.parent_path();
    platform::GroupSettlementReport bericht;
    const platform::GroupSettlement ergebnis = platform::settleGroup(geladen, &bericht);
    const auto eigen = [&](size_t i) { return f.danach[i] && std::string_view(f.danach[i]) == "eigen"; };
    const bool gemischt = eigen(0) || eigen(2) || aussenBleibt;
    EXPECT_EQ(ergebnis, gemischt ? platform::GroupSettlement::Mixed : platform::GroupSettlement::RolledBack)
        << bericht.failure;
    EXPECT_EQ(bericht.left.size(), gemischt ? 1u : 0u);
    for (size_t i = 0; i < 4; ++i) {
      if (f.danach[i]) {
        EXPECT_EQ(readFile(ordner / namen[i]), f.danach[i]) << namen[i];
      } else {
        EXPECT_FALSE(fs::exists(ordner / namen[i])) << namen[i];
      }
    }
    if (aussenBleibt) {
      EXPECT_EQ(readFile(aussen / "wichtig.txt"), "neu.xml neu");
    }
    // Nothing the save left behind stays, but for the old contents of a file
    // the user changed since.
    for (const auto& e : fs::recursive_directory_iterator(ordner)) {
      const std::string p = e.path().string();
      if (p.ends_with("a.xml.alt~") && eigen(0)) continue;
      EXPECT_NE(p.back(), '~') << p;
    }
    EXPECT_EQ(platform::settleGroup(geladen), platform::GroupSettlement::None);
  }
}

// A save cut off while it still writes its "~" files has replaced nothing:
// the next load of its main file removes them and says so.
TEST(SaveGroup, ASaveCutOffWhileStagingLeavesNoTildeFileAfterTheNextLoad) {
  TempDir dir;
  const char* namen[] = {"a.xml", "sub/b.xml", "neu.xml", "haupt.xml"};
  const fs::path haupt = dir / "haupt.xml";
  for (size_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE("cut off as file " + std::to_string(n) + " is begun");
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    dir.write("a.xml", "a alt");
    // A file of the user's that merely looks like a staged one stays.
    dir.write("sub/b.xml~", "eigene Sicherung");
    ASSERT_TRUE(testsupport::SpeichernAbbrechenBeimBereitstellen(n, [&] {
      platform::SaveGroup gruppe;
      gruppe.setMain(haupt);
      for (const char* name : namen) gruppe.stage(dir / name, std::string(name) + " neu");
      gruppe.commit();
    }));
    platform::GroupSettlementReport bericht;
    EXPECT_EQ(platform::settleGroup(haupt, &bericht), platform::GroupSettlement::Discarded) << bericht.failure;
    EXPECT_EQ(bericht.removed.size(), n);
    EXPECT_EQ(readFile(dir / "a.xml"), "a alt");
    EXPECT_FALSE(fs::exists(dir / "neu.xml"));
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
      if (e.path() == dir / "sub/b.xml~" && n < 2) continue;
      EXPECT_NE(e.path().string().back(), '~') << e.path();
    }
    if (n < 2) {
      EXPECT_EQ(readFile(dir / "sub/b.xml~"), "eigene Sicherung");
    }
    EXPECT_EQ(platform::settleGroup(haupt), platform::GroupSettlement::None);
  }
}

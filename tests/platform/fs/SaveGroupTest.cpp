// Files saved together: put in place all or none, one save at a time, and a
// save cut off settled by the next load, touching only what that save wrote
// or replaced here.
#include "platform/fs/SaveGroup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

#include "SpeichernAbbrechen.h"
#include "TempDir.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/FolderLock.h"

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

// A group of five files saved together: two replaced, one new, one that
// holds its new contents already, and the main file, staged last.
struct Gruppe {
  TempDir dir;
  static constexpr std::array<const char*, 5> namen{"a.xml", "sub/b.xml", "neu.xml", "gleich.xml", "haupt.xml"};
  static constexpr std::array<const char*, 5> alt{"a alt", "b alt", nullptr, "gleich", "haupt alt"};

  fs::path haupt() const { return dir / "haupt.xml"; }
  static std::string Neu(size_t i) { return i == 3 ? "gleich" : std::string(namen[i]) + " neu"; }
  void Zuruecksetzen() const {
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    for (size_t i = 0; i < namen.size(); ++i) {
      if (alt[i]) dir.write(namen[i], alt[i]);
    }
  }
  void Speichern(bool mitHaupt = false) const {
    platform::SaveGroup gruppe;
    if (mitHaupt) gruppe.setMain(haupt());
    for (size_t i = 0; i < namen.size(); ++i) gruppe.stage(dir / namen[i], Neu(i));
    gruppe.commit();
  }
  // What each file holds ("" when it is not there).
  std::array<std::string, 5> Inhalte(const fs::path& ordner) const {
    std::array<std::string, 5> a;
    for (size_t i = 0; i < namen.size(); ++i) a[i] = fs::exists(ordner / namen[i]) ? readFile(ordner / namen[i]) : "";
    return a;
  }
  std::array<std::string, 5> Inhalte() const { return Inhalte(dir.path()); }
  static std::array<std::string, 5> AllesAlt() { return {"a alt", "b alt", "", "gleich", "haupt alt"}; }
  static std::array<std::string, 5> AllesNeu() { return {Neu(0), Neu(1), Neu(2), Neu(3), Neu(4)}; }
};

uint64_t Inode(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST(SaveGroup, ACommitCutOffAfterAnyStepIsSettledAllOldOrAllNew) {
  Gruppe g;
  // The four changed files are put in place in steps 1-4; "gleich.xml"
  // holds what it is to hold already and is never written.
  for (size_t schritt = 0; schritt <= 4; ++schritt) {
    SCOPED_TRACE("cut off at step " + std::to_string(schritt));
    g.Zuruecksetzen();
    const uint64_t gleich = Inode(g.dir / "gleich.xml");
    ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(schritt, [&] { g.Speichern(); }));
    ASSERT_TRUE(fs::exists(platform::groupJournalName(g.haupt())));

    platform::GroupSettlementReport bericht;
    const bool neu = schritt == 4;
    EXPECT_EQ(platform::settleGroup(g.haupt(), &bericht),
              neu ? platform::GroupSettlement::Completed : platform::GroupSettlement::RolledBack)
        << bericht.failure;
    EXPECT_TRUE(bericht.left.empty());
    // Every file given its old contents again is named.
    EXPECT_EQ(bericht.putBack.size(), neu ? 0u : std::min<size_t>(schritt, 2));
    EXPECT_EQ(g.Inhalte(), neu ? Gruppe::AllesNeu() : Gruppe::AllesAlt());
    EXPECT_EQ(Inode(g.dir / "gleich.xml"), gleich);
    EXPECT_EQ(testsupport::SpeicherReste(g.dir.path()), std::vector<std::string>{});
    EXPECT_EQ(platform::settleGroup(g.haupt()), platform::GroupSettlement::None);
  }
  // Saved whole, the same: the unchanged file untouched, nothing beside.
  g.Zuruecksetzen();
  const uint64_t gleich = Inode(g.dir / "gleich.xml");
  g.Speichern(true);
  EXPECT_EQ(g.Inhalte(), Gruppe::AllesNeu());
  EXPECT_EQ(Inode(g.dir / "gleich.xml"), gleich);
  EXPECT_EQ(testsupport::SpeicherReste(g.dir.path()), std::vector<std::string>{});

  // A list that is no list is reported and removed; the files stay.
  g.Zuruecksetzen();
  g.dir.write("haupt.xml.rovu-gruppe", std::string("Rovu-Speichergruppe 3\nXa.xml") + '\0');
  platform::GroupSettlementReport bericht;
  EXPECT_EQ(platform::settleGroup(g.haupt(), &bericht), platform::GroupSettlement::Damaged);
  EXPECT_NE(bericht.failure.find("damaged entry"), std::string::npos) << bericht.failure;
  EXPECT_EQ(testsupport::SpeicherReste(g.dir.path()), std::vector<std::string>{});
  EXPECT_EQ(g.Inhalte(), Gruppe::AllesAlt());
}

// What a user may do between a save cut off and the next load: each case
// changes the folder, then the next load settles it. A settlement acts only
// on files that are those the save wrote or replaced, holding what it wrote
// or replaced; any other file stays as the user left it, and is named.
TEST(SaveGroup, ASettlementActsOnlyOnFilesItsSaveWroteOrReplaced) {
  Gruppe g;
  TempDir aussen;
  const auto kopieren = [](const fs::path& von, const fs::path& nach) {
    fs::copy_file(von, nach, fs::copy_options::overwrite_existing);
  };
  struct Fall {
    const char* name;
    std::function<fs::path()> eingriff;  // returns the main file to load
    platform::GroupSettlement ergebnis;
    std::array<std::string, 5> danach;  // what each file holds after the settlement
    std::vector<platform::LeftBecause> gelassen;
  };
  using platform::GroupSettlement;
  using platform::LeftBecause;
  const Fall faelle[] = {
      // Saved under a new name (neu.xml is new), then a file of the user's
      // copied over it: "cp" keeps the inode.
      {"cp over a new file",
       [&] {
         kopieren(aussen.write("eigen.xml", "eigen"), g.dir / "neu.xml");
         return g.haupt();
       },
       GroupSettlement::RolledBack, {"a alt", "b alt", "eigen", "gleich", "haupt alt"}, {LeftBecause::ChangedSince}},
      // A replaced file overwritten in place by the user.
      {"cp over a replaced file",
       [&] {
         kopieren(aussen.write("eigen.xml", "eigen"), g.dir / "a.xml");
         return g.haupt();
       },
       GroupSettlement::RolledBack, {"eigen", "b alt", "", "gleich", "haupt alt"}, {LeftBecause::ChangedSince}},
      // Removed, then copied anew: the file system may give it the inode
      // the saved file had.
      {"rm then cp over a replaced file",
       [&] {
         fs::remove(g.dir / "a.xml");
         kopieren(aussen.write("eigen.xml", "eigen"), g.dir / "a.xml");
         return g.haupt();
       },
       GroupSettlement::RolledBack, {"eigen", "b alt", "", "gleich", "haupt alt"}, {LeftBecause::ChangedSince}},
      // A hand-made list: a file of the user's outside the folder, named by
      // its absolute path and linked to the new file, put in the list of a
      // real cut-off save.
      {"a list naming a file outside the folder",
       [&] {
         const fs::path liste = platform::groupJournalName(g.haupt());
         std::ifstream in(liste, std::ios::binary);
         const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         // The entry of neu.xml again, pointing outside.
         const size_t n = text.find("\tneu.xml", text.find(std::string(1, '\0') + "N"));
         const size_t anfang = text.rfind('\0', n) + 1;
         const fs::path eigen = aussen / "wichtig.txt";
         std::ofstream(liste, std::ios::binary | std::ios::app) << text.substr(anfang, n + 1 - anfang) << eigen.string()
                                                                 << '\0';
         fs::create_hard_link(g.dir / "neu.xml", eigen);
         return g.haupt();
       },
       GroupSettlement::RolledBack, {"a alt", "b alt", "", "gleich", "haupt alt"}, {LeftBecause::Outside}},
      // The folder copied before the next load: no file of the copy is one
      // the save wrote or replaced, so nothing of it is touched, and every
      // file is named.
      {"a copy of the folder",
       [&] {
         const fs::path kopie = aussen.path() / "kopie";
         fs::copy(g.dir.path(), kopie, fs::copy_options::recursive);
         return kopie / "haupt.xml";
       },
       GroupSettlement::Unsettled, {Gruppe::Neu(0), Gruppe::Neu(1), Gruppe::Neu(2), "gleich", "haupt alt"},
       {LeftBecause::NotProven, LeftBecause::NotProven, LeftBecause::NotProven, LeftBecause::NotProven}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const auto& e : fs::directory_iterator(aussen.path())) fs::remove_all(e.path());
    g.Zuruecksetzen();
    // Cut off with a.xml, sub/b.xml and neu.xml in place, haupt.xml waiting.
    ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(3, [&] { g.Speichern(); }));
    const fs::path geladen = f.eingriff();
    const fs::path ordner = geladen.parent_path();
    platform::GroupSettlementReport bericht;
    EXPECT_EQ(platform::settleGroup(geladen, &bericht), f.ergebnis) << bericht.failure;
    // The file outside, though it is the new file under a second name, stays.
    if (fs::exists(aussen / "wichtig.txt")) {
      EXPECT_EQ(readFile(aussen / "wichtig.txt"), Gruppe::Neu(2));
    }
    std::vector<LeftBecause> gelassen;
    for (const auto& l : bericht.left) gelassen.push_back(l.because);
    EXPECT_EQ(gelassen, f.gelassen);
    EXPECT_EQ(g.Inhalte(ordner), f.danach);
    // What the save left behind is gone, but for the old contents of a file
    // the user changed since (named beside it), and all of a copy.
    const std::vector<std::string> reste = testsupport::SpeicherReste(ordner);
    if (f.ergebnis == GroupSettlement::RolledBack) {
      const bool alteBleibt = f.danach[0] == "eigen";
      EXPECT_EQ(reste, alteBleibt ? std::vector<std::string>{"a.xml.rovu-alt"} : std::vector<std::string>{});
      if (alteBleibt) {
        EXPECT_EQ(readFile(ordner / "a.xml.rovu-alt"), "a alt");
        EXPECT_EQ(bericht.left.front().beside, std::vector<fs::path>{ordner / "a.xml.rovu-alt"});
      }
    } else {
      EXPECT_FALSE(reste.empty());
    }
    // A group left not whole stays so, and its list with it, so that every
    // load says so.
    EXPECT_EQ(platform::settleGroup(geladen), f.ergebnis == GroupSettlement::Unsettled ? GroupSettlement::Unsettled
                                                                                        : GroupSettlement::None);
  }
}

// A save cut off while it still writes its "~" files, or while it writes the
// list of the files it is about to replace, has replaced nothing: the next
// load of its main file removes what it wrote and says so; nothing else of
// it is left, and a file that merely looks like one of its own stays.
TEST(SaveGroup, ASaveCutOffBeforeItReplacedAFileLeavesNothingAfterTheNextLoad) {
  Gruppe g;
  struct Fall {
    std::string name;
    void (*haken)(std::function<void(size_t)>);
    size_t schritt;
    size_t entfernt;  // "~" files begun
  };
  std::vector<Fall> faelle;
  for (size_t n = 1; n <= 4; ++n) {
    faelle.push_back({"as file " + std::to_string(n) + " is begun", platform::setGroupStageHook, n, n});
  }
  faelle.push_back({"while the list of the files to replace is written", platform::setGroupListHook, 1, 4});
  for (const Fall& f : faelle) {
    SCOPED_TRACE("cut off " + f.name);
    g.Zuruecksetzen();
    g.dir.write("sub/b.xml~", "eigene Sicherung");
    ASSERT_TRUE(testsupport::SpeichernAbbrechenBei(f.haken, f.schritt, [&] { g.Speichern(true); }));
    platform::GroupSettlementReport bericht;
    EXPECT_EQ(platform::settleGroup(g.haupt(), &bericht), platform::GroupSettlement::Discarded) << bericht.failure;
    EXPECT_EQ(bericht.removed.size(), f.entfernt);
    EXPECT_EQ(g.Inhalte(), Gruppe::AllesAlt());
    // The user's own "sub/b.xml~" stays until the save writes that file.
    EXPECT_EQ(testsupport::SpeicherReste(g.dir.path()),
              f.entfernt < 2 ? std::vector<std::string>{"sub/b.xml~"} : std::vector<std::string>{});
    EXPECT_EQ(platform::settleGroup(g.haupt()), platform::GroupSettlement::None);
  }
  // An older program wrote its list to "name.gruppe~~" first: a list of its
  // "~" files begun and that one, left by a cut, both go.
  g.Zuruecksetzen();
  g.dir.write("haupt.xml~", "halb");
  const std::string liste = std::string("Rovu-Speichergruppe 2\nS1:1\thaupt.xml") + '\0';
  g.dir.write("haupt.xml.gruppe~", liste);
  g.dir.write("haupt.xml.gruppe~~", liste);
  EXPECT_EQ(platform::settleGroup(g.haupt()), platform::GroupSettlement::Discarded);
  EXPECT_EQ(testsupport::SpeicherReste(g.dir.path()), std::vector<std::string>{"haupt.xml~"});
}

// Users and tools remove files ending in "~" as editor backups. A save cut
// off after it replaced two files is still rolled back while their old
// contents are kept aside, completed while the others' "~" files are there,
// and else left as it is, every file named with what it holds: no old
// contents are removed unless the group is then whole.
TEST(SaveGroup, ASaveWhoseCopiesWereRemovedAfterACutIsSettledWhileItCanBe) {
  Gruppe g;
  using platform::GroupSettlement;
  using platform::LeftBecause;
  const auto entfernen = [&](std::string_view endung) {
    for (const auto& e : fs::recursive_directory_iterator(g.dir.path())) {
      if (e.is_regular_file() && e.path().string().ends_with(endung)) fs::remove(e.path());
    }
  };
  struct Fall {
    const char* name;
    std::function<void()> eingriff;
    GroupSettlement ergebnis;
    std::array<std::string, 5> danach;
  };
  const Fall faelle[] = {
      {"every file ending in ~ removed", [&] { entfernen("~"); }, GroupSettlement::RolledBack, Gruppe::AllesAlt()},
      {"the kept-aside files removed", [&] { entfernen(".rovu-alt"); }, GroupSettlement::Completed, Gruppe::AllesNeu()},
      {"both removed",
       [&] {
         entfernen("~");
         entfernen(".rovu-alt");
       },
       GroupSettlement::Unsettled, {Gruppe::Neu(0), Gruppe::Neu(1), "", "gleich", "haupt alt"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    g.Zuruecksetzen();
    ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(2, [&] { g.Speichern(); }));
    f.eingriff();
    platform::GroupSettlementReport bericht;
    EXPECT_EQ(platform::settleGroup(g.haupt(), &bericht), f.ergebnis) << bericht.failure;
    EXPECT_EQ(g.Inhalte(), f.danach);
    EXPECT_EQ(testsupport::SpeicherReste(g.dir.path()), f.ergebnis == GroupSettlement::Unsettled
                                                            ? std::vector<std::string>{"haupt.xml.rovu-gruppe"}
                                                            : std::vector<std::string>{});
    if (f.ergebnis == GroupSettlement::Unsettled) {
      // What each holds, and that no other version of it is left.
      std::vector<std::pair<fs::path, LeftBecause>> gelassen;
      for (const auto& l : bericht.left) {
        gelassen.emplace_back(l.file.lexically_relative(g.dir.path()), l.because);
        EXPECT_TRUE(l.beside.empty());
      }
      const std::vector<std::pair<fs::path, LeftBecause>> erwartet{{"a.xml", LeftBecause::NewContents},
                                                                   {"sub/b.xml", LeftBecause::NewContents},
                                                                   {"neu.xml", LeftBecause::OldContents},
                                                                   {"haupt.xml", LeftBecause::OldContents}};
      EXPECT_EQ(gelassen, erwartet);
      EXPECT_TRUE(bericht.removed.empty());
    } else {
      EXPECT_TRUE(bericht.left.empty());
    }
  }
}

// A folder from an archive may carry a list that names its files with the
// sizes and checksums they have, a "~" file that makes it look cut off, and a
// link to a file outside. Its next load removes or replaces none of them,
// whichever program's list it is.
TEST(SaveGroup, AListThatCameWithAFolderTouchesNoFileOfItNorOneALinkLeadsTo) {
  TempDir quelle, ziel, aussen;
  const fs::path wichtig = aussen.write("wichtig.txt", "wichtig");
  const std::string lok = "<Zug Nummer=\"4711\"/>";
  quelle.write("Zuege/GZ4711.trn", lok);
  quelle.write("Zuege/GZ4711.trn.alt~", "fremd");
  quelle.write("Zuege/GZ4711.trn.rovu-alt", "fremd");
  quelle.write("Zuege/neu.trn~", "wartet");
  fs::create_symlink(wichtig, quelle / "Zuege/raus.trn");
  // The sums and identities are those on the disk the list was made on.
  // "size:sum", and ":inode" of the file named on that disk.
  const auto zahlen = [&](const std::string& name, const std::string& inhalt) {
    return testsupport::ListenZahlen(inhalt) + (name.empty() ? "" : ":" + std::to_string(Inode(quelle / name)));
  };
  struct Fall {
    const char* name;
    std::string datei;
    std::string text;
  };
  const std::string n = std::string(1, '\0');
  const Fall faelle[] = {
      {"the older program's list", "Zuege.fpn.gruppe~",
       "Rovu-Speichergruppe 2\nN" + zahlen("", lok) + "\tZuege/GZ4711.trn" + n + "A" + zahlen("", lok) + ":" +
           zahlen("", "fremd") + "\tZuege/GZ4711.trn" + n + "N" + zahlen("", "wichtig") + "\tZuege/raus.trn" + n + "N" +
           zahlen("", "wartet") + "\tZuege/neu.trn" + n},
      {"this program's list", "Zuege.fpn.rovu-gruppe",
       "Rovu-Speichergruppe 3\nN" + zahlen("Zuege/GZ4711.trn", lok) + "\tZuege/GZ4711.trn" + n + "A" + zahlen("", lok) +
           ":" + zahlen("", "fremd") + ":" + std::to_string(Inode(quelle / "Zuege/GZ4711.trn")) + ":" +
           std::to_string(Inode(quelle / "Zuege/GZ4711.trn.rovu-alt")) + ":0\tZuege/GZ4711.trn" + n + "N" +
           zahlen("", "wichtig") + ":" + std::to_string(Inode(wichtig)) + "\tZuege/raus.trn" + n + "N" +
           zahlen("Zuege/neu.trn~", "wartet") + "\tZuege/neu.trn" + n + "E4\t." + n},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const auto& e : fs::directory_iterator(ziel.path())) fs::remove_all(e.path());
    quelle.write(f.datei, f.text);
    // Unpacked: the files are new ones here, the link stays a link.
    fs::copy(quelle / "Zuege", ziel / "Zuege", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::copy_file(quelle / f.datei, ziel / f.datei);
    fs::remove(quelle / f.datei);
    platform::GroupSettlementReport bericht;
    EXPECT_EQ(platform::settleGroup(ziel / "Zuege.fpn", &bericht), platform::GroupSettlement::Unsettled)
        << bericht.failure;
    EXPECT_EQ(readFile(ziel / "Zuege/GZ4711.trn"), lok);
    EXPECT_EQ(readFile(wichtig), "wichtig");
    EXPECT_TRUE(fs::is_symlink(ziel / "Zuege/raus.trn"));
    EXPECT_TRUE(bericht.removed.empty());
    EXPECT_TRUE(bericht.putBack.empty());
    EXPECT_EQ(bericht.left.size(), 4u);
  }
}

// Two programs on one folder: while one saves there, another's save waits a
// bounded time and then fails, changing nothing; its load settles nothing and
// reads what stands. A program that dies frees the folder at once.
TEST(SaveGroup, AFolderAnotherProgramSavesInIsLeftAsItStandsUntilItIsDone) {
  Gruppe g;
  g.Zuruecksetzen();
  ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(2, [&] { g.Speichern(); }));
  const testsupport::OrdnerWarten warten(std::chrono::milliseconds(200));
  using testsupport::OrdnerHaltendesProgramm;
  OrdnerHaltendesProgramm schreibend(g.dir.path(), platform::FolderLock::Mode::Write);
  ASSERT_TRUE(schreibend.Haelt());
  const auto vorher = g.Inhalte();
  platform::SaveGroup gruppe;
  std::string fehler;
  EXPECT_FALSE(gruppe.setMain(g.haupt(), &fehler));
  EXPECT_NE(fehler.find("another program is saving"), std::string::npos) << fehler;
  EXPECT_FALSE(gruppe.stage(g.dir / "a.xml", "a anders"));
  EXPECT_FALSE(gruppe.commit(&fehler));
  EXPECT_FALSE(platform::atomicSave(g.dir / "a.xml", "a anders", &fehler));
  EXPECT_NE(fehler.find("another program is saving"), std::string::npos) << fehler;
  platform::GroupSettlementReport bericht;
  EXPECT_EQ(platform::settleGroup(g.haupt(), &bericht), platform::GroupSettlement::Busy);
  EXPECT_FALSE(platform::FolderLock(g.dir.path(), platform::FolderLock::Mode::Read).held());
  EXPECT_EQ(g.Inhalte(), vorher);
  EXPECT_TRUE(fs::exists(platform::groupJournalName(g.haupt())));
  schreibend.Beenden();

  // One that only reads there lets others read, not write.
  OrdnerHaltendesProgramm lesend(g.dir.path(), platform::FolderLock::Mode::Read);
  ASSERT_TRUE(lesend.Haelt());
  EXPECT_TRUE(platform::FolderLock(g.dir.path(), platform::FolderLock::Mode::Read).held());
  EXPECT_FALSE(platform::FolderLock(g.dir.path(), platform::FolderLock::Mode::Write).held());
  EXPECT_EQ(platform::settleGroup(g.haupt()), platform::GroupSettlement::Busy);
  lesend.Beenden();

  // Killed, it holds nothing: the save cut off is settled, a save goes.
  EXPECT_EQ(platform::settleGroup(g.haupt()), platform::GroupSettlement::RolledBack);
  EXPECT_EQ(g.Inhalte(), Gruppe::AllesAlt());
  g.Speichern(true);
  EXPECT_EQ(g.Inhalte(), Gruppe::AllesNeu());
  // A thread that holds a folder takes it again, for writing too.
  const platform::FolderLock lesen(g.dir.path(), platform::FolderLock::Mode::Read);
  EXPECT_TRUE(platform::FolderLock(g.dir.path(), platform::FolderLock::Mode::Write).held());
  EXPECT_TRUE(platform::atomicSave(g.dir / "a.xml", "a wieder"));
}

// A save that said it saved is on disk: every rename is followed by a flush
// of its folder, the list of the files is flushed with its folder before the
// first file is replaced, and its removal is flushed too.
TEST(SaveGroup, EveryRenameAndTheListsCreationAndRemovalAreFlushedToDisk) {
  Gruppe g;
  g.Zuruecksetzen();
  std::vector<std::string> ablauf;
  const auto merken = [&](const fs::path& p) {
    ablauf.push_back("flush " + p.lexically_relative(g.dir.path()).string());
  };
  platform::setFlushHook(merken);
  platform::setGroupCommitStepHook([&](size_t n) { ablauf.push_back("step " + std::to_string(n)); });
  g.Speichern(true);
  platform::setFlushHook({});
  platform::setGroupCommitStepHook({});
  const auto wo = [&](const std::string& was) {
    return static_cast<size_t>(std::find(ablauf.begin(), ablauf.end(), was) - ablauf.begin());
  };
  const auto zuletzt = [&](const std::string& was) {
    return ablauf.size() - 1 - static_cast<size_t>(std::find(ablauf.rbegin(), ablauf.rend(), was) - ablauf.rbegin());
  };
  std::string text;
  for (const auto& a : ablauf) text += a + "; ";
  SCOPED_TRACE(text);
  // The "~" files and the list, each with its folder, before step 0.
  for (const char* datei : {"a.xml~", "sub/b.xml~", "neu.xml~", "haupt.xml~", "haupt.xml.rovu-gruppe"}) {
    EXPECT_LT(wo(std::string("flush ") + datei), wo("step 0")) << datei;
  }
  ASSERT_GE(wo("step 0"), 2u);
  EXPECT_EQ(ablauf[wo("step 0") - 2], "flush haupt.xml.rovu-gruppe");
  EXPECT_EQ(ablauf[wo("step 0") - 1], "flush .");
  // Both folders after the last rename, and the list's once more at the end.
  EXPECT_GT(zuletzt("flush sub/"), wo("step 4"));
  EXPECT_EQ(ablauf.back(), "flush .");
  EXPECT_GT(std::count(ablauf.begin() + static_cast<std::ptrdiff_t>(wo("step 4")), ablauf.end(), "flush ."), 1);

  // A single file's save: its "~" file, then its folder after the rename.
  ablauf.clear();
  platform::setFlushHook(merken);
  ASSERT_TRUE(platform::atomicSave(g.dir / "sub/b.xml", "b einzeln"));
  platform::setFlushHook({});
  EXPECT_EQ(ablauf, (std::vector<std::string>{"flush sub/b.xml~", "flush sub/"}));
}

// A disk that did not keep a folder after a rename (its flush failed) makes
// the save a failed one: a group's files go back to their old contents, a
// single file's save says so though the new file stands. Saved again with
// the same contents, the file is written and flushed anew, not taken for one
// on disk.
TEST(SaveGroup, ASaveWhoseFolderTheDiskDidNotKeepAfterTheRenameFailsAndIsWrittenAgain) {
  Gruppe g;
  g.Zuruecksetzen();
  bool scheitern = false;
  platform::setFlushFailure([&](const fs::path& p) { return scheitern && p.string().back() == '/' ? EIO : 0; });
  // The group: the folders fail once the first file is in place.
  platform::setGroupCommitStepHook([&](size_t n) { scheitern = n >= 1; });
  std::string fehler;
  {
    platform::SaveGroup gruppe;
    gruppe.setMain(g.haupt());
    for (size_t i = 0; i < Gruppe::namen.size(); ++i) gruppe.stage(g.dir / Gruppe::namen[i], Gruppe::Neu(i));
    EXPECT_FALSE(gruppe.commit(&fehler));
  }
  platform::setGroupCommitStepHook({});
  EXPECT_NE(fehler.find("cannot flush"), std::string::npos) << fehler;
  EXPECT_EQ(g.Inhalte(), Gruppe::AllesAlt());
  EXPECT_EQ(testsupport::SpeicherReste(g.dir.path()), std::vector<std::string>{});
  // One file alone, and through atomicSave.
  scheitern = true;
  {
    platform::SaveGroup gruppe;
    gruppe.stage(g.dir / "a.xml", "a einzeln");
    fehler.clear();
    EXPECT_FALSE(gruppe.commit(&fehler));
    EXPECT_NE(fehler.find("may not outlast"), std::string::npos) << fehler;
  }
  fehler.clear();
  EXPECT_FALSE(platform::atomicSave(g.dir / "sub/b.xml", "b einzeln", &fehler));
  EXPECT_NE(fehler.find("cannot flush"), std::string::npos) << fehler;
  // Once the disk keeps it again, the same save writes and flushes it.
  scheitern = false;
  std::vector<std::string> geflusht;
  platform::setFlushHook([&](const fs::path& p) { geflusht.push_back(p.lexically_relative(g.dir.path()).string()); });
  {
    platform::SaveGroup gruppe;
    gruppe.stage(g.dir / "a.xml", "a einzeln");
    EXPECT_TRUE(gruppe.commit(&fehler)) << fehler;
  }
  platform::setFlushHook({});
  platform::setFlushFailure({});
  EXPECT_EQ(geflusht, (std::vector<std::string>{"a.xml~", "."}));
  EXPECT_EQ(readFile(g.dir / "a.xml"), "a einzeln");
}

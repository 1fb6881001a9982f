#pragma once
// Files that are saved together (a timetable and its trains, a landscape and
// its geometry) are put in place all or none, one save at a time, and a save
// cut off (the program killed, the machine off) is settled by the next load
// of its main file: all old or all new again, touching only files that this
// save wrote or replaced, on this disk, named inside the folder of its list
// (a file reached there through a link the save wrote through, wherever the
// link leads, when the list proves it the save's own).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/FolderLock.h"

namespace platform {

// The name a file replaced by a group commit keeps until the commit is done:
// "name.rovu-alt", or with a number when that name is taken. Not ending in
// "~", so that tools that clear editor backups leave it.
std::filesystem::path backupName(const std::filesystem::path& target, uint64_t number = 0);

// The list of the files of a group save ("name.rovu-gruppe", beside the
// group's main file). It exists while the save runs, so that a save cut off
// can be settled afterwards. An older program's list ("name.gruppe~") is
// settled as well.
std::filesystem::path groupJournalName(const std::filesystem::path& main);
std::filesystem::path olderGroupJournalName(const std::filesystem::path& main);

// Each file is staged as it comes ("name~", flushed) unless it already holds
// what it is to hold; commit puts the changed ones in place in that order,
// or, when one cannot be, gives every file it already replaced its old
// contents back (and removes those that are new), so that the files stay all
// old or all new. What is staged and not committed is removed when the group
// goes. From its first file to its end the group holds the folders of its
// files for writing (FolderLock): a folder another program holds beyond the
// wait fails the save, which then changes nothing.
//
// The group's main file is the one named by setMain, else the file staged
// last. Its list names every "~" file as it is begun (from setMain on) and,
// before the first replacement, every changed file with the identity and the
// contents of the file that replaces it and of the one it replaces.
// settleGroup on the main file then finishes what a save cut off left.
class SaveGroup {
 public:
  SaveGroup() = default;
  ~SaveGroup();
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;

  // Names the main file before anything is staged, so that a save cut off
  // while it writes its "~" files leaves none behind after the next load, and
  // takes its folder: false, with the reason, when another program holds it.
  bool setMain(const std::filesystem::path& main, std::string* error = nullptr);
  // The list a save cut off left beside the main file could not be settled
  // (settleGroup said Unsettled): this save writes the group anew and takes
  // its place; it is removed once this save has put its files in place.
  void replaceUnsettledList() { replaceList_ = true; }
  // As stageSave; a file staged twice is put in place once, with the later
  // contents.
  bool stage(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);
  bool commit(std::string* error = nullptr);
  // After a commit that failed: whether the new contents stand in place all
  // the same (one file replaced in one rename whose folder the disk did not
  // confirm), so that the failure is not told as the old file kept.
  // The file, empty when none.
  const std::filesystem::path& newContentsStand() const { return newStand_; }
  // Removes every staged file and the list, and gives the folders free.
  void discard();

 private:
  struct Staged {
    std::filesystem::path link;    // as the caller named it, absolute
    std::filesystem::path target;  // the file the save replaces (through links)
    uint64_t size = 0;
    uint64_t sum = 0;
    uint64_t inode = 0;     // of its "~" file
    bool unchanged = false;  // the file holds these contents already: no "~" file
  };
  bool holdFolder(const std::filesystem::path& folder, std::string* error);
  bool appendToList(std::string_view entries, bool flush, std::string* error);
  bool commitSeveral(std::string* error);
  void removeList();

  std::vector<Staged> staged_;
  std::filesystem::path main_;
  bool mainGiven_ = false;
  std::filesystem::path list_;  // the list, once this group has begun it
  std::vector<std::filesystem::path> heldFolders_;
  std::vector<FolderLock> locks_;
  std::string busy_;  // why the group could not take a folder
  bool replaceList_ = false;
  std::filesystem::path newStand_;
};

// What settleGroup found and did.
enum class GroupSettlement {
  None,        // no save of a group with this main file was cut off
  Completed,   // every changed file holds its new contents: the old ones kept aside were removed
  RolledBack,  // every file has its old contents again, new ones are gone
  Unsettled,   // neither was possible (copies gone, or files not of this save): nothing was changed, the list stays,
               // so that every load says so until the files are whole or the list is removed
  Whole,       // the files were all of one version already (a folder copied, or one set right by hand): the list
               // was removed; copies of the other version that are not proven the save's stay beside them
  Discarded,   // cut off while its "~" files were written: those were removed, nothing was replaced
  Damaged,     // the list of the group's files cannot be read; it was removed
  Failed,      // a file could not be put back; the list stays for the next try
  Busy,        // another program holds the group's folder: nothing was done, the next load tries again
};

// A file that a settlement left as it is, and why.
enum class LeftBecause {
  ChangedSince,  // holds neither what the save wrote nor what it replaced
  Outside,       // named outside the list's folder (absolute, or with "..")
  NotProven,     // not the file this save wrote or replaced on this disk (a copied folder, a list from elsewhere)
  NewContents,   // holds the save's new contents (`beside`: the old ones, where still there)
  OldContents,   // holds the contents before the save (`beside`: the new ones, where still there)
};

// Which version of its group a file holds, by its contents alone.
enum class Version { New, Old, Neither };

struct LeftFile {
  std::filesystem::path file;
  LeftBecause because = LeftBecause::ChangedSince;
  std::vector<std::filesystem::path> beside;  // copies of its other version that were kept
  // The way to a whole group by hand: what the file holds, whether the save
  // made it (its old version is its absence), and the copies beside it that
  // hold each version, where there are.
  Version holds = Version::Neither;
  bool madeNew = false;
  std::filesystem::path oldCopy, newCopy;
};

// The files a settlement acted on, and those it left alone.
struct GroupSettlementReport {
  std::vector<std::filesystem::path> putBack;    // given their old contents again
  std::vector<std::filesystem::path> completed;  // given the save's new contents from their "~" file
  std::vector<std::filesystem::path> removed;    // new files of the save, its "~" files and kept-aside ones
  // Left as they are: with any of them the group is not all old or all new.
  std::vector<LeftFile> left;
  std::string failure;  // why the list is damaged or a step failed
};

// Settles what a save of the group whose main file is `main` left when it
// was cut off, holding the group's folders meanwhile. Does nothing while such
// a save runs in this process. Any thread may call it.
GroupSettlement settleGroup(const std::filesystem::path& main, GroupSettlementReport* report = nullptr);

// For tests: called during every group commit once the list of its files is
// written (0) and after each file is put in place (1, 2, ...), so that a
// test can end the process there. An empty function removes it.
void setGroupCommitStepHook(std::function<void(size_t step)> hook);
// For tests: called when the n-th "~" file of a group with a main file given
// is begun (listed, not yet written: n = 1, 2, ...).
void setGroupStageHook(std::function<void(size_t n)> hook);
// For tests: called (with 1) while the list of a group commit's files is
// written, when part of it is on disk.
void setGroupListHook(std::function<void(size_t n)> hook);

}  // namespace platform

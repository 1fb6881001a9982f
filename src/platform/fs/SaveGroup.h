#pragma once
// Files that are saved together (a timetable and its trains, a landscape and
// its geometry) are put in place all or none, and a save cut off (the
// program killed, the machine off) is settled by the next load of its main
// file: all old or all new again, touching only files whose contents are
// what that save wrote or what it replaced.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The name a file replaced by a group commit keeps until the commit is done
// ("name.alt~").
std::filesystem::path backupName(const std::filesystem::path& target);

// The list of the files of a group save ("name.gruppe~", beside the group's
// main file). It exists while the save runs, so that a save cut off can be
// settled afterwards.
std::filesystem::path groupJournalName(const std::filesystem::path& main);

// Each file is staged as it comes ("name~", flushed); commit puts them in
// place in that order, or, when one cannot be, gives every file it already
// replaced its old contents back (and removes those that are new), so that
// the files stay all old or all new. What is staged and not committed is
// removed when the group goes.
//
// The group's main file is the one named by setMain, else the file staged
// last. Its list names every file: from setMain on each "~" file as it is
// begun, and before the first replacement every file with the size and a
// checksum of its new and its old contents. settleGroup on the main file then
// finishes what a save cut off left.
class SaveGroup {
 public:
  SaveGroup() = default;
  ~SaveGroup();
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;

  // Names the main file before anything is staged, so that a save cut off
  // while it writes its "~" files leaves none behind after the next load.
  void setMain(const std::filesystem::path& main);
  // As stageSave; a file staged twice is put in place once, with the later
  // contents.
  bool stage(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);
  bool commit(std::string* error = nullptr);
  // Removes every staged file and the list.
  void discard();

 private:
  struct Staged {
    std::filesystem::path link;    // as the caller named it, absolute
    std::filesystem::path target;  // the file the save replaces (through links)
    uint64_t size = 0;
    uint64_t sum = 0;
  };
  std::vector<Staged> staged_;
  std::filesystem::path main_;
  bool mainGiven_ = false;
  std::filesystem::path journal_;  // the list of "~" files begun, while it exists
};

// What settleGroup found and did.
enum class GroupSettlement {
  None,        // no save of a group with this main file was cut off
  Completed,   // every file was in place: only the old ones kept aside were removed
  RolledBack,  // some were not: every file has its old contents again, new ones are gone
  Mixed,       // as Completed or RolledBack, but for files changed since the save (`left`)
  Discarded,   // cut off while its "~" files were written: those were removed, nothing was replaced
  Damaged,     // the list of the group's files cannot be read; it was removed
  Failed,      // a file could not be put back; the list stays for the next try
};

// The files a settlement acted on, and those it left alone.
struct GroupSettlementReport {
  std::vector<std::filesystem::path> putBack;  // given their old contents again
  std::vector<std::filesystem::path> removed;  // new files of the save, and its "~" files
  // Neither what the save wrote nor what it replaced (changed by hand since,
  // or outside the list's folder): left as they are, so the group is mixed.
  std::vector<std::filesystem::path> left;
  std::string failure;  // why the list is damaged or a step failed
};

// Settles what a save of the group whose main file is `main` left when it
// was cut off. Does nothing while such a save runs in this process. Any
// thread may call it.
GroupSettlement settleGroup(const std::filesystem::path& main, GroupSettlementReport* report = nullptr);

// For tests: called during every group commit once the list of its files is
// written (0) and after each file is put in place (1, 2, ...), so that a
// test can end the process there. An empty function removes it.
void setGroupCommitStepHook(std::function<void(size_t step)> hook);
// For tests: called when the n-th "~" file of a group with a main file given
// is begun (listed, not yet written: n = 1, 2, ...).
void setGroupStageHook(std::function<void(size_t n)> hook);

}  // namespace platform

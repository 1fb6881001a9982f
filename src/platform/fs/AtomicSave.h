#pragma once
// The one way every writer replaces a file: the new contents go to "name~",
// are flushed to disk, and then take the place of "name" in one rename. When
// any step fails the old file is untouched and the caller learns of it.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The file a save of `target` replaces: `target` itself, or, when it is a
// symbolic link, the file the link leads to, so that a save writes through
// the link and leaves it a link. The "~" file lies beside that file.
std::filesystem::path saveTarget(const std::filesystem::path& target);

// The companion name the contents are written to first ("name~").
std::filesystem::path tildeName(const std::filesystem::path& target);

// Writes `contents` to `target` atomically, through a symbolic link and with
// the permissions of the file it replaces. On failure returns false, leaves
// `target` as it was, removes the partial "~" file and puts the reason into
// `error` (when given).
bool atomicSave(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);

// As atomicSave, for a file of the temporary folder that the program writes
// for itself or for a plug-in to read: it needs no durability, so it is not
// flushed to disk, but it still replaces the old one whole in one rename, so
// no reader meets half a file.
bool saveTemporaryFile(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);

// The two halves of atomicSave, for a save that must replace two files
// together: stageSave writes and flushes "target~" and leaves `target` as it
// is (false, with the partial file removed, when that fails); commitStaged
// puts "target~" in the place of `target`; discardStaged removes "target~".
bool stageSave(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);
bool commitStaged(const std::filesystem::path& target, std::string* error = nullptr);
void discardStaged(const std::filesystem::path& target);

// Keeps `file` reachable under a second name as well (a second link, or a
// copy where the file system has none), replacing what had that name; false
// when there is no such file or neither can be made, errno then saying why.
bool keepSecondName(const std::filesystem::path& file, const std::filesystem::path& second);

// The name a file replaced by a group commit keeps until the commit is done
// ("name.alt~").
std::filesystem::path backupName(const std::filesystem::path& target);

// The list of the files a group commit replaces ("name.gruppe~", beside the
// group's main file). It exists while the commit runs, so that a commit cut
// off (the program killed, the machine off) can be settled afterwards.
std::filesystem::path groupJournalName(const std::filesystem::path& main);

// Files that are saved together: each is staged as it comes; commit puts
// them in place in that order, or, when one cannot be, gives every file it
// already replaced its old contents back (and removes those that are new),
// so that the files stay all old or all new. What is staged and not
// committed is removed when the group goes.
//
// The file staged last is the group's main file: the one the save is for,
// the others being saved on its behalf. Before the first replacement the
// commit lists every file beside it (groupJournalName); settleGroup on the
// main file then finishes what a commit cut off left.
class SaveGroup {
 public:
  SaveGroup() = default;
  ~SaveGroup();
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;

  // As stageSave; a file staged twice is put in place once, with the later
  // contents.
  bool stage(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);
  bool commit(std::string* error = nullptr);
  // Removes every staged file.
  void discard();

 private:
  std::vector<std::filesystem::path> staged_;
  std::filesystem::path main_;
};

// What settleGroup found and did.
enum class GroupSettlement {
  None,        // no commit of a group with this main file was cut off
  Completed,   // every file was in place: only the old ones kept aside were removed
  RolledBack,  // some were not: every file has its old contents again, new ones are gone
  Damaged,     // the list of the group's files cannot be read; it was removed
  Failed,      // a file could not be put back; the list stays for the next try
};

// Settles what a commit of the group whose main file is `main` left when it
// was cut off. Does nothing while such a commit runs in this process. Any
// thread may call it; `detail` takes the reason of a failure.
GroupSettlement settleGroup(const std::filesystem::path& main, std::string* detail = nullptr);

// For tests: called during every group commit once the list of its files is
// written (0) and after each file is put in place (1, 2, ...), so that a
// test can end the process there. An empty function removes it.
void setGroupCommitStepHook(std::function<void(size_t step)> hook);

// As above, with the contents produced by `writer` into a stream; a writer
// returning false (or leaving the stream failed) aborts the save.
bool atomicSave(const std::filesystem::path& target, const std::function<bool(std::ostream&)>& writer,
                std::string* error = nullptr);

}  // namespace platform

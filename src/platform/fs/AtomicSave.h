#pragma once
// The one way every writer replaces a file: the new contents go to "name~",
// are flushed to disk, and then take the place of "name" in one rename, after
// which the folder is flushed too, so that a save that said it saved survives
// a power loss. While it writes, the save holds the folder (FolderLock), so
// that two programs never write the same "~" file at once. When any step
// fails the old file is untouched and the caller learns of it.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace platform {

// The file a save of `target` replaces: `target` itself, or, when it is a
// symbolic link, the file the link leads to, so that a save writes through
// the link and leaves it a link. The "~" file lies beside that file.
std::filesystem::path saveTarget(const std::filesystem::path& target);

// The companion name the contents are written to first ("name~").
std::filesystem::path tildeName(const std::filesystem::path& target);

// Writes `contents` to `target` atomically, through a symbolic link and with
// the permissions of the file it replaces. On failure (another program held
// the folder beyond the wait among them) returns false, leaves `target` as it
// was, removes the partial "~" file and puts the reason into `error` (when
// given). A folder the disk did not keep after the rename fails the save
// too: the new file stands, but may not outlast a power loss.
bool atomicSave(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);

// As atomicSave, for a file of the program's own temporary folder that it
// writes for itself or for a plug-in to read: it needs no durability, so
// neither it nor its folder is flushed to disk, and no other program writes
// there, so the folder is not held; it still replaces the old one whole in
// one rename, so no reader meets half a file.
bool saveTemporaryFile(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);

// The two halves of atomicSave, for a save that must replace two files
// together: stageSave writes and flushes "target~" and leaves `target` as it
// is (false, with the partial file removed, when that fails); commitStaged
// puts "target~" in the place of `target`; discardStaged removes "target~".
bool stageSave(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);
bool commitStaged(const std::filesystem::path& target, std::string* error = nullptr);
void discardStaged(const std::filesystem::path& target);

// Flushes a folder's entries (names made, renamed or removed) to disk; false
// when it cannot be opened or flushed.
bool flushFolder(const std::filesystem::path& folder);
// Flushes a file's contents to disk; false when it cannot be opened or flushed.
bool flushFile(const std::filesystem::path& file);

// Keeps `file` reachable under a second name as well (a second link, or a
// copy where the file system has none), replacing what had that name; false
// when there is no such file or neither can be made, errno then saying why.
bool keepSecondName(const std::filesystem::path& file, const std::filesystem::path& second);

// As above, with the contents produced by `writer` into a stream; a writer
// returning false (or leaving the stream failed) aborts the save.
bool atomicSave(const std::filesystem::path& target, const std::function<bool(std::ostream&)>& writer,
                std::string* error = nullptr);

// For tests: called with the file or folder each time one is flushed to disk
// (a folder's path ends in "/"). An empty function removes it.
void setFlushHook(std::function<void(const std::filesystem::path&)> hook);
// For tests: asked with the file or folder (as above) before each flush; an
// error number other than 0 fails that flush with it, as a disk does that
// did not keep what was written. An empty function removes it.
void setFlushFailure(std::function<int(const std::filesystem::path&)> failure);

// Whether a save's rename in `folder` failed to reach the disk since the
// last one that did: a file found there holding what a save would write
// may not be on disk, so it is written again.
bool folderUnconfirmed(const std::filesystem::path& folder);
// Notes a folder whose flush after a rename failed (`kept` false) or
// succeeded.
void noteFolderFlush(const std::filesystem::path& folder, bool kept);

}  // namespace platform

#include "platform/fs/AtomicSave.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::string errnoText(const char* step, const fs::path& p) {
  return std::string(step) + " \"" + p.string() + "\": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes "target~" of the file `link` saves to; with `flush` to the disk.
// False, with the partial file removed, when that fails.
bool writeTilde(const fs::path& link, std::string_view contents, bool flush, std::string* error);

}  // namespace

fs::path saveTarget(const fs::path& target) {
  // A chain of links ends somewhere within a few steps; a loop is left as it
  // is and fails when it is opened.
  fs::path p = target;
  std::error_code ec;
  for (int i = 0; i < 40 && fs::is_symlink(p, ec); ++i) {
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) break;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

fs::path tildeName(const fs::path& target) {
  fs::path p = target;
  p += "~";
  return p;
}

bool stageSave(const fs::path& link, std::string_view contents, std::string* error) {
  return writeTilde(link, contents, true, error);
}

bool saveTemporaryFile(const fs::path& target, std::string_view contents, std::string* error) {
  return writeTilde(target, contents, false, error) && commitStaged(target, error);
}

namespace {

bool writeTilde(const fs::path& link, std::string_view contents, bool flush, std::string* error) {
  const fs::path target = saveTarget(link);
  const fs::path temp = tildeName(target);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    setError(error, errnoText("cannot create", temp));
    return false;
  }
  std::string failure;
  bool ok = true;
  // The new file takes the old one's permissions: a file the user closed to
  // others stays closed.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
    failure = errnoText("cannot set the permissions of", temp);
    ok = false;
  }
  if (ok && !writeAll(fd, contents)) {
    failure = errnoText("cannot write", temp);
    ok = false;
  }
  if (ok && flush && ::fsync(fd) != 0) {
    failure = errnoText("cannot flush", temp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    failure = errnoText("cannot close", temp);
    ok = false;
  }
  if (!ok) {
    discardStaged(target);
    setError(error, failure);
  }
  return ok;
}

}  // namespace

bool commitStaged(const fs::path& link, std::string* error) {
  const fs::path target = saveTarget(link);
  if (std::rename(tildeName(target).c_str(), target.c_str()) == 0) return true;
  setError(error, errnoText("cannot rename over", target));
  discardStaged(target);
  return false;
}

void discardStaged(const fs::path& target) {
  std::error_code ec;
  fs::remove(tildeName(saveTarget(target)), ec);
}

bool atomicSave(const fs::path& target, std::string_view contents, std::string* error) {
  return stageSave(target, contents, error) && commitStaged(target, error);
}

bool keepSecondName(const fs::path& file, const fs::path& second) {
  std::error_code ec;
  fs::remove(second, ec);
  // errno tells the caller's message why: a folder in the file's place is
  // the likeliest, and fs::status leaves errno as it found it.
  const fs::file_status status = fs::status(file, ec);
  if (!fs::is_regular_file(status)) {
    errno = ec ? ec.value() : fs::is_directory(status) ? EISDIR : EINVAL;
    return false;
  }
  fs::create_hard_link(file, second, ec);
  if (!ec) return true;
  if (fs::copy_file(file, second, ec) && !ec) return true;
  errno = ec.value();
  return false;
}

fs::path backupName(const fs::path& target) {
  fs::path p = target;
  p += ".alt~";
  return p;
}

fs::path groupJournalName(const fs::path& main) {
  fs::path p = main;
  p += ".gruppe~";
  return p;
}

namespace {

// A commit and a settlement never overlap: a running commit's list is no
// trace of one cut off.
std::mutex g_groupMutex;
std::function<void(size_t)> g_stepHook;

constexpr std::string_view kJournalHeader = "Rovu-Speichergruppe 1\n";
// A group of many thousand files stays far below this.
constexpr uintmax_t kMaxJournalBytes = 16u << 20;

// Which file a staged file is: a rename keeps it, so the file put in place
// from it is the same.
struct FileId {
  uintmax_t device = 0;
  uintmax_t inode = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileId(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileId{static_cast<uintmax_t>(st.st_dev), static_cast<uintmax_t>(st.st_ino)};
}

struct JournalEntry {
  fs::path target;
  bool hadOld;
  FileId staged;
};

// One entry a file: 'A' (an old file is replaced) or 'N' (the file is new),
// the device and inode of its staged file ("device:inode"), a tab, its path
// relative to the list's folder where it can be, and a NUL, which no path
// holds. A settlement touches only files that are, or stand beside, the
// staged ones: a list copied in with other files names none of the user's.
std::string journalText(const fs::path& journal, const std::vector<JournalEntry>& entries) {
  std::string text(kJournalHeader);
  for (const JournalEntry& e : entries) {
    const fs::path relative = e.target.lexically_relative(journal.parent_path());
    text += e.hadOld ? 'A' : 'N';
    text += std::to_string(e.staged.device) + ':' + std::to_string(e.staged.inode) + '\t';
    text += (relative.empty() ? e.target : relative).string();
    text += '\0';
  }
  return text;
}

// "device:inode\t" at the start of `text`, taken off it.
bool readFileId(std::string_view& text, FileId& id) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, id.device);
  if (ec != std::errc() || p == end || *p != ':') return false;
  auto [q, ec2] = std::from_chars(p + 1, end, id.inode);
  if (ec2 != std::errc() || q == end || *q != '\t') return false;
  text.remove_prefix(static_cast<size_t>(q + 1 - text.data()));
  return true;
}

bool readJournal(const fs::path& journal, std::vector<JournalEntry>& entries, std::string& error) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(journal, ec);
  if (ec || size > kMaxJournalBytes) {
    error = "\"" + journal.string() + "\" " + (ec ? "cannot be read: " + ec.message() : std::string("is too large"));
    return false;
  }
  std::ifstream in(journal, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = "cannot read \"" + journal.string() + "\"";
    return false;
  }
  if (!text.starts_with(kJournalHeader) || (text.size() > kJournalHeader.size() && text.back() != '\0')) {
    error = "\"" + journal.string() + "\" is not a list of saved files";
    return false;
  }
  std::string_view rest = std::string_view(text).substr(kJournalHeader.size());
  while (!rest.empty()) {
    const size_t end = rest.find('\0');
    const std::string_view entry = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    std::string_view pfad = entry.empty() ? entry : entry.substr(1);
    FileId staged;
    if (entry.size() < 2 || (entry[0] != 'A' && entry[0] != 'N') || !readFileId(pfad, staged) || pfad.empty()) {
      error = "\"" + journal.string() + "\" holds a damaged entry";
      return false;
    }
    const fs::path p(pfad);
    entries.push_back({p.is_absolute() ? p : journal.parent_path() / p, entry[0] == 'A', staged});
  }
  return true;
}

void stepDone(size_t step) {
  if (g_stepHook) g_stepHook(step);
}

}  // namespace

void setGroupCommitStepHook(std::function<void(size_t)> hook) {
  std::lock_guard lock(g_groupMutex);
  g_stepHook = std::move(hook);
}

SaveGroup::~SaveGroup() { discard(); }

bool SaveGroup::stage(const fs::path& link, std::string_view contents, std::string* error) {
  const fs::path target = fs::absolute(saveTarget(link));
  if (!stageSave(target, contents, error)) return false;
  if (std::find(staged_.begin(), staged_.end(), target) == staged_.end()) staged_.push_back(target);
  main_ = target;
  return true;
}

void SaveGroup::discard() {
  for (const fs::path& target : staged_) discardStaged(target);
  staged_.clear();
}

bool SaveGroup::commit(std::string* error) {
  if (staged_.empty()) return true;
  // One file is replaced in one rename: nothing to put back.
  if (staged_.size() == 1) {
    const bool ok = commitStaged(staged_.front(), error);
    staged_.clear();
    return ok;
  }
  std::lock_guard lock(g_groupMutex);
  std::error_code ec;
  std::vector<JournalEntry> entries;
  for (const fs::path& target : staged_) {
    const std::optional<FileId> id = fileId(tildeName(target));
    if (!id) {
      setError(error, errnoText("cannot find the staged file of", target));
      discard();
      return false;
    }
    entries.push_back({target, fs::exists(target, ec), *id});
  }
  // Everything is staged and flushed; the list of the files follows, and only
  // then is the first one replaced, so that settleGroup knows the whole group.
  const fs::path journal = groupJournalName(main_);
  if (!atomicSave(journal, journalText(journal, entries), error)) {
    discard();
    return false;
  }
  stepDone(0);
  // Each file replaced stays reachable under its backup name until all are
  // in place: a failure puts the old ones back.
  size_t done = 0;
  bool ok = true;
  for (const JournalEntry& e : entries) {
    if (e.hadOld && !keepSecondName(e.target, backupName(e.target))) {
      setError(error, errnoText("cannot keep aside", e.target));
      ok = false;
      break;
    }
    if (std::rename(tildeName(e.target).c_str(), e.target.c_str()) != 0) {
      setError(error, errnoText("cannot rename over", e.target));
      fs::remove(backupName(e.target), ec);
      ok = false;
      break;
    }
    stepDone(++done);
  }
  // The staged files that wait go only after the replaced ones are back: a
  // file still waiting tells settleGroup to roll back, should this be cut off.
  for (size_t i = done; i-- > 0;) {
    const JournalEntry& e = entries[i];
    if (ok) {
      fs::remove(backupName(e.target), ec);
    } else if (e.hadOld) {
      fs::rename(backupName(e.target), e.target, ec);
    } else {
      fs::remove(e.target, ec);
    }
  }
  discard();
  fs::remove(journal, ec);
  return ok;
}

GroupSettlement settleGroup(const fs::path& main, std::string* detail) {
  std::error_code ec;
  const fs::path journal = groupJournalName(fs::absolute(saveTarget(main), ec));
  // Asked at every load: the usual answer costs one look at the folder.
  if (!fs::exists(journal, ec)) return GroupSettlement::None;
  std::lock_guard lock(g_groupMutex);
  if (!fs::exists(journal, ec)) return GroupSettlement::None;
  std::vector<JournalEntry> entries;
  std::string error;
  if (!readJournal(journal, entries, error)) {
    setError(detail, error);
    fs::remove(journal, ec);
    return GroupSettlement::Damaged;
  }
  const auto exists = [](const fs::path& p) {
    std::error_code e;
    return fs::exists(p, e);
  };
  // Each file is still waiting under its staged name, or already in place,
  // or neither: put back by an earlier try that failed elsewhere, or never
  // written by this program (a list that came with copied files). Only the
  // first two are acted on, and a list that names none of them is no trace
  // of a save at all.
  enum class Stand { Wartet, AmPlatz, Fremd };
  std::vector<Stand> stand;
  for (const JournalEntry& e : entries) {
    stand.push_back(fileId(tildeName(e.target)) == e.staged ? Stand::Wartet
                    : fileId(e.target) == e.staged       ? Stand::AmPlatz
                                                         : Stand::Fremd);
  }
  if (std::all_of(stand.begin(), stand.end(), [](Stand s) { return s == Stand::Fremd; })) {
    setError(detail, "\"" + journal.string() + "\" names no file that its save wrote");
    fs::remove(journal, ec);
    return GroupSettlement::Damaged;
  }
  const bool waiting = std::find(stand.begin(), stand.end(), Stand::Wartet) != stand.end();
  std::string failures;
  const auto failed = [&](const char* step, const fs::path& p, const std::error_code& e) {
    if (e) failures += (failures.empty() ? "" : "; ") + std::string(step) + " \"" + p.string() + "\": " + e.message();
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& e = entries[i];
    if (stand[i] == Stand::Fremd) continue;
    std::error_code e1;
    const fs::path backup = backupName(e.target);
    if (!waiting) {
      // Every new file is in place: the old ones kept aside are left.
      fs::remove(backup, e1);
      failed("cannot remove", backup, e1);
    } else if (exists(backup)) {
      fs::rename(backup, e.target, e1);
      failed("cannot put back", e.target, e1);
      // Not yet replaced, the file and its backup are one: the rename left both.
      if (!e1) fs::remove(backup, e1);
    } else if (!e.hadOld && stand[i] == Stand::AmPlatz) {
      fs::remove(e.target, e1);
      failed("cannot remove", e.target, e1);
    }
  }
  // The waiting files go last: until all old ones are back, they tell the
  // next try to roll back.
  if (!failures.empty()) {
    setError(detail, failures);
    return GroupSettlement::Failed;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (stand[i] == Stand::Wartet) discardStaged(entries[i].target);
  }
  fs::remove(journal, ec);
  return waiting ? GroupSettlement::RolledBack : GroupSettlement::Completed;
}

bool atomicSave(const fs::path& target, const std::function<bool(std::ostream&)>& writer, std::string* error) {
  std::ostringstream out;
  if (!writer(out) || !out) {
    setError(error, "writing the contents of \"" + target.string() + "\" failed");
    return false;
  }
  return atomicSave(target, out.view(), error);
}

}  // namespace platform

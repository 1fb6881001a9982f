#include "platform/fs/SaveGroup.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/AtomicSave.h"

namespace fs = std::filesystem;

namespace platform {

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

// A save and a settlement of the same list never overlap: the list of a save
// under way is no trace of one cut off.
std::mutex g_groupMutex;
std::set<fs::path> g_liveJournals;
std::function<void(size_t)> g_stepHook;
std::function<void(size_t)> g_stageHook;

constexpr std::string_view kJournalHeader = "Rovu-Speichergruppe 2\n";
// A group of many thousand files stays far below this.
constexpr uintmax_t kMaxJournalBytes = 16u << 20;
// Files larger than this are no data file of a group save.
constexpr uintmax_t kMaxCheckedBytes = 1u << 30;

void setGroupError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::string groupErrnoText(const char* step, const fs::path& p) {
  return std::string(step) + " \"" + p.string() + "\": " + std::strerror(errno);
}

// 64-bit FNV-1a: tells the contents a save wrote from any a user put there.
uint64_t checksum(std::string_view data) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : data) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

struct Contents {
  uint64_t size = 0;
  uint64_t sum = 0;
  bool operator==(const Contents&) const = default;
};

std::optional<Contents> contentsOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > kMaxCheckedBytes) {
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  std::string text(static_cast<size_t>(st.st_size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return std::nullopt;
  return Contents{text.size(), checksum(text)};
}

// Whether `p` holds exactly `c`; a file of another size is not read.
bool holds(const fs::path& p, const Contents& c) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != c.size || ec) return false;
  return contentsOf(p) == c;
}

// Which file a "~" file being written is: until it is complete only its
// identity can tell it from another.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileId(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// One entry a file, its kind, its numbers, a tab, its name relative to the
// list's folder and a NUL, which no path holds:
//   S dev:inode           a "~" file begun (the save is still staging)
//   N size:sum            a new file, with its new contents
//   A size:sum:size:sum   a replaced file, with its new and its old contents
// A name that leaves the list's folder is written as it is and never acted
// on: a list that came with copied or downloaded files cannot make a load
// touch files elsewhere. A file reached through a link is named by the link.
struct Entry {
  char kind = 'N';
  uint64_t numbers[4] = {};
  fs::path name;  // as written
};

size_t numberCount(char kind) { return kind == 'A' ? 4 : 2; }

std::string entryText(const Entry& e) {
  std::string text(1, e.kind);
  for (size_t i = 0; i < numberCount(e.kind); ++i) {
    text += (i ? ":" : "") + std::to_string(e.numbers[i]);
  }
  return text + '\t' + e.name.string() + '\0';
}

fs::path nameInList(const fs::path& journal, const fs::path& link) {
  const fs::path relative = link.lexically_relative(journal.parent_path());
  if (relative.empty() || *relative.begin() == "..") return link;
  return relative;
}

// The file an entry names, or nothing when the name leaves the list's folder.
std::optional<fs::path> fileOfEntry(const fs::path& journal, const Entry& e) {
  const fs::path name = e.name.lexically_normal();
  if (name.empty() || name.is_absolute() || *name.begin() == "..") return std::nullopt;
  return saveTarget(journal.parent_path() / name);
}

bool parseEntry(std::string_view text, Entry& e) {
  if (text.size() < 2 || (text[0] != 'S' && text[0] != 'N' && text[0] != 'A')) return false;
  e.kind = text[0];
  const char* p = text.data() + 1;
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < numberCount(e.kind); ++i) {
    if (i > 0) {
      if (p == end || *p != ':') return false;
      ++p;
    }
    const auto [q, ec] = std::from_chars(p, end, e.numbers[i]);
    if (ec != std::errc()) return false;
    p = q;
  }
  if (p == end || *p != '\t' || p + 1 == end) return false;
  e.name = fs::path(std::string(p + 1, end));
  return true;
}

bool readJournal(const fs::path& journal, std::vector<Entry>& entries, std::string& error) {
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
  if (!text.starts_with(kJournalHeader)) {
    error = "\"" + journal.string() + "\" is not a list of saved files";
    return false;
  }
  std::string_view rest = std::string_view(text).substr(kJournalHeader.size());
  while (!rest.empty()) {
    const size_t end = rest.find('\0');
    Entry e;
    // The list of "~" files begun grows entry by entry: a save cut off may
    // have written its last one in part.
    const bool cut = end == std::string_view::npos;
    if (!parseEntry(rest.substr(0, end), e) || cut) {
      const bool staging = !entries.empty() && std::all_of(entries.begin(), entries.end(),
                                                           [](const Entry& x) { return x.kind == 'S'; });
      if (cut && staging) return true;
      error = "\"" + journal.string() + "\" holds a damaged entry";
      return false;
    }
    entries.push_back(e);
    rest.remove_prefix(end + 1);
  }
  return true;
}

bool appendToJournal(const fs::path& journal, const Entry& e, std::string* error) {
  const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    setGroupError(error, groupErrnoText("cannot write", journal));
    return false;
  }
  struct stat st {};
  std::string text = ::fstat(fd, &st) == 0 && st.st_size == 0 ? std::string(kJournalHeader) : std::string();
  text += entryText(e);
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (!ok) setGroupError(error, groupErrnoText("cannot write", journal));
  ::close(fd);
  return ok;
}

void stepDone(size_t step) {
  if (g_stepHook) g_stepHook(step);
}

// Settles a list of "~" files begun: nothing was replaced yet, so only those
// files go, each while it is still the one the save began.
GroupSettlement settleStaging(const fs::path& journal, const std::vector<Entry>& entries,
                              GroupSettlementReport& report) {
  for (const Entry& e : entries) {
    const std::optional<fs::path> file = fileOfEntry(journal, e);
    if (!file) continue;
    const fs::path tilde = tildeName(*file);
    if (fileId(tilde) != FileId{e.numbers[0], e.numbers[1]}) continue;
    std::error_code ec;
    if (fs::remove(tilde, ec)) report.removed.push_back(tilde);
  }
  std::error_code ec;
  fs::remove(journal, ec);
  return GroupSettlement::Discarded;
}

}  // namespace

void setGroupCommitStepHook(std::function<void(size_t)> hook) {
  std::lock_guard lock(g_groupMutex);
  g_stepHook = std::move(hook);
}

void setGroupStageHook(std::function<void(size_t)> hook) {
  std::lock_guard lock(g_groupMutex);
  g_stageHook = std::move(hook);
}

SaveGroup::~SaveGroup() { discard(); }

void SaveGroup::setMain(const fs::path& main) {
  std::error_code ec;
  main_ = fs::absolute(saveTarget(main), ec);
  mainGiven_ = true;
  const fs::path journal = groupJournalName(main_);
  std::lock_guard lock(g_groupMutex);
  // A list left by a settlement that failed stays for its next try.
  if (g_liveJournals.count(journal) || fs::exists(journal, ec)) return;
  g_liveJournals.insert(journal);
  journal_ = journal;
}

bool SaveGroup::stage(const fs::path& link, std::string_view contents, std::string* error) {
  std::error_code ec;
  const fs::path absoluteLink = fs::absolute(link, ec);
  const fs::path target = fs::absolute(saveTarget(link), ec);
  if (!journal_.empty()) {
    // The "~" file is begun and listed before its contents go in: a save cut
    // off while writing leaves a list that names it.
    const fs::path tilde = tildeName(target);
    const int fd = ::open(tilde.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      setGroupError(error, groupErrnoText("cannot create", tilde));
      return false;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    Entry e{'S', {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}, nameInList(journal_, absoluteLink)};
    if (!known || !appendToJournal(journal_, e, error)) {
      discardStaged(target);
      return false;
    }
    size_t begun = 0;
    for (const Staged& s : staged_) begun += s.target != target;
    if (g_stageHook) g_stageHook(begun + 1);
  }
  if (!stageSave(target, contents, error)) return false;
  const Staged s{absoluteLink, target, contents.size(), checksum(contents)};
  const auto it = std::find_if(staged_.begin(), staged_.end(), [&](const Staged& x) { return x.target == target; });
  if (it == staged_.end()) {
    staged_.push_back(s);
  } else {
    *it = s;
  }
  if (!mainGiven_) main_ = target;
  return true;
}

void SaveGroup::discard() {
  for (const Staged& s : staged_) discardStaged(s.target);
  staged_.clear();
  if (journal_.empty()) return;
  std::error_code ec;
  fs::remove(journal_, ec);
  std::lock_guard lock(g_groupMutex);
  g_liveJournals.erase(journal_);
  journal_.clear();
}

bool SaveGroup::commit(std::string* error) {
  if (staged_.empty()) {
    discard();
    return true;
  }
  // One file is replaced in one rename: nothing to put back.
  if (staged_.size() == 1) {
    const bool ok = commitStaged(staged_.front().target, error);
    staged_.clear();
    discard();
    return ok;
  }
  std::unique_lock lock(g_groupMutex);
  std::error_code ec;
  const fs::path journal = groupJournalName(main_);
  std::vector<Entry> entries;
  std::vector<bool> hadOld;
  for (const Staged& s : staged_) {
    const bool old = fs::exists(s.target, ec);
    Entry e{old ? 'A' : 'N', {s.size, s.sum}, nameInList(journal, s.link)};
    // A folder in a file's place is refused below, when it is to be kept
    // aside, with its own reason.
    if (const std::optional<Contents> c = old ? contentsOf(s.target) : std::nullopt) {
      e.numbers[2] = c->size;
      e.numbers[3] = c->sum;
    } else if (old && fs::is_regular_file(s.target, ec)) {
      setGroupError(error, groupErrnoText("cannot read", s.target));
      lock.unlock();
      discard();
      return false;
    }
    entries.push_back(e);
    hadOld.push_back(old);
  }
  // Everything is staged and flushed; the list of the files follows, and only
  // then is the first one replaced, so that settleGroup knows the whole group.
  std::string text(kJournalHeader);
  for (const Entry& e : entries) text += entryText(e);
  if (!atomicSave(journal, text, error)) {
    lock.unlock();
    discard();
    return false;
  }
  stepDone(0);
  // Each file replaced stays reachable under its backup name until all are
  // in place: a failure puts the old ones back.
  size_t done = 0;
  bool ok = true;
  for (size_t i = 0; i < staged_.size(); ++i) {
    const fs::path& target = staged_[i].target;
    if (hadOld[i] && !keepSecondName(target, backupName(target))) {
      setGroupError(error, groupErrnoText("cannot keep aside", target));
      ok = false;
      break;
    }
    if (std::rename(tildeName(target).c_str(), target.c_str()) != 0) {
      setGroupError(error, groupErrnoText("cannot rename over", target));
      fs::remove(backupName(target), ec);
      ok = false;
      break;
    }
    stepDone(++done);
  }
  // The staged files that wait go only after the replaced ones are back: a
  // file still waiting tells settleGroup to roll back, should this be cut off.
  for (size_t i = done; i-- > 0;) {
    const fs::path& target = staged_[i].target;
    if (ok) {
      fs::remove(backupName(target), ec);
    } else if (hadOld[i]) {
      fs::rename(backupName(target), target, ec);
    } else {
      fs::remove(target, ec);
    }
  }
  for (const Staged& s : staged_) discardStaged(s.target);
  staged_.clear();
  fs::remove(journal, ec);
  lock.unlock();
  discard();
  return ok;
}

GroupSettlement settleGroup(const fs::path& main, GroupSettlementReport* given) {
  GroupSettlementReport own;
  GroupSettlementReport& report = given ? *given : own;
  std::error_code ec;
  const fs::path journal = groupJournalName(fs::absolute(saveTarget(main), ec));
  // Asked at every load: the usual answer costs one look at the folder.
  if (!fs::exists(journal, ec)) return GroupSettlement::None;
  std::lock_guard lock(g_groupMutex);
  if (g_liveJournals.count(journal) || !fs::exists(journal, ec)) return GroupSettlement::None;
  std::vector<Entry> entries;
  if (!readJournal(journal, entries, report.failure)) {
    fs::remove(journal, ec);
    return GroupSettlement::Damaged;
  }
  if (std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.kind == 'S'; })) {
    return settleStaging(journal, entries, report);
  }
  // What each file holds now: what the save wrote, what it replaced, or
  // neither (changed since, or never written by this save).
  struct Stand {
    std::optional<fs::path> file;
    bool placed = false;    // holds the new contents
    bool isOld = false;     // holds the old contents (not replaced yet)
    bool waiting = false;   // its "~" file holds the new contents
    bool backupOld = false; // its ".alt~" file holds the old contents
  };
  std::vector<Stand> stand;
  for (const Entry& e : entries) {
    Stand s;
    s.file = e.kind == 'S' ? std::nullopt : fileOfEntry(journal, e);
    if (s.file) {
      const Contents neu{e.numbers[0], e.numbers[1]};
      const Contents alt{e.numbers[2], e.numbers[3]};
      s.placed = holds(*s.file, neu);
      s.waiting = !s.placed && holds(tildeName(*s.file), neu);
      s.isOld = e.kind == 'A' && !s.placed && holds(*s.file, alt);
      s.backupOld = e.kind == 'A' && holds(backupName(*s.file), alt);
    }
    stand.push_back(s);
  }
  const bool rollBack = std::any_of(stand.begin(), stand.end(), [](const Stand& s) { return s.waiting; });
  if (!rollBack && std::none_of(stand.begin(), stand.end(), [](const Stand& s) { return s.placed; })) {
    report.failure = "\"" + journal.string() + "\" names no file that its save wrote";
    fs::remove(journal, ec);
    return GroupSettlement::Damaged;
  }
  const auto failed = [&](const char* step, const fs::path& p, const std::error_code& e) {
    if (!e) return false;
    report.failure += (report.failure.empty() ? "" : "; ") + std::string(step) + " \"" + p.string() + "\": " + e.message();
    return true;
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    const Stand& s = stand[i];
    if (!s.file) {
      report.left.push_back(entries[i].name);
      continue;
    }
    const fs::path& file = *s.file;
    const fs::path backup = backupName(file);
    std::error_code e1;
    if (!rollBack) {
      if (!s.placed) {
        report.left.push_back(file);
      } else if (s.backupOld && !failed("cannot remove", backup, (fs::remove(backup, e1), e1))) {
        report.removed.push_back(backup);
      }
    } else if (s.placed && entries[i].kind == 'A') {
      // Without the old contents the file cannot go back: it stays new.
      if (!s.backupOld) {
        report.left.push_back(file);
      } else if (!failed("cannot put back", file, (fs::rename(backup, file, e1), e1))) {
        report.putBack.push_back(file);
      }
    } else if (s.placed) {
      if (!failed("cannot remove", file, (fs::remove(file, e1), e1))) report.removed.push_back(file);
    } else if (s.isOld || (entries[i].kind == 'N' && !fs::exists(file, e1))) {
      // Not replaced yet: a backup is the same old contents.
      if (s.backupOld && !failed("cannot remove", backup, (fs::remove(backup, e1), e1))) {
        report.removed.push_back(backup);
      }
    } else {
      report.left.push_back(file);
    }
  }
  // The waiting files go last: until all old ones are back, they tell the
  // next try to roll back.
  if (!report.failure.empty()) return GroupSettlement::Failed;
  for (const Stand& s : stand) {
    if (s.waiting && fs::remove(tildeName(*s.file), ec)) report.removed.push_back(tildeName(*s.file));
  }
  fs::remove(journal, ec);
  if (!report.left.empty()) return GroupSettlement::Mixed;
  return rollBack ? GroupSettlement::RolledBack : GroupSettlement::Completed;
}

}  // namespace platform

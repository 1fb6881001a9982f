#include "platform/fs/SaveGroup.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/AtomicSave.h"

namespace fs = std::filesystem;

namespace platform {

fs::path backupName(const fs::path& target, uint64_t number) {
  fs::path p = target;
  p += ".rovu-alt" + (number == 0 ? std::string() : std::to_string(number + 1));
  return p;
}

fs::path groupJournalName(const fs::path& main) {
  fs::path p = main;
  p += ".rovu-gruppe";
  return p;
}

fs::path olderGroupJournalName(const fs::path& main) {
  fs::path p = main;
  p += ".gruppe~";
  return p;
}

namespace {

// The list of a save under way in this process is no trace of one cut off:
// the thread that saves may load meanwhile.
std::mutex g_groupMutex;
std::set<fs::path> g_liveJournals;
std::function<void(size_t)> g_stepHook;
std::function<void(size_t)> g_stageHook;
std::function<void(size_t)> g_listHook;

constexpr std::string_view kJournalHeader = "Rovu-Speichergruppe 3\n";
// The older program's lists: files named by their contents alone.
constexpr std::string_view kOlderJournalHeader = "Rovu-Speichergruppe 2\n";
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

// A file itself, not what a link leads to.
struct FileState {
  bool exists = false;
  bool regular = false;
  uint64_t inode = 0;
  uint64_t size = 0;
};

FileState stateOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return {};
  return {true, S_ISREG(st.st_mode), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size)};
}

std::optional<std::string> readWhole(const fs::path& p, uint64_t size) {
  if (size > kMaxCheckedBytes) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return std::nullopt;
  return text;
}

std::optional<Contents> contentsOf(const fs::path& p) {
  const FileState s = stateOf(p);
  if (!s.regular) return std::nullopt;
  const std::optional<std::string> text = readWhole(p, s.size);
  if (!text) return std::nullopt;
  return Contents{text->size(), checksum(*text)};
}

// Whether `p` is the file `inode` (a regular file, no link) and holds exactly
// `c`; a file of another identity or size is not read.
bool isHolding(const fs::path& p, uint64_t inode, const Contents& c) {
  const FileState s = stateOf(p);
  return s.regular && s.inode == inode && s.size == c.size && contentsOf(p) == c;
}

// One entry a file: its kind, its numbers, a tab, its name relative to the
// list's folder and a NUL, which no path holds. A list of this program:
//   S inode                          a "~" file begun (the save is still staging)
//   N size:sum:inode                 a new file: its contents, and the "~" file that holds them
//   A size:sum:size:sum:inode:inode:n  a replaced file: its new contents, its old ones, the "~"
//                                    file that holds the new, the file that holds the old, and
//                                    the number of the name it is kept aside under
//   K inode                          the file kept aside is a copy (no second link): its identity
//   E count                          the end of the list of the commit's files (name ".")
// The older program's list (version 2): S device:inode, N size:sum,
// A size:sum:size:sum.
//
// A name that leaves the list's folder, or a link that leads out of it, is
// never acted on: a list that came with copied or downloaded files cannot
// make a load touch files elsewhere. A file reached through a link is named
// by the link.
struct Entry {
  char kind = 'N';
  uint64_t numbers[7] = {};
  fs::path name;  // as written
};

size_t numberCount(char kind, int version) {
  if (version == 2) return kind == 'A' ? 4 : 2;
  switch (kind) {
    case 'A':
      return 7;
    case 'N':
      return 3;
    default:
      return 1;
  }
}

std::string entryText(const Entry& e) {
  std::string text(1, e.kind);
  for (size_t i = 0; i < numberCount(e.kind, 3); ++i) text += (i ? ":" : "") + std::to_string(e.numbers[i]);
  return text + '\t' + e.name.string() + '\0';
}

fs::path nameInList(const fs::path& journal, const fs::path& link) {
  const fs::path relative = link.lexically_relative(journal.parent_path());
  if (relative.empty() || *relative.begin() == "..") return link;
  return relative;
}

// The file an entry names, followed through links, or nothing when its name
// leaves the list's folder. `outside` tells whether a link on the way leads
// out of it (a file or a folder of the user's linked in): the save wrote
// through the link, and the settlement may act there only on what the list
// proves to be its own.
std::optional<fs::path> fileOfEntry(const fs::path& journal, const Entry& e, bool* outside = nullptr) {
  const fs::path name = e.name.lexically_normal();
  if (name.empty() || name.is_absolute() || *name.begin() == "..") return std::nullopt;
  const fs::path file = saveTarget(journal.parent_path() / name).lexically_normal();
  std::error_code ec;
  const fs::path folder = fs::canonical(journal.parent_path(), ec);
  if (ec) return std::nullopt;
  const fs::path itsFolder = fs::weakly_canonical(file.parent_path(), ec);
  if (ec) return std::nullopt;
  const fs::path inside = itsFolder.lexically_relative(folder);
  if (outside) *outside = inside.empty() || *inside.begin() == "..";
  return itsFolder / file.filename();
}

bool parseEntry(std::string_view text, int version, Entry& e) {
  if (text.size() < 2 || std::string_view(version == 2 ? "SNA" : "SNAKE").find(text[0]) == std::string_view::npos) {
    return false;
  }
  e.kind = text[0];
  const char* p = text.data() + 1;
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < numberCount(e.kind, version); ++i) {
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

struct Journal {
  int version = 3;
  std::vector<Entry> entries;
  bool ended = false;  // the list of the commit's files is whole: files may have been replaced
};

bool readJournal(const fs::path& journal, Journal& j, std::string& error) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(journal, ec);
  if (ec || size > kMaxJournalBytes) {
    error = "\"" + journal.string() + "\" " + (ec ? "cannot be read: " + ec.message() : std::string("is too large"));
    return false;
  }
  const std::optional<std::string> text = readWhole(journal, size);
  if (!text) {
    error = "cannot read \"" + journal.string() + "\"";
    return false;
  }
  j.version = text->starts_with(kJournalHeader) ? 3 : text->starts_with(kOlderJournalHeader) ? 2 : 0;
  if (j.version == 0) {
    error = "\"" + journal.string() + "\" is not a list of saved files";
    return false;
  }
  std::string_view rest = std::string_view(*text).substr(kJournalHeader.size());
  size_t listed = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\0');
    Entry e;
    // The list grows entry by entry: a save cut off may have written its
    // last one in part. Before the end of the commit's files that is a save
    // that replaced nothing; after it, a copy kept aside that is not known.
    const bool cut = end == std::string_view::npos;
    if (!parseEntry(rest.substr(0, end), j.version, e) || cut) {
      if (cut && (j.version == 3 || std::all_of(j.entries.begin(), j.entries.end(),
                                                [](const Entry& x) { return x.kind == 'S'; }))) {
        return true;
      }
      error = "\"" + journal.string() + "\" holds a damaged entry";
      return false;
    }
    if (e.kind == 'E') {
      if (e.numbers[0] != listed || j.ended) {
        error = "\"" + journal.string() + "\" holds a damaged entry";
        return false;
      }
      j.ended = true;
    } else {
      listed += e.kind == 'A' || e.kind == 'N';
      j.entries.push_back(e);
    }
    rest.remove_prefix(end + 1);
  }
  return true;
}

void hook(const std::function<void(size_t)>& h, size_t n) {
  if (h) h(n);
}

// Writes all of `text` at the end of the open list.
bool writeAllTo(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string describe(const char* step, const fs::path& p, const std::error_code& e) {
  return std::string(step) + " \"" + p.string() + "\": " + e.message();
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

void setGroupListHook(std::function<void(size_t)> hook) {
  std::lock_guard lock(g_groupMutex);
  g_listHook = std::move(hook);
}

// ---- the save ---------------------------------------------------------------------

SaveGroup::~SaveGroup() { discard(); }

bool SaveGroup::holdFolder(const fs::path& folder, std::string* error) {
  if (!busy_.empty()) {
    setGroupError(error, busy_);
    return false;
  }
  if (std::find(heldFolders_.begin(), heldFolders_.end(), folder) != heldFolders_.end()) return true;
  FolderLock lock(folder, FolderLock::Mode::Write);
  if (!lock.held()) {
    busy_ = folderBusyText(folder);
    setGroupError(error, busy_);
    return false;
  }
  heldFolders_.push_back(folder);
  locks_.push_back(std::move(lock));
  return true;
}

bool SaveGroup::setMain(const fs::path& main, std::string* error) {
  std::error_code ec;
  main_ = fs::absolute(saveTarget(main), ec);
  mainGiven_ = true;
  return holdFolder(main_.parent_path(), error);
}

bool SaveGroup::appendToList(std::string_view entries, bool flush, std::string* error) {
  const bool first = list_.empty();
  const fs::path journal = first ? groupJournalName(main_) : list_;
  if (first) {
    std::lock_guard lock(g_groupMutex);
    g_liveJournals.insert(journal);
  }
  // A list that is there already is that of a save whose settlement failed:
  // it stays for its next try, and this save does not begin; one that could
  // not be settled gives its place to this save, which writes the group anew.
  if (first && replaceList_) {
    std::error_code ec;
    fs::remove(journal, ec);
  }
  const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | (first ? O_CREAT | O_EXCL : 0), 0644);
  if (fd < 0) {
    setGroupError(error, errno == EEXIST ? "an earlier save of \"" + main_.string() + "\" is not settled yet (\"" +
                                               journal.string() + "\")"
                                         : groupErrnoText("cannot write", journal));
    if (first) {
      std::lock_guard lock(g_groupMutex);
      g_liveJournals.erase(journal);
    }
    return false;
  }
  if (first) list_ = journal;
  std::string text = first ? std::string(kJournalHeader) : std::string();
  text += entries;
  bool ok = writeAllTo(fd, text);
  ::close(fd);
  // Only once all of it is on disk, under its name, may a file be replaced.
  if (ok && flush) ok = flushFile(journal) && flushFolder(journal.parent_path());
  if (!ok) setGroupError(error, groupErrnoText("cannot write", journal));
  return ok;
}

bool SaveGroup::stage(const fs::path& link, std::string_view contents, std::string* error) {
  std::error_code ec;
  const fs::path absoluteLink = fs::absolute(link, ec);
  const fs::path target = fs::absolute(saveTarget(link), ec);
  if (!holdFolder(target.parent_path(), error)) return false;
  Staged s{absoluteLink, target, contents.size(), checksum(contents)};
  const auto earlier =
      std::find_if(staged_.begin(), staged_.end(), [&](const Staged& x) { return x.target == target; });
  // A file that holds these contents already is not written again: nothing
  // of it is to be put in place, kept aside or settled.
  const FileState now = stateOf(target);
  if (now.regular && now.size == contents.size() && !folderUnconfirmed(target.parent_path())) {
    const std::optional<std::string> text = readWhole(target, now.size);
    s.unchanged = text && *text == contents;
  }
  if (s.unchanged) {
    if (earlier != staged_.end() && !earlier->unchanged) discardStaged(target);
  } else {
    const fs::path tilde = tildeName(target);
    if (mainGiven_) {
      // The "~" file is begun and listed before its contents go in: a save
      // cut off while writing leaves a list that names it.
      const int fd = ::open(tilde.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) {
        setGroupError(error, groupErrnoText("cannot create", tilde));
        return false;
      }
      struct stat st {};
      const bool known = ::fstat(fd, &st) == 0;
      ::close(fd);
      Entry e{'S', {static_cast<uint64_t>(st.st_ino)}, nameInList(groupJournalName(main_), absoluteLink)};
      if (!known || !appendToList(entryText(e), list_.empty(), error)) {
        discardStaged(target);
        return false;
      }
      size_t begun = 0;
      for (const Staged& x : staged_) begun += x.target != target && !x.unchanged;
      hook(g_stageHook, begun + 1);
    }
    if (!stageSave(target, contents, error)) return false;
    s.inode = stateOf(tilde).inode;
  }
  if (earlier == staged_.end()) {
    staged_.push_back(s);
  } else {
    *earlier = s;
  }
  if (!mainGiven_) main_ = target;
  return true;
}

void SaveGroup::removeList() {
  if (list_.empty()) return;
  std::error_code ec;
  fs::remove(list_, ec);
  flushFolder(list_.parent_path());
  std::lock_guard lock(g_groupMutex);
  g_liveJournals.erase(list_);
  list_.clear();
}

void SaveGroup::discard() {
  for (const Staged& s : staged_) {
    if (!s.unchanged) discardStaged(s.target);
  }
  staged_.clear();
  removeList();
  locks_.clear();
  heldFolders_.clear();
}

bool SaveGroup::commit(std::string* error) {
  if (!busy_.empty()) {
    setGroupError(error, busy_);
    discard();
    return false;
  }
  // A file found holding what it was to hold must still hold it: only a
  // program that does not take the folder can have changed it meanwhile.
  size_t changed = 0;
  for (const Staged& s : staged_) {
    if (!s.unchanged) {
      ++changed;
    } else if (const std::optional<Contents> c = contentsOf(s.target); c != Contents{s.size, s.sum}) {
      setGroupError(error, "\"" + s.target.string() + "\" was changed by another program while it was saved");
      discard();
      return false;
    }
  }
  bool ok = true;
  // The list of a save that could not be settled goes once this one is in
  // place: the group is then whole.
  const auto listeErsetzt = [this] {
    if (!replaceList_ || main_.empty()) return;
    std::error_code ec;
    bool weg = false;
    for (const fs::path& l : {groupJournalName(main_), olderGroupJournalName(main_)}) {
      if (l != list_ && stateOf(l).exists) weg = fs::remove(l, ec) || weg;
    }
    if (weg) flushFolder(main_.parent_path());
  };
  if (changed == 1) {
    // One file is replaced in one rename: nothing to put back. Its list
    // goes only once the rename is on disk: a save cut off before is found
    // put in place by the "~" file's identity.
    const Staged& s = *std::find_if(staged_.begin(), staged_.end(), [](const Staged& x) { return !x.unchanged; });
    ok = commitStaged(s.target, error);
    if (ok) {
      // A folder the disk did not keep after the rename fails the save: the
      // new file stands, but may not outlast a power loss.
      const fs::path folder = s.target.parent_path();
      ok = flushFolder(folder);
      noteFolderFlush(folder, ok);
      if (!ok) newStand_ = s.link;
      if (!ok) {
        setGroupError(error, groupErrnoText("cannot flush", folder) +
                                 "; the new file stands, but may not outlast a power loss");
      }
      hook(g_stepHook, 1);
    }
  } else if (changed > 1) {
    ok = commitSeveral(error);
  }
  if (ok) listeErsetzt();
  discard();
  return ok;
}

bool SaveGroup::commitSeveral(std::string* error) {
  std::error_code ec;
  struct Change {
    const Staged* s;
    bool replaces = false;
    fs::path backup;
  };
  std::vector<Change> changes;
  std::string entries;
  for (const Staged& s : staged_) {
    if (s.unchanged) continue;
    Change c{&s, false, {}};
    const FileState old = stateOf(s.target);
    Entry e{'N', {s.size, s.sum, s.inode}, nameInList(groupJournalName(main_), s.link)};
    if (old.exists) {
      // A folder in a file's place is refused with its own reason.
      if (!old.regular) {
        errno = fs::is_directory(s.target, ec) ? EISDIR : EINVAL;
        setGroupError(error, groupErrnoText("cannot keep aside", s.target));
        return false;
      }
      const std::optional<Contents> before = contentsOf(s.target);
      if (!before) {
        setGroupError(error, groupErrnoText("cannot read", s.target));
        return false;
      }
      // Kept aside under a name of its own: a file left by an earlier save
      // that could not be settled is never written over.
      uint64_t number = 0;
      while (stateOf(backupName(s.target, number)).exists) ++number;
      c.replaces = true;
      c.backup = backupName(s.target, number);
      e = Entry{'A', {s.size, s.sum, before->size, before->sum, s.inode, old.inode, number}, e.name};
    }
    entries += entryText(e);
    changes.push_back(c);
  }
  // Everything is staged and flushed; the list of the changed files follows,
  // and only once it is whole on disk is the first one replaced, so that
  // settleGroup knows the whole group. It is written in two parts, so that a
  // test can end the save in between.
  if (!appendToList(std::string_view(entries).substr(0, entries.size() / 2), false, error)) return false;
  hook(g_listHook, 1);
  Entry end{'E', {changes.size()}, "."};
  if (!appendToList(entries.substr(entries.size() / 2) + entryText(end), true, error)) return false;
  hook(g_stepHook, 0);

  // Each file to be replaced stays reachable under its second name until
  // all are in place: a failure puts the old ones back. The second names
  // are on disk before the first replacement.
  bool ok = true;
  std::set<fs::path> folders;
  size_t kept = 0;
  for (; kept < changes.size() && ok; ++kept) {
    const Change& c = changes[kept];
    folders.insert(c.s->target.parent_path());
    if (!c.replaces) continue;
    if (!keepSecondName(c.s->target, c.backup)) {
      setGroupError(error, groupErrnoText("cannot keep aside", c.s->target));
      ok = false;
      break;
    }
    // Without a second link it is a copy, with an identity of its own.
    const FileState copy = stateOf(c.backup);
    if (copy.inode != stateOf(c.s->target).inode) {
      const bool flushedCopy = flushFile(c.backup);
      const Entry known{'K', {copy.inode}, nameInList(list_, c.s->link)};
      if (!flushedCopy || !appendToList(entryText(known), true, error)) {
        if (!flushedCopy) setGroupError(error, groupErrnoText("cannot flush", c.backup));
        ok = false;
        ++kept;
        break;
      }
    }
  }
  for (const fs::path& f : folders) {
    if (ok && !flushFolder(f)) {
      setGroupError(error, groupErrnoText("cannot flush", f));
      ok = false;
    }
  }

  size_t done = 0;
  for (; ok && done < changes.size(); ++done) {
    const fs::path& target = changes[done].s->target;
    if (std::rename(tildeName(target).c_str(), target.c_str()) != 0) {
      setGroupError(error, groupErrnoText("cannot rename over", target));
      ok = false;
      break;
    }
    hook(g_stepHook, done + 1);
  }
  // The renames are on disk only once their folders are: where the disk did
  // not keep one, the save failed, and the old files go back.
  for (const fs::path& f : folders) {
    if (!ok) break;
    ok = flushFolder(f);
    noteFolderFlush(f, ok);
    if (!ok) setGroupError(error, groupErrnoText("cannot flush", f) + "; the old files were put back");
  }
  // The staged files that wait go only after the replaced ones are back: a
  // file still waiting tells settleGroup to roll back, should this be cut off.
  bool undone = true;
  for (size_t i = ok ? 0 : done; i-- > 0;) {
    const Change& c = changes[i];
    if (c.replaces) {
      fs::rename(c.backup, c.s->target, ec);
    } else {
      fs::remove(c.s->target, ec);
    }
    undone = undone && !ec;
  }
  if (!ok) {
    for (const fs::path& f : folders) flushFolder(f);
  }
  if (!undone) {
    // What could not be undone is left to the next load's settlement: the
    // list stays, and so does everything it names.
    std::lock_guard lock(g_groupMutex);
    g_liveJournals.erase(list_);
    list_.clear();
    staged_.clear();
    return false;
  }
  // Done, or all old again: what was kept aside goes (those put back are
  // gone already).
  for (size_t i = 0; i < kept; ++i) {
    if (changes[i].replaces) fs::remove(changes[i].backup, ec);
  }
  return ok;
}

// ---- the settlement --------------------------------------------------------------

namespace {

// What a settlement of one list works with and reports to.
struct Settling {
  fs::path journal;
  GroupSettlementReport& report;
  std::set<fs::path> folders;  // touched: flushed at the end

  bool failed(const char* step, const fs::path& p, const std::error_code& e) {
    if (!e) return false;
    report.failure += (report.failure.empty() ? "" : "; ") + describe(step, p, e);
    return true;
  }
  void remove(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
    if (!failed("cannot remove", p, ec)) report.removed.push_back(p);
    folders.insert(p.parent_path());
  }
  void rename(const fs::path& from, const fs::path& to, std::vector<fs::path>& done) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!failed("cannot put in place", to, ec)) done.push_back(to);
    folders.insert(to.parent_path());
  }
};

// A list of "~" files begun: the save was cut off before it replaced more
// than one file. Each "~" file goes while it is still the one the save
// began; a file found to be one of them put in place (a single file's save,
// cut off before its list went) is the save completed.
GroupSettlement settleStaging(Settling& z, const Journal& j) {
  bool placed = false;
  for (const Entry& e : j.entries) {
    if (e.kind != 'S') continue;
    const std::optional<fs::path> file = fileOfEntry(z.journal, e);
    if (!file) continue;
    const uint64_t inode = e.numbers[j.version == 2 ? 1 : 0];
    const fs::path tilde = tildeName(*file);
    const FileState t = stateOf(tilde);
    // The older program's list also names the device, which may change
    // when the disk is mounted again: the inode names the file.
    if (t.regular && t.inode == inode) {
      z.remove(tilde);
    } else if (const FileState f = stateOf(*file); f.regular && f.inode == inode) {
      placed = true;
    }
  }
  return placed ? GroupSettlement::Completed : GroupSettlement::Discarded;
}

// What a file of a commit's list holds now.
struct Stand {
  const Entry* e = nullptr;
  std::optional<fs::path> file;
  fs::path backup;
  bool placed = false;    // is the file the save put there, with its new contents
  bool waiting = false;   // not replaced yet: holds its old contents (or, new, is not there)
  bool tilde = false;     // its "~" file is the save's, with the new contents
  bool kept = false;      // its kept-aside file is the save's, with the old contents
  bool outside = false;   // reached through a link that leads out of the list's folder
};

Stand standOf(const fs::path& journal, const Entry& e, const std::map<fs::path, std::set<uint64_t>>& copies) {
  Stand s;
  s.e = &e;
  s.file = fileOfEntry(journal, e, &s.outside);
  if (!s.file) return s;
  const Contents neu{e.numbers[0], e.numbers[1]};
  const uint64_t staged = e.numbers[e.kind == 'A' ? 4 : 2];
  s.placed = isHolding(*s.file, staged, neu);
  s.tilde = isHolding(tildeName(*s.file), staged, neu);
  if (e.kind == 'N') {
    s.waiting = !stateOf(*s.file).exists;
    return s;
  }
  const Contents alt{e.numbers[2], e.numbers[3]};
  const uint64_t old = e.numbers[5];
  s.waiting = !s.placed && isHolding(*s.file, old, alt);
  s.backup = backupName(*s.file, e.numbers[6]);
  std::set<uint64_t> ids{old};
  if (const auto it = copies.find(e.name); it != copies.end()) ids.insert(it->second.begin(), it->second.end());
  for (const uint64_t id : ids) s.kept = s.kept || isHolding(s.backup, id, alt);
  return s;
}

// A file left as it is: why, and by its contents alone what it holds and
// which copy beside it holds which version (`backup`: where its old contents
// would be kept).
LeftFile leftOf(const fs::path& file, const Entry& e, LeftBecause why, const fs::path& backup) {
  LeftFile l;
  l.file = file;
  l.because = why;
  if (why == LeftBecause::Outside) return l;
  const Contents neu{e.numbers[0], e.numbers[1]};
  const Contents alt{e.numbers[2], e.numbers[3]};
  l.madeNew = e.kind == 'N';
  const std::optional<Contents> now = contentsOf(file);
  l.holds = now == neu                                                   ? Version::New
            : (l.madeNew ? !stateOf(file).exists : now == std::optional(alt)) ? Version::Old
                                                                          : Version::Neither;
  if (contentsOf(tildeName(file)) == neu) l.newCopy = tildeName(file);
  if (!l.madeNew && !backup.empty() && contentsOf(backup) == alt) l.oldCopy = backup;
  return l;
}

// Files that prove nothing of their save (a folder copied after a cut, a
// list from elsewhere) are told by their contents: all of one version, the
// group is whole and the list goes; else each is named with what it holds.
GroupSettlement leftUnproven(Settling& z, std::vector<LeftFile> left) {
  const bool outside = std::any_of(left.begin(), left.end(), [](const LeftFile& l) { return l.because == LeftBecause::Outside; });
  const auto all = [&](Version v) { return std::all_of(left.begin(), left.end(), [v](const LeftFile& l) { return l.holds == v; }); };
  if (!outside && !left.empty() && (all(Version::New) || all(Version::Old))) {
    for (LeftFile& l : left) {
      if (!l.oldCopy.empty() || !l.newCopy.empty()) z.report.left.push_back(std::move(l));
    }
    return GroupSettlement::Whole;
  }
  z.report.left = std::move(left);
  return GroupSettlement::Unsettled;
}

// A commit's list is whole: files may have been replaced. Rolled back while
// every file replaced still has its old contents kept aside; else completed
// while every file not yet replaced still has its "~" file; else left as it
// is. The old contents of a file are removed only once the group is whole,
// and never those of a file changed since.
GroupSettlement settleCommitted(Settling& z, const Journal& j) {
  std::map<fs::path, std::set<uint64_t>> copies;
  for (const Entry& e : j.entries) {
    if (e.kind == 'K') copies[e.name].insert(e.numbers[0]);
  }
  std::vector<Stand> stand;
  for (const Entry& e : j.entries) {
    if (e.kind == 'A' || e.kind == 'N') stand.push_back(standOf(z.journal, e, copies));
  }
  const auto ours = [](const Stand& s) { return s.placed || s.waiting; };
  // Proof that the list is of a save on this disk: a file it names is the
  // one the save wrote, replaced, or kept aside (a new file merely missing
  // proves nothing).
  const auto proven = [](const Stand& s) {
    return s.placed || (s.waiting && s.e->kind == 'A') || s.tilde || s.kept;
  };
  const bool someWaiting = std::any_of(stand.begin(), stand.end(), [](const Stand& s) { return s.waiting; });
  // A new file the save put outside the folder is not removed: nothing but
  // its identity says it is the save's, and a list from elsewhere could name
  // that of a file of the user's there. A group with one is completed.
  const bool canRollBack = std::all_of(stand.begin(), stand.end(), [](const Stand& s) {
    return !s.placed || (s.e->kind == 'N' && !s.outside) || s.kept;
  });
  const bool canComplete =
      std::all_of(stand.begin(), stand.end(), [](const Stand& s) { return !s.waiting || s.tilde; });
  if (std::none_of(stand.begin(), stand.end(), proven)) {
    // Not one file is what the save wrote or replaced on this disk: a
    // folder copied or from elsewhere. Nothing of it is touched.
    std::vector<LeftFile> left;
    for (const Stand& s : stand) {
      LeftFile l = leftOf(s.file.value_or(s.e->name), *s.e, s.file ? LeftBecause::NotProven : LeftBecause::Outside,
                          s.backup);
      for (const fs::path& b : {s.file ? tildeName(*s.file) : fs::path(), s.backup}) {
        if (!b.empty() && stateOf(b).regular) l.beside.push_back(b);
      }
      left.push_back(std::move(l));
    }
    return leftUnproven(z, std::move(left));
  }
  const bool rollBack = someWaiting && canRollBack;
  const bool complete = !rollBack && canComplete;
  const auto leave = [&](const Stand& s, LeftBecause why) {
    LeftFile l = leftOf(s.file.value_or(s.e->name), *s.e, s.file ? why : LeftBecause::Outside, s.backup);
    if (s.kept) l.beside.push_back(s.backup);
    if (s.tilde) l.beside.push_back(tildeName(*s.file));
    z.report.left.push_back(l);
  };
  if (!rollBack && !complete) {
    for (const Stand& s : stand) {
      leave(s, !s.file           ? LeftBecause::Outside
               : s.placed        ? LeftBecause::NewContents
               : s.waiting       ? LeftBecause::OldContents
                                 : LeftBecause::ChangedSince);
    }
    return GroupSettlement::Unsettled;
  }
  for (const Stand& s : stand) {
    if (!s.file) {
      leave(s, LeftBecause::Outside);
    } else if (!ours(s)) {
      // Changed since: the user's. Its old contents stay beside it; what the
      // save wrote for it goes with the save.
      if (s.tilde) z.remove(tildeName(*s.file));
      LeftFile l = leftOf(*s.file, *s.e, LeftBecause::ChangedSince, s.backup);
      if (s.kept) l.beside.push_back(s.backup);
      z.report.left.push_back(l);
    } else if (rollBack && s.placed) {
      if (s.e->kind == 'A') {
        z.rename(s.backup, *s.file, z.report.putBack);
      } else {
        z.remove(*s.file);
      }
    } else if (complete && s.waiting) {
      z.rename(tildeName(*s.file), *s.file, z.report.completed);
    }
  }
  // The copies go last: until the files are settled, they tell the next
  // try what to do.
  if (!z.report.failure.empty()) return GroupSettlement::Failed;
  for (const Stand& s : stand) {
    if (!s.file || !ours(s)) continue;
    if (s.tilde && stateOf(tildeName(*s.file)).exists) z.remove(tildeName(*s.file));
    if (s.kept && stateOf(s.backup).exists) z.remove(s.backup);
  }
  return rollBack ? GroupSettlement::RolledBack : GroupSettlement::Completed;
}

// The older program's list names files by their contents alone, which a
// list that came with copied or downloaded files can name as well: no file
// it names is proven this save's, none is removed or replaced, and each is
// named with the copies of the save that lie beside it.
GroupSettlement settleOlder(Settling& z, const Journal& j) {
  std::vector<LeftFile> left;
  for (const Entry& e : j.entries) {
    const std::optional<fs::path> file = fileOfEntry(z.journal, e);
    const fs::path kept = file ? fs::path(file->string() + ".alt~") : fs::path();
    LeftFile l = leftOf(file.value_or(e.name), e, file ? LeftBecause::NotProven : LeftBecause::Outside, kept);
    if (file) {
      for (const fs::path& b : {tildeName(*file), kept}) {
        if (stateOf(b).regular) l.beside.push_back(b);
      }
    }
    left.push_back(std::move(l));
  }
  return leftUnproven(z, std::move(left));
}

}  // namespace

GroupSettlement settleGroup(const fs::path& main, GroupSettlementReport* given) {
  GroupSettlementReport own;
  GroupSettlementReport& report = given ? *given : own;
  std::error_code ec;
  const fs::path haupt = fs::absolute(saveTarget(main), ec);
  // Asked at every load: the usual answer costs a look at the folder.
  fs::path journal = groupJournalName(haupt);
  if (!stateOf(journal).exists) journal = olderGroupJournalName(haupt);
  if (!stateOf(journal).exists) return GroupSettlement::None;
  FolderLock lock(haupt.parent_path(), FolderLock::Mode::Write);
  if (!lock.held()) {
    report.failure = folderBusyText(haupt.parent_path());
    return GroupSettlement::Busy;
  }
  {
    std::lock_guard live(g_groupMutex);
    if (g_liveJournals.count(journal)) return GroupSettlement::None;
  }
  if (!stateOf(journal).exists) return GroupSettlement::None;
  Settling z{journal, report, {}};
  Journal j;
  if (!readJournal(journal, j, report.failure)) {
    fs::remove(journal, ec);
    flushFolder(journal.parent_path());
    return GroupSettlement::Damaged;
  }
  // The folders of its files are held too: a save of one of them alone may
  // be under way.
  std::vector<FolderLock> locks;
  std::set<fs::path> held{haupt.parent_path()};
  for (const Entry& e : j.entries) {
    const std::optional<fs::path> file = fileOfEntry(journal, e);
    if (!file || !held.insert(file->parent_path()).second) continue;
    locks.emplace_back(file->parent_path(), FolderLock::Mode::Write);
    if (!locks.back().held()) {
      report.failure = folderBusyText(file->parent_path());
      return GroupSettlement::Busy;
    }
  }
  const bool staging = std::all_of(j.entries.begin(), j.entries.end(), [](const Entry& e) { return e.kind == 'S'; });
  const GroupSettlement result = j.version == 2 ? (staging ? settleStaging(z, j) : settleOlder(z, j))
                           : j.ended      ? settleCommitted(z, j)
                                          : settleStaging(z, j);
  // Unsettled, the list stays: every load says what the files hold until
  // they are whole (or the list is removed), and a save takes its place.
  if (result == GroupSettlement::Failed || result == GroupSettlement::Unsettled) {
    for (const fs::path& f : z.folders) flushFolder(f);
    return result;
  }
  std::vector<fs::path> removed = std::move(report.removed);
  z.remove(journal);
  report.removed = std::move(removed);
  // The older program wrote its list under a name of its own first.
  fs::path older = olderGroupJournalName(haupt);
  older += "~";
  if (stateOf(older).regular) z.remove(older);
  for (const fs::path& f : z.folders) flushFolder(f);
  return result;
}

}  // namespace platform

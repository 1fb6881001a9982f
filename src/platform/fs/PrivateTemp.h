#pragma once
// The program's own folder for temporary files. The shared temporary folder
// is writable by every user: a fixed name there ("zug.htm") lets another user
// plant a link that the program then writes through. So temporary files live
// in a folder of this process only, below the user's runtime folder
// ($XDG_RUNTIME_DIR) or, without one, the user's cache folder:
// "<base>/rovu/" (mode 0700, owned by the user) and, inside it, a folder with
// a unique name per process, removed when the process ends. A process that
// is killed cannot remove its folder: the next one made there removes it.
#include <filesystem>
#include <string>

namespace platform {

// This process's temporary folder, created on the first call; the same path
// on every later call. When no user folder can be used, a folder of a unique
// name (mode 0700) in the system's temporary folder; empty only when not even
// that can be made.
const std::filesystem::path& privateTempFolder();

// The work of privateTempFolder with its candidates given: the first of
// `runtimeDir` and `cacheDir` (either may be empty) whose "rovu" subfolder
// exists or can be made, is a real folder (no link), belongs to this user and
// is closed to others gets a new unique folder, locked for the life of the
// process; the folders there whose processes have ended are removed first.
// Empty with `error` set when none can be used. For tests and for
// privateTempFolder.
std::filesystem::path makePrivateTempFolder(const std::filesystem::path& runtimeDir,
                                            const std::filesystem::path& cacheDir, std::string* error = nullptr);

}  // namespace platform

#pragma once
// Stored data-file names (as written on Windows: relative, with backslashes,
// any letter case) turned into paths of this machine.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// True when the stored name is absolute: it starts with a drive letter
// ("C:\...") or with a slash or backslash.
bool isAbsoluteStoredName(std::string_view storedName);

// Turns a stored name into a path of this machine. Absolute names start at the
// file-system root (a drive letter is dropped, as Linux has one root); other
// names are relative to `base`. Backslashes become '/'. Every component that
// does not exist as written is matched case-insensitively against the entries
// of its folder (the first in byte order when several differ only by case);
// once a component matches nothing, it and the rest are kept as written, so a
// name for a file yet to be saved resolves too. Folder listings are kept
// between calls (any thread) and read anew when their folder changes.
std::filesystem::path resolveDataPath(std::string_view storedName, const std::filesystem::path& base);

// Case-insensitive comparison of file-name components: ASCII letters and the
// Latin-1 letters of UTF-8 (umlauts and accented letters) fold to lower case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform

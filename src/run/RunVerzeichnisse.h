#pragma once
// Where the run writes its passing files: the settings' temporary folder,
// else "Rovu3/" in the system's; and the cleaning of names taken from
// data (train numbers, categories) before they become part of a file name.
#include <string>
#include <string_view>

// The temporary folder with a trailing "/", created when missing.
std::string RunTempVerzeichnis();
// `text` as one plain file-name part: separators and ".." cannot lead out of
// the folder it is put in; an empty text gives "_".
std::string DateinamenTeil(std::string_view text);

#pragma once
// A settings file of "[section]" lines and "name=value" entries, the ini
// alternative to the registry. Section and entry names compare without regard
// to letter case. Every read sees the file as it is on disk now; every write
// replaces the file at once (atomically), creating it when missing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class TIniDatei {
 public:
  explicit TIniDatei(std::filesystem::path pfad) : pfad_(std::move(pfad)) {}

  const std::filesystem::path& Pfad() const { return pfad_; }

  // True when the section holds at least one entry.
  bool SektionVorhanden(std::string_view sektion) const;
  // The entry's text; empty optional when section or entry are missing.
  std::optional<std::string> Lesen(std::string_view sektion, std::string_view name) const;
  // Sets (or adds) the entry, adding the section when missing. False when the
  // file could not be written; it is then unchanged.
  bool Schreiben(std::string_view sektion, std::string_view name, std::string_view wert);

 private:
  std::filesystem::path pfad_;
};

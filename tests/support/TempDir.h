#pragma once
// A fresh folder under the system's temporary folder, removed again with the
// object; tests write their files and registry roots there.
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes a file (creating its folders) and returns its path.
  std::filesystem::path write(const std::string& relative, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

// Removes a folder and everything in it, read-only parts included.
void removeTree(const std::filesystem::path& p);

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& p);

// Points the registry at a temporary folder for the life of the object.
class ScopedRegistryFolder {
 public:
  ScopedRegistryFolder();
  ~ScopedRegistryFolder();
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace testsupport

/*
 * Creates uniquely named scratch folders for tests, fills and reads files in them, and lends one
 * to the registry. Cleanup goes through removeTree, which drops file system errors.
 */
#include "TempDir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("rovu-test-" + std::to_string(rd()));
    std::error_code ec;
    // False also when the name already exists, so a folder left by another run is not adopted; the
    // next attempt draws a new number.
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() { removeTree(path_); }

void removeTree(const fs::path& p) {
  std::error_code ec;
  // Restore write permission first so tests that made folders read-only clean up.
  for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Done before the increment descends, so a locked folder can be entered.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(p, ec);
}

fs::path TempDir::write(const std::string& relative, const std::string& contents) const {
  fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << contents;
  return p;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ScopedRegistryFolder::ScopedRegistryFolder() { platform::setRegistryFolder(dir_.path()); }
// The body runs before dir_ is destroyed, so the registry leaves the folder before it is deleted.
ScopedRegistryFolder::~ScopedRegistryFolder() { platform::resetRegistryFolder(); }

}  // namespace testsupport

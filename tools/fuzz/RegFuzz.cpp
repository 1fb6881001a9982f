// libFuzzer driver for the registry file: any bytes stand in for the file of
// the current user's root. Reading never fails; what was read, once written
// back by a change, reads again to the same keys and values with no line
// the reader cannot take.
// Build and run: scripts/fuzz.sh reg <seconds>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FuzzArbeitsordner.h"
#include "platform/Diagnostics.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace {

fs::path g_folder;
bool g_reported = false;

using Contents = std::map<std::string, std::vector<std::pair<std::string, platform::RegistryValue>>>;

// Every key below `key` with its values, in the order the registry gives.
void collect(const platform::Registry& reg, const std::string& key, Contents& out, int depth) {
  auto& values = out[key];
  for (const std::string& name : reg.valueNames(key)) values.emplace_back(name, *reg.value(key, name));
  if (depth > 600) std::abort();  // deeper than the registry allows
  for (const std::string& sub : reg.subKeys(key)) collect(reg, key.empty() ? sub : key + "\\" + sub, out, depth + 1);
}

// Equal contents; a number that is no number equals another such.
bool same(const Contents& a, const Contents& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.size() != j->second.size()) return false;
    for (size_t k = 0; k < i->second.size(); ++k) {
      const auto& [n1, v1] = i->second[k];
      const auto& [n2, v2] = j->second[k];
      const bool bothNan = v1.type() == platform::RegistryValueType::Double &&
                           v2.type() == platform::RegistryValueType::Double &&
                           std::isnan(std::get<double>(v1.data)) && std::isnan(std::get<double>(v2.data));
      if (n1 != n2 || (!bothNan && !(v1 == v2))) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = FuzzArbeitsordner("regfuzz");
  platform::setRegistryFolder(g_folder);
  platform::setDiagnosticSink([](platform::Severity, const std::string&, const std::string&) { g_reported = true; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh file (new inode) each time, without the damaged copies of the last.
  for (const auto& entry : fs::directory_iterator(g_folder)) fs::remove(entry.path());
  const fs::path file = g_folder / "HKEY_CURRENT_USER.reg";
  std::ofstream(g_folder / "neu", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  fs::rename(g_folder / "neu", file);

  platform::Registry reg(platform::RegistryRoot::CurrentUser);
  Contents before;
  collect(reg, "", before, 0);
  if (!reg.setInteger("Software", "Fuzz", 1)) std::abort();
  Contents read;
  collect(reg, "", read, 0);

  // The file as written reads back without a report, to the same contents.
  fs::rename(file, g_folder / "neu");
  fs::rename(g_folder / "neu", file);
  g_reported = false;
  platform::Registry again(platform::RegistryRoot::CurrentUser);
  Contents back;
  collect(again, "", back, 0);
  if (g_reported || !same(back, read)) std::abort();
  return 0;
}

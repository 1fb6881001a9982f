#include "platform/SessionBus.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace platform {

bool sessionBusUnreachable(const char* address, const char* runtimeDir, const char* searchPath) {
  namespace fs = std::filesystem;
  if (address && *address) return false;
  std::error_code error;
  if (runtimeDir && *runtimeDir && fs::exists(fs::path(runtimeDir) / "bus", error)) return false;
  // The search the bus library's exec makes: an empty entry is the current
  // folder, no path at all the system's default.
  std::string_view rest = searchPath ? searchPath : "/bin:/usr/bin";
  while (true) {
    const size_t end = rest.find(':');
    const std::string_view dir = rest.substr(0, end);
    const fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);
    if (access((folder / "dbus-launch").c_str(), X_OK) == 0) return false;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return true;
}

void skipUnreachableSessionBus() {
  if (sessionBusUnreachable(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"),
                            std::getenv("PATH")))
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace platform

/*
 * Starts threads and turns a failed start into a warning and an empty thread object. Tests can
 * force that failure through a mutex-guarded list of names, which is consulted before each start.
 */
#include "platform/thread/StartThread.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/Diagnostics.h"

namespace platform {
namespace {

std::mutex g_refusalMutex;
std::vector<std::string> g_refusedNames;  // names; "" refuses every thread

bool refused(const std::string& name) {
  std::lock_guard lock(g_refusalMutex);
  return std::any_of(g_refusedNames.begin(), g_refusedNames.end(), [&](const std::string& r) { return r.empty() || r == name; });
}

}  // namespace

std::thread startThread(const std::string& name, const std::string& without, std::function<void()> body) {
  try {
    // Thrown inside the try block, so a forced refusal takes the same path as a real one.
    // Exceptions from the body itself are not caught here.
    if (refused(name)) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
  } catch (const std::exception& e) {
    report(Severity::Warning, e.what(), "Thread \"" + name + "\" konnte nicht gestartet werden; " + without);
  }
  return {};
}

ThreadStartRefusal::ThreadStartRefusal(std::string name) : name_(std::move(name)) {
  std::lock_guard lock(g_refusalMutex);
  g_refusedNames.push_back(name_);
}

ThreadStartRefusal::~ThreadStartRefusal() {
  std::lock_guard lock(g_refusalMutex);
  // Removes one entry only, so two refusals of the same name can overlap.
  g_refusedNames.erase(std::find(g_refusedNames.begin(), g_refusedNames.end(), name_));
}

}  // namespace platform

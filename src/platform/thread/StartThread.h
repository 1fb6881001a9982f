#pragma once
// The one way the program starts a thread of its own. The system may refuse
// one (a limit on tasks reached, no memory): then the refusal is reported,
// naming the thread and what goes without it, and an empty thread (not
// joinable) comes back, so that the caller goes on without it.
#include <functional>
#include <string>
#include <thread>

namespace platform {

// Runs `body` on a new thread. `name`: the thread as the report names it;
// `without`: what the program does without it, for the report.
std::thread startThread(const std::string& name, const std::string& without, std::function<void()> body);

// For tests: while one lives, every start of a thread named `name` (of any
// thread, when empty) is refused as when the system has no task left. Any
// thread may start threads meanwhile.
class ThreadStartRefusal {
 public:
  explicit ThreadStartRefusal(std::string name = {});
  ~ThreadStartRefusal();
  ThreadStartRefusal(const ThreadStartRefusal&) = delete;
  ThreadStartRefusal& operator=(const ThreadStartRefusal&) = delete;

 private:
  std::string name_;
};

}  // namespace platform

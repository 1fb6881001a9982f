// The serial backend of Linux: the ttys that sysfs backs with a driver,
// their modem lines driven through ioctls.
#include "platform/input/SerialLines.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform::input {

namespace {

namespace fs = std::filesystem;

class TtyLines final : public SerialLines {
 public:
  explicit TtyLines(int fd) : fd_(fd) {}
  ~TtyLines() override { ::close(fd_); }
  bool setDtr(bool on) override { return line(TIOCM_DTR, on); }
  bool setRts(bool on) override { return line(TIOCM_RTS, on); }
  std::optional<bool> cts() override {
    int status = 0;
    if (::ioctl(fd_, TIOCMGET, &status) < 0) return std::nullopt;
    return (status & TIOCM_CTS) != 0;
  }

 private:
  bool line(int bit, bool on) { return ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0; }
  int fd_;
};

// "ttyS10" after "ttyS9"; "ttyACM0" before "ttyS0".
bool naturalLess(const std::string& a, const std::string& b) {
  const size_t da = a.find_first_of("0123456789"), db = b.find_first_of("0123456789");
  const std::string pa = a.substr(0, da), pb = b.substr(0, db);
  if (pa != pb) return pa < pb;
  const long na = da == std::string::npos ? -1 : std::strtol(a.c_str() + da, nullptr, 10);
  const long nb = db == std::string::npos ? -1 : std::strtol(b.c_str() + db, nullptr, 10);
  return na < nb;
}

class TtyBackend final : public SerialBackend {
 public:
  std::vector<std::string> ports() override {
    std::vector<std::string> names;
    // A list of the user's (or a test's) in place of every port the
    // machine has, so that no other device's lines are toggled.
    if (const char* chosen = std::getenv(kPortsVariable)) {
      std::string list = chosen;
      for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
      }
      return names;
    }
    std::error_code ec;
    // Virtual terminals and ptys have no driver of a device behind them.
    for (fs::directory_iterator it("/sys/class/tty", ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code e;
      if (fs::exists(it->path() / "device" / "driver", e)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
  }

  bool portsChosen() const override { return std::getenv(kPortsVariable) != nullptr; }

  std::unique_ptr<SerialLines> open(const std::string& port, std::string& error) override {
    const std::string path = !port.empty() && port[0] == '/' ? port : "/dev/" + port;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = path + ": " + std::strerror(errno);
      return nullptr;
    }
    termios t{};
    int status = 0;
    bool ok = ::tcgetattr(fd, &t) == 0;
    if (ok) {
      ::cfmakeraw(&t);
      ::cfsetispeed(&t, B9600);
      ::cfsetospeed(&t, B9600);
      t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
      t.c_cflag |= CS8 | CLOCAL | CREAD;
      t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
      t.c_cc[VMIN] = 0;
      t.c_cc[VTIME] = 0;
      ok = ::tcsetattr(fd, TCSANOW, &t) == 0;
    }
    // A port without modem lines (a pty, a console) cannot carry the desk.
    if (ok) ok = ::ioctl(fd, TIOCMGET, &status) == 0;
    if (!ok) {
      error = path + ": " + std::strerror(errno);
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<TtyLines>(fd);
  }
};

SerialBackend* installedSerialLines = nullptr;

}  // namespace

SerialBackend& serialBackend() {
  static TtyBackend tty;
  return installedSerialLines ? *installedSerialLines : tty;
}

void setSerialBackend(SerialBackend* backend) { installedSerialLines = backend; }

}  // namespace platform::input

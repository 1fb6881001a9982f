#include "platform/net/Tcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/net/Displacement.h"
#include "platform/thread/StartThread.h"

namespace platform::net {

namespace {

std::string errorText(int code) {
  char buffer[256];
  return strerror_r(code, buffer, sizeof buffer);
}

bool parseIPv4(const std::string& address, sockaddr_in& out) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

}  // namespace

void lowerThreadPriority(int nice) {
  const auto self = static_cast<id_t>(::gettid());
  errno = 0;
  const int now = ::getpriority(PRIO_PROCESS, self);
  if (errno == 0) ::setpriority(PRIO_PROCESS, self, std::min(now + nice, 19));
}

void setThreadName(const char* name) {
  char kurz[16];
  std::snprintf(kurz, sizeof kurz, "%s", name);
  pthread_setname_np(pthread_self(), kurz);
}

// ---- TcpStream ----

TcpStream::TcpStream(int fd) : fd_(fd) {
  const int an = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &an, sizeof an);
}

TcpStream::~TcpStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<TcpStream> TcpStream::connect(const std::string& address, uint16_t port, std::string& error) {
  sockaddr_in ziel{};
  if (!parseIPv4(address, ziel)) {
    error = "not an IPv4 address: " + address;
    return nullptr;
  }
  ziel.sin_port = htons(port);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = errorText(errno);
    return nullptr;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel) != 0) {
    error = errorText(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<TcpStream>(fd);
}

void TcpStream::setReadDeadline(std::chrono::steady_clock::time_point at) {
  deadline_ = at == std::chrono::steady_clock::time_point::max() ? 0 : std::max<int64_t>(at.time_since_epoch().count(), 1);
}

void TcpStream::setReadDeadline(std::chrono::milliseconds fromNow) {
  setReadDeadline(fromNow.count() == 0 ? std::chrono::steady_clock::time_point::max()
                                       : std::chrono::steady_clock::now() + fromNow);
}

bool TcpStream::waitReadable() {
  const int64_t deadline = deadline_;
  if (deadline == 0) return true;
  for (;;) {
    const auto left = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(deadline)) -
                      std::chrono::steady_clock::now();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    if (ms <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(ms, 1000)));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
    if (shut_) return false;
  }
}

ssize_t TcpStream::receive(void* data, size_t n) {
  for (;;) {
    if (shut_) return -1;
    // Under a deadline, bytes already there are taken without a poll first;
    // only a read that would wait waits through poll.
    const bool deadline = deadline_ != 0;
    const ssize_t r = ::recv(fd_, data, n, deadline ? MSG_DONTWAIT : 0);
    if (r >= 0) return r;
    if (errno == EINTR) continue;
    if (!deadline || errno != EAGAIN || !waitReadable()) return -1;  // EWOULDBLOCK is EAGAIN here
  }
}

size_t TcpStream::takeBuffered(uint8_t* data, size_t n) {
  const size_t k = std::min(n, bufferEnd_ - bufferBegin_);
  if (k > 0) std::memcpy(data, buffer_.data() + bufferBegin_, k);
  bufferBegin_ += k;
  return k;
}

size_t TcpStream::readAhead(size_t upTo, bool& more) {
  more = !shut_;
  if (bufferBegin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + bufferBegin_, bufferEnd_ - bufferBegin_);
    bufferEnd_ -= bufferBegin_;
    bufferBegin_ = 0;
  }
  if (buffer_.size() < upTo) buffer_.resize(upTo);
  while (more && bufferEnd_ < upTo) {
    const ssize_t r = ::recv(fd_, buffer_.data() + bufferEnd_, upTo - bufferEnd_, MSG_DONTWAIT);
    if (r > 0) bufferEnd_ += static_cast<size_t>(r);
    else if (r < 0 && errno == EINTR) continue;
    else {
      more = r < 0 && errno == EAGAIN;  // EWOULDBLOCK is EAGAIN here
      break;
    }
  }
  return bufferEnd_;
}

bool TcpStream::readExact(void* data, size_t n) {
  // Once shut down, what is still buffered is not handed out either.
  if (shut_) return false;
  auto* p = static_cast<uint8_t*>(data);
  const size_t k = takeBuffered(p, n);
  p += k;
  n -= k;
  while (n > 0) {
    // A large read goes straight to its place; small ones fill the buffer.
    if (n >= kBufferSize) {
      const ssize_t r = receive(p, n);
      if (r <= 0) return false;
      p += r;
      n -= static_cast<size_t>(r);
      continue;
    }
    if (buffer_.size() < kBufferSize) buffer_.resize(kBufferSize);
    const ssize_t r = receive(buffer_.data(), kBufferSize);
    if (r <= 0) return false;
    bufferBegin_ = 0;
    bufferEnd_ = static_cast<size_t>(r);
    const size_t t = takeBuffered(p, n);
    p += t;
    n -= t;
  }
  return true;
}

size_t TcpStream::readSome(void* data, size_t n) {
  if (shut_) return 0;
  if (const size_t k = takeBuffered(static_cast<uint8_t*>(data), n)) return k;
  const ssize_t r = receive(data, n);
  return r > 0 ? static_cast<size_t>(r) : 0;
}

bool TcpStream::writeAll(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    if (shut_) return false;
    // No SIGPIPE for a peer that went away: the write fails instead.
    const ssize_t r = ::send(fd_, p, n, MSG_NOSIGNAL);
    if (r > 0) {
      p += r;
      n -= static_cast<size_t>(r);
      written_ += static_cast<uint64_t>(r);
    } else if (r < 0 && errno != EINTR) {
      // The send time-out: no byte went out for a step; the watcher says
      // whether to wait on.
      if (errno != EAGAIN) return false;  // EWOULDBLOCK is EAGAIN here
      if (keepWaiting_ && keepWaiting_()) continue;
      writeStalled_ = true;
      return false;
    }
  }
  return true;
}

bool TcpStream::peerClosed() const {
  if (shut_) return true;
  pollfd p{fd_, POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool TcpStream::inputWaiting() const {
  pollfd p{fd_, POLLIN | POLLRDHUP, 0};
  // A peer that closed without a byte has not begun anything.
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0 && (p.revents & POLLRDHUP) == 0;
}

void TcpStream::shutdown() {
  if (!shut_.exchange(true)) ::shutdown(fd_, SHUT_RDWR);
}

void TcpStream::abort() {
  const linger sofort{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &sofort, sizeof sofort);
  shutdown();
}

void TcpStream::setWriteCheck(std::chrono::milliseconds every, std::function<bool()> keepWaiting) {
  keepWaiting_ = std::move(keepWaiting);
  // A blocking send with a time-out returns what it sent when the time
  // runs out, and fails only when it sent nothing in all that time.
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(every.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((every.count() % 1000) * 1000);
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

void TcpStream::setSendBuffer(size_t bytes) {
  const int n = static_cast<int>(std::min<size_t>(bytes, 1u << 30));
  setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &n, sizeof n);
}

void TcpStream::setUnsentLimit(size_t bytes) {
  const int n = static_cast<int>(std::min<size_t>(bytes, 1u << 30));
  setsockopt(fd_, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &n, sizeof n);
}

namespace {
// The socket option that bounds the retransmission interval of one
// connection (Linux 6.15); older headers do not name it.
constexpr int kTcpRtoMaxMs = 44;
// What the system backs off to without it.
constexpr int kRtoMaxMs = 120000;
}  // namespace

bool TcpStream::retryIntervalBounded() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int ms = 2000;
  const bool ok = setsockopt(fd, IPPROTO_TCP, kTcpRtoMaxMs, &ms, sizeof ms) == 0;
  ::close(fd);
  return ok;
}

bool TcpStream::setRetryLimits(std::chrono::milliseconds interval, std::chrono::milliseconds giveUp) {
  // Bounded tries would make the system give up after its count of them
  // within seconds: it gives up by the time instead.
  const auto aufgeben = static_cast<unsigned>(std::min<int64_t>(giveUp.count(), INT32_MAX));
  setsockopt(fd_, IPPROTO_TCP, TCP_USER_TIMEOUT, &aufgeben, sizeof aufgeben);
  const int ms = static_cast<int>(std::clamp<int64_t>(interval.count(), 1000, kRtoMaxMs));
  retryQuick_ = setsockopt(fd_, IPPROTO_TCP, kTcpRtoMaxMs, &ms, sizeof ms) == 0;
  if (retryQuick_) {
    retryInterval_ = ms;
    // Unanswered probes of a shut window are given up after the system's
    // count of them: spread so, that count takes about as long as `giveUp`.
    retrySlow_ = static_cast<int>(std::clamp<int64_t>(giveUp.count() / 12, ms, kRtoMaxMs));
    return true;
  }
  // The next best: the first tries of a connection with little on its way
  // come at the round trip's pace.
  const int an = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_THIN_LINEAR_TIMEOUTS, &an, sizeof an);
  return false;
}

void TcpStream::retryQuickly(bool on) {
  if (retryInterval_ == 0 || on == retryQuick_) return;
  const int ms = on ? retryInterval_ : retrySlow_;
  if (setsockopt(fd_, IPPROTO_TCP, kTcpRtoMaxMs, &ms, sizeof ms) == 0) retryQuick_ = on;
}

bool TcpStream::sendState(SendState& state) const {
  // What the system still holds of the written bytes: not yet sent, or
  // sent and not yet acknowledged.
  int unacknowledged = 0;
  const uint64_t written = written_;
  if (::ioctl(fd_, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged < 0) return false;
  state.outstanding = static_cast<size_t>(unacknowledged);
  state.acknowledged = written - std::min<uint64_t>(written, state.outstanding);
  // A retransmission unanswered, or two probes of a shut window: one probe
  // waits for its answer a round trip even when the peer answers.
  tcp_info info{};
  socklen_t laenge = sizeof info;
  state.unanswered = false;
  state.windowShut = false;
  state.sinceAnswer = std::chrono::milliseconds(0);
  if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &laenge) == 0 &&
      laenge >= offsetof(tcp_info, tcpi_last_ack_recv) + sizeof info.tcpi_last_ack_recv) {
    state.unanswered = info.tcpi_retransmits > 0 || info.tcpi_probes > 1;
    state.sinceAnswer = std::chrono::milliseconds(info.tcpi_last_ack_recv);
    state.windowShut = state.outstanding > 0 && info.tcpi_unacked == 0;
  }
  return true;
}

std::chrono::milliseconds TcpStream::silentFor() const {
  // The system stamps a connection's last received bytes, and stamps a new
  // one as it is made.
  tcp_info info{};
  socklen_t laenge = sizeof info;
  if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &laenge) != 0 ||
      laenge < offsetof(tcp_info, tcpi_last_data_recv) + sizeof info.tcpi_last_data_recv)
    return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(info.tcpi_last_data_recv);
}

void TcpStream::setReceiveTimeout(std::chrono::milliseconds t) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(t.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((t.count() % 1000) * 1000);
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

namespace {

bool peerOf(int fd, sockaddr_in& a) {
  socklen_t len = sizeof a;
  return getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0;
}

std::string addressText(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return text;
}

}  // namespace

std::string TcpStream::peer() const {
  sockaddr_in a{};
  if (!peerOf(fd_, a)) return "?";
  return addressText(a) + ":" + std::to_string(ntohs(a.sin_port));
}

std::string TcpStream::peerAddress() const {
  sockaddr_in a{};
  return peerOf(fd_, a) ? addressText(a) : "?";
}

std::vector<std::string> localAddresses() {
  std::vector<std::string> liste;
  ifaddrs* alle = nullptr;
  if (getifaddrs(&alle) != 0) return liste;
  for (ifaddrs* i = alle; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
    if (std::find(liste.begin(), liste.end(), text) == liste.end()) liste.emplace_back(text);
  }
  freeifaddrs(alle);
  return liste;
}

size_t raiseDescriptorLimit(size_t n) {
  rlimit r{};
  if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return 0;
  if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur < n) {
    r.rlim_cur = r.rlim_max == RLIM_INFINITY ? n : std::min<rlim_t>(n, r.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &r);
    ::getrlimit(RLIMIT_NOFILE, &r);
  }
  return r.rlim_cur == RLIM_INFINITY ? n : static_cast<size_t>(r.rlim_cur);
}

// ---- TcpServer ----

TcpServer::~TcpServer() { stop(); }

bool TcpServer::start(const std::vector<std::string>& addresses, uint16_t port, Handler handler,
                      std::string& error) {
  stop();
  error.clear();
  port_ = port;
  for (const std::string& address : addresses) {
    sockaddr_in a{};
    if (!parseIPv4(address, a)) {
      error = "not an IPv4 address: " + address;
      break;
    }
    a.sin_port = htons(port_);
    // Never blocking: the accept thread takes what is there and goes on.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      error = address + ": " + errorText(errno);
      break;
    }
    const int an = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &an, sizeof an);
    // A long queue: while the server takes no newcomer, they wait there
    // connected, and a desk's hello comes, instead of the system dropping
    // their connection attempts and making them try again seconds later.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      error = address + ":" + std::to_string(port_) + ": " + errorText(errno);
      ::close(fd);
      break;
    }
    listeners_.push_back(fd);
    if (port_ == 0) {
      // Every further address takes the port the system chose for the first.
      socklen_t len = sizeof a;
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
      port_ = ntohs(a.sin_port);
    }
  }
  if (error.empty() && listeners_.empty()) error = "no address to listen on";
  wakeFd_ = error.empty() ? eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
  epollFd_ = wakeFd_ >= 0 ? epoll_create1(EPOLL_CLOEXEC) : -1;
  for (int fd : listeners_) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    if (epollFd_ >= 0 && epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) != 0) error = errorText(errno);
  }
  if (error.empty() && epollFd_ >= 0) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = wakeFd_;
    if (epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &e) != 0) error = errorText(errno);
  }
  if (!error.empty() || wakeFd_ < 0 || epollFd_ < 0) {
    if (error.empty()) error = errorText(errno);
    for (int fd : listeners_) ::close(fd);
    listeners_.clear();
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
    wakeFd_ = epollFd_ = -1;
    return false;
  }
  handler_ = std::move(handler);
  stopping_ = false;
  active_ = true;
  acceptThread_ = startThread("TCP-Annahme", "der Server nimmt keine Verbindungen an", [this] { acceptLoop(); });
  if (acceptThread_.joinable()) return true;
  error = "no thread to accept connections";
  active_ = false;
  for (int fd : listeners_) ::close(fd);
  listeners_.clear();
  ::close(wakeFd_);
  ::close(epollFd_);
  wakeFd_ = epollFd_ = -1;
  return false;
}

void TcpServer::acceptLoop() {
  setThreadName("TCP-Annahme");
  std::vector<epoll_event> events(256);
  // While newcomers cannot be taken (every waiting place held and none past
  // its grace, or no descriptor to be had), the listeners are not watched:
  // they stay readable, and watched they would end every wait at once.
  bool watching = true;
  Taken blocked = Taken::AllThere;
  Clock::time_point retry = Clock::time_point::max();
  auto reaped = Clock::now();
  std::vector<int> ready;
  while (!stopping_) {
    // The next moment something can change without an event: a grace or
    // deadline running out, admission to ask again; ended connections are
    // joined at least every second.
    const auto now = Clock::now();
    auto next = now + std::chrono::seconds(1);
    if (!watching) next = std::min(next, retry);
    if (admitWaits_) next = std::min(next, admitRetry_);
    if (waiting_.places > 0) next = std::min(next, nextDeadline_);
    const uint64_t departed = departed_;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    const int n = epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()),
                             static_cast<int>(std::clamp<int64_t>(wait, 0, 1000)));
    if (stopping_) break;
    bool woken = false;
    ready.clear();
    for (int i = 0; i < std::max(n, 0); ++i) {
      const int fd = events[static_cast<size_t>(i)].data.fd;
      if (fd == wakeFd_) {
        uint64_t count;
        [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &count, sizeof count);
        woken = true;
        continue;
      }
      const auto w = waiterOf_.find(fd);
      if (w == waiterOf_.end()) ready.push_back(fd);
      else judge(w->second);
    }
    const auto later = Clock::now();
    // Connections that ended have woken this thread.
    if (woken || n == 0 || later - reaped >= std::chrono::seconds(1)) {
      reapFinished();
      reaped = later;
    }
    if (waiting_.places > 0 && later >= nextDeadline_) dropLate(later);
    startReady();
    // Newcomers: from the listeners that woke while watched; from all once
    // a waiting place may have come free, a descriptor may have (a
    // connection ended), or the time to try again has come.
    if (!watching &&
        (departed_ != departed || (woken && blocked == Taken::NoDescriptors) || later >= retry))
      ready = listeners_;
    // Only a try tells whether newcomers can be taken now.
    if (!ready.empty()) {
      blocked = Taken::AllThere;
      for (int fd : ready) {
        const Taken t = acceptWaiting(fd);
        if (t != Taken::AllThere) blocked = t;
      }
      const bool take = blocked == Taken::AllThere;
      if (take != watching) watchListeners(take);
      watching = take;
      // Out of descriptors: one may come free anywhere in the program.
      retry = blocked == Taken::NoDescriptors ? Clock::now() + std::chrono::milliseconds(100)
                                              : nextGraceEnd(Clock::now());
    }
  }
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    const auto following = std::next(it);
    waiterOf_.erase(it->stream->fd());
    waiters_.erase(it);
    it = following;
  }
  for (auto& q : readyFds_) q.clear();
  latestSince_.clear();
  waitingCount_ = 0;
}

void TcpServer::dropLate(Clock::time_point now) {
  nextDeadline_ = Clock::time_point::max();
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    const auto following = std::next(it);
    if (!it->whole()) {
      if (now - it->since >= waiting_.deadline)
        drop(it, it->state == Waiter::State::Silent
                     ? "binnen " + std::to_string(waiting_.deadline.count()) + " ms nichts gesendet"
                     : waiting_.firstMessage + " nicht binnen " + std::to_string(waiting_.deadline.count()) +
                           " ms vollständig");
      else nextDeadline_ = std::min(nextDeadline_, it->since + waiting_.deadline);
    }
    it = following;
  }
}

void TcpServer::watchListeners(bool on) {
  for (int fd : listeners_) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    epoll_ctl(epollFd_, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, fd, &e);
  }
}

TcpServer::Clock::time_point TcpServer::nextGraceEnd(Clock::time_point now) const {
  auto next = Clock::time_point::max();
  for (const Waiter& w : waiters_)
    if (!w.whole()) next = std::min(next, std::max(w.since + waiting_.grace, now));
  return next;
}

TcpServer::Taken TcpServer::acceptWaiting(int listener) {
  const bool wait = waiting_.places > 0;
  for (;;) {
    if (stopping_) return Taken::AllThere;
    if (wait && waiters_.size() >= waiting_.places) {
      // All held: for a newcomer that is there, the one silent longest goes
      // once past its grace; while none may go, newcomers stay in the
      // system's queue.
      pollfd p{listener, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) return Taken::AllThere;
      const auto now = Clock::now();
      // One whose message is whole waits only for its thread: it is not silent.
      auto silent = silentLongest(waiters_.begin(), waiters_.end(), now, waiting_.grace, [now](const Waiter& w) {
        return w.whole() ? now : w.since;
      });
      if (silent == waiters_.end() || silent->whole()) return Taken::NoRoom;
      drop(silent, "verdrängt, alle " + std::to_string(waiting_.places) + " Plätze für wartende Verbindungen belegt");
    }
    // Without a waiting set, one connection at a time waits for admission.
    if (!wait && !waiters_.empty()) return Taken::NoRoom;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
    if (fd < 0)
      return errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM ? Taken::NoDescriptors
                                                                                         : Taken::AllThere;
    auto stream = std::make_shared<TcpStream>(fd);
    // Silent since its connect, also while it waited in the system's queue;
    // never before one taken earlier from the same queue.
    auto& latest = latestSince_[listener];
    latest = std::max(latest, Clock::now() - std::min(stream->silentFor(), waiting_.deadline));
    const auto it = waiters_.insert(waiters_.end(), Waiter{stream, latest});
    waiterOf_[fd] = it;
    ++waitingCount_;
    nextDeadline_ = std::min(nextDeadline_, it->since + waiting_.deadline);
    if (!wait) becomeReady(it, Waiter::State::Whole);
    // What came while it waited in the system's queue is looked at at once.
    if (wait) judge(it);
    if (wait && waiterOf_.count(fd) && !it->ready()) {
      epoll_event e{};
      e.events = EPOLLIN | EPOLLRDHUP;
      e.data.fd = fd;
      it->watched = epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) == 0;
      // Not to be watched: a thread reads it.
      if (!it->watched) becomeReady(it, Waiter::State::Broken);
    }
    startReady();
  }
}

void TcpServer::judge(WaiterIt w) {
  const auto unwatch = [&] {
    if (w->watched) epoll_ctl(epollFd_, EPOLL_CTL_DEL, w->stream->fd(), nullptr);
    w->watched = false;
  };
  if (!waiting_.needs) {
    // Its first byte is message enough; it stays in the socket for the
    // handler. A peer that closed without a byte has begun nothing.
    uint8_t b;
    const ssize_t r = ::recv(w->stream->fd(), &b, 1, MSG_PEEK | MSG_DONTWAIT);
    if (r > 0) {
      becomeReady(w, Waiter::State::Whole);
      unwatch();
    } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
      drop(w, "Verbindung ohne ein Byte beendet");
    }
    return;
  }
  bool more = true;
  const size_t have = w->stream->readAhead(waiting_.readAhead, more);
  if (have >= w->need) {
    w->need = waiting_.needs(w->stream->buffered(), have);
    if (w->need == 0) becomeReady(w, Waiter::State::Whole);
    else if (w->need == SIZE_MAX && waiting_.refused) {
      // Refused from its bytes alone: a flood of broken first messages
      // costs no thread, and no place a whole one waits for.
      drop(w, waiting_.refused(w->stream->buffered(), have));
      return;
    } else if (w->need == SIZE_MAX) {
      becomeReady(w, Waiter::State::Broken);
    }
  }
  if (!w->ready() && have >= waiting_.readAhead) becomeReady(w, Waiter::State::Broken);
  if (w->ready()) {
    unwatch();
    return;
  }
  if (!more) {
    drop(w, have == 0 ? "Verbindung ohne ein Byte beendet"
                      : "Verbindung beendet, ehe " + waiting_.firstMessage + " vollständig war");
    return;
  }
  if (have > 0) w->state = Waiter::State::Begun;
}

void TcpServer::becomeReady(WaiterIt w, Waiter::State state) {
  w->state = state;
  readyFds_[state == Waiter::State::Whole ? 0 : 1].push_back(w->stream->fd());
}

void TcpServer::startReady() {
  admitWaits_ = false;
  admitRetry_ = Clock::time_point::max();
  for (size_t pass = 0; pass < 2; ++pass) {
    auto& queue = readyFds_[pass];
    while (!queue.empty()) {
      // A descriptor that is gone, or taken by another connection since.
      const auto w = waiterOf_.find(queue.front());
      if (w == waiterOf_.end() || w->second->state != (pass == 0 ? Waiter::State::Whole : Waiter::State::Broken)) {
        queue.pop_front();
        continue;
      }
      // With a waiting set, one that is ready waits for a thread while all
      // are taken, rather than being closed and coming again at once:
      // threads of connections that have just ended count until they are
      // joined (an ending one wakes the accepting thread).
      if (waiting_.places > 0 && connectionCount() >= maxConnections_) {
        reapFinished();
        if (connectionCount() >= maxConnections_) {
          admitWaits_ = true;
          return;
        }
      }
      if (admission_ && !admission_(admitRetry_)) {
        admitWaits_ = true;
        return;
      }
      queue.pop_front();
      const WaiterIt it = w->second;
      auto stream = std::move(it->stream);
      waiterOf_.erase(w);
      waiters_.erase(it);
      --waitingCount_;
      ++departed_;
      startConnection(std::move(stream));
    }
  }
}

void TcpServer::drop(WaiterIt w, const std::string& why) {
  const int fd = w->stream->fd();
  if (w->watched) epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
  if (waiting_.dropped) waiting_.dropped(*w->stream, why);
  waiterOf_.erase(fd);
  waiters_.erase(w);  // the stream closes its socket
  --waitingCount_;
  ++departed_;
}

void TcpServer::wake() {
  std::lock_guard lock(wakeMutex_);
  if (wakeFd_ < 0) return;
  const uint64_t eins = 1;
  [[maybe_unused]] const ssize_t r = ::write(wakeFd_, &eins, sizeof eins);
}

void TcpServer::startConnection(std::shared_ptr<TcpStream> stream) {
  const auto nichtGenommen = [&] {
    if (admission_ && notTaken_) notTaken_();
  };
  std::lock_guard lock(mutex_);
  if (stopping_ || connections_.size() >= maxConnections_) {
    ++refused_;
    nichtGenommen();
    return;  // the stream closes its socket
  }
  Connection& c = connections_.emplace_back();
  c.stream = std::move(stream);
  c.thread = startThread("TCP/IP-Empfangs-Thread", "die Verbindung von " + c.stream->peer() + " wird abgewiesen",
                         [this, &c] {
                           // Whatever a peer sends, reading it must not take the cores from
                           // the program's own frames: connection threads come after them.
                           lowerThreadPriority(kConnectionNice);
                           handler_(c.stream);
                           c.stream->shutdown();
                           c.done = true;
                           // Its thread counts until joined: the accepting thread joins it now.
                           wake();
                         });
  if (!c.thread.joinable()) {
    ++refused_;
    nichtGenommen();
    connections_.pop_back();  // the stream closes its socket
  }
}

void TcpServer::reapFinished() {
  std::list<Connection> fertig;
  {
    std::lock_guard lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      auto following = std::next(it);
      if (it->done) fertig.splice(fertig.end(), connections_, it);
      it = following;
    }
  }
  for (Connection& c : fertig) c.thread.join();
}

void TcpServer::stop() {
  if (!active_ && !acceptThread_.joinable()) return;
  stopping_ = true;
  wake();
  if (acceptThread_.joinable()) acceptThread_.join();
  for (int fd : listeners_) ::close(fd);
  listeners_.clear();
  if (epollFd_ >= 0) ::close(epollFd_);
  epollFd_ = -1;
  // Sockets first, so no connection thread stays blocked in a read or write.
  std::list<Connection> alle;
  {
    std::lock_guard lock(mutex_);
    for (Connection& c : connections_) c.stream->shutdown();
    alle.splice(alle.end(), connections_);
  }
  for (Connection& c : alle) c.thread.join();
  {
    // Connection threads wake it as they end: it goes once they are joined.
    std::lock_guard lock(wakeMutex_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    wakeFd_ = -1;
  }
  active_ = false;
}

size_t TcpServer::connectionCount() const {
  std::lock_guard lock(mutex_);
  return connections_.size();
}

}  // namespace platform::net

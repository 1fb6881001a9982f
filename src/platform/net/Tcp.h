#pragma once
// TCP over POSIX sockets: a connected stream, a server that binds several
// addresses at one port and runs each accepted connection in a thread of its
// own (once its first bytes have come, when it keeps a waiting set), and the
// machine's local IPv4 addresses. Stopping the server shuts
// every connection's socket down before it joins the connection's thread, so
// a peer that stalls can never hold the stop.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <unordered_map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "platform/net/Stream.h"

namespace platform::net {

class TcpStream : public Stream {
 public:
  // Takes a connected socket.
  explicit TcpStream(int fd);
  ~TcpStream() override;
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  // Connects to an IPv4 address; none (and `error`) when it cannot.
  static std::unique_ptr<TcpStream> connect(const std::string& address, uint16_t port, std::string& error);

  // Reads come through a buffer of the stream's own, so a peer's many small
  // items cost a call into the system per buffer, not per item.
  bool readExact(void* data, size_t n) override;
  bool writeAll(const void* data, size_t n) override;
  // Reads what is there, up to `n` bytes, waiting for at least one; 0 at the end.
  size_t readSome(void* data, size_t n);
  // Takes what has come, without waiting, into the stream's own buffer until
  // it holds `upTo` bytes, for later reads to hand out; what it holds then.
  // `more` is false once the peer has closed or the connection failed.
  size_t readAhead(size_t upTo, bool& more);
  // What the stream's own buffer holds and no read has handed out yet.
  const uint8_t* buffered() const { return buffer_.data() + bufferBegin_; }
  // Both directions end; the socket itself is closed with the object.
  void shutdown() override;
  // The same, and the close resets the connection: unsent bytes are dropped
  // at once instead of waiting, with the system's memory they hold, for a
  // peer that may never take them.
  void abort() override;
  bool isOpen() const override { return !shut_; }
  bool peerClosed() const override;
  // Looks at the socket alone, so any thread may ask: what a read has taken
  // into the stream's own buffer does not count.
  bool inputWaiting() const override;
  // A read that waits longer fails (0: no limit).
  void setReceiveTimeout(std::chrono::milliseconds t);
  void setReadDeadline(std::chrono::steady_clock::time_point at) override;
  void setWriteCheck(std::chrono::milliseconds every, std::function<bool()> keepWaiting) override;
  bool writeStalled() const override { return writeStalled_; }
  bool sendState(SendState& state) const override;
  // How long the peer has sent nothing: since its last bytes, or since the
  // connection was made when none came (zero when the system does not tell).
  std::chrono::milliseconds silentFor() const;
  // Bounds what the system queues for the peer (SO_SNDBUF).
  void setSendBuffer(size_t bytes);
  // Bounds what the system holds that it has not yet sent (TCP_NOTSENT_LOWAT):
  // the rest waits with the writer, where it can still be replaced by newer.
  void setUnsentLimit(size_t bytes);
  // The system tries again to reach a peer that does not answer at most
  // `interval` apart (not backing off to minutes), while retryQuickly is
  // on (else further apart, so that its count of unanswered probes of a
  // shut window lasts about `giveUp`), and gives the connection up once
  // what it sent has gone unacknowledged for `giveUp`. False when this system cannot bound the
  // interval (Linux before 6.15): it then backs off, linearly only for its
  // first few tries.
  bool setRetryLimits(std::chrono::milliseconds interval, std::chrono::milliseconds giveUp);
  void retryQuickly(bool on) override;
  // Whether this system lets a connection bound its retry interval.
  static bool retryIntervalBounded();
  // The same, this much time from now (0: no deadline).
  void setReadDeadline(std::chrono::milliseconds fromNow);
  // The peer's address and port as text.
  std::string peer() const;
  // The peer's address alone ("?" when unknown).
  std::string peerAddress() const;
  // Reading from it directly passes by what the stream has buffered.
  int fd() const { return fd_; }

 private:
  bool waitReadable();
  // One recv: what is there, waiting under the deadline; -1 on failure.
  ssize_t receive(void* data, size_t n);
  // Hands out buffered bytes, up to `n`; how many.
  size_t takeBuffered(uint8_t* data, size_t n);
  static constexpr size_t kBufferSize = 16 * 1024;
  int fd_;
  std::vector<uint8_t> buffer_;  // made with the first small read or read ahead
  size_t bufferBegin_ = 0, bufferEnd_ = 0;
  std::atomic<bool> shut_{false};
  std::atomic<bool> writeStalled_{false};
  // Set before the writing thread starts writing.
  std::function<bool()> keepWaiting_;
  // Bytes handed to the system so far.
  std::atomic<uint64_t> written_{0};
  // steady_clock ticks; 0: none.
  std::atomic<int64_t> deadline_{0};
  // The retry interval set (0: none), the one while a shut window's probes
  // go unanswered, and whether the first is in force now; the writing
  // thread's own.
  int retryInterval_ = 0, retrySlow_ = 0;
  bool retryQuick_ = false;
};

// The thread's name for debuggers (at most 15 characters are kept).
void setThreadName(const char* name);

// Lowers the calling thread's priority by `nice` steps (as far as 19).
void lowerThreadPriority(int nice);

// The IPv4 addresses of this machine's interfaces, loopback included.
std::vector<std::string> localAddresses();

// Raises the process's limit of open descriptors to `n` where the system
// allows; the limit then in force.
size_t raiseDescriptorLimit(size_t n);

class TcpServer {
 public:
  using Clock = std::chrono::steady_clock;
  // Runs in the accepted connection's own thread; the connection ends when
  // it returns.
  using Handler = std::function<void(const std::shared_ptr<TcpStream>&)>;

  TcpServer() = default;
  ~TcpServer();
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  // Listens on `port` of each address. True when every address was bound;
  // else nothing listens and `error` says which failed and why.
  bool start(const std::vector<std::string>& addresses, uint16_t port, Handler handler, std::string& error);
  // Stops listening, shuts every connection down and waits for their threads.
  // Must not be called from a connection's thread.
  void stop();
  bool active() const { return active_; }
  // The port bound (the system's choice when 0 was asked for).
  uint16_t port() const { return port_; }
  size_t connectionCount() const;
  // More connections at once than this are closed as they come.
  void setMaxConnections(size_t n) { maxConnections_ = n; }
  size_t refusedConnections() const { return refused_; }
  // Asked before a connection gets its thread; while it says no, the
  // connection waits (see below) or, without a waiting set, newcomers wait
  // in the system's queue. A no names in `retry` when to ask again
  // (Clock::time_point::max(): once wake() is called). `notTaken` follows a
  // yes that brought no connection to a handler (set both before start).
  void setAdmission(std::function<bool(Clock::time_point& retry)> admit, std::function<void()> notTaken) {
    admission_ = std::move(admit);
    notTaken_ = std::move(notTaken);
  }
  // Connections taken from the system's queue as fast as they come, which
  // wait without a thread of their own until their first message has come:
  // only then does each get its thread and the handler, those whose first
  // message is whole first. At most `places` wait at once; when all are
  // held, a newcomer displaces the one silent longest once it has waited
  // `grace` (counted from its connect, whatever it has sent since) without
  // its first message being whole, also one that waits for a thread with a
  // broken message; while none has, newcomers stay in the system's queue.
  // One whose first message is not whole by `deadline` is closed.
  // `dropped` hears on the accept thread of each one closed and why. With
  // `needs`, a connection's bytes are taken into its stream as they come,
  // up to `readAhead`, and `needs` tells from those how many its first
  // message needs at least: 0 when it is whole, SIZE_MAX when it never can
  // be (it breaks a bound). With `refused`, a broken one is closed at once
  // on the accept thread, without a thread of its own, and `dropped` hears
  // the reason `refused` gives from its bytes; without, the handler may read
  // and refuse it. A broken one, or one that has brought `readAhead` bytes
  // without a whole message, gets its thread after the whole ones. Without
  // `needs` a connection's first byte makes its message whole. No places:
  // each connection gets its thread at once (set before start).
  // `firstMessage` names the message in the reasons given.
  struct Waiting {
    size_t places = 0;
    std::chrono::milliseconds grace{1000};
    std::chrono::milliseconds deadline{30000};
    std::function<void(const TcpStream&, const std::string& why)> dropped;
    std::function<size_t(const uint8_t* data, size_t n)> needs;
    std::function<std::string(const uint8_t* data, size_t n)> refused = {};
    size_t readAhead = 4096;
    std::string firstMessage = "erste Nachricht";
  };
  void setWaiting(Waiting w) { waiting_ = std::move(w); }
  // Connections waiting for their first message or for admission now.
  size_t waitingCount() const { return waitingCount_; }
  // What kept the accepting thread from taking newcomers has changed (a
  // place was freed): it looks again. Any thread may call it.
  void wake();
  // How far each connection's thread lowers its priority below the server's.
  static constexpr int kConnectionNice = 10;

 private:
  struct Connection {
    std::shared_ptr<TcpStream> stream;
    std::thread thread;
    std::atomic<bool> done{false};
  };
  // A connection taken from the system's queue that has no thread yet.
  struct Waiter {
    std::shared_ptr<TcpStream> stream;
    Clock::time_point since;  // silent since: its connect
    // Nothing came yet, some bytes, a whole first message, or one that
    // cannot be whole: broken, or as long as is read ahead without an end.
    enum class State { Silent, Begun, Whole, Broken } state = State::Silent;
    size_t need = 1;  // bytes its first message needs at least
    bool watched = false;
    bool ready() const { return state == State::Whole || state == State::Broken; }
    // Whole: it waits only for its thread, and is neither silent nor late.
    bool whole() const { return state == State::Whole; }
  };
  using WaiterIt = std::list<Waiter>::iterator;
  // What taking from a listener came to.
  enum class Taken { AllThere, NoRoom, NoDescriptors };
  void acceptLoop();
  void reapFinished();
  // Takes what a listener holds while there is room.
  Taken acceptWaiting(int listener);
  // Looks at what a waiting connection has sent: it may be ready for its
  // thread, or gone.
  void judge(WaiterIt w);
  // Gives ready connections their threads, the whole ones first, oldest
  // first, while admitted; notes whether one waits for admission or a
  // thread, and when to ask again at the latest.
  void startReady();
  // Hands the connection to a thread of its own running the handler.
  void startConnection(std::shared_ptr<TcpStream> stream);
  void drop(WaiterIt w, const std::string& why);
  void watchListeners(bool on);
  // The earliest moment a waiting connection's grace runs out; max() when
  // none will.
  Clock::time_point nextGraceEnd(Clock::time_point now) const;
  // Closes those whose first message is not whole by their deadline.
  void dropLate(Clock::time_point now);
  // It waits for its thread now, in the queue of its kind.
  void becomeReady(WaiterIt w, Waiter::State state);

  Waiting waiting_;
  int epollFd_ = -1;
  std::list<Waiter> waiters_;  // in the order they came
  std::unordered_map<int, WaiterIt> waiterOf_;
  std::atomic<size_t> waitingCount_{0};
  // Waiters gone so far, closed or handed on; whether one that is ready
  // waits to be admitted, and until when at the latest.
  uint64_t departed_ = 0;
  bool admitWaits_ = false;
  Clock::time_point admitRetry_ = Clock::time_point::max();
  // The descriptors of those ready for their threads, whole ones and broken
  // ones, in the order they became so (one gone since is passed over); the
  // earliest deadline of those not whole, or earlier.
  std::deque<int> readyFds_[2];
  Clock::time_point nextDeadline_ = Clock::time_point::max();

  std::vector<int> listeners_;
  // The latest `since` taken from each listener: its queue hands out
  // connections in the order they came, which the system's stamp, a clock
  // tick coarse, may turn around for two that came a moment apart.
  std::unordered_map<int, Clock::time_point> latestSince_;
  std::mutex wakeMutex_;
  int wakeFd_ = -1;
  std::thread acceptThread_;
  Handler handler_;
  std::function<bool(Clock::time_point&)> admission_;
  std::function<void()> notTaken_;
  std::atomic<bool> active_{false};
  std::atomic<bool> stopping_{false};
  uint16_t port_ = 0;
  size_t maxConnections_ = 256;
  std::atomic<size_t> refused_{0};
  mutable std::mutex mutex_;
  std::list<Connection> connections_;
};

}  // namespace platform::net

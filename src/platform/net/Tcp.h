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
  std::unique_ptr<uint8_t[]> buffer_;  // made with the first small read
  size_t bufferBegin_ = 0, bufferEnd_ = 0;
  std::atomic<bool> shut_{false};
  std::atomic<bool> writeStalled_{false};
  // Set before the writing thread starts writing.
  std::function<bool()> keepWaiting_;
  // Bytes handed to the system so far.
  std::atomic<uint64_t> written_{0};
  // steady_clock ticks; 0: none.
  std::atomic<int64_t> deadline_{0};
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
  // in the system's queue. `notTaken` follows a yes that brought no
  // connection to a handler (set both before start).
  void setAdmission(std::function<bool()> admit, std::function<void()> notTaken) {
    admission_ = std::move(admit);
    notTaken_ = std::move(notTaken);
  }
  // Connections taken from the system's queue as fast as they come, which
  // wait without a thread of their own until their first bytes have come:
  // only then does each get its thread and the handler. At most `places`
  // wait at once; when all are held, a newcomer displaces the one silent
  // longest once it has waited `grace` (counted from its connect); while
  // none has, newcomers stay in the system's queue. One that has sent
  // nothing by `deadline` is closed. `dropped` hears on the accept thread of
  // each one closed and why. No places: each connection gets its thread at
  // once (set before start).
  struct Waiting {
    size_t places = 0;
    std::chrono::milliseconds grace{1000};
    std::chrono::milliseconds deadline{30000};
    std::function<void(const TcpStream&, const std::string& why)> dropped;
  };
  void setWaiting(Waiting w) { waiting_ = std::move(w); }
  // Connections waiting for their first bytes or for admission now.
  size_t waitingCount() const { return waitingCount_; }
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
    std::chrono::steady_clock::time_point since;
    bool begun = false;  // its first bytes have come
  };
  void acceptLoop();
  void reapFinished();
  // Takes what the listeners hold while there is room; false when newcomers
  // must wait in the system's queue.
  bool acceptWaiting(int listener);
  // Gives waiting connections whose bytes have come their threads, oldest
  // first, while admitted; false while one waits for admission.
  bool startBegun();
  // Hands the connection to a thread of its own running the handler.
  void startConnection(std::shared_ptr<TcpStream> stream);
  void drop(std::list<Waiter>::iterator w, const std::string& why);

  Waiting waiting_;
  int epollFd_ = -1;
  std::list<Waiter> waiters_;  // in the order they came
  std::unordered_map<int, std::list<Waiter>::iterator> waiterOf_;
  std::atomic<size_t> waitingCount_{0};

  std::vector<int> listeners_;
  int wakeFd_ = -1;
  std::thread acceptThread_;
  Handler handler_;
  std::function<bool()> admission_;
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

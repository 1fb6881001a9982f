#pragma once
// A UDP socket bound to a free port on loopback, for tests that expect
// datagrams from the program.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace testsupport {

class UdpEmpfaenger {
 public:
  UdpEmpfaenger() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
    if (fd_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &l) == 0) {
      port_ = ntohs(a.sin_port);
    }
  }
  ~UdpEmpfaenger() {
    if (fd_ >= 0) ::close(fd_);
  }
  UdpEmpfaenger(const UdpEmpfaenger&) = delete;
  UdpEmpfaenger& operator=(const UdpEmpfaenger&) = delete;

  // 0 when the socket could not be bound.
  uint16_t Port() const { return port_; }
  // The size of the next datagram, -1 when none came within `ms`.
  ssize_t Empfangen(uint8_t* puffer, size_t groesse, int ms = 30000) {
    timeval warten{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &warten, sizeof warten);
    return ::recv(fd_, puffer, groesse, 0);
  }

 private:
  int fd_;
  uint16_t port_ = 0;
};

}  // namespace testsupport

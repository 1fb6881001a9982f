/*
 * Looks the host up anew for each datagram and sends it from one IPv4 socket, which the first send
 * opens, later sends reuse and the destructor closes.
 */
#include "platform/net/Udp.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::net {

UdpSender::UdpSender() = default;

UdpSender::~UdpSender() {
  if (fd_ >= 0) ::close(fd_);
}

bool UdpSender::send(const std::string& host, uint16_t port, const void* data, size_t n, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* adressen = nullptr;
  const int r = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &adressen);
  if (r != 0 || !adressen) {
    error = "unknown host " + host + ": " + ::gai_strerror(r);
    return false;
  }
  // The socket is not connected, so one descriptor serves changing destinations. If opening fails,
  // fd_ stays negative and the next send tries again.
  if (fd_ < 0) fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  bool ok = false;
  if (fd_ < 0) {
    error = std::string("socket: ") + std::strerror(errno);
  } else {
    const ssize_t w = ::sendto(fd_, data, n, 0, adressen->ai_addr, adressen->ai_addrlen);
    ok = w == static_cast<ssize_t>(n);
    if (!ok) error = std::string("sendto: ") + std::strerror(errno);
  }
  ::freeaddrinfo(adressen);
  return ok;
}

}  // namespace platform::net

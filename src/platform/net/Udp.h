#pragma once
// Sending single UDP datagrams to a host (a name or an IPv4 address) and a
// port. A failed send is reported to the caller; nothing is repeated.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net {

class UdpSender {
 public:
  UdpSender();
  ~UdpSender();
  UdpSender(const UdpSender&) = delete;
  UdpSender& operator=(const UdpSender&) = delete;

  // One datagram of `n` bytes; false and `error` when the host is unknown or
  // the socket refuses it.
  bool send(const std::string& host, uint16_t port, const void* data, size_t n, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace platform::net

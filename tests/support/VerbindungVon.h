#pragma once
// A test client's connection from a loopback address of its choice: every
// 127.x.y.z is this machine, so that peers of different hosts can be had on
// one machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/net/Tcp.h"

namespace testclient {

// Connects from `lokal` to `ziel`:`port`; none when it cannot.
// `empfangsPuffer`: what the socket asks its system to buffer for it (0: the
// system's own choice, which grows as it likes).
inline std::unique_ptr<platform::net::TcpStream> VerbindenVon(const char* lokal, uint16_t port, int empfangsPuffer = 0,
                                                              const char* ziel = "127.0.0.1") {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (empfangsPuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &empfangsPuffer, sizeof empfangsPuffer);
  sockaddr_in von{}, nach{};
  von.sin_family = nach.sin_family = AF_INET;
  nach.sin_port = htons(port);
  if (inet_pton(AF_INET, lokal, &von.sin_addr) != 1 || inet_pton(AF_INET, ziel, &nach.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<const sockaddr*>(&von), sizeof von) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&nach), sizeof nach) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<platform::net::TcpStream>(fd);
}

// The same without waiting for the connection to be taken: the socket comes
// back at once, connected or on its way (the server's queue may be full).
inline std::unique_ptr<platform::net::TcpStream> VerbindenVonOhneWarten(const char* lokal, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  sockaddr_in von{}, nach{};
  von.sin_family = nach.sin_family = AF_INET;
  nach.sin_port = htons(port);
  if (inet_pton(AF_INET, lokal, &von.sin_addr) != 1 || inet_pton(AF_INET, "127.0.0.1", &nach.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<const sockaddr*>(&von), sizeof von) != 0 ||
      (::connect(fd, reinterpret_cast<const sockaddr*>(&nach), sizeof nach) != 0 && errno != EINPROGRESS)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<platform::net::TcpStream>(fd);
}

}  // namespace testclient

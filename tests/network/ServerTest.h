#pragma once
// The server over loopback, with the bare client process, and a test client
// that speaks the wire format byte by byte.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>

#include "TestClient.h"
#include "Warten.h"
#include "network/RovuNetzwerk.h"
#include "platform/net/Tcp.h"

namespace servertest {

using namespace testclient;
using namespace std::chrono_literals;
using platform::net::TcpStream;
using testsupport::Warten;

struct Server : ::testing::Test {
  TRovuNetzwerk netz;
  void SetUp() override {
    // The server's own behaviour, apart from what the client families add.
    netz.ProzessFabrik = [](uint8_t art) { return std::make_unique<TClientProzess>(art, 1000, 16u << 20); };
    netz.FifoErzeugen();
    ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  }
  std::unique_ptr<TcpStream> Verbinden() {
    std::string fehler;
    auto s = TcpStream::connect("127.0.0.1", netz.Port(), fehler);
    EXPECT_TRUE(s) << fehler;
    if (s) s->setReceiveTimeout(testsupport::kFrist);
    return s;
  }
  // Sends `hello`; the acknowledgement that comes back (as many bytes as the
  // server's own acknowledgement has), or what came before the server closed.
  Bytes Anmelden(TcpStream& s, const Bytes& hello) {
    EXPECT_TRUE(s.writeAll(hello.data(), hello.size()));
    Bytes zurueck;
    uint8_t b[256];
    for (size_t n, laenge = Quittung(netz.ProgrammVersion).size(); zurueck.size() < laenge &&
                                                                    (n = s.readSome(b, std::min(sizeof b, laenge - zurueck.size()))) > 0;)
      zurueck.insert(zurueck.end(), b, b + n);
    return zurueck;
  }
  // Sends `hello` and reads until the server closes; true when it closed
  // (or reset, having left bytes of the hello unread) without sending a byte.
  bool OhneAntwortGeschlossen(TcpStream& s, const Bytes& hello) {
    EXPECT_TRUE(s.writeAll(hello.data(), hello.size()));
    uint8_t b;
    ssize_t n;
    do n = ::recv(s.fd(), &b, 1, 0);  // the receive timeout bounds it
    while (n < 0 && errno == EINTR);
    return n == 0 || (n < 0 && errno == ECONNRESET);
  }
  size_t Clients() { return netz.ClientListe().size(); }
  // Steps the network's side of frames until no client is left: how many
  // frames that took, -1 when the clients outlived `grenze`.
  int BilderBisGetrennt(std::chrono::milliseconds grenze = testsupport::kFrist) {
    int frames = 0;
    const bool getrennt = Warten([&] {
      netz.PaketeAusfuehren();
      netz.ZyklischSenden();
      ++frames;
      return Clients() == 0;
    }, grenze);
    return getrennt ? frames : -1;
  }
};

}  // namespace servertest

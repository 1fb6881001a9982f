#pragma once
// The server over loopback, with the bare client process, and a test client
// that speaks the wire format byte by byte.
#include <gtest/gtest.h>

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
    if (s) s->setReceiveTimeout(5000ms);
    return s;
  }
  // Connects and sends `hello`; the bytes that come back until the server closes or 300 ms pass.
  Bytes Anmelden(TcpStream& s, const Bytes& hello, std::chrono::milliseconds warten = 300ms) {
    EXPECT_TRUE(s.writeAll(hello.data(), hello.size()));
    s.setReceiveTimeout(warten);
    Bytes zurueck;
    uint8_t b[256];
    for (size_t n; (n = s.readSome(b, sizeof b)) > 0;) zurueck.insert(zurueck.end(), b, b + n);
    s.setReceiveTimeout(5000ms);
    return zurueck;
  }
  size_t Clients() { return netz.ClientListe().size(); }
  // Steps the network's side of frames until no client is left: how many
  // frames that took, -1 when the clients outlived `grenze`.
  int BilderBisGetrennt(std::chrono::milliseconds grenze = 5000ms) {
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

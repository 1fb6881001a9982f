// A connection has one writer once its send thread runs: the acknowledgement
// of a desk's or trainer station's needs goes out through the send thread
// too. Shown where a write waits: the peer's buffers are full when its needs
// are read, as when it is slow to read what it was sent.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "AusbilderNachrichten.h"
#include "TestClient.h"
#include "VerbindungVon.h"
#include "network/RovuAusbilderProzess.h"
#include "network/RovuFahrpultProzess.h"
#include "network/RovuTCPVerbindung.h"
#include "platform/net/Tcp.h"

namespace {

using namespace std::chrono_literals;
using namespace testclient;
using platform::net::TcpStream;

struct SchreiberFamilie {
  const char* name;
  Bytes bedarf;
  std::function<std::unique_ptr<TClientProzess>()> prozess;
  Bytes quittung;  // the acknowledgement of the needs
};

Bytes BedarfsQuittung(uint16_t familie) {
  return Nachricht().Knoten(familie).Knoten(4).Byte(1, 0).Fertig();
}

TEST(EinSchreiber, TheNeedsAcknowledgementIsWrittenByTheSendThreadWhileAWriteWaits) {
  const std::vector<SchreiberFamilie> familien = {
      {"desk", Nachricht().Knoten(2).Knoten(3).Knoten(0x000A).Wort(1, 1).Fertig(),
       [] { return std::make_unique<TFahrpultProzess>(100, 1u << 20); }, BedarfsQuittung(2)},
      {"trainer", Nachricht().Knoten(3).Knoten(3).Wort(1, 0x000D).Fertig(),
       [] { return std::make_unique<TAusbilderProzess>(100, 1u << 20); }, BedarfsQuittung(3)},
  };
  for (const SchreiberFamilie& f : familien) {
    SCOPED_TRACE(f.name);
    const int hoerer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof a;
    ASSERT_EQ(::bind(hoerer, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(hoerer, 1), 0);
    ASSERT_EQ(::getsockname(hoerer, reinterpret_cast<sockaddr*>(&a), &laenge), 0);
    auto peer = VerbindenVon("127.0.0.1", ntohs(a.sin_port), 4096);
    ASSERT_TRUE(peer);
    auto server = std::make_shared<TcpStream>(::accept4(hoerer, nullptr, nullptr, SOCK_CLOEXEC));
    ::close(hoerer);
    server->setSendBuffer(4096);
    ASSERT_TRUE(peer->writeAll(f.bedarf.data(), f.bedarf.size()));
    // What the server wrote before and the peer has not read fills every
    // buffer on the way: the next write waits.
    std::vector<uint8_t> fuellung(4096, 0xEE);
    size_t gefuellt = 0;
    for (ssize_t n; (n = ::send(server->fd(), fuellung.data(), fuellung.size(), MSG_DONTWAIT)) > 0;)
      gefuellt += static_cast<size_t>(n);

    TEmpfangsThread thread(server);
    TFifo fifo(100);
    std::unique_ptr<TClientProzess> p = f.prozess();
    // Watched, as every client is: a write that waits is looked at often.
    p->SendeStillstand = 4000ms;
    // Two writers would have the connection's thread wait here in the
    // write, beside the send thread's looks at the same connection.
    const auto beginn = std::chrono::steady_clock::now();
    ASSERT_TRUE(p->Initialisieren(thread, fifo));
    EXPECT_LT(std::chrono::steady_clock::now() - beginn, 2s) << "the connection's thread did not wait to write";

    // The peer reads: first what filled the buffers, then the acknowledgement.
    peer->setReceiveTimeout(10s);
    std::vector<uint8_t> weg(gefuellt);
    ASSERT_TRUE(peer->readExact(weg.data(), weg.size()));
    Bytes q(f.quittung.size());
    ASSERT_TRUE(peer->readExact(q.data(), q.size()));
    EXPECT_EQ(q, f.quittung);
    p.reset();
  }
}

}  // namespace

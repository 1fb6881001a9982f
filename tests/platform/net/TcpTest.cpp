// TCP over loopback: the server runs each connection in its own thread,
// binds only what it is given, limits the connections it takes, and stops
// while its peers stall in the middle of a read or a write.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Stream.h"
#include "platform/net/Tcp.h"
#include "Rechenzeit.h"
#include "Warten.h"

namespace {

using platform::net::TcpServer;
using platform::net::TcpStream;

using testsupport::Warten;
using namespace std::chrono_literals;

// Priority of the calling thread.
int Nice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// The connection's thread comes after the server's own: a peer's bytes must
// not take the cores from the program's frames.
TEST(Tcp, AConnectionEchoesInItsOwnThreadBelowTheServersPriorityAndEndsWhenThePeerCloses) {
  TcpServer server;
  std::atomic<int> beendet{0}, nice{-100};
  std::string fehler;
  ASSERT_TRUE(server.start({"127.0.0.1"}, 0, [&](const std::shared_ptr<TcpStream>& s) {
    nice = Nice();
    uint8_t b[4];
    while (s->readExact(b, sizeof b)) s->writeAll(b, sizeof b);
    ++beendet;
  }, fehler)) << fehler;
  ASSERT_NE(server.port(), 0);
  auto client = TcpStream::connect("127.0.0.1", server.port(), fehler);
  ASSERT_TRUE(client) << fehler;
  const uint8_t gesendet[4] = {1, 2, 3, 0xFF};
  uint8_t zurueck[4] = {};
  ASSERT_TRUE(client->writeAll(gesendet, 4));
  ASSERT_TRUE(client->readExact(zurueck, 4));
  EXPECT_EQ(std::vector<uint8_t>(zurueck, zurueck + 4), std::vector<uint8_t>(gesendet, gesendet + 4));
  EXPECT_EQ(nice, std::min(Nice() + TcpServer::kConnectionNice, 19));
  client.reset();
  EXPECT_TRUE(Warten([&] { return beendet == 1; }));
  EXPECT_TRUE(Warten([&] { return server.connectionCount() == 0; }));
}

TEST(Tcp, StoppingReleasesConnectionsBlockedInReadsAndWrites) {
  TcpServer server;
  std::string fehler;
  std::atomic<int> laufend{0};
  std::atomic<bool> schreibt{false};
  ASSERT_TRUE(server.start({"127.0.0.1"}, 0, [&](const std::shared_ptr<TcpStream>& s) {
    ++laufend;
    uint8_t b;
    if (s->readExact(&b, 1) && b == 'w') {
      // The peer never reads: this write blocks once the socket buffers are full.
      std::vector<uint8_t> viel(1 << 20, 0x55);
      schreibt = true;
      while (s->writeAll(viel.data(), viel.size())) {
      }
    } else {
      s->readExact(&b, 1);
    }
  }, fehler)) << fehler;
  auto leser = TcpStream::connect("127.0.0.1", server.port(), fehler);
  auto nichtLeser = TcpStream::connect("127.0.0.1", server.port(), fehler);
  ASSERT_TRUE(leser && nichtLeser);
  ASSERT_TRUE(nichtLeser->writeAll("w", 1));
  // One handler waits in a read, the other writes until it blocks.
  ASSERT_TRUE(Warten([&] { return laufend == 2 && schreibt; }));
  testsupport::EndetBinnen("the server's stop", [&] { server.stop(); });
  EXPECT_FALSE(server.active());
  EXPECT_EQ(server.connectionCount(), 0u);
}

TEST(Tcp, ReadsOfAnySizeComeThroughTheBufferAndADeadlineEndsOnlyAWait) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  TcpStream a(fds[0]), b(fds[1]);
  std::vector<uint8_t> gesendet(60000);
  for (size_t i = 0; i < gesendet.size(); ++i) gesendet[i] = static_cast<uint8_t>(i * 7 + i / 251);
  ASSERT_TRUE(b.writeAll(gesendet.data(), gesendet.size()));
  // Small reads within the buffer, one across its end, one larger than it.
  a.setReadDeadline(testsupport::kFrist);
  std::vector<uint8_t> gelesen;
  for (size_t n : {4u, 6u, 16000u, 500u, 20000u, 23490u}) {
    std::vector<uint8_t> stueck(n);
    ASSERT_TRUE(a.readExact(stueck.data(), n)) << n;
    gelesen.insert(gelesen.end(), stueck.begin(), stueck.end());
  }
  EXPECT_EQ(gelesen, gesendet);
  // Nothing more comes: the deadline ends the wait; what comes later is read.
  uint8_t x = 0;
  a.setReadDeadline(50ms);
  EXPECT_FALSE(a.readExact(&x, 1));
  a.setReadDeadline(testsupport::kFrist);
  ASSERT_TRUE(b.writeAll("zy", 2));
  EXPECT_TRUE(a.readExact(&x, 1));
  EXPECT_EQ(x, 'z');
  EXPECT_EQ(a.readSome(&x, 1), 1u);
  EXPECT_EQ(x, 'y');
}

TEST(Tcp, ConnectionsBeyondTheLimitAreClosedAndBadAddressesRefuseTheStart) {
  TcpServer server;
  server.setMaxConnections(2);
  std::string fehler;
  ASSERT_TRUE(server.start({"127.0.0.1"}, 0, [](const std::shared_ptr<TcpStream>& s) {
    uint8_t b;
    s->readExact(&b, 1);
  }, fehler));
  std::vector<std::unique_ptr<TcpStream>> clients;
  for (int i = 0; i < 3; ++i) clients.push_back(TcpStream::connect("127.0.0.1", server.port(), fehler));
  ASSERT_TRUE(Warten([&] { return server.refusedConnections() == 1; }));
  EXPECT_EQ(server.connectionCount(), 2u);
  // The refused one reads the end of its stream.
  uint8_t b;
  EXPECT_FALSE(clients[2]->readExact(&b, 1));
  server.stop();

  TcpServer zweiter;
  EXPECT_FALSE(zweiter.start({"127.0.0.1", "kein.ort"}, 0, [](const auto&) {}, fehler));
  EXPECT_NE(fehler.find("kein.ort"), std::string::npos);
  EXPECT_FALSE(zweiter.active());
  // The loopback address is always among the local ones.
  const auto adressen = platform::net::localAddresses();
  EXPECT_NE(std::find(adressen.begin(), adressen.end(), "127.0.0.1"), adressen.end());
}

// With a waiting set, a connection gets its thread only once its first
// bytes have come; while all places wait, a newcomer displaces the one
// silent longest once its grace has passed, and one that sends nothing by
// the deadline is closed.
TEST(Tcp, ConnectionsWaitWithoutAThreadUntilTheirBytesComeAndTheSilentLongestMakesRoom) {
  std::mutex m;
  std::vector<std::string> weg;
  std::atomic<int> gestartet{0};
  TcpServer server;
  server.setWaiting({.places = 2,
                     .grace = 300ms,
                     .deadline = 3000ms,
                     .dropped =
                         [&](const TcpStream&, const std::string& warum) {
                           std::lock_guard lock(m);
                           weg.push_back(warum);
                         },
                     .needs = {}});
  std::string fehler;
  ASSERT_TRUE(server.start({"127.0.0.1"}, 0, [&](const std::shared_ptr<TcpStream>& s) {
    ++gestartet;
    uint8_t b[2];
    s->readExact(b, sizeof b);
  }, fehler)) << fehler;
  const auto verbinden = [&] { return TcpStream::connect("127.0.0.1", server.port(), fehler); };
  const auto geschlossen = [](TcpStream& s) {
    uint8_t b;
    return ::recv(s.fd(), &b, 1, MSG_DONTWAIT) == 0;
  };
  auto a = verbinden();
  auto b = verbinden();
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(Warten([&] { return server.waitingCount() == 2; }));
  EXPECT_EQ(gestartet, 0) << "no thread before a byte has come";
  ASSERT_TRUE(a->writeAll("x", 1));
  ASSERT_TRUE(Warten([&] { return gestartet == 1 && server.waitingCount() == 1; }));
  auto c = verbinden();
  ASSERT_TRUE(Warten([&] { return server.waitingCount() == 2; }));
  // Full: the newcomer waits in the system's queue until b's grace is over.
  const auto beginn = std::chrono::steady_clock::now();
  auto d = verbinden();
  ASSERT_TRUE(d);
  ASSERT_TRUE(Warten([&] { return geschlossen(*b); }));
  EXPECT_GE(std::chrono::steady_clock::now() - beginn, 200ms);
  EXPECT_FALSE(geschlossen(*c)) << "c came after b";
  ASSERT_TRUE(Warten([&] { return geschlossen(*c) && geschlossen(*d); })) << "nothing sent by the deadline";
  std::lock_guard lock(m);
  ASSERT_EQ(weg.size(), 3u);
  EXPECT_EQ(weg[0], "verdrängt, alle 2 Plätze für wartende Verbindungen belegt");
  EXPECT_EQ(weg[1], "binnen 3000 ms nichts gesendet");
}

// The system stamps a connection's arrival to its clock tick only, a few
// milliseconds: silent ones that come a moment apart still go in the order
// they came, not the order of the tick their stamps fell in.
TEST(Tcp, SilentOnesThatCameMomentsApartMakeRoomInTheOrderTheyCame) {
  for (int runde = 0; runde < 100; ++runde) {
    SCOPED_TRACE(runde);
    TcpServer server;
    server.setWaiting({.places = 2, .grace = 0ms, .deadline = 60000ms, .dropped = {}, .needs = {}});
    std::string fehler;
    ASSERT_TRUE(server.start({"127.0.0.1"}, 0, [](const std::shared_ptr<TcpStream>&) {}, fehler)) << fehler;
    const auto verbinden = [&] { return TcpStream::connect("127.0.0.1", server.port(), fehler); };
    const auto geschlossen = [](TcpStream& s) {
      uint8_t b;
      return ::recv(s.fd(), &b, 1, MSG_DONTWAIT) == 0;
    };
    auto erster = verbinden();
    ASSERT_TRUE(Warten([&] { return server.waitingCount() == 1; }));
    auto zweiter = verbinden();
    ASSERT_TRUE(Warten([&] { return server.waitingCount() == 2; }));
    auto neu = verbinden();
    ASSERT_TRUE(Warten([&] { return geschlossen(*erster) || geschlossen(*zweiter); }));
    EXPECT_TRUE(geschlossen(*erster));
    EXPECT_FALSE(geschlossen(*zweiter));
  }
}

// With a waiting set, a connection whose bytes have come while every
// thread is taken waits for one instead of being closed: a peer that is
// closed comes again at once, and those that come and go without pause
// would crowd out the one that waits its turn.
TEST(Tcp, AConnectionWaitsForAThreadWhileAllAreTaken) {
  TcpServer server;
  server.setMaxConnections(1);
  TcpServer::Waiting warten;
  warten.places = 4;
  server.setWaiting(warten);
  std::atomic<int> bedient{0};
  std::string fehler;
  ASSERT_TRUE(server.start({"127.0.0.1"}, 0, [&](const std::shared_ptr<TcpStream>& s) {
    uint8_t b;
    if (s->readExact(&b, 1)) s->writeAll(&b, 1);
    ++bedient;
    // Holds its thread until the peer goes.
    s->readExact(&b, 1);
  }, fehler)) << fehler;
  auto a = TcpStream::connect("127.0.0.1", server.port(), fehler);
  auto b = TcpStream::connect("127.0.0.1", server.port(), fehler);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->writeAll("a", 1));
  ASSERT_TRUE(Warten([&] { return bedient == 1; }));
  ASSERT_TRUE(b->writeAll("b", 1));
  ASSERT_TRUE(Warten([&] { return server.waitingCount() == 1; }));
  a.reset();
  uint8_t x = 0;
  b->setReceiveTimeout(testsupport::kFrist);
  EXPECT_TRUE(b->readExact(&x, 1)) << "served once a thread was free";
  EXPECT_EQ(x, 'b');
  EXPECT_EQ(server.refusedConnections(), 0u);
}

// A first message is whole once it holds as many bytes as its first byte
// says. Connections whose message is whole get their threads, and the
// handler reads from the first byte on what the server took ahead; those
// whose message stalls wait without one and, past their grace, make room
// for a newcomer like silent ones. One that brings more than the server
// reads ahead gets its thread too.
TEST(Tcp, AConnectionGetsItsThreadOnceItsFirstMessageIsWholeWhileStalledOnesMakeRoom) {
  std::mutex m;
  std::vector<std::string> weg;
  std::vector<std::vector<uint8_t>> gelesen;
  // Stopped before what it reports to goes, whenever the test ends.
  TcpServer server;
  server.setWaiting({.places = 2,
                     .grace = 300ms,
                     .deadline = 20000ms,
                     .dropped =
                         [&](const TcpStream&, const std::string& warum) {
                           std::lock_guard lock(m);
                           weg.push_back(warum);
                         },
                     .needs = [](const uint8_t* d, size_t n) -> size_t { return n >= d[0] ? 0 : d[0]; },
                     .readAhead = 8});
  std::string fehler;
  ASSERT_TRUE(server.start({"127.0.0.1"}, 0, [&](const std::shared_ptr<TcpStream>& s) {
    uint8_t n;
    if (!s->readExact(&n, 1)) return;
    std::vector<uint8_t> b(n);
    b[0] = n;
    if (n > 1 && !s->readExact(b.data() + 1, n - 1u)) return;
    std::lock_guard lock(m);
    gelesen.push_back(b);
  }, fehler)) << fehler;
  const auto verbinden = [&] { return TcpStream::connect("127.0.0.1", server.port(), fehler); };
  const auto geschlossen = [](TcpStream& s) {
    uint8_t b;
    return ::recv(s.fd(), &b, 1, MSG_DONTWAIT) == 0;
  };
  const auto anzahl = [&] {
    std::lock_guard lock(m);
    return gelesen.size();
  };
  auto gestockt = verbinden();
  const uint8_t anfang[] = {5, 1};
  ASSERT_TRUE(gestockt->writeAll(anfang, 2));
  auto ganz = verbinden();
  const uint8_t nachricht[] = {4, 1, 2, 3};
  ASSERT_TRUE(ganz->writeAll(nachricht, 2));
  ASSERT_TRUE(Warten([&] { return server.waitingCount() == 2; }));
  ASSERT_TRUE(ganz->writeAll(nachricht + 2, 2));
  ASSERT_TRUE(Warten([&] { return anzahl() == 1; })) << "whole: its thread reads it";
  EXPECT_EQ(gelesen[0], std::vector<uint8_t>(nachricht, nachricht + 4));
  EXPECT_EQ(server.waitingCount(), 1u) << "the stalled one waits";
  // Longer than is read ahead: a thread reads the rest.
  auto lang = verbinden();
  std::vector<uint8_t> viel(100);
  for (size_t i = 0; i < viel.size(); ++i) viel[i] = static_cast<uint8_t>(i);
  viel[0] = 100;
  ASSERT_TRUE(lang->writeAll(viel.data(), viel.size()));
  ASSERT_TRUE(Warten([&] { return anzahl() == 2; }));
  EXPECT_EQ(gelesen[1], viel);
  // Both places held by stalled ones: a newcomer waits for the grace of the
  // older to run out, then takes its place.
  auto zweiter = verbinden();
  ASSERT_TRUE(zweiter->writeAll(anfang, 1));
  ASSERT_TRUE(Warten([&] { return server.waitingCount() == 2; }));
  auto neu = verbinden();
  ASSERT_TRUE(neu->writeAll(nachricht, 4));
  ASSERT_TRUE(Warten([&] { return geschlossen(*gestockt) && anzahl() == 3; }));
  EXPECT_FALSE(geschlossen(*zweiter));
  std::lock_guard lock(m);
  ASSERT_EQ(weg.size(), 1u);
  EXPECT_EQ(weg[0], "verdrängt, alle 2 Plätze für wartende Verbindungen belegt");
}

// While newcomers cannot be taken, the accepting thread waits for the next
// moment that can change it instead of looking again at once: with every
// waiting place held within its grace and a newcomer in the system's
// queue, and with no descriptor to be had. Its processor time over two
// seconds of each is a few milliseconds (a thread that looked again at
// once used nearly all of them); the newcomer is then taken once a grace
// has run out, or once descriptors are to be had.
TEST(Tcp, TheAcceptingThreadSleepsWhileNoNewcomerCanBeTaken) {
  struct Fall {
    const char* name;
    bool deskriptoren;
  } faelle[] = {{"every place held within its grace", false}, {"no descriptor to be had", true}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::atomic<int> bedient{0};
    TcpServer server;
    TcpServer::Waiting warten;
    warten.places = 2;
    warten.grace = std::chrono::milliseconds(f.deskriptoren ? 100 : 5000);
    server.setWaiting(warten);
    std::string fehler;
    ASSERT_TRUE(server.start({"127.0.0.1"}, 0, [&](const std::shared_ptr<TcpStream>& s) {
      uint8_t b;
      if (s->readExact(&b, 1)) ++bedient;
    }, fehler)) << fehler;
    std::vector<std::unique_ptr<TcpStream>> still;
    for (int i = 0; i < (f.deskriptoren ? 0 : 2); ++i) {
      still.push_back(TcpStream::connect("127.0.0.1", server.port(), fehler));
      ASSERT_TRUE(Warten([&] { return server.waitingCount() == still.size(); }));
    }
    // The newcomer's socket is made first: once no descriptor is to be had,
    // connecting needs none.
    TcpStream neu(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in ziel{};
    ziel.sin_family = AF_INET;
    ziel.sin_port = htons(server.port());
    ziel.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int threads = 0;
    double anfang = 0;
    ASSERT_TRUE(Warten([&] {
      anfang = testsupport::Rechenzeit("TCP-Annahme", threads);
      return threads == 1;
    })) << "one accepting thread";
    rlimit vorher{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &vorher), 0);
    if (f.deskriptoren) {
      // No descriptor below the limit is free (the system hands out the
      // lowest free one).
      const int frei = ::dup(0);
      ASSERT_GE(frei, 0);
      ::close(frei);
      rlimit knapp = vorher;
      knapp.rlim_cur = static_cast<rlim_t>(frei);
      EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &knapp), 0);
    }
    EXPECT_EQ(::connect(neu.fd(), reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel), 0);
    EXPECT_TRUE(neu.writeAll("x", 1));
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(bedient, 0);
    if (f.deskriptoren) {
      EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &vorher), 0);
    }
    const double verbraucht = testsupport::Rechenzeit("TCP-Annahme", threads) - anfang;
    RecordProperty(f.name, std::to_string(verbraucht) + " s of processor time in 2 s");
    EXPECT_LT(verbraucht, 0.1) << "the accepting thread used " << verbraucht << " s in 2 s";
    EXPECT_TRUE(Warten([&] { return bedient == 1; })) << "taken once it can be";
    server.stop();
  }
}

TEST(Tcp, AMemoryStreamReadsExactlyAndStopsAtItsEnd) {
  platform::net::MemoryStream s({1, 2, 3});
  uint8_t b[2];
  EXPECT_TRUE(s.readExact(b, 2));
  EXPECT_FALSE(s.readExact(b, 2));
  EXPECT_FALSE(s.readExact(b, 1));
  s.outputLimit = 3;
  EXPECT_TRUE(s.writeAll("ab", 2));
  EXPECT_FALSE(s.writeAll("cd", 2));
  s.shutdown();
  EXPECT_FALSE(s.writeAll("e", 1));
}

}  // namespace

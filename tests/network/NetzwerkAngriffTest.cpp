// Many peers at once and peers that stop half-way, over loopback: the one
// budget of all messages being read, the deadline of every stage and every
// message begun, and the places kept for each client family and for
// connections still in their hello.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "MeldungsMitschnitt.h"
#include "Rechenzeit.h"
#include "ServerTest.h"
#include "VerbindungVon.h"
#include "network/RovuAusbilderProzess.h"
#include "network/RovuFahrpultProzess.h"
#include "network/RovuIFTProzess.h"

namespace {

using namespace servertest;

// True once the server has closed the socket (what it wrote before, such as
// an acknowledgement, is read and dropped); false while it stays open for
// `grenze`.
bool Geschlossen(TcpStream& s, std::chrono::milliseconds grenze = testsupport::kFrist) {
  const auto ende = std::chrono::steady_clock::now() + grenze;
  for (;;) {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
    if (rest.count() <= 0) return false;
    pollfd p{s.fd(), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(rest.count())) <= 0) continue;
    uint8_t b[4096];
    const ssize_t r = ::recv(s.fd(), b, sizeof b, MSG_DONTWAIT);
    if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
}

// The start of a message whose one attribute claims `laenge` bytes, and
// `gesendet` bytes of it.
Bytes AttributBeginn(uint32_t laenge, size_t gesendet) {
  Bytes b;
  Int32(b, 0);
  Word(b, 2);
  Int32(b, static_cast<int32_t>(laenge + 2));
  Word(b, 1);
  b.resize(b.size() + gesendet, 0x55);
  return b;
}

struct Angriff : Server {
  // A connection's deadlines for its hello and its needs end it only where a
  // test sets them: a test that runs long on a busy machine must not see a
  // silent connection or a desk without needs go at the real 30 s.
  void SetUp() override {
    netz.AnmeldeFrist = std::chrono::minutes(10);
    netz.BedarfFrist = std::chrono::minutes(10);
    Server::SetUp();
  }
  // The server again with what was set since it started.
  void Neustarten() {
    netz.ServerStoppen();
    ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  }
  std::unique_ptr<TcpStream> Angemeldet(uint16_t typ, const std::string& name) {
    auto s = Verbinden();
    EXPECT_FALSE(Anmelden(*s, Hello(2, typ, name, "")).empty()) << name << " was acknowledged";
    return s;
  }
  // Steps the drain until a report contains `text`.
  bool Gemeldet(const testsupport::MeldungsMitschnitt& m, const std::string& text) {
    return Warten([&] {
      netz.PaketeAusfuehren();
      return m.Enthaelt(text);
    }, 10000ms);
  }
  std::vector<std::thread> schreiber;
  // Writes in a thread of its own: the server may cut the peer off midway.
  void Schreiben(TcpStream& s, Bytes b) {
    schreiber.emplace_back([&s, b = std::move(b)] { s.writeAll(b.data(), b.size()); });
  }
  // Waits for the writers, which must be done before their sockets go.
  void SchreiberWarten() {
    for (auto& t : schreiber) t.join();
    schreiber.clear();
  }
  void TearDown() override {
    netz.ServerStoppen();
    SchreiberWarten();
  }
};

constexpr size_t MiB = 1u << 20;

TEST_F(Angriff, MessagesBeingReadShareOneBudgetAndTheLargestHolderIsCutOff) {
  netz.NachrichtenBudget = 4 * MiB;
  Neustarten();
  testsupport::MeldungsMitschnitt m;
  auto a = Angemeldet(2, "A");
  auto b = Angemeldet(2, "B");
  auto d = Angemeldet(2, "D");
  ASSERT_TRUE(Warten([&] { return Clients() == 3; }));

  // A stalls after 3 MiB of a 3.5 MiB attribute; B's 1.5 MiB do not fit
  // beside it, and A holds more than B asks for: A goes.
  Schreiben(*a, AttributBeginn(7 * MiB / 2, 3 * MiB));
  ASSERT_TRUE(Warten([&] { return netz.BudgetBelegt() >= 3 * MiB - 128 * 1024; }));
  Schreiben(*b, AttributBeginn(7 * MiB / 2, 3 * MiB / 2));
  EXPECT_TRUE(Geschlossen(*a));
  ASSERT_TRUE(Warten([&] { return netz.BudgetBelegt() >= 3 * MiB / 2 - 128 * 1024; }));
  EXPECT_LE(netz.BudgetBelegt(), 4 * MiB);
  EXPECT_TRUE(Gemeldet(m, "A (): getrennt, um Platz im Speicherbudget"));

  // D would hold more than B holds: D's own message is refused, B stays.
  Schreiben(*d, AttributBeginn(6 * MiB, 5 * MiB));
  EXPECT_TRUE(Geschlossen(*d));
  EXPECT_TRUE(Gemeldet(m, "D (): Nachricht passt nicht mehr in das Speicherbudget von 4194304 Bytes"));
  ASSERT_TRUE(Warten([&] { return Clients() == 1; }));
  EXPECT_EQ(netz.ClientListe()[0], "Fahrpult  B ()");
  EXPECT_LE(netz.BudgetBelegt(), 4 * MiB);
  SchreiberWarten();
  b.reset();
  ASSERT_TRUE(Warten([&] { return netz.BudgetBelegt() == 0; })) << "a share goes back with its connection";
}

TEST_F(Angriff, AMessageBegunMustBeWholeInTimeWhileAnIdleDeskStays) {
  netz.Grenzen.NachrichtFrist = 300ms;
  testsupport::MeldungsMitschnitt m;
  auto still = Angemeldet(2, "still");
  auto halb = Angemeldet(2, "halb");
  ASSERT_TRUE(Warten([&] { return Clients() == 2; }));
  const Bytes anfang = AttributBeginn(100, 10);
  ASSERT_TRUE(halb->writeAll(anfang.data(), anfang.size()));
  EXPECT_TRUE(Geschlossen(*halb));
  EXPECT_TRUE(Gemeldet(m, "halb (): Nachricht nicht binnen 300 ms vollständig"));
  ASSERT_TRUE(Warten([&] { return Clients() == 1; }));
  EXPECT_EQ(netz.ClientListe()[0], "Fahrpult  still ()") << "waiting between messages has no deadline";

  // A hello has bounds of its own, far below a message's.
  auto gross = Verbinden();
  Schreiben(*gross, Hello(2, 2, std::string(70 * 1024, 'x')));
  EXPECT_TRUE(Geschlossen(*gross));
  EXPECT_TRUE(Gemeldet(m, "Nachricht größer als 4096 Bytes"));
  SchreiberWarten();
}

TEST_F(Angriff, EachFamilyAndTheHelloHaveTheirOwnPlaces) {
  netz.Plaetze = {.Wartend = 3, .Anmeldung = 3, .Fahrpulte = 1, .Ausbilder = 1, .IFT = 1};
  Neustarten();
  testsupport::MeldungsMitschnitt m;
  // Sockets that never say hello fill the waiting places; a desk that says
  // it at once displaces the one that has waited longest, once its grace
  // has passed.
  std::vector<std::unique_ptr<TcpStream>> stumm;
  for (int i = 0; i < 3; ++i) {
    stumm.push_back(Verbinden());
    ASSERT_TRUE(Warten([&] { return netz.Wartende() == stumm.size(); }));
  }
  auto pult = Angemeldet(2, "Pult");
  EXPECT_TRUE(Geschlossen(*stumm[0]));
  EXPECT_TRUE(Gemeldet(m, "verdrängt, alle 3 Plätze für wartende Verbindungen belegt"));
  EXPECT_EQ(netz.Wartende(), 2u);

  // A second desk finds the desks' one place taken; the other families'
  // places stay theirs.
  auto zweites = Verbinden();
  EXPECT_EQ(Anmelden(*zweites, Hello(2, 2, "Zweites", "")), Bytes{});
  EXPECT_TRUE(Gemeldet(m, "Zweites (): alle 1 Plätze für Fahrpulte belegt"));
  auto ift = Angemeldet(255, "IFT");
  auto ausbilder = Angemeldet(3, "Ausbilder");
  ASSERT_TRUE(Warten([&] { return Clients() == 3; }));

  // A place comes free with its client.
  pult.reset();
  ASSERT_TRUE(Warten([&] { return Clients() == 2; }));
  auto drittes = Angemeldet(2, "Drittes");
  EXPECT_TRUE(Warten([&] { return Clients() == 3; }));
}

// A peer that goes while its reader waits for room in the full queue of
// received messages: its place comes free without a drain, and what it had
// queued is not carried out; another peer's messages stay.
TEST_F(Angriff, APeerThatGoesWhileTheQueueIsFullLeavesAtOnceAndItsMessagesWithIt) {
  netz.FifoKapazitaet = 4;
  netz.Plaetze.Fahrpulte = 2;
  netz.ServerStoppen();
  netz.FifoErzeugen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  auto bleibt = Angemeldet(2, "bleibt");
  auto flut = Angemeldet(2, "Flut");
  ASSERT_TRUE(Warten([&] { return Clients() == 2; }));
  const Bytes zwei = LeereNachrichten(2);
  ASSERT_TRUE(bleibt->writeAll(zwei.data(), zwei.size()));
  ASSERT_TRUE(Warten([&] { return netz.Fifo->Anzahl() == 2; }));
  const Bytes viele = LeereNachrichten(50);
  ASSERT_TRUE(flut->writeAll(viele.data(), viele.size()));
  ASSERT_TRUE(Warten([&] { return netz.Fifo->Anzahl() == 4; }));
  flut.reset();
  ASSERT_TRUE(Warten([&] { return Clients() == 1; })) << "no drain has made room";
  EXPECT_EQ(netz.ClientListe()[0], "Fahrpult  bleibt ()");
  EXPECT_EQ(netz.Fifo->Anzahl(), 2u);
  // Its place is free again.
  auto neu = Angemeldet(2, "neu");
  EXPECT_TRUE(Warten([&] { return Clients() == 2; }));
}

// Silent newcomers displace the connection silent longest first, none
// within its grace. A hello begun and stalled waits without a thread or a
// hello place and counts as silent since its connect, whatever bytes of it
// trickle in since: it goes first here.
TEST_F(Angriff, SilentNewcomersDisplaceTheSilentLongestFirstAndNoneInItsGrace) {
  netz.Plaetze.Wartend = 3;
  ASSERT_EQ(netz.Plaetze.Gnade, 1000ms);
  // Only newcomers end a waiting connection here (the fixture's deadlines
  // are far off).
  Neustarten();
  const Bytes hello = Hello(2, 2, "Langsam", "");
  // Each connection waits before the next one comes, so they wait in the
  // order of connecting. Their silence is told from the system's stamps,
  // which tick in steps of a few milliseconds: connections made closer
  // together than a step count as silent equally long, so each comes well
  // after the one before, and the first newcomer after the last of them.
  const auto spaeter = [] { std::this_thread::sleep_for(50ms); };
  std::vector<std::unique_ptr<TcpStream>> alt;
  alt.push_back(Verbinden());
  ASSERT_TRUE(alt[0]->writeAll(hello.data(), 10));
  ASSERT_TRUE(Warten([&] { return netz.Wartende() == 1; }));
  spaeter();
  for (int i = 0; i < 2; ++i) {
    alt.push_back(VerbindenVon("127.0.0.2", netz.Port()));
    ASSERT_TRUE(Warten([&] { return netz.Wartende() == alt.size(); }));
    spaeter();
  }
  ASSERT_TRUE(alt[0]->writeAll(hello.data() + 10, 10));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(netz.Anmeldungen(), 0u) << "a hello coming in holds no hello place";
  // Silent newcomers, one after the other: each displaces the one silent
  // longest, once its grace is over.
  const auto beginn = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<TcpStream>> neu;
  for (size_t i = 0; i < 3; ++i) {
    neu.push_back(Verbinden());
    ASSERT_TRUE(Geschlossen(*alt[i])) << "waiting " << i << " is displaced";
    for (size_t j = i + 1; j < 3; ++j) {
      pollfd p{alt[j]->fd(), POLLRDHUP, 0};
      EXPECT_EQ(::poll(&p, 1, 0), 0) << "waiting " << j << " goes after " << i;
    }
  }
  EXPECT_GE(std::chrono::steady_clock::now() - beginn, 800ms) << "not within their grace";
  // The newcomers that found a place send their hellos and are served.
  for (auto& s : neu) EXPECT_EQ(Anmelden(*s, hello), Quittung(netz.ProgrammVersion));
  EXPECT_TRUE(Warten([&] { return Clients() == 3; }));
}

// Floods of connections that say nothing, or begin a hello and stall, from
// 500 addresses and from one, against the real places and grace: desks
// that wait 0.1 to 0.3 s before their hello are all served.
TEST_F(Angriff, ADeskThatSaysItsHelloWithinItsGraceIsServedUnderSilentFloods) {
  struct Fall {
    const char* name;
    int adressen;
    bool anfang;  // each flood connection sends the first bytes of a hello
  } faelle[] = {{"silent, 500 addresses", 500, false}, {"silent, one address", 1, false},
                {"stalled hellos, 500 addresses", 500, true}};
  const Bytes hello = Hello(2, 2, "Pult", "");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::atomic<bool> halt{false};
    std::atomic<int> verbindungen{0};
    // Four flooders of 30 sockets each, more than the places: every socket
    // the server closes is replaced at once, from the next address.
    std::vector<std::thread> flut;
    for (int t = 0; t < 4; ++t)
      flut.emplace_back([&, t] {
        std::vector<std::unique_ptr<TcpStream>> s(30);
        int naechste = t * 125;
        const auto ende = std::chrono::steady_clock::now() + 120s;
        while (!halt && std::chrono::steady_clock::now() < ende) {
          for (auto& x : s) {
            if (x) {
              pollfd p{x->fd(), POLLRDHUP, 0};
              if (::poll(&p, 1, 0) == 0) continue;
            }
            const int n = naechste++ % f.adressen;
            const std::string von = "127.0." + std::to_string(1 + n / 250) + "." + std::to_string(1 + n % 250);
            x = VerbindenVonOhneWarten(von.c_str(), netz.Port());
            if (!x) continue;
            ++verbindungen;
            if (f.anfang) ::send(x->fd(), hello.data(), 10, MSG_NOSIGNAL | MSG_DONTWAIT);
          }
          std::this_thread::sleep_for(5ms);
        }
      });
    // The flood is there before the desks come: its sockets wait in the
    // server's set or hold the hello places.
    EXPECT_TRUE(Warten([&] { return netz.Anmeldungen() + netz.Wartende() >= 100 && verbindungen >= 120; }));
    for (int i = 0; i < 3; ++i) {
      auto s = Verbinden();
      ASSERT_TRUE(s);
      std::this_thread::sleep_for(std::chrono::milliseconds(100 + 100 * i));
      EXPECT_EQ(Anmelden(*s, hello), Quittung(netz.ProgrammVersion)) << "desk " << i;
      EXPECT_TRUE(Warten([&] { return Clients() == 1; }));
      s.reset();
      EXPECT_TRUE(Warten([&] { return Clients() == 0; }));
    }
    halt = true;
    for (auto& t : flut) t.join();
    EXPECT_TRUE(Warten([&] { return netz.Anmeldungen() == 0 && netz.Wartende() == 0; }));
  }
}

// A desk that says its hello 0.1 to 0.3 s after it connects is served
// within 2 s behind the floods that held desks for half a minute: 1,500
// silent connections queued at once, 600 silent connects a second from 500
// addresses kept open, 63 stalled hellos beside 100 silent connections, and
// more stalled hellos than there are hello places and waiting places (300
// and 1,500, and 1,500 stalled after more bytes than a hello may hold, which
// are refused from their bytes without a thread). The accepting thread
// meanwhile does its work and no more.
TEST_F(Angriff, ADeskThatSaysItsHelloWithinAThirdOfASecondIsServedWithinTwoSecondsBehindFloods) {
  ASSERT_GE(platform::net::raiseDescriptorLimit(16384), 8192u) << "the floods need their sockets";
  const Bytes hello = Hello(2, 2, "Pult", "");
  const auto von = [](int n) {
    n %= 500;
    return "127.0." + std::to_string(1 + n / 250) + "." + std::to_string(1 + n % 250);
  };
  struct Fall {
    const char* name;
    int stumm;       // silent connections made at once before the desk
    int jeSekunde;   // silent connects a second while the desk comes
    int gestockt;    // hellos begun and stalled before the desk
    bool lang = false;  // stalled after 8 KB of a name, more than a hello may hold
  } faelle[] = {{"1,500 queued", 1500, 0, 0},
                {"600 a second", 0, 600, 0},
                {"63 stalled, 100 silent", 100, 0, 63},
                {"300 stalled", 0, 0, 300},
                {"1,500 stalled", 0, 0, 1500},
                {"1,500 stalled after 8 KB", 0, 0, 1500, true}};
  const Bytes lang = AttributBeginn(60000, 8000);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto fallBeginn = std::chrono::steady_clock::now();
    int threads = 0;
    const double annahmeVorher = testsupport::Rechenzeit("TCP-Annahme", threads);
    std::vector<std::unique_ptr<TcpStream>> flut;
    for (int i = 0; i < f.gestockt; ++i) {
      flut.push_back(VerbindenVon(von(i).c_str(), netz.Port()));
      ASSERT_TRUE(flut.back() && (f.lang ? flut.back()->writeAll(lang.data(), lang.size())
                                         : flut.back()->writeAll(hello.data(), 10)));
    }
    for (int i = 0; i < f.stumm; ++i) flut.push_back(VerbindenVonOhneWarten(von(i).c_str(), netz.Port()));
    std::atomic<bool> halt{false};
    std::mutex flutMutex;
    std::thread strom([&] {
      if (f.jeSekunde == 0) return;
      auto naechste = std::chrono::steady_clock::now();
      for (int i = 0; !halt; ++i) {
        auto s = VerbindenVonOhneWarten(von(i).c_str(), netz.Port());
        {
          std::lock_guard lock(flutMutex);
          flut.push_back(std::move(s));
        }
        naechste += std::chrono::microseconds(1000000 / f.jeSekunde);
        std::this_thread::sleep_until(naechste);
      }
    });
    // The flood ends however the desks fare.
    struct Ende {
      std::atomic<bool>& halt;
      std::thread& strom;
      ~Ende() {
        halt = true;
        if (strom.joinable()) strom.join();
      }
    } ende{halt, strom};
    // The flood has been under way for a while when the desks come.
    if (f.jeSekunde > 0) std::this_thread::sleep_for(2s);
    for (int i = 0; i < 3; ++i) {
      const auto beginn = std::chrono::steady_clock::now();
      auto s = Verbinden();
      ASSERT_TRUE(s);
      std::this_thread::sleep_for(std::chrono::milliseconds(100 + 100 * i));
      EXPECT_EQ(Anmelden(*s, hello), Quittung(netz.ProgrammVersion)) << "desk " << i;
      const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
      EXPECT_LE(sekunden, 2.0) << "desk " << i << " served after " << sekunden << " s";
      RecordProperty(std::string(f.name) + ", desk " + std::to_string(i), std::to_string(sekunden) + " s");
      EXPECT_TRUE(Warten([&] { return Clients() == 1; }));
      s.reset();
      EXPECT_TRUE(Warten([&] { return Clients() == 0; }));
    }
    halt = true;
    strom.join();
    const double wand = std::chrono::duration<double>(std::chrono::steady_clock::now() - fallBeginn).count();
    const double annahme = testsupport::Rechenzeit("TCP-Annahme", threads) - annahmeVorher;
    RecordProperty(std::string(f.name) + ", accepting thread",
                   std::to_string(annahme) + " s of processor time in " + std::to_string(wand) + " s for " +
                       std::to_string(flut.size()) + " connections");
    // Taking a connection, reading its bytes and displacing it is work of
    // well under a millisecond, also under a sanitizer; looking again and
    // again while one waits is not.
    EXPECT_LT(annahme, 0.05 + 0.002 * static_cast<double>(flut.size()))
        << "the accepting thread used " << annahme << " s in " << wand << " s for " << flut.size()
        << " connections";
    flut.clear();
    EXPECT_TRUE(Warten([&] { return netz.Anmeldungen() == 0 && netz.Wartende() == 0; }));
  }
}

// IFT clients are sent nothing: silent ones holding every IFT place cannot
// be told by what they take. A newcomer finds every place held and is
// refused while all have spoken within the grace; once past it, it
// displaces the one silent longest, which is told why. The places and the
// grace are the program's own.
TEST_F(Angriff, SilentIFTClientsHoldingEveryPlaceMakeRoomForANewcomerOnceSilentPastTheirGrace) {
  netz.ProzessFabrik = [this](uint8_t) -> std::unique_ptr<TClientProzess> {
    return std::make_unique<TIFTProzess>(netz.SendeKapazitaet, netz.SendeBytes);
  };
  ASSERT_EQ(netz.Plaetze.IFT, 32u);
  ASSERT_EQ(netz.Plaetze.IFTGnade, 30000ms);
  testsupport::MeldungsMitschnitt m;
  std::vector<std::unique_ptr<TcpStream>> ift;
  for (int i = 0; i < 32; ++i) ift.push_back(Angemeldet(255, "Still " + std::to_string(i)));
  ASSERT_TRUE(Warten([&] { return Clients() == 32; }));
  const auto beginn = std::chrono::steady_clock::now();
  auto zuFrueh = Verbinden();
  EXPECT_EQ(Anmelden(*zuFrueh, Hello(2, 255, "Frisch", "")), Bytes{});
  EXPECT_TRUE(Gemeldet(m, "Frisch (): alle 32 Plätze für IFT-Clients belegt"));
  // The first speaks now and then: the second is then the one silent longest.
  Bytes nachricht;
  Int32(nachricht, 10);
  Word(nachricht, 0x0077);
  Int32(nachricht, -1);
  while (std::chrono::steady_clock::now() - beginn < 31s) {
    ASSERT_TRUE(ift[0]->writeAll(nachricht.data(), nachricht.size()));
    netz.PaketeAusfuehren();
    std::this_thread::sleep_for(500ms);
  }
  auto frisch = Verbinden();
  EXPECT_EQ(Anmelden(*frisch, Hello(2, 255, "Frisch", "")), Quittung(netz.ProgrammVersion));
  EXPECT_TRUE(Geschlossen(*ift[1]));
  EXPECT_TRUE(Gemeldet(m, "Still 1 (): verdrängt, alle 32 Plätze für IFT-Clients belegt"));
  EXPECT_TRUE(Warten([&] {
    const auto liste = netz.ClientListe();
    return liste.size() == 32 && std::find(liste.begin(), liste.end(), "IFT  Frisch ()") != liste.end() &&
           std::find(liste.begin(), liste.end(), "IFT  Still 0 ()") != liste.end();
  }));
}

TEST_F(Angriff, EveryStageHasItsDeadline) {
  // The families as the program makes them.
  netz.ProzessFabrik = [this](uint8_t art) -> std::unique_ptr<TClientProzess> {
    if (art == ClientFahrpult) return std::make_unique<TFahrpultProzess>(netz.SendeKapazitaet, netz.SendeBytes);
    if (art == ClientAusbilder) return std::make_unique<TAusbilderProzess>(netz.SendeKapazitaet, netz.SendeBytes);
    return std::make_unique<TIFTProzess>(netz.SendeKapazitaet, netz.SendeBytes);
  };
  netz.BedarfFrist = 300ms;
  netz.IFTStille = 300ms;
  // A desk that says what it needs stays however long it is silent then.
  auto mitBedarf = Verbinden();
  Bytes bedarf = Hello(2, 2, "Bedarf", "");
  MitLeeremKind(bedarf, 2, 3);  // needs nothing
  ASSERT_TRUE(mitBedarf->writeAll(bedarf.data(), bedarf.size()));
  ASSERT_TRUE(Warten([&] { return Clients() == 1; }));

  struct Fall {
    uint16_t typ;
    const char* grund;
  } faelle[] = {{2, "kein Bedarf binnen 300 ms nach dem Hello"},
                {3, "kein Bedarf binnen 300 ms nach dem Hello"},
                {255, "binnen 300 ms nichts gesendet"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typ);
    testsupport::MeldungsMitschnitt m;
    auto s = Verbinden();
    const Bytes hello = Hello(2, f.typ, "Stumm", "");
    ASSERT_TRUE(s->writeAll(hello.data(), hello.size()));
    EXPECT_TRUE(Geschlossen(*s));
    EXPECT_TRUE(Gemeldet(m, f.grund));
  }
  ASSERT_TRUE(Warten([&] { return Clients() == 1; }));
  EXPECT_EQ(netz.ClientListe()[0], "Fahrpult  Bedarf ()");
}

}  // namespace

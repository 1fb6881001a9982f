// The server over loopback against a test client that speaks the wire
// format byte by byte: the hello and its acknowledgement, the client list,
// the drain and the periodic send, and peers that misbehave.
#include <gtest/gtest.h>

#include <cmath>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "MeldungsMitschnitt.h"
#include "NeustartProzess.h"
#include "ServerTest.h"
#include "VerbindungVon.h"
#include "foundation/RovuMeldungen.h"
#include "input/RovuEingabegeraete.h"
#include "platform/Diagnostics.h"
#include "platform/thread/StartThread.h"

namespace {

using namespace servertest;

TEST_F(Server, AnAcceptedHelloIsAcknowledgedByteForByteAndListed) {
  netz.ProgrammVersion = " 3.0.2.0";
  struct Fall {
    uint16_t typ;
    const char* text;
    const char* zeile;
  } faelle[] = {{2, "Test", "Fahrpult  Pult (Test)"},
                {3, nullptr, "Ausbilderstation  Pult ()"},
                {255, "x", "IFT  Pult (x)"}};
  std::vector<std::unique_ptr<TcpStream>> clients;
  for (const Fall& f : faelle) {
    auto s = Verbinden();
    EXPECT_EQ(Anmelden(*s, Hello(2, f.typ, "Pult", f.text)), Quittung(" 3.0.2.0"));
    clients.push_back(std::move(s));
    // A client is listed by its own connection thread after the reply: the
    // next one connects once this one is listed, so the list keeps their order.
    ASSERT_TRUE(Warten([&] { return Clients() == clients.size(); }));
  }
  const auto liste = netz.ClientListe();
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(liste[i], faelle[i].zeile);
  EXPECT_EQ(netz.AngeforderteDaten(2), "IFT");

  netz.PaketeAusfuehren();
  EXPECT_TRUE(netz.ClientsVorhanden);
  clients[1].reset();  // closing a socket removes its client
  ASSERT_TRUE(Warten([&] { return Clients() == 2; }));
  EXPECT_EQ(netz.ClientListe()[1], "IFT  Pult (x)");
  clients.clear();
  ASSERT_TRUE(Warten([&] { return Clients() == 0; }));
  netz.PaketeAusfuehren();
  EXPECT_FALSE(netz.ClientsVorhanden);
}

TEST_F(Server, RefusedHellosGetNothingBackAndAreReportedFromTheMainThread) {
  struct Fall {
    const char* name;
    Bytes hello;
    const char* grund;
  } faelle[] = {{"version 1", Hello(1, 2), "Protokoll-Version 2 erwartet"},
                {"version 3", Hello(3, 2), "Protokoll-Version 2 erwartet"},
                {"plain node first", Hello(2, 2, "P", "T", true), "Protokoll-Version 2 erwartet"},
                {"type 4", Hello(2, 4), "Unbekannter Clienttyp"}};
  // A second apart each: an address has only a few reports a second.
  double uhr = 1.0;
  netz.Echtzeit = [&] { return uhr; };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    uhr += 2.0 / 86400.0;
    testsupport::MeldungsMitschnitt m;
    auto s = Verbinden();
    EXPECT_TRUE(OhneAntwortGeschlossen(*s, f.hello));
    EXPECT_FALSE(m.Enthaelt("Hello")) << "nothing reported from the connection's thread";
    netz.PaketeAusfuehren();
    EXPECT_TRUE(m.Enthaelt("Anmeldung (Hello) eines Netzwerk-Teilnehmers fehlgeschlagen"));
    EXPECT_TRUE(m.Enthaelt(f.grund));
  }
  EXPECT_EQ(Clients(), 0u);
  // Extra attributes are warned of but the client is taken.
  uhr += 2.0 / 86400.0;
  testsupport::MeldungsMitschnitt m;
  auto s = Verbinden();
  EXPECT_FALSE(Anmelden(*s, Hello(2, 2, "P", "T", false, true)).empty());
  EXPECT_FALSE(m.Enthaelt("Unbekanntes TCP-Attribut")) << "not from the connection's thread";
  netz.PaketeAusfuehren();
  EXPECT_TRUE(m.Enthaelt("Unbekanntes TCP-Attribut (Kennung x0009)"));
  EXPECT_TRUE(Warten([&] { return Clients() == 1; }));
}

// A thread the system refuses costs what needed it, reported, and nothing
// more: the connection or the client without its thread is closed, a server
// that cannot accept does not start, and the running one goes on serving.
TEST_F(Server, ThreadsTheSystemRefusesCostTheirConnectionNotTheServer) {
  PlattformMeldungenUmleiten();
  testsupport::MeldungsMitschnitt m;
  {
    platform::ThreadStartRefusal verweigert("TCP/IP-Empfangs-Thread");
    auto s = Verbinden();
    EXPECT_TRUE(OhneAntwortGeschlossen(*s, Hello(2, 2)));
  }
  {
    platform::ThreadStartRefusal verweigert("TCP/IP-Sende-Thread");
    auto s = Verbinden();
    EXPECT_EQ(Anmelden(*s, Hello(2, 2)), Quittung(netz.ProgrammVersion));
    uint8_t b;
    ssize_t n;
    do n = ::recv(s->fd(), &b, 1, 0);
    while (n < 0 && errno == EINTR);
    EXPECT_EQ(n, 0) << "closed after the acknowledgement";
  }
  TRovuNetzwerk zweites;
  {
    platform::ThreadStartRefusal verweigert("TCP-Annahme");
    EXPECT_FALSE(zweites.ServerStarten({"127.0.0.1"}, 0));
  }
  {
    // Returning the memory of ended connections is no server's need.
    platform::ThreadStartRefusal verweigert("TCP-Speicher");
    TRovuNetzwerk drittes;
    EXPECT_TRUE(drittes.ServerStarten({"127.0.0.1"}, 0));
  }
  auto s = Verbinden();
  EXPECT_EQ(Anmelden(*s, Hello(2, 2)), Quittung(netz.ProgrammVersion));
  EXPECT_TRUE(Warten([&] { return Clients() == 1; }));
  netz.PaketeAusfuehren();
  platform::setDiagnosticSink({});
  for (const char* text : {"Thread \"TCP/IP-Empfangs-Thread\" konnte nicht gestartet werden; die Verbindung von 127.0.0.1:",
                           "Thread \"TCP/IP-Sende-Thread\" konnte nicht gestartet werden; der Client wird abgewiesen",
                           "Thread \"TCP-Annahme\" konnte nicht gestartet werden; der Server nimmt keine Verbindungen an",
                           "TCP-Server konnte nicht gestartet werden",
                           "Thread \"TCP-Speicher\" konnte nicht gestartet werden"}) {
    EXPECT_TRUE(m.Enthaelt(text)) << text;
  }
}

// A peer that connects again and again with a bad hello: its address gets a
// few reports a second, the rest counted once its second is over.
TEST_F(Server, RefusedHellosAreReportedAFewPerPeerAddressAndSecond) {
  double uhr = 1.0;
  netz.Echtzeit = [&] { return uhr; };
  testsupport::MeldungsMitschnitt m;
  for (int i = 0; i < 20; ++i) {
    auto s = Verbinden();
    ASSERT_TRUE(OhneAntwortGeschlossen(*s, Hello(1, 2)));
  }
  const auto zaehlen = [&] {
    int n = 0;
    for (const auto& e : m.Eintraege()) n += e.text.find("Anmeldung (Hello) eines Netzwerk-Teilnehmers") != std::string::npos;
    return n;
  };
  EXPECT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    return zaehlen() == 8;
  }));
  uhr += 2.0 / 86400.0;
  netz.PaketeAusfuehren();
  EXPECT_TRUE(m.Enthaelt("12 weitere Meldungen zu TCP-Nachrichten unterdrückt (127.0.0.1)"));
}

// Refused hellos from forty addresses at a time, reported while the main
// thread is starved: the drain that begins with them is held up for 0.3 s
// before its first line, and each line takes 45 ms to show. Within any
// second of the times the lines are shown, at most sixteen warnings and the
// count line reach the list.
TEST_F(Server, AnySecondOfTheLinesAsShownHoldsAtMostSixteenWarningsWhileTheMainThreadIsStarved) {
  constexpr double tag = 86400.0;
  double uhr = 1.0;
  bool hungern = false;
  netz.Echtzeit = [&] {
    const double t = uhr;
    if (hungern) uhr += 0.3 / tag;
    hungern = false;
    return t;
  };
  std::mutex m;
  std::vector<double> gezeigt;  // seconds of the clock
  MeldungsBeobachterSetzen([&](uint8_t schwere, const std::string&) {
    std::lock_guard lock(m);
    if (schwere != 2) return;
    gezeigt.push_back(uhr * tag);
    uhr += 0.045 / tag;
  });
  const auto welle = [&](int erste) {
    for (int i = 0; i < 40; ++i) {
      auto s = VerbindenVon(("127.0.1." + std::to_string(erste + i)).c_str(), netz.Port());
      ASSERT_TRUE(s);
      s->setReceiveTimeout(testsupport::kFrist);
      ASSERT_TRUE(OhneAntwortGeschlossen(*s, Hello(1, 2)));
    }
  };
  welle(1);
  hungern = true;
  netz.PaketeAusfuehren();
  welle(41);
  for (int i = 0; i < 60; ++i) {
    uhr += 0.05 / tag;
    netz.PaketeAusfuehren();
  }
  MeldungsBeobachterSetzen({});
  std::sort(gezeigt.begin(), gezeigt.end());
  size_t meiste = 0;
  for (size_t a = 0, b = 0; a < gezeigt.size(); ++a) {
    while (b < gezeigt.size() && gezeigt[b] - gezeigt[a] < 1.0 - 1e-6) ++b;
    meiste = std::max(meiste, b - a);
  }
  RecordProperty("Messung", std::to_string(gezeigt.size()) + " lines, at most " + std::to_string(meiste) +
                                " within a second of their showing");
  EXPECT_LE(meiste, 17u) << "lines within one second as they were shown";
  EXPECT_GE(meiste, 16u);
}

// Warnings from 500 addresses at once, and clients cut off among them: a
// few warnings a second reach the list, the rest in one line, and every
// reason of a cut-off client is kept.
TEST(AbsenderMeldungen, FiveHundredAddressesCostAFewLinesASecondAndTheReasonsOfCutClientsStay) {
  TAbsenderMeldungen meldungen;
  testsupport::MeldungsMitschnitt m;
  double uhr = 1.0;
  for (int sekunde = 0; sekunde < 3; ++sekunde) {
    meldungen.Beginnen(uhr);
    for (int i = 0; i < 500; ++i) {
      const std::string adresse = "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250);
      meldungen.AbsenderSetzen(std::make_shared<const TTCPAbsender>(TTCPAbsender{"", adresse}));
      for (int k = 0; k < 10; ++k) meldungen.Melden(adresse + ": Protokoll-Version 2 erwartet", "Anmeldung (Hello) fehlgeschlagen");
      if (i % 100 == 0) meldungen.GetrenntMelden("Pult " + std::to_string(sekunde) + "/" + std::to_string(i) + ": Grund", "TCP-Client getrennt");
    }
    meldungen.Abschliessen();
    uhr += 1.5 / 86400.0;
    meldungen.Beginnen(uhr);
    meldungen.Abschliessen();
  }
  // Sixteen warnings, the count and five reasons a second.
  EXPECT_EQ(m.Anzahl(), 3u * (16 + 1 + 5));
  for (int sekunde = 0; sekunde < 3; ++sekunde)
    for (int i = 0; i < 500; i += 100)
      EXPECT_TRUE(m.Enthaelt("Pult " + std::to_string(sekunde) + "/" + std::to_string(i) + ": Grund"));
  EXPECT_TRUE(m.Enthaelt("4984 weitere Meldungen zu TCP-Nachrichten unterdrückt (500 Adressen, die meisten von 127.0."));
}

// Warnings that trickle in for most of a second and then come in a burst,
// again and again: within any second of the clock, not only within the
// seconds counted from a first line, at most sixteen warnings and one count
// line reach the list.
TEST(AbsenderMeldungen, AnySecondOfTheClockHoldsAtMostSixteenWarningsAndTheCountLine) {
  TAbsenderMeldungen meldungen;
  testsupport::MeldungsMitschnitt m;
  constexpr double tag = 86400.0;
  // Per drain, 20 a second: its time and the lines the list had after it.
  std::vector<std::pair<double, size_t>> zeilen;
  int n = 0;
  for (int drain = 0; drain < 200; ++drain) {
    const double t = drain * 0.05;
    meldungen.Beginnen(1.0 + t / tag);
    // 0.9 s of one warning a drain, then 1.1 s of thirty.
    const int anzahl = std::fmod(t, 2.0) < 0.9 ? 1 : 30;
    for (int i = 0; i < anzahl; ++i, ++n) {
      const std::string adresse = "127.0.1." + std::to_string(1 + n % 250);
      meldungen.AbsenderSetzen(std::make_shared<const TTCPAbsender>(TTCPAbsender{"", adresse}));
      meldungen.Melden(adresse + ": Protokoll-Version 2 erwartet", "Anmeldung (Hello) fehlgeschlagen");
    }
    meldungen.Abschliessen();
    zeilen.emplace_back(t, m.Anzahl());
  }
  size_t meiste = 0;
  for (size_t a = 0; a < zeilen.size(); ++a) {
    size_t b = a;
    while (b + 1 < zeilen.size() && zeilen[b + 1].first - zeilen[a].first < 1.0 - 1e-9) ++b;
    const size_t vorher = a == 0 ? 0 : zeilen[a - 1].second;
    meiste = std::max(meiste, zeilen[b].second - vorher);
  }
  EXPECT_LE(meiste, 17u) << "lines within one second of the clock";
  EXPECT_GE(meiste, 16u);
  EXPECT_TRUE(m.Enthaelt("weitere Meldungen zu TCP-Nachrichten unterdrückt"));
}

TEST_F(Server, ReceivedMessagesAndCommandsAreCarriedOutOnlyOnTheMainThread) {
  netz.ProzessFabrik = [](uint8_t art) { return std::make_unique<NeustartProzess>(art, 100, 1 << 20); };
  std::thread::id wo;
  int neustarts = 0;
  netz.FahrplanNeustart = [&] {
    wo = std::this_thread::get_id();
    ++neustarts;
  };
  NeustartAusgefuehrt = 0;
  auto s = Verbinden();
  ASSERT_FALSE(Anmelden(*s, Hello(2, 2)).empty());
  const Bytes nachricht = LeereNachrichten(3);
  ASSERT_TRUE(s->writeAll(nachricht.data(), nachricht.size()));
  ASSERT_TRUE(Warten([&] { return netz.Fifo->Anzahl() == 3; }));
  EXPECT_EQ(neustarts, 0);
  EXPECT_EQ(NeustartAusgefuehrt, 0);
  netz.PaketeAusfuehren();
  // The commands wait until the frame is over.
  EXPECT_EQ(neustarts, 0);
  netz.BefehleAusfuehren();
  EXPECT_EQ(neustarts, 3);
  EXPECT_EQ(wo, std::this_thread::get_id());
  EXPECT_EQ(NeustartAusgefuehrt, 3);
  EXPECT_EQ(netz.Fifo->Anzahl(), 0u);
}

TEST_F(Server, AFloodOfUnknownItemsGivesAFewWarningsPerDrain) {
  auto s = Verbinden();
  ASSERT_FALSE(Anmelden(*s, Hello(2, 2)).empty());
  Bytes b;
  for (int i = 0; i < 50; ++i) MitLeeremKind(b, 2, 0x7777);
  s->writeAll(b.data(), b.size());
  ASSERT_TRUE(Warten([&] { return netz.Fifo->Anzahl() == 50; }));
  testsupport::MeldungsMitschnitt m;
  netz.PaketeAusfuehren();
  EXPECT_EQ(netz.Fifo->Anzahl(), 0u);
  EXPECT_EQ(m.Anzahl(), 17u);
  EXPECT_TRUE(m.Enthaelt("34 weitere unbekannte TCP-Einträge"));
}

TEST_F(Server, WithoutClientsNothingIsExecutedAndTheNetworkInputsAreEmptiedEveryFrame) {
  TEingabegeraeteVerwaltung eingabe;
  netz.KontextSetzen(nullptr, nullptr, nullptr, &eingabe, nullptr, nullptr);
  double uhr = 1.0;
  netz.Echtzeit = [&] { return uhr; };
  TEingabeEreignis e{};
  eingabe.NetzEingaben.push_back(e);
  netz.ZyklischSenden();
  EXPECT_TRUE(eingabe.NetzEingaben.empty());

  // One client, an interval of 1 s at 40 frames per second: the first frame
  // sends, then one frame in 40, and the events of the frames between stay.
  // The count belongs to the test: the server frees the process on its own
  // thread when the connection ends.
  std::atomic<int> gesendet{0};
  struct Zaehler : TClientProzess {
    Zaehler(uint8_t art, std::atomic<int>& zaehler) : TClientProzess(art, 100, 1 << 20), n(zaehler) {}
    void Senden(TNetzwerkKontext&) override { ++n; }
    std::atomic<int>& n;
  };
  netz.ProzessFabrik = [&](uint8_t art) { return std::make_unique<Zaehler>(art, gesendet); };
  auto s = Verbinden();
  ASSERT_FALSE(Anmelden(*s, Hello(2, 2)).empty());
  ASSERT_TRUE(Warten([&] { return Clients() == 1; }));
  size_t gesammelt = 0;
  for (int frame = 0; frame < 80; ++frame) {
    netz.PaketeAusfuehren();
    eingabe.NetzEingaben.push_back(e);
    gesammelt = std::max(gesammelt, eingabe.NetzEingaben.size());
    netz.ZyklischSenden();
    uhr += 1.0 / 40.0 / 86400.0;
  }
  EXPECT_EQ(gesendet.load(), 2);
  EXPECT_NEAR(static_cast<double>(gesammelt), 40.0, 1.0);
}

TEST_F(Server, HostilePeersAreDisconnectedOnceWhileFramesGoOn) {
  struct Fall {
    const char* name;
    Bytes bytes;
    const char* grund;
  };
  Bytes riesig;
  Int32(riesig, 0);
  Word(riesig, 2);
  Int32(riesig, 0x7FFFFFFF);
  Word(riesig, 1);
  Bytes tief, breit;
  for (int i = 0; i < 100000; ++i) tief.insert(tief.end(), {0, 0, 0, 0, 1, 0});
  Int32(breit, 0);
  Word(breit, 2);
  for (int i = 0; i < 1000000; ++i) breit.insert(breit.end(), {2, 0, 0, 0, 1, 0});
  const Fall faelle[] = {{"2 GiB attribute", riesig, "Attribut mit"},
                         {"100,000 nested nodes", tief, "tiefer als"},
                         {"a million empty attributes", breit, "Attribute in einem Knoten"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    testsupport::MeldungsMitschnitt m;
    auto s = Verbinden();
    ASSERT_FALSE(Anmelden(*s, Hello(2, 2)).empty());
    ASSERT_TRUE(Warten([&] { return Clients() == 1; }));
    // The peer may still be writing when it is cut off.
    std::thread schreiber([&] { s->writeAll(f.bytes.data(), f.bytes.size()); });
    const int frames = BilderBisGetrennt();
    ASSERT_GE(frames, 0);
    schreiber.join();
    netz.PaketeAusfuehren();
    size_t berichte = 0;
    for (const auto& e : m.Eintraege()) berichte += e.text.find("TCP-Client getrennt") != std::string::npos;
    EXPECT_EQ(berichte, 1u);
    EXPECT_TRUE(m.Enthaelt(f.grund));
    EXPECT_GT(frames, 0);
  }
}

TEST_F(Server, APeerThatNeverReadsLosesItsConnectionNotTheSimulatorsMemory) {
  struct Viel : TClientProzess {
    using TClientProzess::TClientProzess;
    void Senden(TNetzwerkKontext&) override {
      auto w = std::make_unique<TTCPPaketKnoten>(2);
      w->AttributHinzufuegen(1).Daten.assign(64 * 1024, 1);
      Versenden(std::move(w));
    }
  };
  netz.ProzessFabrik = [](uint8_t art) { return std::make_unique<Viel>(art, 1000, 4u << 20); };
  netz.SendeIntervall = 0;
  testsupport::MeldungsMitschnitt m;
  auto s = Verbinden();
  ASSERT_FALSE(Anmelden(*s, Hello(2, 2)).empty());
  ASSERT_TRUE(Warten([&] { return Clients() == 1; }));
  const int frames = BilderBisGetrennt();
  ASSERT_GE(frames, 0);
  EXPECT_GT(frames, 64) << "the socket's own buffers and 4 MiB of queue were filled first";
  EXPECT_TRUE(m.Enthaelt("TCP-Client wegen Pufferüberlauf getrennt"));
}

TEST_F(Server, ATricklingPeerIsOutlivedAndTheStopDoesNotWaitForStalledPeers) {
  netz.AnmeldeFrist = 400ms;
  netz.ServerStoppen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  testsupport::MeldungsMitschnitt m;
  auto langsam = Verbinden();
  const Bytes hello = Hello(2, 2);
  std::atomic<bool> getrennt{false};
  std::thread tropfen([&] {
    for (uint8_t b : hello) {
      if (!langsam->writeAll(&b, 1)) break;
      std::this_thread::sleep_for(100ms);
    }
    uint8_t x;
    getrennt = !langsam->readExact(&x, 1);
  });
  int frames = 0;
  ASSERT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    ++frames;
    return m.Enthaelt("Anmeldung (Hello) eines Netzwerk-Teilnehmers fehlgeschlagen");
  }));
  tropfen.join();
  EXPECT_TRUE(getrennt);
  EXPECT_TRUE(m.Enthaelt("Hello nicht binnen 400 ms vollständig"));
  EXPECT_EQ(Clients(), 0u);

  // Stalled peers: one in the middle of a message, one that never reads
  // while the server writes; the stop closes their sockets first.
  auto halb = Verbinden();
  ASSERT_FALSE(Anmelden(*halb, Hello(2, 2)).empty());
  const Bytes anfang{0, 0, 0, 0, 2, 0, 10, 0, 0, 0};
  halb->writeAll(anfang.data(), anfang.size());
  ASSERT_TRUE(Warten([&] { return Clients() == 1; }));
  testsupport::EndetBinnen("the server's stop", [&] { EXPECT_TRUE(netz.ServerStoppen()); });
  EXPECT_FALSE(netz.ServerAktiv());
  EXPECT_EQ(Clients(), 0u);
}

TEST_F(Server, AClientTricklingAMessageIsOutlivedAndItsMessageCountsOnceWhole) {
  netz.ProzessFabrik = [](uint8_t art) { return std::make_unique<NeustartProzess>(art, 100, 1 << 20); };
  NeustartAusgefuehrt = 0;
  auto s = Verbinden();
  ASSERT_FALSE(Anmelden(*s, Hello(2, 2)).empty());
  // Listed by its connection thread after the acknowledgement.
  ASSERT_TRUE(Warten([&] { return Clients() == 1; }));
  const Bytes nachricht = LeereNachrichten(1);
  int frames = 0;
  for (uint8_t b : nachricht) {
    ASSERT_TRUE(s->writeAll(&b, 1));
    for (int i = 0; i < 10; ++i, ++frames) {
      netz.PaketeAusfuehren();
      netz.ZyklischSenden();
      std::this_thread::sleep_for(5ms);
    }
    if (NeustartAusgefuehrt == 0) {
      EXPECT_EQ(Clients(), 1u);
    }
  }
  EXPECT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    return NeustartAusgefuehrt == 1;
  }));
  EXPECT_EQ(frames, 100);
  EXPECT_EQ(Clients(), 1u);
}

TEST_F(Server, AFullReceiveQueueHoldsItsReadersUntilTheMainThreadDrainsOrStops) {
  netz.ServerStoppen();
  netz.FifoKapazitaet = 2;
  netz.FifoErzeugen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  auto s = Verbinden();
  ASSERT_FALSE(Anmelden(*s, Hello(2, 2)).empty());
  const Bytes n = LeereNachrichten(5);
  s->writeAll(n.data(), n.size());
  ASSERT_TRUE(Warten([&] { return netz.Fifo->Anzahl() == 2; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(netz.Fifo->Anzahl(), 2u);
  EXPECT_TRUE(netz.ServerStoppen()) << "the reader waiting for room gives up";
}

}  // namespace

namespace {

// The list callback cleared on the main thread (a window going) while a
// connection thread is inside it: the clearing waits for that call to end,
// so what the callback uses may go right after.
TEST_F(Server, ClearingTheListCallbackWaitsForACallInProgress) {
  std::atomic<bool> drin{false}, fertig{false};
  netz.ListeGeaendertSetzen([&] {
    if (drin.exchange(true)) return;  // only the first call lingers
    std::this_thread::sleep_for(200ms);
    fertig = true;
  });
  auto s = Verbinden();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->writeAll(Hello(2, 2, "Pult", "x").data(), Hello(2, 2, "Pult", "x").size()));
  ASSERT_TRUE(Warten([&] { return drin.load(); }));
  netz.ListeGeaendertSetzen(nullptr);
  EXPECT_TRUE(fertig) << "the callback was cleared while a call of it still ran";
}

}  // namespace

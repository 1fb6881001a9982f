// A test desk drives RB 2701 out of Nordheim on the demo data: it connects
// over loopback, asks for the speed and the cab operation, sends the
// driver's commands as input events and reads the speed back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include <poll.h>
#include <sys/socket.h>

#include "DemoLauf.h"
#include "Globale.h"
#include "TempDir.h"
#include "TestClient.h"
#include "Warten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuBefehlstabelle.h"
#include "network/RovuNetzwerk.h"
#include "VerbindungVon.h"
#include "platform/net/Tcp.h"
#include "run/RovuSpielSteuerung.h"
#include "run/RunVerzeichnisse.h"
#include "run/Zug.h"

namespace {

using namespace testclient;
using namespace std::chrono_literals;

void Word16(Bytes& b, uint16_t kennung, uint16_t wert) {
  Int32(b, 4);
  Word(b, kennung);
  Word(b, wert);
}

Bytes Ereignis(const TEingabeEreignis& e) {
  Bytes b;
  for (uint16_t k : {uint16_t{2}, uint16_t{0x010A}, uint16_t{1}}) {
    Int32(b, 0);
    Word(b, k);
  }
  Word16(b, 1, e.Tastaturzuordnung);
  Word16(b, 2, e.TstKommando);
  Word16(b, 3, e.Aktion);
  Word16(b, 4, static_cast<uint16_t>(e.Wert));
  for (int i = 0; i < 3; ++i) Int32(b, -1);
  return b;
}

// The start of a desk's needs: the root, the needs node and its first
// child `kennung`, left open.
Bytes Bedarf(uint16_t kennung) {
  Bytes b;
  for (uint16_t k : {uint16_t{2}, uint16_t{3}, kennung}) {
    Int32(b, 0);
    Word(b, k);
  }
  return b;
}

// The demo data folder, the cab's services and a server on loopback that
// sends at every frame.
class FahrpultDemo : public ::testing::Test {
 protected:
  FahrpultDemo() {
    FuehrerstandDiensteEinrichten();
    netz->SendeIntervall = 0;
    netz->FifoErzeugen();
  }
  ~FahrpultDemo() override {
    netz.reset();
  }
  // The run of a demo train with the server's services, its cab taken.
  std::unique_ptr<TDemoLauf> Starten(const std::string& zug) {
    if (!netz->ServerStarten({"127.0.0.1"}, 0)) return nullptr;
    auto lauf = std::make_unique<TDemoLauf>(zug);
    if (!lauf->Zug) return nullptr;
    lauf->Lauf.Grafik->DiensteSetzen(&lauf->Geraete, netz.get());
    if (!lauf->Beginnen()) return nullptr;
    return lauf;
  }
  // A desk connected with its hello followed by `bedarf`, its needs; its
  // socket asks for `empfangsPuffer` bytes of receive buffer (0: the
  // system's own choice).
  std::unique_ptr<platform::net::TcpStream> Verbinden(const Bytes& bedarf, int empfangsPuffer = 0,
                                                      const std::string& name = "Pult") {
    auto s = VerbindenVon("127.0.0.1", netz->Port(), empfangsPuffer);
    EXPECT_TRUE(s);
    Bytes b = Hello(2, 2, name, "Demo");
    b.insert(b.end(), bedarf.begin(), bedarf.end());
    if (s && !s->writeAll(b.data(), b.size())) s.reset();
    return s;
  }

  testsupport::Datenordner datenordner_{ROVU_DEMO};
  testsupport::ScopedRegistryFolder registry_;
  std::unique_ptr<TRovuNetzwerk> netz = std::make_unique<TRovuNetzwerk>();
};

TEST_F(FahrpultDemo, ADeskDrivesRB2701OutOfNordheimAndReadsItsSpeed) {
  {
    auto lauf = Starten("Fahrplaene\\Demo\\Demo\\RB2701.trn");
    ASSERT_NE(lauf, nullptr);
    // Needs: quantity 1 and the cab operation.
    Bytes b = Bedarf(0x000A);
    Word16(b, 1, 1);
    Int32(b, -1);
    Int32(b, 0);
    Word(b, 0x000B);
    Int32(b, -1);
    Int32(b, -1);
    Int32(b, -1);
    auto s = Verbinden(b);
    ASSERT_TRUE(s);

    // The desk reads what comes back on its own thread.
    std::atomic<float> geschwindigkeit{0};
    std::atomic<int> echos{0};
    std::thread leser([&] {
      s->setReceiveTimeout(testsupport::kFrist);
      TTCPLeser l(*s);
      for (;;) {
        TTCPPaketKnoten w;
        if (!w.Empfangen(l, TNetzwerkRueckrufe{})) return;
        for (const auto& k : w.Knoten) {
          if (k->Kennung == 0x000A)
            for (const auto& a : k->Attribute)
              if (a->Kennung == 1) geschwindigkeit = a->SingleLesen();
          if (k->Kennung == 0x000B) echos += static_cast<int>(k->Knoten.size());
        }
      }
    });
    // Forward, pantograph up, main switch on, traction up twice: each a
    // press and a release, with the frames a driver would leave between them.
    const TTastaturFktZuordnungen tabelle = BefehlstabelleAufbauen();
    for (auto [gruppe, bilder] : {std::pair{7, 8}, {43, 200}, {17, 40}, {1, 8}, {1, 8}}) {
      const TTastaturFktFunktion& f = tabelle[static_cast<size_t>(gruppe)][0];
      for (const TEingabeEreignis& e : {EreignisGedrueckt(gruppe, f), EreignisLosgelassen(gruppe, f)}) {
        const Bytes n = Ereignis(e);
        ASSERT_TRUE(s->writeAll(n.data(), n.size()));
        // Frames run only once the event is queued, as a real desk's would be by then.
        ASSERT_TRUE(testsupport::Warten([&] { return netz->Fifo->Anzahl() > 0; }));
        lauf->Lauf.Bilder(4, kBild);
      }
      lauf->Lauf.Bilder(bilder, kBild);
    }
    for (int i = 0; i < 1200 && lauf->Lok()->Groessen[PhysikGroesse::Geschwindigkeit] < 1.0f; ++i)
      lauf->Lauf.Bilder(1, kBild);
    // The send thread delivers what the frames queued on its own time; frames
    // go on (a root a busy queue refused waits for the next) until the desk
    // has it all.
    EXPECT_TRUE(testsupport::Warten([&] {
      if (geschwindigkeit.load() >= 1.0f && echos.load() >= 10) return true;
      lauf->Lauf.Bilder(1, kBild);
      return false;
    }));
    netz->ServerStoppen();
    s->shutdown();
    leser.join();
    EXPECT_GT(lauf->Lok()->Groessen[PhysikGroesse::Geschwindigkeit], 1.0f);
    EXPECT_GE(geschwindigkeit.load(), 1.0f);
    // The desk's own commands came back as cab operation.
    EXPECT_EQ(echos.load(), 10);
  }
}

// GZ 4711 has no booklet file of its own: a desk that asks for the booklet
// (program data item 4) gets the one the train builds from the route when
// the desk asks.
TEST_F(FahrpultDemo, ADeskGetsTheBookletBuiltFromTheRoute) {
  const std::string erzeugt = RunTempVerzeichnis() + "GZ4711.timetable.xml";
  std::filesystem::remove(erzeugt);
  auto lauf = Starten("Fahrplaene\\Demo\\Demo\\GZ4711.trn");
  ASSERT_NE(lauf, nullptr);
  EXPECT_TRUE(lauf->Zug->BuchfahrplanRohDatei.Dateiname.empty());
  EXPECT_FALSE(std::filesystem::exists(erzeugt));
  // Needs: program data item 4.
  Bytes b = Bedarf(0x000C);
  Word16(b, 1, 4);
  for (int i = 0; i < 3; ++i) Int32(b, -1);
  auto s = Verbinden(b);
  ASSERT_TRUE(s);
  {
    std::atomic<bool> fertig{false};
    std::string heft;
    std::thread leser([&] {
      s->setReceiveTimeout(20000ms);
      TTCPLeser l(*s);
      while (!fertig) {
        TTCPPaketKnoten w;
        if (!w.Empfangen(l, TNetzwerkRueckrufe{})) return;
        for (const auto& k : w.Knoten)
          if (k->Kennung == 0x000C)
            for (const auto& a : k->Attribute)
              if (a->Kennung == 4) {
                heft.assign(a->Daten.begin(), a->Daten.end());
                fertig = true;
              }
      }
    });
    for (int i = 0; i < 400 && !fertig; ++i) lauf->Lauf.Bilder(1, kBild);
    netz->ServerStoppen();
    s->shutdown();
    leser.join();
    ASSERT_TRUE(fertig.load());
    EXPECT_EQ(lauf->Zug->BuchfahrplanRohPfad(), erzeugt);
    EXPECT_EQ(heft, testsupport::readFile(erzeugt));
    EXPECT_NE(heft.find("<Buchfahrplan"), std::string::npos);
    EXPECT_NE(heft.find("Suedtal"), std::string::npos);
  }
}

// Eight desks that read all they are sent, four of them with small buffers,
// take the values of RB 2701's run; the run ends, with Esc or as the train
// ends it on arrival, and nothing more is sent to them. None loses its place
// past the real 30-s limit, the network drained once a second meanwhile, as
// the main window's timer does outside a run.
TEST_F(FahrpultDemo, DesksThatReadKeepTheirPlaceOnceTheRunHasEnded) {
  // Needs: the speed, the vigilance lamp and the train protection's states.
  Bytes bedarf = Bedarf(0x000A);
  for (uint16_t n : {uint16_t{1}, uint16_t{95}, uint16_t{101}}) Word16(bedarf, 1, n);
  for (int i = 0; i < 3; ++i) Int32(bedarf, -1);
  const int puffer[] = {0, 0, 0, 0, 2048, 4096, 4096, 8192};
  for (const bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "arrival");
    auto lauf = Starten("Fahrplaene\\Demo\\Demo\\RB2701.trn");
    ASSERT_NE(lauf, nullptr);
    std::vector<std::unique_ptr<platform::net::TcpStream>> pulte;
    for (int i = 0; i < 8; ++i) pulte.push_back(Verbinden(bedarf, puffer[i], "Pult " + std::to_string(i)));
    for (auto& s : pulte) ASSERT_TRUE(s);
    std::atomic<int> gekommen{0}, beendet{0};
    std::vector<std::thread> leser;
    for (auto& s : pulte) {
      leser.emplace_back([&, s = s.get()] {
        uint8_t b[65536];
        bool erstes = false;
        for (size_t n; (n = s->readSome(b, sizeof b)) > 0;)
          if (!erstes) {
            erstes = true;
            ++gekommen;
          }
        ++beendet;
      });
    }
    // Frames until every desk has been sent values, then ten seconds more.
    const bool bedient = testsupport::Warten([&] {
      lauf->Lauf.Bilder(1, kBild);
      return gekommen == 8 && netz->ClientListe().size() == 8;
    });
    EXPECT_TRUE(bedient);
    lauf->Lauf.Bilder(400, kBild);
    if (esc) {
      lauf->Steuerung().TasteGedrueckt(Taste::Esc);
    } else {
      // The train's own end at its last stop: the session, told of it,
      // ends the run.
      lauf->Zug->FahrtEndeMelden = [&](TZug&, TErgebnisVerbleib) { lauf->Steuerung().BeendenAnfordern(); };
      lauf->Zug->FahrtBeenden();
    }
    lauf->Lauf.Bilder(1, kBild);
    EXPECT_TRUE(lauf->Steuerung().BeendenAngefordert());
    // The end of the run as the session has it: no cab, no train.
    lauf->Lauf.Beenden();
    netz->KontextSetzen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const auto ende = std::chrono::steady_clock::now() + 35s;
    while (bedient && std::chrono::steady_clock::now() < ende) {
      netz->PaketeAusfuehren();
      std::this_thread::sleep_for(1s);
    }
    std::vector<std::string> erwartet;
    for (int i = 0; i < 8; ++i) erwartet.push_back("Fahrpult  Pult " + std::to_string(i) + " (Demo)");
    std::vector<std::string> liste = netz->ClientListe();
    std::sort(liste.begin(), liste.end());
    EXPECT_EQ(liste, erwartet);
    EXPECT_EQ(beendet, 0) << "desks cut off";
    netz->ServerStoppen();
    for (auto& s : pulte) s->shutdown();
    for (auto& t : leser) t.join();
  }
}

}  // namespace

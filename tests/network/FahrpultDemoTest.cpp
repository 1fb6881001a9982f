// A test desk drives RB 2701 out of Nordheim on the demo data: it connects
// over loopback, asks for the speed and the cab operation, sends the
// driver's commands as input events and reads the speed back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "DemoLauf.h"
#include "Globale.h"
#include "TempDir.h"
#include "TestClient.h"
#include "Warten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuBefehlstabelle.h"
#include "network/RovuNetzwerk.h"
#include "platform/net/Tcp.h"
#include "run/RunVerzeichnisse.h"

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
  // A desk connected with its hello followed by `bedarf`, its needs.
  std::unique_ptr<platform::net::TcpStream> Verbinden(const Bytes& bedarf) {
    std::string fehler;
    auto s = platform::net::TcpStream::connect("127.0.0.1", netz->Port(), fehler);
    EXPECT_TRUE(s) << fehler;
    Bytes b = Hello(2, 2, "Pult", "Demo");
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

}  // namespace

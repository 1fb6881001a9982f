// A trainer station over loopback: its needs acknowledged byte by byte, its
// settings commands checked, and outputs it sends as if it were the
// simulator never acting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "TestClient.h"
#include "Warten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "input/RovuEingabegeraete.h"
#include "network/RovuAusbilderProzess.h"
#include "network/RovuNetzwerk.h"
#include "platform/net/Tcp.h"

namespace {

using namespace testclient;
using namespace std::chrono_literals;

// A node opens with length 0 followed by its id; everything written after it lies inside until a
// matching Ende.
void Knoten(Bytes& b, uint16_t k) {
  Int32(b, 0);
  Word(b, k);
}
// A length of -1 without an id closes the innermost open node, `n` times over.
void Ende(Bytes& b, int n = 1) {
  for (int i = 0; i < n; ++i) Int32(b, -1);
}
// Length 6 is 2 bytes of id plus 4 of payload. The float's bits are copied unchanged, so NaN and
// infinity reach the server as such.
void Single(Bytes& b, uint16_t k, float v) {
  Int32(b, 6);
  Word(b, k);
  uint32_t u;
  std::memcpy(&u, &v, 4);
  Int32(b, static_cast<int32_t>(u));
}

// root 0003 { 010B { node kennung { 1 = single } } }
Bytes Einstellung(uint16_t kennung, float wert) {
  Bytes b;
  Knoten(b, 3);
  Knoten(b, 0x010B);
  Knoten(b, kennung);
  Single(b, 1, wert);
  Ende(b, 3);
  return b;
}

// Speaks the protocol by hand over a raw socket, without the message builder, to pin the exact
// bytes.
TEST(Ausbilder, NeedsAcknowledgedSettingsCheckedAndPeerOutputsNeverAct) {
  testsupport::TempDir dir;
  const testsupport::Datenordner datenordner(dir.path());
  // Declared outside the block so that it outlives the network object, which holds only a pointer
  // to it.
  TSimEinstellungen einstellungen;
  {
    TRovuNetzwerk netz;
    netz.Kontext.Einstellungen = &einstellungen;
    TEingabegeraeteVerwaltung eingabe;
    netz.KontextSetzen(nullptr, nullptr, nullptr, &eingabe, nullptr, nullptr);
    netz.FifoErzeugen();
    ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
    std::string fehler;
    auto s = platform::net::TcpStream::connect("127.0.0.1", netz.Port(), fehler);
    ASSERT_TRUE(s) << fehler;
    s->setReceiveTimeout(5000ms);
    Bytes b = Hello(2, 3, "Stw", "Ausbilder");
    Knoten(b, 3);
    Knoten(b, 3);
    // The same attribute id 1 repeats once per wanted output; length 4 is 2 bytes of id plus the
    // 2-byte value.
    for (uint16_t id : {uint16_t{0x000A}, uint16_t{0x0013}, uint16_t{0x0200}}) {
      Int32(b, 4);
      Word(b, 1);
      Word(b, id);
    }
    Ende(b, 2);
    ASSERT_TRUE(s->writeAll(b.data(), b.size()));
    // Only the length matters here: the hello's acknowledgement is read past so that the next read
    // starts at that of the needs.
    Bytes q(Quittung(" 1.0.0.0").size());
    ASSERT_TRUE(s->readExact(q.data(), q.size()));
    const Bytes erwartet{0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 4, 0, 3, 0, 0, 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes a(erwartet.size());
    ASSERT_TRUE(s->readExact(a.data(), a.size()));
    EXPECT_EQ(a, erwartet);

    testsupport::MeldungsMitschnitt m;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // `lesen` is a function because the setting must be read after the message has been carried
    // out. A refused value leaves the previous one standing: NaN after 0.0 still expects 0.0, so
    // the order of the cases matters.
    struct Fall {
      uint16_t kennung;
      float wert;
      std::function<float()> lesen;
      float erwartet;
    } faelle[] = {
        {9, -5.0f, [&] { return einstellungen.Nebelsichtweite(); }, -1.0f},
        {9, 0.0f, [&] { return einstellungen.Nebelsichtweite(); }, 0.0f},
        {9, nan, [&] { return einstellungen.Nebelsichtweite(); }, 0.0f},
        {10, 0.75f, [&] { return einstellungen.Zwangshelligkeit; }, 0.75f},
        {10, INFINITY, [&] { return einstellungen.Zwangshelligkeit; }, 0.75f},
        {11, 0.2f, [&] { return einstellungen.mueHaftreibungSchiene; }, 0.2f},
        {11, nan, [&] { return einstellungen.mueHaftreibungSchiene; }, 0.2f},
    };
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::to_string(f.kennung) + " = " + std::to_string(f.wert));
      const Bytes n = Einstellung(f.kennung, f.wert);
      ASSERT_TRUE(s->writeAll(n.data(), n.size()));
      // The message arrives asynchronously; draining too early would find nothing and compare the
      // old setting.
      ASSERT_TRUE(testsupport::Warten([&] { return netz.Fifo->Anzahl() > 0; }));
      netz.PaketeAusfuehren();
      EXPECT_EQ(f.lesen(), f.erwartet);
    }
    // An output as if the station were the simulator: a file attribute and a
    // name that leaves the data folder.
    Bytes aus;
    Knoten(aus, 3);
    Knoten(aus, 0x0012);
    Text(aus, 1, "..\\boese.txt");
    Text(aus, 2, "Inhalt");
    Ende(aus, 2);
    ASSERT_TRUE(s->writeAll(aus.data(), aus.size()));
    // Drains inside the condition, since the report appears only once the message has arrived and
    // been carried out.
    ASSERT_TRUE(testsupport::Warten([&] {
      netz.PaketeAusfuehren();
      return m.Enthaelt("Unbekannter TCP-Knoten (Kennung x0012)");
    }));
    // Three cases above are not finite: NaN for 9, infinity for 10 and NaN for 11. The -5 is
    // finite and becomes -1 without this report.
    int verworfen = 0;
    for (const auto& e : m.Eintraege()) verworfen += e.text.find("keine endliche Zahl") != std::string::npos;
    EXPECT_EQ(verworfen, 3);
    // The data folder is the temporary directory, so the name sent would have landed in its
    // parent.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "boese.txt"));
    // The unknown node does not cost the station its connection; it is still listed.
    EXPECT_EQ(netz.ClientListe(), std::vector<std::string>{"Ausbilderstation  Stw (Ausbilder)"});
    netz.ServerStoppen();
  }
}

}  // namespace

// An IFT client over loopback: accepted and listed, sent nothing, and its
// messages framed by their leading word.
#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "TestClient.h"
#include "Warten.h"
#include "network/RovuNetzwerk.h"
#include "platform/net/Tcp.h"

namespace {

using namespace testclient;
using namespace std::chrono_literals;

// A root with leading word `l`, id 0x0077, one attribute 3 and one child 5.
Bytes IFTNachricht(int32_t l) {
  Bytes b;
  Int32(b, l);
  Word(b, 0x0077);
  Text(b, 3, "x");
  Int32(b, 0);
  Word(b, 5);
  Int32(b, -1);
  Int32(b, -1);
  return b;
}

TEST(IFT, ListedSentNothingAndOnlyRootsWithALeadingWordOfTwoOrMoreAreQueued) {
  TRovuNetzwerk netz;
  netz.SendeIntervall = 0;
  netz.FifoErzeugen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  std::string fehler;
  auto s = platform::net::TcpStream::connect("127.0.0.1", netz.Port(), fehler);
  ASSERT_TRUE(s) << fehler;
  Bytes b = Hello(2, 255, "Leit", "IFT");
  for (const Bytes& n : {IFTNachricht(0), IFTNachricht(1), IFTNachricht(10)}) b.insert(b.end(), n.begin(), n.end());
  ASSERT_TRUE(s->writeAll(b.data(), b.size()));
  Bytes q(Quittung(" 1.0.0.0").size());
  ASSERT_TRUE(s->readExact(q.data(), q.size()));
  testsupport::MeldungsMitschnitt m;
  ASSERT_TRUE(testsupport::Warten([&] {
    netz.PaketeAusfuehren();
    netz.ZyklischSenden();
    return m.Enthaelt("Unbekanntes TCP-Attribut");
  }));
  EXPECT_EQ(netz.ClientListe(), std::vector<std::string>{"IFT  Leit (IFT)"});
  EXPECT_EQ(netz.AngeforderteDaten(0), "IFT");
  // Only the message with leading word 10 was interpreted.
  int attribute = 0, knoten = 0;
  for (const auto& e : m.Eintraege()) {
    attribute += e.text.find("Unbekanntes TCP-Attribut (Kennung x0003)") != std::string::npos;
    knoten += e.text.find("Unbekannter TCP-Knoten (Kennung x0005)") != std::string::npos;
  }
  EXPECT_EQ(attribute, 1);
  EXPECT_EQ(knoten, 1);
  // Nothing comes back, also after everything is to be sent again.
  netz.AllesSenden();
  netz.ZyklischSenden();
  s->setReceiveTimeout(200ms);
  uint8_t x;
  EXPECT_EQ(s->readSome(&x, 1), 0u);
  netz.ServerStoppen();
}

}  // namespace

// The packet tree on the wire, byte for byte, and the reader against peers
// that claim more than they send, nest without end or flood a node.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MeldungsMitschnitt.h"
#include "Speichergrenze.h"
#include "TempDir.h"
#include "TestClient.h"
#include "network/RovuNetzwerkKontext.h"
#include "network/RovuTCPPaket.h"
#include "platform/net/Stream.h"

namespace {

using namespace testclient;

Bytes Schreiben(const TTCPPaketBasis& p) {
  Bytes b;
  p.Schreiben(b);
  return b;
}

// Reads one message from `bytes`; the root, and the reader's verdict.
struct Gelesen {
  std::unique_ptr<TTCPPaketKnoten> wurzel = std::make_unique<TTCPPaketKnoten>();
  bool ok = false;
  std::string fehler;
};
Gelesen Lesen(Bytes bytes, const TTCPGrenzen& grenzen = {}) {
  platform::net::MemoryStream s(std::move(bytes));
  TTCPLeser leser(s, grenzen);
  Gelesen g;
  g.ok = g.wurzel->Empfangen(leser, TNetzwerkRueckrufe{});
  g.fehler = leser.Fehler;
  return g;
}

TEST(TCPPaket, WritesTheWireFormatByteForByte) {
  TTCPPaketKnoten leer(0x0203);
  EXPECT_EQ(Schreiben(leer), (Bytes{0, 0, 0, 0, 0x03, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}));

  TTCPPaketAttribut neu(1);  // a fresh attribute holds one zero byte
  EXPECT_EQ(Schreiben(neu), (Bytes{3, 0, 0, 0, 1, 0, 0}));
  TTCPPaketAttribut leerA(1);
  leerA.Daten.clear();
  EXPECT_EQ(Schreiben(leerA), (Bytes{2, 0, 0, 0, 1, 0}));

  TTCPPaketKnoten wurzel(2);
  wurzel.KnotenHinzufuegen(0x0101).AttributHinzufuegen(7).WordSetzen(uint16_t{0xBEEF});
  const Bytes b = Schreiben(wurzel);
  const Bytes erwartet{0, 0, 0, 0, 2, 0,                   // root
                       0, 0, 0, 0, 1, 1,                   // child 0x0101
                       4, 0, 0, 0, 7, 0, 0xEF, 0xBE,       // its attribute
                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // two end marks in a row
  EXPECT_EQ(b, erwartet);
  EXPECT_EQ(wurzel.Umfang(), b.size());
}

TEST(TCPPaket, SettersAndGettersKeepTheirTypesAndShortPayloadsGiveDefaults) {
  TTCPPaketAttribut a;
  a.IntegerSetzen(-2);
  EXPECT_EQ(a.Daten, (TTCPNutzlast{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(a.IntegerLesen(), -2);
  EXPECT_EQ(a.WordLesen(), 0xFFFE);
  EXPECT_EQ(a.SmallintLesen(), -2);
  EXPECT_EQ(a.Int64Lesen(), 0) << "8 bytes wanted, 4 there";
  a.SingleSetzen(1.5f);
  EXPECT_EQ(a.SingleLesen(), 1.5f);
  a.ByteSetzen(true);
  EXPECT_EQ(a.Daten, TTCPNutzlast{1});
  EXPECT_TRUE(a.BoolLesen());
  EXPECT_EQ(a.WordLesen(), 0) << "never a byte beyond the payload";
  EXPECT_EQ(a.IntegerLesen(), 0);
  EXPECT_EQ(a.SingleLesen(), 0.0f);
  a.Daten.clear();
  EXPECT_EQ(a.ByteLesen(), 0);

  const std::string mitNull("a\0b", 3);
  a.StringSetzen(mitNull);
  EXPECT_EQ(a.StringLesen(), mitNull);
  const std::string lang255(255, 'x');
  a.StringSetzen(lang255);
  EXPECT_EQ(a.StringLesen(), lang255);
  a.StringSetzen(std::string(254, 'x') + "\xC3\xA4");  // 256 bytes, the last character cut whole
  EXPECT_EQ(a.StringLesen(), std::string(254, 'x'));

  // Files: one that cannot be read leaves the payload; saving makes the folders.
  testsupport::TempDir ordner;
  TTCPPaketAttribut datei;
  datei.DateiSetzen((ordner / "fehlt.bin").string());
  EXPECT_EQ(datei.Daten, TTCPNutzlast{0});
  const std::string inhalt(5000, 'q');
  datei.DateiSetzen(ordner.write("quelle.bin", inhalt).string());
  EXPECT_EQ(datei.StringLesen(), inhalt);
  ASSERT_TRUE(datei.DateiSpeichern((ordner / "neu/unter/ziel.bin").string()));
  TTCPPaketAttribut zurueck;
  zurueck.DateiSetzen((ordner / "neu/unter/ziel.bin").string());
  EXPECT_EQ(zurueck.Daten, datei.Daten);
}

TEST(TCPPaket, ReadsWhatItWroteWithAttributesAfterChildren) {
  Bytes b;
  Int32(b, 0x55);  // a root's leading word is taken as it is
  Word(b, 3);
  Int32(b, 0);
  Word(b, 0x0E);
  Int32(b, -1);
  Int32(b, 5);  // an attribute after the child
  Word(b, 9);
  b.insert(b.end(), {'a', 'b', 'c'});
  Int32(b, 2);  // an empty one
  Word(b, 10);
  Int32(b, -1);
  Gelesen g = Lesen(b);
  ASSERT_TRUE(g.ok) << g.fehler;
  EXPECT_EQ(g.wurzel->L, 0x55);
  EXPECT_EQ(g.wurzel->Kennung, 3);
  ASSERT_EQ(g.wurzel->Knoten.size(), 1u);
  EXPECT_EQ(g.wurzel->Knoten[0]->Kennung, 0x0E);
  ASSERT_EQ(g.wurzel->Attribute.size(), 2u);
  EXPECT_EQ(g.wurzel->Attribute[0]->StringLesen(), "abc");
  EXPECT_EQ(g.wurzel->Attribute[0]->L, 5);
  EXPECT_TRUE(g.wurzel->Attribute[1]->Daten.empty());
}

TEST(TCPPaket, UnknownItemsAreWarnedOfAndASingleMessageCannotFloodTheList) {
  TTCPPaketKnoten wurzel(2);
  TTCPPaketKnoten& kind = wurzel.KnotenHinzufuegen(0x1234);
  kind.AttributHinzufuegen(0xAB);
  {
    testsupport::MeldungsMitschnitt m;
    wurzel.Auswerten();
    const auto e = m.Eintraege();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].text, "Unbekannter TCP-Knoten (Kennung x1234)");
    EXPECT_EQ(e[1].text, "Unbekanntes TCP-Attribut (Kennung x00ab)");
    EXPECT_EQ(e[0].schwere, 2);
  }
  for (int i = 0; i < 1000; ++i) kind.AttributHinzufuegen(1);
  testsupport::MeldungsMitschnitt m;
  wurzel.Auswerten();
  EXPECT_EQ(m.Anzahl(), 17u);
  EXPECT_TRUE(m.Enthaelt("986 weitere unbekannte TCP-Einträge"));
}

// Byte strings a hostile peer sends, and what the reader must say.
Bytes Wiederholt(const Bytes& muster, size_t mal, const Bytes& kopf = {0, 0, 0, 0, 1, 0}) {
  Bytes b = kopf;
  b.reserve(kopf.size() + muster.size() * mal);
  for (size_t i = 0; i < mal; ++i) b.insert(b.end(), muster.begin(), muster.end());
  return b;
}

TEST(TCPPaket, HostileMessagesAreRefusedBeforeTheyCost) {
  Bytes riesig{0, 0, 0, 0, 1, 0};
  Int32(riesig, 0x7FFFFFFF);  // an attribute claiming 2 GiB, then nothing
  Word(riesig, 1);
  Bytes krumm{0, 0, 0, 0, 1, 0};
  Int32(krumm, -7);
  Word(krumm, 1);
  TTCPGrenzen klein;
  klein.NachrichtBytes = 100;
  struct Fall {
    const char* name;
    Bytes bytes;
    TTCPGrenzen grenzen;
    const char* fehler;
  } faelle[] = {
      {"2 GiB attribute", riesig, {}, "Attribut mit 2147483645 Bytes"},
      {"100,000 nested nodes", Wiederholt({0, 0, 0, 0, 1, 0}, 100000), {}, "tiefer als 32"},
      {"a million empty attributes", Wiederholt({2, 0, 0, 0, 1, 0}, 1000000), {}, "mehr als 4096 Attribute"},
      {"a node with too many children", Wiederholt({0, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 5000), {},
       "mehr als 4096 Kindknoten"},
      {"length below 2", krumm, {}, "Attributlänge -7"},
      {"message over its bound", Wiederholt({10, 0, 0, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 20), klein, "größer als 100"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Gelesen g = Lesen(f.bytes, f.grenzen);
    EXPECT_FALSE(g.ok);
    EXPECT_NE(g.fehler.find(f.fehler), std::string::npos) << g.fehler;
  }
  // A stream that simply ends is no breach.
  Gelesen kurz = Lesen({0, 0, 0, 0, 1, 0, 3, 0});
  EXPECT_FALSE(kurz.ok);
  EXPECT_EQ(kurz.fehler, "");
}

TEST(TCPPaket, AClaimedLengthAllocatesOnlyWhatArrives) {
  // 8 MiB claimed within the bounds, 100 bytes sent: the reader runs in 4 MiB.
  Bytes b{0, 0, 0, 0, 1, 0};
  Int32(b, (8 << 20) + 2);
  Word(b, 1);
  b.resize(b.size() + 100);
  testsupport::MitSpeichergrenzeErwarten(4u << 20, [&] {
    Gelesen g = Lesen(b);
    return !g.ok && g.fehler.empty();
  });
}

}  // namespace

namespace {

// The C library raises its threshold for mapping a block of its own each
// time such a block is freed, and keeps later blocks of that size in its
// heap; a large payload's memory goes back to the system every time: its
// mapping undone, or, for the reader's blocks, kept without a page in it.
TEST(TCPPaket, ALargePayloadGivesItsMemoryBackEveryTime) {
  const size_t seite = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (size_t groesse : {size_t{2} << 20, tcpnutzlast::Block}) {
    for (int runde = 0; runde < 3; ++runde) {
      SCOPED_TRACE(std::to_string(groesse) + " bytes, round " + std::to_string(runde));
      uint8_t* anfang;
      {
        TTCPNutzlast nutzlast;
        nutzlast.reserve(groesse);
        nutzlast.resize(groesse, 1);
        anfang = nutzlast.data();
      }
      std::vector<unsigned char> im(groesse / seite);
      const int r = mincore(anfang, groesse, im.data());
      if (groesse != tcpnutzlast::Block) {
        EXPECT_EQ(r, -1) << "still mapped";
        EXPECT_EQ(errno, ENOMEM);
      } else {
        ASSERT_EQ(r, 0);
        EXPECT_EQ(std::count_if(im.begin(), im.end(), [](unsigned char b) { return b & 1; }), 0) << "pages kept";
      }
    }
  }
}

}  // namespace

// The research interface's event datagram: its bytes and check value, how
// the sender fills the second double, the suppression flag, a real datagram
// on loopback, and the train dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <vector>

#include "QtAnwendung.h"
#include "UdpEmpfaenger.h"
#include "network/DLRZugInfo.h"
#include "network/UDPEreignis.h"
#include "network/ui/DLRZugInfoForm.h"
#include "foundation/ui/LabeledEditVk.h"
#include "platform/net/Udp.h"

namespace {

// Builds the 64-bit pattern from eight bytes, lowest first, so the result does not depend on the
// host's byte order; memcpy then reinterprets the bits as a double. The offset may be at most 15,
// as the datagram has 23 bytes.
double DoubleAn(const TUDPEreignisDatagramm& d, size_t o) {
  uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(d[o + i]) << (8 * i);
  double w;
  std::memcpy(&w, &bits, sizeof w);
  return w;
}

// Reads the check value from bytes 19 to 22, low byte first. Each byte is widened to uint32_t
// before the shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t PruefwertAn(const TUDPEreignisDatagramm& d) {
  return static_cast<uint32_t>(d[19]) | static_cast<uint32_t>(d[20]) << 8 | static_cast<uint32_t>(d[21]) << 16 |
         static_cast<uint32_t>(d[22]) << 24;
}

TEST(UDPEreignis, CheckValueIsTheReflectedCrc32AndTheTableIsInjectable) {
  const TPruefwertTabelle t = Pruefwert32TabelleErzeugen();
  const char* probe = "123456789";
  // The length 9 leaves out the string's terminating zero, which would change the result.
  EXPECT_EQ(Pruefwert32(t, reinterpret_cast<const uint8_t*>(probe), 9), 0xCBF43926u);  // CRC-32 check value
  EXPECT_EQ(Pruefwert32(t, nullptr, 0), 0u);
  // Castagnoli's polynomial gives its own check value.
  EXPECT_EQ(Pruefwert32(Pruefwert32TabelleErzeugen(0x82F63B78u), reinterpret_cast<const uint8_t*>(probe), 9),
            0xE3069283u);
}

TEST(UDPEreignis, DatagramLayoutAndCheckValueOverNineteenBytes) {
  const TPruefwertTabelle t = Pruefwert32TabelleErzeugen();
  // The size is the sum of the parts: 2 head bytes, a double at 2, a double at 10, one value byte
  // at 18 and 4 check bytes at 19 make 23.
  const TUDPEreignisDatagramm d = UDPEreignisDatagramm(t, 46000.25, -3.5, 0xA7);
  ASSERT_EQ(d.size(), 23u);
  EXPECT_EQ(d[0], 0xFF);
  EXPECT_EQ(d[1], 0x00);
  EXPECT_DOUBLE_EQ(DoubleAn(d, 2), 46000.25);
  EXPECT_DOUBLE_EQ(DoubleAn(d, 10), -3.5);
  EXPECT_EQ(d[18], 0xA7);
  EXPECT_EQ(PruefwertAn(d), Pruefwert32(t, d.data(), 19));
  // A check value over 18 bytes would leave out the value byte at 18; this line rules that out.
  EXPECT_NE(PruefwertAn(d), Pruefwert32(t, d.data(), 18));
  // A changed value byte changes the check value.
  EXPECT_NE(PruefwertAn(UDPEreignisDatagramm(t, 46000.25, -3.5, 0xA6)), PruefwertAn(d));
}

TEST(UDPEreignis, SecondDoubleByEventKindAndSuppression) {
  TUDPEreignisSender s;
  std::vector<TUDPEreignisDatagramm> gesendet;
  // A fixed clock and a collecting Senden keep this test off the network and make both doubles
  // predictable.
  s.Jetzt = [] { return 46001.5; };
  s.Senden = [&](const TUDPEreignisDatagramm& d) { gesendet.push_back(d); };
  s.WertSetzen(5, 12.25);
  s.WertSetzen(3, 99);  // kind 3 keeps no value
  // Kinds 1, 5 and 12 send their stored value, which is 0.0 for 1 and 12 because nothing was set.
  // Kinds 0 and 3 send the time instead, so the 99 set for kind 3 must not appear.
  struct Fall { uint8_t art; double zweiter; } faelle[] = {{1, 0.0}, {5, 12.25}, {12, 0.0}, {3, 46001.5}, {0, 46001.5}};
  for (const Fall& f : faelle) {
    gesendet.clear();
    s.UDPEreignisSenden(7, f.art);
    ASSERT_EQ(gesendet.size(), 1u) << int(f.art);
    EXPECT_DOUBLE_EQ(DoubleAn(gesendet[0], 2), 46001.5);
    EXPECT_DOUBLE_EQ(DoubleAn(gesendet[0], 10), f.zweiter) << int(f.art);
    EXPECT_EQ(gesendet[0][18], 7);
  }
  gesendet.clear();
  // Kind 1 produced a datagram in the loop above, so an empty list here is due to the flag alone.
  s.Unterdrueckt = true;
  s.UDPEreignisSenden(7, 1);
  EXPECT_TRUE(gesendet.empty());
}

TEST(UDPEreignis, ADatagramReachesAListenerOnLoopback) {
  testsupport::UdpEmpfaenger empfaenger;
  ASSERT_NE(empfaenger.Port(), 0);
  TUDPEreignisSender s;
  s.Host = "localhost";
  s.Port = empfaenger.Port();
  s.Jetzt = [] { return 1.0; };
  s.UDPEreignisSenden(42, 3);
  // Larger than the 23 bytes expected, so that a datagram that is too long shows up in the
  // returned length instead of being cut to fit.
  uint8_t puffer[64];
  const ssize_t n = empfaenger.Empfangen(puffer, sizeof puffer);
  ASSERT_EQ(n, 23);
  TUDPEreignisDatagramm d{};
  std::memcpy(d.data(), puffer, 23);
  // Kind 3 carries the time in the second double too, hence 1.0 twice. Using the sender's own
  // table makes the check value comparable.
  EXPECT_EQ(d, UDPEreignisDatagramm(s.Tabelle, 1.0, 1.0, 42));

  std::string fehler;
  platform::net::UdpSender u;
  EXPECT_FALSE(u.send("127.0.0.1", 0, puffer, 1, fehler));  // no datagram goes to port 0
  EXPECT_FALSE(fehler.empty());
}

TEST(DLRZugInfoForm, OkTakesTheValuesBackCancelLeavesThemAndABadIdKeepsItOpen) {
  QtAnwendung();
  TDLR_ZugInfo info{7, 1.5f, -1.0f, 2.0f, 30.0f};
  {
    TForm_DLR_ZugInfo f;
    f.Anzeigen(info);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("DLR-ZugInfo"));
    EXPECT_EQ(f.EditZugID->text(), QStringLiteral("7"));
    f.show();
    // Typed keys are added to the text already in the field, so it is emptied first.
    f.EditMaxBeschleunigung->clear();
    QTest::keyClicks(f.EditMaxBeschleunigung, "0,8");
    QTest::mouseClick(f.ButtonAbbrechen, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Rejected);
  }
  EXPECT_FLOAT_EQ(info.MaxBeschleunigung, 1.5f);

  TForm_DLR_ZugInfo f;
  f.Anzeigen(info);
  f.show();
  f.EditZugID->clear();
  QTest::keyClicks(f.EditZugID, "-3");
  // An id of -3 is refused: the dialog stays open with an error text, and the same dialog is then
  // corrected and accepted.
  QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(f.LabelFehler->text().isEmpty());
  f.EditZugID->clear();
  QTest::keyClicks(f.EditZugID, "12");
  f.EditZugsprung->clear();
  QTest::keyClicks(f.EditZugsprung, "45.5");
  QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // The accepted values are copied into info here. The acceleration was not edited in this dialog,
  // so it must come back as the 1.5 that Anzeigen put in.
  ASSERT_TRUE(f.Uebernehmen(info));
  EXPECT_EQ(info.ZugID, 12u);
  EXPECT_FLOAT_EQ(info.ZugsprungDelta, 45.5f);
  EXPECT_FLOAT_EQ(info.MaxBeschleunigung, 1.5f);
  EXPECT_FALSE(DLRZugInfoBearbeiten(nullptr));
}

}  // namespace

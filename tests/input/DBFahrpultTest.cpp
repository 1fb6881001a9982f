// The serial training desk on the fake serial backend, whose desk answers
// like the eight-input converter behind the modem lines: the bits sent per
// channel, the decoding, the presence test at opening, the lever scale, the
// channel counter of the paced poll and a port that stops answering.
#include <gtest/gtest.h>

#include "EingabeTestTabelle.h"
#include "FahrpultTestUmgebung.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "platform/input/SerialFake.h"

namespace {

using platform::input::FakeSerialBackend;
using platform::input::FakeSerialDesk;

std::string Bits(uint16_t wert) {
  std::string t;
  for (int b = 11; b >= 0; --b) t += ((wert >> b) & 1) ? '1' : '0';
  return t;
}

// Converter input k is read as channel k + 2.
constexpr size_t kFahrschalter = 0, kFbV = 1, kBefehl = 2, kFrei = 3, kWachsam = 4, k7 = 5, k8 = 6, k9 = 7;

class DBFahrpultTest : public ::testing::Test {
 protected:
  // A desk at rest: both levers off their ends, no button pressed.
  FakeSerialDesk* Pult(const std::string& port) {
    FakeSerialDesk* d = serial.addPort(port, true);
    d->inputs = {2048, 1024, 0, 0, 0, 0, 0, 0};
    return d;
  }
  void Oeffnen(TDB_LZBPZB_Fahrpult& p) {
    uhr.Einsetzen(p);
    ASSERT_EQ(p.DirectInputSetzen(nullptr), 0u);
    ASSERT_TRUE(p.Bereit);
  }
  void AbfragenUm(TDB_LZBPZB_Fahrpult& p, double t) {
    uhr.jetzt = t;
    p.Abfragen(eingaben, nullptr);
  }

  FakeSerialBackend serial;
  TestUhr uhr;
  TZustandEingabe eingaben;
};

TEST(DBFahrpultKanal, SendsTheChannelsSelectBitsBetweenStartAndModeBits) {
  const char* erwartet[] = {"100011101111", "110011101111", "100111101111", "110111101111", "101011101111",
                            "111011101111", "101111101111", "111111101111", "111111101111"};
  for (int32_t c = 1; c <= 9; ++c) {
    std::string t;
    for (bool b : DBFahrpultSendebits(c)) t += b ? '1' : '0';
    EXPECT_EQ(t, erwartet[c - 1]) << "channel " << c;
  }
}

TEST_F(DBFahrpultTest, ReadsAllChannelsOnTheLinesAndDecodesThem) {
  FakeSerialDesk* d = Pult("ttyS0");
  TDB_LZBPZB_Fahrpult p;
  Oeffnen(p);
  // Opening reads the nine channels twice, 10 ms apart; the desk saw each
  // channel's bits on RTS, clocked by DTR.
  ASSERT_EQ(d->commands.size(), 18u);
  for (size_t i = 0; i < 9; ++i) {
    std::string gesendet;
    for (bool b : DBFahrpultSendebits(static_cast<int32_t>(i + 1))) gesendet += b ? '1' : '0';
    EXPECT_EQ(Bits(d->commands[i]), gesendet) << "channel " << i + 1;
  }
  EXPECT_EQ(uhr.pausen, std::vector<int32_t>(18, 10));
  EXPECT_EQ(p.Eingaenge[0], 500);  // 2048 of the converter's 4096 steps
  EXPECT_EQ(p.Eingaenge[1], 250);

  struct Fall {
    const char* name;
    std::vector<std::pair<size_t, uint16_t>> lesungen;
    std::array<int32_t, 10> eingaenge;
  };
  const Fall faelle[] = {
      {"Befehl at 250", {{kBefehl, 250}}, {500, 250, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Befehl at 251, Frei, Wachsam", {{kBefehl, 251}, {kFrei, 4095}, {kWachsam, 300}},
       {500, 250, 1, 1, 1, 0, 0, 0, 0, 0}},
      {"channels 7 and 8 on code 3", {{k7, 3500}, {k8, 3200}}, {500, 250, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"channel 7 on code 7, 9 on code 3", {{k7, 3900}, {k9, 3100}}, {500, 250, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"codes at their bounds", {{k7, 3800}, {k8, 3000}, {k9, 3801}}, {500, 250, 0, 0, 0, 0, 0, 1, 0, 1}},
      {"levers at their ends", {{kFahrschalter, 4095}, {kFbV, 1}}, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    d->inputs = {2048, 1024, 0, 0, 0, 0, 0, 0};
    for (auto [k, w] : f.lesungen) d->inputs[k] = w;
    ASSERT_TRUE(p.KanaeleLesen(true));
    EXPECT_EQ(p.Eingaenge, f.eingaenge);
  }
}

TEST_F(DBFahrpultTest, OpensTheFirstPortWhereADeskAnswersAtRest) {
  serial.addPort("ttyS0", false);                       // no desk: every bit reads 0
  Pult("ttyS1")->inputs[kFbV] = 0;                      // a lever on 0
  Pult("ttyS2")->inputs[kFrei] = 1000;                  // a button pressed
  FakeSerialDesk* d = Pult("ttyUSB0");
  TDB_LZBPZB_Fahrpult p;
  EXPECT_EQ(p.PortText, "ttyS0");  // the first port found, before opening
  Oeffnen(p);
  EXPECT_EQ(serial.opened, (std::vector<std::string>{"ttyS0", "ttyS1", "ttyS2", "ttyUSB0"}));
  EXPECT_EQ(p.PortText, "ttyUSB0");
  EXPECT_EQ(p.EingangNamen[6], "Start/Pause/Weiter");
  EXPECT_EQ(p.AchsNamen(), (std::vector<std::string>{"Fahrschalter", "FbV"}));

  // The levers' calibration spans the 0..1000 the channels give, so the
  // full lever is the full command value.
  ASSERT_EQ(p.Achsen.size(), 2u);
  EXPECT_EQ(p.Achsen[0]->Oben, 1000);
  d->inputs[kFahrschalter] = 4095;
  ASSERT_TRUE(p.KanaeleLesen(true));
  EXPECT_EQ(p.Achsen[0]->Umrechnen(p.Eingaenge[0]), 1000);

  FakeSerialBackend ohnePult;
  ohnePult.addPort("ttyS0", true);  // a desk reporting 0 on both levers
  TDB_LZBPZB_Fahrpult q;
  uhr.Einsetzen(q);
  EXPECT_EQ(q.DirectInputSetzen(nullptr), platform::kFail);
  EXPECT_FALSE(q.Bereit);
}

TEST_F(DBFahrpultTest, EachPollReadsTheNextChannelAtMostTwentyTimesASecond) {
  FakeSerialDesk* d = Pult("ttyS0");
  TDB_LZBPZB_Fahrpult p;
  Oeffnen(p);
  p.TasteSetzen(1, 0, 0);   // the power controller on the "Fahrschalter" lever
  p.TasteSetzen(9, 0, 2);   // "Befehl"
  p.TasteSetzen(4, 0, 10);  // beyond the ten inputs (a layout of another desk): never read
  p.TasteSetzen(5, 0, 99);
  d->commands.clear();

  std::vector<int32_t> kanaele;
  double t = 100.0;
  for (int i = 0; i < 10; ++i) {
    AbfragenUm(p, t += 0.06);
    AbfragenUm(p, t + 0.04);  // too soon after the last read
    ASSERT_EQ(d->commands.size(), static_cast<size_t>(i + 1));
    // The channel follows from the select bits the desk received.
    const uint16_t c = d->commands.back();
    const int32_t eingang = ((c >> 10) & 1) + 4 * ((c >> 9) & 1) + 2 * ((c >> 8) & 1);
    kanaele.push_back(eingang + 1);
  }
  // Channels 8 and 9 send the same select bits.
  EXPECT_EQ(kanaele, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 8, 1}));
  EXPECT_EQ(p.Kanal, 2);
  // The first poll tells where the lever stands; then the desk stood still.
  EXPECT_EQ(EreignisTexte(eingaben), (std::vector<std::string>{"1/8/1/500"}));
  eingaben.clear();

  // Within a round the pressed button and the moved lever are events, each
  // when its channel is read (the converter answers one command late); the
  // calibrated lever value is the command value.
  d->inputs[kFahrschalter] = 4095;
  d->inputs[kBefehl] = 4095;
  for (int i = 0; i < 10; ++i) AbfragenUm(p, t += 0.06);
  EXPECT_EQ(EreignisTexte(eingaben), (std::vector<std::string>{"9/1/43/1", "1/8/1/1000"}));
}

TEST_F(DBFahrpultTest, APortThatStopsAnsweringIsReportedOnceAndNotReadAgain) {
  FakeSerialDesk* d = Pult("ttyS0");
  TDB_LZBPZB_Fahrpult p;
  Oeffnen(p);
  d->unplugged = true;
  testsupport::MeldungsMitschnitt m;
  for (int i = 0; i < 5; ++i) AbfragenUm(p, 100.0 + i);
  p.TasteErfassen();
  EXPECT_FALSE(p.Bereit);
  EXPECT_TRUE(p.Getrennt);
  ASSERT_EQ(m.Anzahl(), 1u);
  EXPECT_TRUE(m.Enthaelt("ttyS0"));
}

TEST_F(DBFahrpultTest, LayoutKeepsThePort) {
  Pult("ttyS0");
  Pult("ttyS1");
  testsupport::TempDir ordner;
  TDB_LZBPZB_Fahrpult p;
  p.PortWaehlen("ttyS1");
  p.TasteSetzen(1, 0, 0);
  ASSERT_EQ(p.SpeichernDatei(ordner.path().string() + "/", "a.dbfahrpult.xml", nullptr), 0u);
  TDB_LZBPZB_Fahrpult q;
  ASSERT_EQ(q.LadenDatei(ordner.path().string() + "/", "a.dbfahrpult.xml", nullptr), 0u);
  EXPECT_EQ(q.PortText, "ttyS1");
  EXPECT_TRUE(q.PortFestgelegt);
  EXPECT_EQ(q.Zuordnungen[1][0].Taste, 0);

  // The port merely shown, never chosen, is not kept as a choice.
  TDB_LZBPZB_Fahrpult r;
  ASSERT_EQ(r.SpeichernDatei(ordner.path().string() + "/", "b.dbfahrpult.xml", nullptr), 0u);
  TDB_LZBPZB_Fahrpult t;
  ASSERT_EQ(t.LadenDatei(ordner.path().string() + "/", "b.dbfahrpult.xml", nullptr), 0u);
  EXPECT_FALSE(t.PortFestgelegt);
  EXPECT_EQ(t.PortText, "ttyS0");
}

// The page as the user works it: the port picked in "Anschluß".
struct Seite : TDBFahrpultSeite {
  void PortsZeigen(const std::vector<std::string>&, const std::string& port) override { wahl = port; }
  std::string PortGewaehlt() const override { return wahl; }
  void TastenZeigen(std::span<const int32_t>) override {}
  void HebelZeigen(int32_t, int32_t) override {}
  std::string wahl;
};

// Opening a port drives its modem lines, which can reset or dial whatever
// hangs on it: the machine's ports are not searched unless the user named
// them; the desk waits, with its page, for a port to be chosen.
TEST_F(DBFahrpultTest, OnlyAPortChosenForTheDeskIsOpenedUnlessTheUserNamedThePorts) {
  serial.chosen = false;
  Pult("ttyS0");
  Pult("ttyS1");
  TDB_LZBPZB_Fahrpult p;
  uhr.Einsetzen(p);
  Seite seite;
  p.Seite = &seite;
  p.Anzeigen();
  EXPECT_EQ(p.DirectInputSetzen(nullptr), platform::kFail);
  EXPECT_TRUE(serial.opened.empty()) << "no port's lines were driven";
  EXPECT_TRUE(p.OhneGeraetWaehlbar()) << "kept, so that its page can choose";
  p.TasteErfassen();
  EXPECT_FALSE(p.PortFestgelegt) << "the port shown first is no choice";

  seite.wahl = "ttyS1";
  p.TasteErfassen();
  ASSERT_EQ(p.DirectInputSetzen(nullptr), 0u);
  EXPECT_EQ(serial.opened, std::vector<std::string>{"ttyS1"});

  // A chosen port where the desk does not answer: no other is tried.
  serial.opened.clear();
  TDB_LZBPZB_Fahrpult q;
  uhr.Einsetzen(q);
  q.PortWaehlen("ttyS7");
  EXPECT_EQ(q.DirectInputSetzen(nullptr), platform::kFail);
  EXPECT_EQ(serial.opened, std::vector<std::string>{"ttyS7"});
}

}  // namespace

// A trainer station's program control over loopback: its commands wait for
// the frame to end, pause and resume act without a frame, peer file names
// stay in the data folder; and the stations that take written orders are
// counted while they are connected.
#include <gtest/gtest.h>

#include "AusbilderNachrichten.h"
#include "MeldungsMitschnitt.h"
#include "Warten.h"
#include "network/RovuNetzwerk.h"
#include "run/RovuSpielSteuerung.h"

namespace {

using namespace testclient;

TEST(AusbilderSteuerung, CommandsWaitForTheFrameAndPauseActsWithoutOne) {
  TRovuNetzwerk netz;
  std::vector<std::string> zugstarts;
  int ende = 0, fahrplan = 0;
  netz.ZugStart = [&](const std::string& z) { zugstarts.push_back(z); };
  netz.SimEnde = [&](uint8_t) { ++ende; };
  netz.FahrplanNeustart = [&] { ++fahrplan; };
  TSpielSteuerung steuerung;
  // The run is going.
  steuerung.FPauseZustand = PauseLaeuft;
  netz.SpielSteuerungSetzen(&steuerung);
  netz.FifoErzeugen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  std::string fehler;
  auto s = AusbilderVerbinden(netz.Port(), "Stw", {}, fehler);
  ASSERT_TRUE(s) << fehler;
  auto senden = [&](const Bytes& b) {
    const size_t vorher = netz.Fifo->Anzahl();
    ASSERT_TRUE(s->writeAll(b.data(), b.size()));
    ASSERT_TRUE(testsupport::Warten([&] { return netz.Fifo->Anzahl() > vorher; }));
  };

  // A paused run computes no frame: pause and resume act all the same.
  Nachricht pause;
  pause.Knoten(3).Knoten(0x010B).Knoten(1).Byte(1, 1);
  senden(pause.Fertig());
  netz.BefehleAusfuehren();
  EXPECT_EQ(steuerung.PauseZustand(), PauseAn);
  Nachricht weiter;
  weiter.Knoten(3).Knoten(0x010B).Knoten(1).Byte(1, 0);
  senden(weiter.Fertig());
  netz.BefehleAusfuehren();
  EXPECT_EQ(steuerung.PauseZustand(), PauseLaeuft);

  // Start, end and timetable restart: nothing inside the frame's drain.
  testsupport::MeldungsMitschnitt m;
  const std::string boese = "..\\..\\x", gut = "Zuege\\a.trn";
  for (const Bytes& b : {Programmsteuerung(3, &boese), Programmsteuerung(3, &gut), Programmsteuerung(4),
                         Programmsteuerung(5)}) {
    senden(b);
    netz.PaketeAusfuehren();
  }
  EXPECT_TRUE(zugstarts.empty());
  EXPECT_EQ(ende + fahrplan, 0);
  netz.BefehleAusfuehren();
  EXPECT_EQ(zugstarts, std::vector<std::string>{gut});
  EXPECT_EQ(ende, 1);
  EXPECT_EQ(fahrplan, 1);
  EXPECT_EQ(steuerung.PauseZustand(), PauseAn) << "a timetable restart pauses first";
  EXPECT_TRUE(m.Enthaelt("Zugdatei vom Netzwerk verworfen"));
  netz.ServerStoppen();
}

TEST(AusbilderSteuerung, StationsTakingWrittenOrdersAreCountedWhileConnected) {
  TRovuNetzwerk netz;
  netz.FifoErzeugen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  std::string fehler;
  auto a = AusbilderVerbinden(netz.Port(), "A", {0x000D, 0x0012}, fehler);
  auto b = AusbilderVerbinden(netz.Port(), "B", {0x0012}, fehler);
  auto c = AusbilderVerbinden(netz.Port(), "C", {0x000D, 0x0013}, fehler);
  ASSERT_TRUE(a && b && c) << fehler;
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 3; }));
  EXPECT_EQ(netz.Befehlsausbilder(), 2);
  a.reset();
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 2; }));
  EXPECT_EQ(netz.Befehlsausbilder(), 1);
  netz.ServerStoppen();
  EXPECT_EQ(netz.Befehlsausbilder(), 0);
}

}  // namespace

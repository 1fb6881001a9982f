// The manager's desks: set up in their order from the fake HID and serial
// backends and the program folder's plug-ins, polled with the other
// devices, their layouts kept between program runs, and a desk unplugged
// while in use dropped without ending the run.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "FahrpultTestUmgebung.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "input/RovuEingabegeraete.h"
#include "input/RovuFahrpultDll.h"
#include "platform/input/HidFake.h"
#include "platform/input/SerialFake.h"

namespace {

using platform::input::FakeHidBackend;
using platform::input::FakeHidState;
using platform::input::FakeSerialBackend;

class FahrpultVerwaltungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    v.JoysticksBenutzen = false;
    v.FahrpultEinrichten = [this](TFahrpult& p) {
      uhr.Einsetzen(p);
      eingerichtet.push_back(p.Bezeichnung());
    };
    v.FahrpultFertig = [this](TFahrpult& p, bool behalten) {
      fertig.push_back(p.Bezeichnung() + (behalten ? " +" : " -"));
    };
  }
  void TearDown() override {
    v.GeraeteFreigeben();
  }
  FakeHidState& RailDriver() { return hid.add(RailDriverHersteller, RailDriverProdukt, 12); }
  void SerielesPult() { serial.addPort("ttyS0", true)->inputs = {2048, 2048, 0, 0, 0, 0, 0, 0}; }

  testsupport::TempDir daten;
  testsupport::Datenordner datenordner_{daten.path()};
  testsupport::GlobalSetzen<std::string> programmordner_{Programmverzeichnis, ROVU_PROGRAMM};
  testsupport::ScopedRegistryFolder registry;
  FakeHidBackend hid;
  FakeSerialBackend serial;
  TestUhr uhr;
  TEingabegeraeteVerwaltung v;
  std::vector<std::string> eingerichtet, fertig;
  std::array<float, PhysikGroesse::Anzahl> physik{};
};

TEST_F(FahrpultVerwaltungTest, SetsUpTheDesksFoundInTheirOrderThenEveryPlugIn) {
  RailDriver();
  SerielesPult();
  v.GeraeteEinrichten();
  ASSERT_EQ(v.Fahrpulte.size(), 3u);
  EXPECT_NE(dynamic_cast<TPIRailDriver*>(v.Fahrpulte[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TDB_LZBPZB_Fahrpult*>(v.Fahrpulte[1].get()), nullptr);
  EXPECT_EQ(v.Fahrpulte[2]->Bezeichnung(), "Beispielpult");
  EXPECT_EQ(fertig, (std::vector<std::string>{"P.I.-Raildriver +", "PZB/LZB-Trainingsfahrpult +", "Beispielpult +"}));

  // Without the hardware only the plug-in stays; with desks switched off none.
  FakeHidBackend keinHid;
  FakeSerialBackend keinPort;
  fertig.clear();
  v.GeraeteFreigeben();
  v.GeraeteEinrichten();
  ASSERT_EQ(v.Fahrpulte.size(), 1u);
  EXPECT_EQ(fertig, (std::vector<std::string>{"P.I.-Raildriver -", "PZB/LZB-Trainingsfahrpult -", "Beispielpult +"}));
  v.GeraeteFreigeben();
  v.FahrpulteBenutzen = false;
  v.GeraeteEinrichten();
  EXPECT_TRUE(v.Fahrpulte.empty());
}

TEST_F(FahrpultVerwaltungTest, DesksArePolledWithTheFrameAndKeepTheirLayouts) {
  FakeHidState& pult = RailDriver();
  v.GeraeteEinrichten();
  ASSERT_FALSE(v.Fahrpulte.empty());
  auto& rd = dynamic_cast<TPIRailDriver&>(*v.Fahrpulte[0]);
  rd.TasteSetzen(9, 0, 4);  // "Alerter"
  pult.send({0, 128, 128, 128, 128, 128, 128, 128, 0, 0, 0, 0, 1 << 6, 0, 0, 0});
  uhr.jetzt += 1;
  v.EingabenAbfragen(physik.data());
  EXPECT_EQ(EreignisTexte(v.Eingaben), (std::vector<std::string>{"9/1/43/1"}));
  EXPECT_EQ(v.NetzEingaben.size(), 1u);

  // The assignment is saved under the desk's name and comes back.
  v.LayoutsSpeichern();
  EXPECT_TRUE(std::filesystem::exists(daten.path() / "_setup" / "input" / "P.I.-Raildriver.raildriver.xml"));
  v.GeraeteFreigeben();
  v.GeraeteEinrichten();
  EXPECT_EQ(v.Fahrpulte[0]->Zuordnungen[9][0].Taste, 4);
}

// Without ports named by the user the serial desk is looked for only on the
// port its layout names; with none named it stays, not ready, so that its
// page can choose one, and the choice holds for the next set-up.
TEST_F(FahrpultVerwaltungTest, TheSerialDeskOpensOnlyThePortItsLayoutNames) {
  serial.chosen = false;
  serial.addPort("ttyS0", false);
  serial.addPort("ttyS1", true)->inputs = {2048, 2048, 0, 0, 0, 0, 0, 0};
  v.GeraeteEinrichten();
  EXPECT_TRUE(serial.opened.empty());
  ASSERT_EQ(v.Fahrpulte.size(), 2u);
  auto* db = dynamic_cast<TDB_LZBPZB_Fahrpult*>(v.Fahrpulte[0].get());
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(db->Bereit);
  uhr.jetzt += 1;
  v.EingabenAbfragen(physik.data());
  EXPECT_TRUE(serial.opened.empty()) << "a desk not found is not polled";

  db->PortWaehlen("ttyS1");
  v.LayoutsSpeichern();
  v.GeraeteFreigeben();
  v.GeraeteEinrichten();
  EXPECT_EQ(serial.opened, std::vector<std::string>{"ttyS1"});
  ASSERT_EQ(v.Fahrpulte.size(), 2u);
  EXPECT_TRUE(v.Fahrpulte[0]->Bereit);
}

// The desk layout the demo ships, on a machine where no desk is attached (a
// serial port that answers nothing): the desk stays for its page with its
// levers, its layout is read whole and nothing is said; closing the window
// with nothing changed leaves the file as it is and asks nothing, and a
// change is written with every other entry the layout holds.
TEST_F(FahrpultVerwaltungTest, TheShippedLayoutOfADeskNotAttachedIsKeptWholeAndNothingIsAsked) {
  namespace fs = std::filesystem;
  const fs::path datei = daten.path() / "_setup" / "input" / "PZBLZB-Trainingsfahrpult.dbfahrpult.xml";
  fs::create_directories(datei.parent_path());
  fs::copy_file(fs::path(ROVU_DEMO) / "_setup" / "input" / datei.filename(), datei);
  const std::string ausgeliefert = testsupport::readFile(datei);
  serial.chosen = false;
  serial.addPort("ttyS0", false);
  testsupport::MeldungsMitschnitt meldungen;
  v.GeraeteEinrichten();
  for (const auto& e : meldungen.Eintraege()) ADD_FAILURE() << int(e.schwere) << ": " << e.text;
  ASSERT_EQ(v.Fahrpulte.size(), 2u);
  auto* db = dynamic_cast<TDB_LZBPZB_Fahrpult*>(v.Fahrpulte[0].get());
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(db->Bereit);
  EXPECT_FALSE(db->Unvollstaendig) << db->Lesemeldung;
  ASSERT_EQ(db->Achsen.size(), 2u);
  EXPECT_EQ(db->Achsen[1]->Oben, 1000);
  EXPECT_EQ(db->Zuordnungen[15][0].Taste, 2);

  std::vector<std::string> gefragt;
  v.UeberschreibenErlaubt = [&gefragt](const TRovuXMLObjekt&, const std::string& d) {
    gefragt.push_back(d);
    return false;
  };
  v.LayoutsSpeichern();
  EXPECT_TRUE(gefragt.empty()) << gefragt.front();
  EXPECT_EQ(testsupport::readFile(datei), ausgeliefert);

  // The brake valve's lever calibrated anew.
  db->Achsen[1]->Oben = 900;
  v.LayoutsSpeichern();
  EXPECT_TRUE(gefragt.empty());
  TDB_LZBPZB_Fahrpult gelesen;
  EXPECT_EQ(gelesen.LadenDatei(Datenverzeichnis, db->LayoutDatei(), nullptr), 0u);
  EXPECT_FALSE(gelesen.Unvollstaendig) << gelesen.Lesemeldung;
  const std::string geschrieben = testsupport::readFile(datei);
  EXPECT_NE(geschrieben.find("<K0 Unten=\"0\" Mitte=\"0\" Oben=\"1000\""), std::string::npos) << geschrieben;
  EXPECT_NE(geschrieben.find("<K1 Unten=\"0\" Mitte=\"0\" Oben=\"900\""), std::string::npos) << geschrieben;
  EXPECT_NE(geschrieben.find("<T15 T0=\"2\" T1=\"3\" T2=\"4\"/>"), std::string::npos) << geschrieben;
  for (const auto& e : meldungen.Eintraege()) ADD_FAILURE() << int(e.schwere) << ": " << e.text;
}

TEST_F(FahrpultVerwaltungTest, ADeskUnpluggedInUseIsDroppedAndTheOthersGoOn) {
  FakeHidState& pult = RailDriver();
  SerielesPult();
  v.GeraeteEinrichten();
  ASSERT_GE(v.Fahrpulte.size(), 2u);
  v.Fahrpulte[1]->TasteSetzen(1, 0, 0);  // the serial desk's power controller
  pult.unplugged = true;
  testsupport::MeldungsMitschnitt m;
  for (int i = 0; i < 4; ++i) {
    uhr.jetzt += 1;
    v.EingabenAbfragen(physik.data());
  }
  EXPECT_EQ(m.Anzahl(), 1u);
  EXPECT_FALSE(v.Fahrpulte[0]->Bereit);
  // The serial desk went on: its lever's position arrived.
  EXPECT_EQ(EreignisTexte(v.Eingaben), (std::vector<std::string>{"1/8/1/500"}));
}

}  // namespace

// The input-device manager: the per-frame poll, the network queue, the
// keyboard choice and the controllers' individual layouts.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "EingabeTestTabelle.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/PIRailDriver.h"
#include "input/RovuEingabegeraete.h"
#include "platform/fs/FolderLock.h"
#include "platform/input/HidFake.h"

namespace {

using platform::input::KeyboardFeed;

class VerwaltungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyboardFeed::focusLost();
  }
  void TearDown() override {
    KeyboardFeed::focusLost();
  }
  testsupport::TempDir daten;
  testsupport::Datenordner datenordner_{daten.path()};
  testsupport::ScopedRegistryFolder registry;
  std::array<float, 103> physik{};
};

TEST_F(VerwaltungTest, OhneSpielerzugWirdNichtsAbgefragtNetzereignisseKommenDoch) {
  TEingabegeraeteVerwaltung v;
  v.JoysticksBenutzen = false;
  v.GeraeteEinrichten();
  KeyboardFeed::scanCode(72, true);
  v.EingabeHinzufuegen({42, 0, 0, 1, 0.0f});  // from a network client
  v.EingabenAbfragen(nullptr);
  ASSERT_EQ(v.Eingaben.size(), 1u);
  ASSERT_EQ(v.NetzEingaben.size(), 1u);
  EXPECT_EQ(v.NetzEingaben[0].Tastaturzuordnung, 42);

  // With a driven vehicle the held key arrives, once in each queue.
  v.Eingaben.clear();
  v.EingabenAbfragen(physik.data());
  ASSERT_EQ(v.Eingaben.size(), 1u);
  EXPECT_EQ(v.Eingaben[0].TstKommando, 1);
  EXPECT_EQ(v.NetzEingaben.size(), 2u);
  v.EingabenLoeschen();
  EXPECT_TRUE(v.NetzEingaben.empty());
}

// Without a network client nobody empties the network queue: it keeps only
// the newest events instead of growing every frame.
TEST_F(VerwaltungTest, NetzwarteschlangeOhneClientWaechstNichtOhneEnde) {
  TEingabegeraeteVerwaltung v;
  v.JoysticksBenutzen = false;
  v.GeraeteEinrichten();
  const size_t grenze = TEingabegeraeteVerwaltung::NetzEingabenHoechstzahl;
  for (size_t frame = 0; frame < grenze + 500; ++frame) {
    v.EingabeHinzufuegen({7, 0, 0, static_cast<int32_t>(frame), 0.0f});
    v.EingabenAbfragen(physik.data());
    v.Eingaben.clear();
  }
  ASSERT_EQ(v.NetzEingaben.size(), grenze);
  EXPECT_EQ(int32_t{v.NetzEingaben.front().Wert}, 500);  // a copy: the record is packed
  EXPECT_EQ(int32_t{v.NetzEingaben.back().Wert}, static_cast<int32_t>(grenze + 499));
}

TEST_F(VerwaltungTest, KeineTastaturWirdNichtAbgefragt) {
  TEingabegeraeteVerwaltung v;
  v.JoysticksBenutzen = false;
  TestTabelle tab;
  v.TastaturTabelle = &tab;
  v.GeraeteEinrichten();
  v.VorauswahlWaehlen(VorauswahlKeineTastatur);
  EXPECT_FALSE(v.TastaturBenutzen);
  EXPECT_EQ(tab.Zelle(1, 1), "");  // shown without assignments
  KeyboardFeed::scanCode(32, true);  // D: Fahrschalter Auf in layout 3
  v.EingabenAbfragen(physik.data());
  EXPECT_TRUE(v.Eingaben.empty());
  // "Individuell" starts from the layout loaded for "Keine Tastatur".
  v.VorauswahlWaehlen(VorauswahlIndividuell);
  EXPECT_TRUE(v.TastaturBenutzen);
  v.EingabenAbfragen(physik.data());  // acquires again
  v.EingabenAbfragen(physik.data());
  ASSERT_EQ(v.Eingaben.size(), 1u);
}

TEST_F(VerwaltungTest, DreiControllerSpeichernIhreLayoutsNachNummer) {
  VirtuellerJoystick a(2, 4), b(1, 2), c(3, 8);
  TEingabegeraeteVerwaltung v;
  std::vector<size_t> eingerichtet;
  v.JoystickEinrichten = [&](TJoystick&, size_t n) { eingerichtet.push_back(n); };
  v.GeraeteEinrichten();
  // Other helpers' controllers may be attached; ours are among them.
  ASSERT_GE(v.AnzahlJoysticks(), 3);
  EXPECT_EQ(eingerichtet.size(), v.Joysticks.size());
  v.Joysticks[1]->TasteSetzen(12, 0, 1);
  v.LayoutsSpeichern();
  for (size_t n = 0; n < v.Joysticks.size(); ++n)
    EXPECT_TRUE(std::filesystem::exists(daten.path() / "_setup" / "input" /
                                        ("individuell" + std::to_string(n) + ".joystick.xml")));
  // Set up again, the layouts come back onto the same numbers.
  v.GeraeteFreigeben();
  v.GeraeteEinrichten();
  EXPECT_EQ(v.Joysticks[1]->Zuordnungen[12][0].Taste, 1);
  v.JoysticksBenutzen = false;
  EXPECT_EQ(v.AnzahlJoysticks(), 0);
}

// A controller's layout file cut short: what followed the cut would be lost
// by the save when the window closes. It is written over only when allowed.
// The program's start leaves the controllers until its window shows; the
// keyboard works meanwhile, and a run's first poll brings them at the latest.
TEST_F(VerwaltungTest, SpaeterEingerichteteControllerKommenSpaetestensMitDerErstenAbfrage) {
  VirtuellerJoystick a(2, 4);
  TEingabegeraeteVerwaltung v;
  size_t eingerichtet = 0, pulte = 0;
  v.JoystickEinrichten = [&](TJoystick&, size_t) { ++eingerichtet; };
  v.FahrpultEinrichten = [&](TFahrpult&) { ++pulte; };
  v.GeraeteEinrichten(true);
  EXPECT_TRUE(v.GeraeteAusstehend());
  EXPECT_EQ(v.DirectInputObjekt, nullptr);
  EXPECT_EQ(v.AnzahlJoysticks(), 0);
  // The desks wait with the controllers: their ports are searched later.
  EXPECT_EQ(pulte, 0u);
  ASSERT_TRUE(v.Tastatur);
  KeyboardFeed::scanCode(72, true);
  v.EingabenAbfragen(physik.data());
  EXPECT_FALSE(v.GeraeteAusstehend());
  ASSERT_GE(v.AnzahlJoysticks(), 1);  // other helpers' controllers may be attached
  EXPECT_EQ(eingerichtet, v.Joysticks.size());
  EXPECT_GE(pulte, 2u);  // the RailDriver and the serial training desk were tried
  EXPECT_EQ(v.Eingaben.size(), 1u);
  // Once set up, asking again adds nothing.
  v.GeraeteNachholen();
  EXPECT_EQ(eingerichtet, v.Joysticks.size());
  // A manager freed before its controllers came leaves none pending.
  v.GeraeteFreigeben();
  v.GeraeteEinrichten(true);
  v.GeraeteFreigeben();
  EXPECT_FALSE(v.GeraeteAusstehend());
  v.GeraeteNachholen();
  EXPECT_EQ(v.AnzahlJoysticks(), 0);
}

// Cut short, or empty (nothing of its frame read): either way what the
// file held is not in the layout.
TEST_F(VerwaltungTest, EinNurTeilweiseGelesenesLayoutWirdNurMitZustimmungUeberschrieben) {
  VirtuellerJoystick a(2, 4);
  TEingabegeraeteVerwaltung v;
  v.GeraeteEinrichten();
  ASSERT_GE(v.AnzahlJoysticks(), 1);
  v.LayoutsSpeichern();
  const auto datei = daten.path() / "_setup/input/individuell0.joystick.xml";
  const std::string ganz = testsupport::readFile(datei);
  for (const std::string& beschaedigt : {ganz.substr(0, ganz.find('\n', ganz.size() / 2) + 1), std::string()}) {
    SCOPED_TRACE(beschaedigt.size());
    daten.write("_setup/input/individuell0.joystick.xml", beschaedigt);
    v.GeraeteFreigeben();
    v.UeberschreibenErlaubt = nullptr;
    testsupport::MeldungsMitschnitt meldungen;
    v.GeraeteEinrichten();
    ASSERT_TRUE(v.Joysticks[0]->Unvollstaendig);
    std::string gefragt;
    const auto fragen = [&gefragt](const TRovuXMLObjekt&, const std::string& d) {
      gefragt = d;
      return true;
    };
    // Left as the file gave it: the file stays, nothing is asked or said.
    const size_t beimLaden = meldungen.Anzahl();
    v.UeberschreibenErlaubt = fragen;
    v.LayoutsSpeichern();
    EXPECT_EQ(gefragt, "");
    EXPECT_EQ(testsupport::readFile(datei), beschaedigt);
    EXPECT_EQ(meldungen.Anzahl(), beimLaden);
    // Changed: kept unless agreed to.
    v.Joysticks[0]->TasteSetzen(1, 0, 3);
    v.UeberschreibenErlaubt = nullptr;
    v.LayoutsSpeichern();
    EXPECT_EQ(testsupport::readFile(datei), beschaedigt);
    EXPECT_TRUE(meldungen.Enthaelt("Belegung nicht gespeichert: die Datei wurde nur teilweise gelesen"));
    v.UeberschreibenErlaubt = fragen;
    v.LayoutsSpeichern();
    EXPECT_EQ(gefragt, "_setup\\input\\individuell0.joystick.xml");
    EXPECT_NE(testsupport::readFile(datei).find("</Rovu>"), std::string::npos);
  }
}

// Two programs of one user with the same controller, each with its layout
// read at its start: the assignments each changes are both kept, whichever
// saves last. One that also changed more than assignments (a calibration)
// after the other saved asks before it writes over the other's file; not
// agreed, the file stays and that is said.
TEST_F(VerwaltungTest, TwoProgramsKeepEachOthersAssignmentsAndAskBeforeWritingOverMore) {
  VirtuellerJoystick pad(2, 4);
  const auto datei = daten.path() / "_setup/input/individuell0.joystick.xml";
  {
    TEingabegeraeteVerwaltung v;
    v.GeraeteEinrichten();
    ASSERT_GE(v.AnzahlJoysticks(), 1);
    v.Joysticks[0]->TasteSetzen(1, 0, 0);
    ASSERT_TRUE(v.LayoutsSpeichern().empty());
  }
  TEingabegeraeteVerwaltung eins, zwei;
  eins.GeraeteEinrichten();
  zwei.GeraeteEinrichten();
  eins.Joysticks[0]->TasteSetzen(12, 0, 2);
  zwei.Joysticks[0]->TasteSetzen(16, 0, 3);
  EXPECT_TRUE(zwei.LayoutsSpeichern().empty());
  EXPECT_TRUE(eins.LayoutsSpeichern().empty());
  const auto gelesen = [&] {
    TEingabegeraeteVerwaltung neu;
    neu.GeraeteEinrichten();
    const TJoystick& j = *neu.Joysticks.at(0);
    return std::array<int16_t, 4>{j.Zuordnungen[1][0].Taste, j.Zuordnungen[12][0].Taste, j.Zuordnungen[16][0].Taste,
                                  static_cast<int16_t>(j.Achsen.at(0)->Oben)};
  };
  const int16_t oben = static_cast<int16_t>(eins.Joysticks[0]->Achsen.at(0)->Oben);
  EXPECT_EQ(gelesen(), (std::array<int16_t, 4>{0, 2, 3, oben}));
  EXPECT_EQ(eins.Joysticks[0]->Zuordnungen[16][0].Taste, 3) << "the program that saved last has what it wrote";

  zwei.Joysticks[0]->Achsen.at(0)->Oben = 900;
  zwei.Joysticks[0]->TasteSetzen(1, 0, 1);
  testsupport::MeldungsMitschnitt meldungen;
  const std::string vorher = testsupport::readFile(datei);
  EXPECT_TRUE(zwei.LayoutsSpeichern().empty());
  EXPECT_EQ(testsupport::readFile(datei), vorher);
  EXPECT_TRUE(meldungen.Enthaelt("Belegung nicht gespeichert: die Datei wurde seit dem Lesen von einem anderen "
                                 "Programm geändert"));
  // Asked with the folder free: no other program's save waits for the answer.
  std::string gefragt;
  platform::FolderHolder halter;
  zwei.GeaendertUeberschreiben = [&](const std::string& d) {
    gefragt = d;
    halter = platform::folderHolder(datei.parent_path());
    return true;
  };
  EXPECT_TRUE(zwei.LayoutsSpeichern().empty());
  EXPECT_EQ(std::filesystem::path(gefragt), datei);
  EXPECT_EQ(halter.who, platform::FolderHolder::Who::Unknown);
  EXPECT_EQ(gelesen(), (std::array<int16_t, 4>{1, -1, 3, 900}));
}

TEST_F(VerwaltungTest, EinstellungenNurBeiVorhandenemProfil) {
  TEingabegeraeteVerwaltung v;
  v.EinstellungenLaden();  // first start: nothing stored
  EXPECT_TRUE(v.JoysticksBenutzen);
  EXPECT_TRUE(v.FahrpulteBenutzen);
  EXPECT_EQ(v.Vorauswahl, 0);
  v.Vorauswahl = 2;
  v.FahrpulteBenutzen = false;
  v.EinstellungenSpeichern();
  TEingabegeraeteVerwaltung w;
  w.EinstellungenLaden();
  EXPECT_EQ(w.Vorauswahl, 2);
  EXPECT_TRUE(w.JoysticksBenutzen);
  EXPECT_FALSE(w.FahrpulteBenutzen);
}

// A data folder may bring the keyboard layout its cabs are wired to (the demo
// folder does): a start without a stored choice drives with it. Values that
// were never stored keep their defaults, also under a profile key that other
// windows have written into.
TEST_F(VerwaltungTest, WithoutAStoredChoiceTheDataFoldersLayoutDrives) {
  {
    std::filesystem::create_directories(daten.path() / "_setup" / "input");
    TTastatur t;
    t.TasteSetzen(1, 0, 17);  // W: power up
    ASSERT_EQ(t.SpeichernDatei(Datenverzeichnis, TEingabegeraeteVerwaltung::TastaturLayoutName, nullptr), 0u);
  }
  for (bool fremdesProfil : {false, true}) {
    SCOPED_TRACE(fremdesProfil);
    if (fremdesProfil) {
      TRovuRegistry r(false, true);
      ASSERT_TRUE(r.OpenKey("Software", true) && r.OpenKey("Rovu3", true) && r.OpenKey("Rorezar", true));
      r.WriteBool("Maximiert", true);  // the main window's placement
    }
    TEingabegeraeteVerwaltung v;
    v.EinstellungenLaden();
    EXPECT_EQ(v.Vorauswahl, VorauswahlIndividuell);
    EXPECT_TRUE(v.JoysticksBenutzen);
    EXPECT_TRUE(v.FahrpulteBenutzen);
    v.JoysticksBenutzen = false;
    v.GeraeteEinrichten();
    v.VorauswahlWaehlen(v.Vorauswahl);
    v.IndividuellesLayoutLaden();
    KeyboardFeed::scanCode(17, true);
    v.EingabenAbfragen(physik.data());  // acquires
    v.EingabenAbfragen(physik.data());
    ASSERT_EQ(v.Eingaben.size(), 1u);
    EXPECT_EQ(v.Eingaben[0].Tastaturzuordnung, 1);
    EXPECT_EQ(v.Eingaben[0].TstKommando, 1);
    KeyboardFeed::focusLost();
  }
}

// The demo data that comes with the program is not the user's to write
// (read only where it is installed): a keyboard, controller or desk layout
// changed beside it goes to the user's own folder, which the next start
// reads first; one left as it was is written nowhere, and the demo's files
// stay as they are.
TEST_F(VerwaltungTest, BesideTheProgramsDemoTheLayoutsAreTheUsersOwn) {
  namespace fs = std::filesystem;
  DemoLayoutsKopieren(daten.path(),
                     {"individuell.keyboard.xml", "P.I.-Raildriver.raildriver.xml", "Rovu-Demo.joystick.xml"});
  const fs::path input = daten.path() / "_setup" / "input";
  const std::string tastaturDemo = testsupport::readFile(input / "individuell.keyboard.xml");
  const std::string pultDemo = testsupport::readFile(input / "P.I.-Raildriver.raildriver.xml");
  const std::string controllerDemo = testsupport::readFile(input / "individuell0.joystick.xml");
  VirtuellerJoystick pad(3, 14);  // the axes and buttons the demo's controller layout names
  const testsupport::GlobalSetzen<std::string> demo(Demoverzeichnis, Datenverzeichnis);
  const fs::path eigen = fs::path(std::getenv("XDG_DATA_HOME")) / "rovu" / "demo";
  platform::input::FakeHidBackend hid;
  hid.add(RailDriverHersteller, RailDriverProdukt, 12);
  testsupport::MeldungsMitschnitt meldungen;

  const auto starten = [](TEingabegeraeteVerwaltung& v) {
    v.EinstellungenLaden();
    v.GeraeteEinrichten();
    v.VorauswahlWaehlen(v.Vorauswahl);
    v.IndividuellesLayoutLaden();
  };
  {
    TEingabegeraeteVerwaltung v;
    starten(v);
    ASSERT_EQ(v.Vorauswahl, VorauswahlIndividuell);
    ASSERT_FALSE(v.Fahrpulte.empty());
    EXPECT_EQ(v.Tastatur->Zuordnungen[4][0].Taste, 19);
    EXPECT_EQ(v.Fahrpulte[0]->Zuordnungen[15][0].Taste, 25);
    ASSERT_EQ(v.Joysticks.size(), 1u) << "the virtual controller alone";
    EXPECT_EQ(v.Joysticks[0]->Zuordnungen[1][0].Taste, 0);
    EXPECT_TRUE(v.LayoutsSpeichern().empty());
    EXPECT_FALSE(fs::exists(eigen)) << "nothing changed, nothing written";

    v.Tastatur->TasteSetzen(4, 0, 20);
    v.Fahrpulte[0]->TasteSetzen(15, 0, 30);
    v.Joysticks[0]->TasteSetzen(1, 0, 1);
    EXPECT_TRUE(v.LayoutsSpeichern().empty());
  }
  EXPECT_EQ(testsupport::readFile(input / "individuell.keyboard.xml"), tastaturDemo);
  EXPECT_EQ(testsupport::readFile(input / "P.I.-Raildriver.raildriver.xml"), pultDemo);
  EXPECT_EQ(testsupport::readFile(input / "individuell0.joystick.xml"), controllerDemo);
  EXPECT_NE(testsupport::readFile(eigen / "_setup/input/individuell0.joystick.xml").find("<T1 T0=\"1\""),
            std::string::npos);
  EXPECT_NE(testsupport::readFile(eigen / "_setup/input/individuell.keyboard.xml").find("<T4 T0=\"20\""),
            std::string::npos);
  EXPECT_NE(testsupport::readFile(eigen / "_setup/input/P.I.-Raildriver.raildriver.xml").find("<T15 T0=\"30\""),
            std::string::npos);
  size_t gesagt = 0;
  for (const auto& e : meldungen.Eintraege()) gesagt += e.text.find(eigen.string()) != std::string::npos;
  EXPECT_EQ(gesagt, 1u) << "the user is told once where the folder lies";

  // The next start reads the user's own layouts.
  TEingabegeraeteVerwaltung v;
  starten(v);
  EXPECT_EQ(v.Vorauswahl, VorauswahlIndividuell);
  EXPECT_EQ(v.Tastatur->Zuordnungen[4][0].Taste, 20);
  ASSERT_FALSE(v.Fahrpulte.empty());
  EXPECT_EQ(v.Fahrpulte[0]->Zuordnungen[15][0].Taste, 30);
  ASSERT_EQ(v.Joysticks.size(), 1u);
  EXPECT_EQ(v.Joysticks[0]->Zuordnungen[1][0].Taste, 1);
}

}  // namespace

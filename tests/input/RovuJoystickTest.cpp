// Game controllers, driven through SDL's virtual joysticks.
#include <gtest/gtest.h>

#include "EingabeTestTabelle.h"
#include "input/RovuJoystick.h"
#include "platform/input/GameController.h"

namespace {

// Each test moves a virtual pad and polls the joystick object built on it. The pad is a member, so
// it exists before SetUp lists the controllers.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system = platform::input::InputSystem::create();
    ASSERT_TRUE(system);
    ASSERT_TRUE(pad.Gueltig());
    platform::input::ControllerInfo info;
    // Other controllers may be attached, so the pad is picked by its instance id and not by its
    // place in the list.
    for (const auto& c : system->controllers())
      if (c.instanceId == pad.Instanz()) info = c;
    ASSERT_EQ(info.instanceId, pad.Instanz());
    j = std::make_unique<TJoystick>(info);
    j->Tabelle = &tab;
    ASSERT_EQ(j->DirectInputSetzen(system.get()), 0u);
  }
  // Each call starts with an empty list, so a test counts only the events of this one poll.
  TZustandEingabe Abfrage() {
    TZustandEingabe e;
    j->Abfragen(e, nullptr);
    return e;
  }

  VirtuellerJoystick pad{2, 12};
  // Declared before j, and so destroyed after it: j was handed a plain pointer to this system.
  std::unique_ptr<platform::input::InputSystem> system;
  std::unique_ptr<TJoystick> j;
  TestTabelle tab;
};

TEST_F(JoystickTest, ObjekteUndAchsen) {
  ASSERT_EQ(j->Objekte.size(), 14u);
  // One 32-bit value per object: 2 axes and 12 buttons make 14 values, 56 bytes.
  EXPECT_EQ(j->WerteNeu.size() * sizeof(int32_t), 56u);
  ASSERT_EQ(j->Achsen.size(), 2u);
  EXPECT_EQ(j->Objekte[static_cast<size_t>(j->Achsen[0]->ObjektIndex)].kind, platform::input::ObjectKind::XAxis);
  EXPECT_EQ(j->Objekte[static_cast<size_t>(j->Achsen[1]->ObjektIndex)].kind, platform::input::ObjectKind::YAxis);
  EXPECT_EQ(j->EingaengeAuflisten()[2], "Button 0");
  EXPECT_TRUE(j->Bereit);
}

TEST_F(JoystickTest, AchseUndTasteGebenEreignisse) {
  j->TasteSetzen(1, 0, 0);  // X axis -> Fahrschalter Auf
  // Inputs are numbered with the axes first, so with two axes button 0 is input 2.
  j->TasteSetzen(1, 1, 2);  // button 0 -> Fahrschalter Ab
  EXPECT_TRUE(Abfrage().empty());
  pad.Achse(0, -32768);
  TZustandEingabe e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].Aktion, 8);
  EXPECT_EQ(e[0].TstKommando, 1);
  EXPECT_EQ(int32_t{e[0].Wert}, 1000);  // the initial calibration inverts
  EXPECT_TRUE(Abfrage().empty());
  pad.Taste(0, true);
  e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].Aktion, 5);
  EXPECT_EQ(e[0].TstKommando, 3);
  EXPECT_EQ(int32_t{e[0].Wert}, 1);
  pad.Taste(0, false);
  e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].Aktion, 6);
  EXPECT_EQ(int32_t{e[0].Wert}, 0);
}

TEST_F(JoystickTest, GrundzustandSendetDieHebelstellungErneut) {
  j->TasteSetzen(2, 1, 1);  // Y axis -> dynamic brake
  pad.Achse(1, -11469);     // raw -350: command value 350
  ASSERT_EQ(Abfrage().size(), 1u);
  EXPECT_TRUE(Abfrage().empty());
  // The lever has not moved and the poll before stayed empty; after this call the same position is
  // reported once more.
  j->Grundzustand();
  const TZustandEingabe e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(int32_t{e[0].Wert}, 350);
}

TEST_F(JoystickTest, ErkennungMitSchwelleUndBezugswert) {
  j->ZustandLesen();
  pad.Achse(0, 6554);  // raw 200: not beyond the threshold of 2000 / 10
  EXPECT_FALSE(j->EingangBetaetigt());
  pad.Achse(0, 6882);  // raw 210: beyond, but the reference was 0
  EXPECT_FALSE(j->EingangBetaetigt());
  // 500 lies more than 200 away from both earlier readings, 200 and 210.
  pad.Achse(0, 16384);  // raw 500
  EXPECT_TRUE(j->EingangBetaetigt());
  pad.Taste(11, true);
  j->ZustandLesen();
  // Button 11 comes after the two axes: 2 + 11 = 13.
  EXPECT_EQ(j->GeaenderterEingang(), 13);

  // Capture puts the operated input into the current cell.
  tab.zeile = 4;
  // The table counts columns from 1 here, so column 3 fills index 2 of group 4.
  tab.spalte = 3;
  // Letting the button go is a change too, and capture takes it like a press.
  pad.Taste(11, false);
  j->TasteErfassen();
  EXPECT_EQ(j->Zuordnungen[4][2].Taste, 13);
  EXPECT_EQ(tab.Zelle(3, 4), "Angleicher: Button 11");
  EXPECT_EQ(j->BelegungAuflisten(), "Führerbremsventil Angleicher\r\n");
}

TEST_F(JoystickTest, AbgezogenerControllerMeldetNichts) {
  j->TasteSetzen(1, 0, 0);
  pad.Achse(0, -16384);
  ASSERT_EQ(Abfrage().size(), 1u);
  pad.Abziehen();
  // The failed read ends the poll: no event from converting old values.
  EXPECT_TRUE(Abfrage().empty());
  // The failed read also clears the ready flag, and the next poll again gives no events.
  EXPECT_FALSE(j->Bereit);
  EXPECT_TRUE(Abfrage().empty());
}

}  // namespace

// Every value of an input layout set to 0 comes back as 0 through a save,
// also where a missing attribute keeps what the device held before loading:
// a desk's own lever ends and centre, a calibration made earlier.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FahrpultTestUmgebung.h"
#include "MeldungsMitschnitt.h"
#include "NullWerte.h"
#include "TempDir.h"
#include "TestAchsgeraet.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "input/RovuTastatur.h"
#include "platform/input/HidFake.h"
#include "platform/input/SerialFake.h"

namespace {

// Every value of every axis away from 0 and from the device's own.
void Belegen(TEingabegeraetAchsen& g) {
  for (auto& a : g.Achsen) {
    a->Unten = -900;
    a->Mitte = 20;
    a->Oben = 880;
    a->Totbereich = 30;
    a->Platinenzuordnung = a->Kennlinienmodus = true;
    a->Kennlinie->Punkte = {{-1000.0f, -5.0f}, {1000.0f, 10.0f}};
  }
  g.TasteSetzen(1, 0, 3);
}

std::string Speichern(TEingabegeraet& g, const std::string& text) {
  testsupport::TempDir dir;
  const std::string ordner = dir.path().string() + "/";
  if (!text.empty()) {
    dir.write("l.xml", text);
    g.LadenDatei(ordner, "l.xml", nullptr);
  }
  g.SpeichernDatei(ordner, "m.xml", nullptr);
  return testsupport::readFile(dir / "m.xml");
}

class EingabeNullwerte : public ::testing::Test {
 protected:
  EingabeNullwerte() {
    hid.add(0x05F3, 0xD2, 12).outputLength = 9;
    serial.addPort("ttyS0", true)->inputs = {2048, 1024, 0, 0, 0, 0, 0, 0};
  }
  // An opened device; for the desks with the lever ends they set themselves.
  std::unique_ptr<TEingabegeraet> Geraet(const std::string& art) {
    if (art == "Tastatur") return std::make_unique<TTastatur>();
    if (art == "Joystick") return std::make_unique<TestAchsgeraet>(2);
    std::unique_ptr<TFahrpult> p;
    if (art == "RailDriver") p = std::make_unique<TPIRailDriver>();
    else p = std::make_unique<TDB_LZBPZB_Fahrpult>();
    uhr.Einsetzen(*p);
    EXPECT_EQ(p->DirectInputSetzen(nullptr), 0u) << art;
    return p;
  }

  platform::input::FakeHidBackend hid;
  platform::input::FakeSerialBackend serial;
  TestUhr uhr;
};

TEST_F(EingabeNullwerte, EveryValueOfEveryLayoutKindKeepsItsZero) {
  testsupport::MeldungsMitschnitt meldungen;
  for (const char* art : {"Tastatur", "Joystick", "RailDriver", "DBFahrpult"}) {
    SCOPED_TRACE(art);
    // The start: a layout with every value set.
    const std::unique_ptr<TEingabegeraet> vorlage = Geraet(art);
    if (auto* achsen = dynamic_cast<TEingabegeraetAchsen*>(vorlage.get())) Belegen(*achsen);
    if (auto* rd = dynamic_cast<TPIRailDriver*>(vorlage.get())) rd->AusgabeTyp = 5;
    const std::string datei = Speichern(*vorlage, "");
    // Read as the device manager reads it, into a device just opened, and as
    // "Öffnen" reads it into one calibrated before.
    const bool mitAchsen = dynamic_cast<TEingabegeraetAchsen*>(vorlage.get()) != nullptr;
    for (const bool kalibriert : {false, true}) {
      if (kalibriert && !mitAchsen) continue;
      SCOPED_TRACE(kalibriert ? "over a calibration" : "freshly opened");
      const auto e = testsupport::NullWertePruefen(datei, [&](const std::string& text) {
        const std::unique_ptr<TEingabegeraet> g = Geraet(art);
        if (auto* achsen = dynamic_cast<TEingabegeraetAchsen*>(g.get()); achsen && kalibriert) Belegen(*achsen);
        return Speichern(*g, text);
      });
      EXPECT_GT(e.geprueft, 3u);
      for (const std::string& v : e.verloren) ADD_FAILURE() << v;
    }
  }
}

}  // namespace

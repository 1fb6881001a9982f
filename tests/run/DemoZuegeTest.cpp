// The demo trains load with all their vehicles and name booklets that list
// their stops with the timetable's times, and the demo's order configuration
// gives the template of its orders.
#include <gtest/gtest.h>

#include <filesystem>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Befehl.h"
#include "run/Buchfahrplan.h"
#include "run/RunVerzeichnisse.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "platform/fs/DataPath.h"
#include "support/VirtuellerLauf.h"

namespace {

class DemoZuege : public ::testing::Test {
 protected:
  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

TEST_F(DemoZuege, EveryTrainLoadsWithItsVehicles) {
  struct Fall {
    const char* datei;
    size_t fahrzeuge;
    uint8_t zugtyp;
  };
  for (const Fall& f : {Fall{"RB2701.trn", 4, 1}, {"VT2803.trn", 2, 1}, {"GZ4711.trn", 7, 0}}) {
    SCOPED_TRACE(f.datei);
    testsupport::MeldungsMitschnitt m;
    TZug z;
    ASSERT_EQ(z.Laden(Datenverzeichnis, std::string("Fahrplaene\\Demo\\Demo\\") + f.datei), 0u);
    EXPECT_EQ(z.Zusammenstellung.size(), f.fahrzeuge);
    EXPECT_EQ(z.Zugtyp, f.zugtyp);
    EXPECT_GT(z.Masse, 0);
    EXPECT_GT(z.Laenge, 0);
    EXPECT_EQ(m.Anzahl(), 0u);
  }
}

// The train-data window shows the booklet through our library: each train's
// booklet has a row for every stop on its way, with the planned times. A
// train without a booklet file of its own (GZ 4711) builds its booklet from
// the route when it is first asked for, not when the timetable starts.
TEST_F(DemoZuege, EveryBookletNamesTheStopsWithTheirTimes) {
  struct Fall {
    const char* nummer;
    bool eigeneDatei;
    std::vector<std::string> halte;  // the timetable's stops on the booklet's way, in order
  };
  const Fall faelle[] = {{"2701", true, {"Nordheim", "Suedtal"}}, {"2705", true, {"Nordheim", "Suedtal"}},
                         {"2803", true, {"Suedtal", "Nordheim"}}, {"2806", true, {"Suedtal", "Nordheim"}},
                         {"4712", true, {"Suedtal", "Nordheim"}},
                         // placed on the line behind Nordheim: only its destination lies ahead
                         {"4711", false, {"Suedtal"}}};
  testsupport::MeldungsMitschnitt m;
  testsupport::VirtuellerLauf lauf;
  const std::string temp = RunTempVerzeichnis();
  for (const char* datei : {"GZ4711.timetable.xml", "4711.txt"}) std::filesystem::remove(temp + datei);
  ASSERT_TRUE(lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
  EXPECT_FALSE(std::filesystem::exists(temp + "GZ4711.timetable.xml"));
  EXPECT_FALSE(std::filesystem::exists(temp + "4711.txt"));
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.nummer);
    TZug* z = lauf.Fahrplan->ZugSuchenNachNummer(f.nummer);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Buchfahrplandll, "Tabelle.so");
    EXPECT_EQ(z->BuchfahrplanRohDatei.Dateiname.empty(), !f.eigeneDatei);
    const std::string roh = z->BuchfahrplanRohPfad();
    if (f.eigeneDatei) {
      EXPECT_EQ(roh, platform::resolveDataPath(z->BuchfahrplanRohDatei.Dateiname, Datenverzeichnis).string());
    } else {
      EXPECT_EQ(roh, temp + "GZ4711.timetable.xml");
    }
    TBuchfahrplan b;
    ASSERT_EQ(b.LadenDatei("", roh, nullptr), 0u);
    std::vector<std::string> namen;
    for (const auto& zeile : b.Zeilen) {
      const std::string name = zeile->NameText();
      if (name.empty()) continue;
      namen.push_back(name);
      const TStwFahrplanEintrag* halt = nullptr;
      for (const auto& e : z->Fahrplan) {
        if (e->Betrst == name) halt = e.get();
      }
      ASSERT_NE(halt, nullptr) << name;
      double ank = 0, abf = 0;
      for (const auto& e : zeile->Eintraege) {
        if (auto* t = dynamic_cast<const TFplEintrag_Ank*>(e.get())) ank = t->Zeit;
        if (auto* t = dynamic_cast<const TFplEintrag_Abf*>(e.get())) abf = t->Zeit;
      }
      EXPECT_GT(halt->Ank, 0) << name;
      EXPECT_DOUBLE_EQ(ank, halt->Ank) << name;
      EXPECT_DOUBLE_EQ(abf, halt->Abf) << name;
    }
    EXPECT_EQ(namen, f.halte);
  }
  for (const auto& e : m.Eintraege()) {
    if (e.schwere >= 1 && e.schwere <= 2) ADD_FAILURE() << e.text;
  }
}

TEST_F(DemoZuege, OrderConfigurationNamesAnExistingTemplate) {
  TBefehlskonfiguration k;
  ASSERT_EQ(k.LadenDatei(Datenverzeichnis, "Befehle\\Demo\\Demo.authority.xml", nullptr), 0u);
  const std::string vorlage = k.VorlageSuchen(0x01000101);
  EXPECT_EQ(vorlage, "Befehle\\Demo\\Befehl.htm");
  EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, vorlage));
  EXPECT_EQ(k.Signalbezeichnung(0), "Hauptsignal");
}

}  // namespace

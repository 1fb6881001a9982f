#include "run/Bestenliste.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FahrtenschreiberTestUmgebung.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"

using testsupport::MeldungsMitschnitt;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

TEST(Bestenliste, ANewLowestConsumptionBecomesTheFirstLine) {
  TempDir dir;
  TBestenliste liste;
  liste.Dateiname = (dir / "Energiebestenliste" / "Bestenliste.txt").string();
  BesteneintragHinzufuegen(liste, {120.5f, "Anna", 0.0625, 46000});
  BesteneintragHinzufuegen(liste, {130.0f, "Bert", 0.5, 46001.25});
  BesteneintragHinzufuegen(liste, {99.25f, "", 0.125, 46002});
  EXPECT_EQ(readFile(liste.Dateiname),
            "99.25\t\t0.125\t46002\r\n"
            "120.5\tAnna\t0.0625\t46000\r\n"
            "130\tBert\t0.5\t46001.25\r\n");

  TBestenliste gelesen;
  BestenlisteLaden(gelesen, liste.Dateiname);
  ASSERT_EQ(gelesen.Eintraege.size(), 3u);
  EXPECT_EQ(gelesen.Eintraege[0].Name, "");
  EXPECT_EQ(gelesen.Eintraege[0].Verbrauch, 99.25f);
  EXPECT_EQ(gelesen.Eintraege[1].Name, "Anna");
  EXPECT_DOUBLE_EQ(gelesen.Eintraege[2].Datum, 46001.25);
  EXPECT_DOUBLE_EQ(gelesen.Eintraege[1].Fahrzeit, 0.0625);
}

TEST(Bestenliste, LoadingSkipsBadLinesAndSortsTheRest) {
  TempDir dir;
  const auto pfad = dir.write("Bestenliste.txt",
                              "50,5\tCarla\t0,1\t46000\r\n"
                              "viel\tDora\t0\t0\r\n"
                              "20\tEmil\t0.2\r\n"
                              "\r\n"
                              "10\tFritz\t0.3\t46001\n");
  MeldungsMitschnitt meldungen;
  TBestenliste liste;
  BestenlisteLaden(liste, pfad.string());
  ASSERT_EQ(liste.Eintraege.size(), 2u);
  EXPECT_EQ(liste.Eintraege[0].Name, "Fritz");
  EXPECT_EQ(liste.Eintraege[1].Name, "Carla");
  EXPECT_FLOAT_EQ(liste.Eintraege[1].Verbrauch, 50.5f);
  EXPECT_TRUE(meldungen.Enthaelt("Zeile 2"));
  EXPECT_TRUE(meldungen.Enthaelt("Zeile 3"));
  EXPECT_FALSE(liste.Schreibgeschuetzt);

  TBestenliste fehlt;
  BestenlisteLaden(fehlt, (dir / "nichts.txt").string());
  EXPECT_TRUE(fehlt.Eintraege.empty());
  EXPECT_FALSE(fehlt.Schreibgeschuetzt);
}

TEST(Bestenliste, AFailedWriteWarnsAndKeepsTheListInMemory) {
  TempDir dir;
  dir.write("Energiebestenliste", "a file where the folder should be");
  TBestenliste liste;
  liste.Dateiname = (dir / "Energiebestenliste" / "Bestenliste.txt").string();
  std::string warnung;
  liste.Warnung = [&](const std::string& t) { warnung = t; };
  EXPECT_FALSE(BesteneintragHinzufuegen(liste, {1.0f, "Anna", 0, 0}));
  // The reason follows the message.
  EXPECT_EQ(warnung.rfind("Datei " + liste.Dateiname + " konnte nicht geschrieben werden.\n\n", 0), 0u) << warnung;
  EXPECT_EQ(liste.Eintraege.size(), 1u);
}

// A list whose file could not be read whole is not written over, and the
// user is told that the entry is not stored.
TEST(Bestenliste, AReadOnlyListIsNeverWrittenAndSaysSo) {
  TempDir dir;
  TBestenliste liste;
  liste.Dateiname = (dir / "Bestenliste.txt").string();
  liste.Schreibgeschuetzt = true;
  std::string warnung;
  liste.Warnung = [&](const std::string& t) { warnung = t; };
  EXPECT_FALSE(BesteneintragHinzufuegen(liste, {1.0f, "Anna", 0, 0}));
  EXPECT_FALSE(std::filesystem::exists(liste.Dateiname));
  EXPECT_NE(warnung.find("nicht überschrieben"), std::string::npos) << warnung;
  EXPECT_EQ(liste.Eintraege.size(), 1u);
}

// The program's demo data is not the user's to write: its best list is read
// from the demo until the user has one of their own, and written below the
// user's own folder, which is made then, and said so once; from then on it
// is read from there. With a data folder of one's own the list stays there.
TEST(Bestenliste, BesideTheDemoTheListIsTheUsersOwn) {
  namespace fs = std::filesystem;
  TempDir demo;
  demo.write("Energiebestenliste/Bestenliste.txt", "50\tAlt\t0\t46000\r\n");
  const testsupport::Datenordner datenordner(demo.path());
  const testsupport::GlobalSetzen<std::string> demoordner(Demoverzeichnis, Datenverzeichnis);
  // Each test has a folder of its own for the user's files.
  const fs::path eigen = fs::path(std::getenv("XDG_DATA_HOME")) / "rovu/demo";
  const fs::path eigeneDatei = eigen / "Energiebestenliste/Bestenliste.txt";
  MeldungsMitschnitt meldungen;
  const auto gesagt = [&] {
    size_t n = 0;
    for (const auto& e : meldungen.Eintraege()) n += e.text.find(eigen.string()) != std::string::npos;
    return n;
  };
  {
    TBestenliste liste;
    BestenlisteLaden(liste);
    ASSERT_EQ(liste.Eintraege.size(), 1u);
    EXPECT_TRUE(BesteneintragHinzufuegen(liste, {10.0f, "Anna", 0, 46001}));
    EXPECT_EQ(readFile(eigeneDatei), "10\tAnna\t0\t46001\r\n50\tAlt\t0\t46000\r\n");
    EXPECT_EQ(readFile(demo / "Energiebestenliste/Bestenliste.txt"), "50\tAlt\t0\t46000\r\n");
  }
  EXPECT_EQ(gesagt(), 1u);
  {
    TBestenliste liste;
    BestenlisteLaden(liste);
    ASSERT_EQ(liste.Eintraege.size(), 2u);
    EXPECT_EQ(liste.Eintraege[0].Name, "Anna");
    EXPECT_TRUE(BesteneintragHinzufuegen(liste, {20.0f, "Bert", 0, 46002}));
  }
  EXPECT_EQ(gesagt(), 1u) << "said once, as the folder is made";
  EXPECT_NE(readFile(eigeneDatei).find("Bert"), std::string::npos);

  // A data folder of one's own.
  const testsupport::GlobalSetzen<std::string> keinDemo(Demoverzeichnis, "");
  TBestenliste liste;
  BestenlisteLaden(liste);
  ASSERT_EQ(liste.Eintraege.size(), 1u);
  EXPECT_TRUE(BesteneintragHinzufuegen(liste, {5.0f, "Carla", 0, 46003}));
  EXPECT_NE(readFile(demo / "Energiebestenliste/Bestenliste.txt").find("Carla"), std::string::npos);
}

TEST(Bestenliste, ThePlayersEntryComesFromTheRecorder) {
  runtest::SimzeitUmgebung u;
  TFahrtenschreiber s;
  runtest::Messung(s, u, 0, 0.0f, 0.0f);
  runtest::Messung(s, u, 600, 9000.0f, 0.0f);
  s.Grunddaten.Energiebedarf = 98000.0;
  s.Grunddaten.Datum = 46000.75;
  const TBesteneintrag e = BesteneintragAusFahrt(s);
  EXPECT_FLOAT_EQ(e.Verbrauch, 10.0f);
  EXPECT_FALSE(e.Elektrisch);
  // A train that drew its power from the line keeps the same entry, its
  // result told in kWh.
  s.Grunddaten.Elektrisch = true;
  const TBesteneintrag el = BesteneintragAusFahrt(s);
  EXPECT_FLOAT_EQ(el.Verbrauch, 10.0f);
  EXPECT_TRUE(el.Elektrisch);
  EXPECT_NEAR(VerbrauchKWh(el), 98.0, 1e-4);
  EXPECT_NEAR(e.Fahrzeit, 600 * runtest::kSekunde, 1e-9);
  EXPECT_DOUBLE_EQ(e.Datum, 46000.75);
  EXPECT_TRUE(e.Name.empty());
}

}  // namespace

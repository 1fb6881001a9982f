#include "run/Bestenliste.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "FahrtenschreiberTestUmgebung.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/FolderLock.h"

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

// Two programs of one user, each with the list read as its results window
// opened, add their entries at the same time, one after another: the file
// ends with every entry of both.
TEST(Bestenliste, TwoProgramsAddingAtOnceKeepEveryEntry) {
  TempDir dir;
  const std::string datei = dir.write("Bestenliste.txt", "50\tAlt\t0\t46000\r\n").string();
  constexpr int kJe = 20;
  TBestenliste liste;
  BestenlisteLaden(liste, datei);
  int los[2];
  ASSERT_EQ(::pipe(los), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    // The other program: it read the list too, and waits for the word.
    ::close(los[1]);
    char c;
    bool ok = ::read(los[0], &c, 1) == 1;
    for (int i = 0; i < kJe; ++i) ok = BesteneintragHinzufuegen(liste, {float(100 + i), "Kind", 0, 46001}) && ok;
    ::_exit(ok ? 0 : 1);
  }
  ::close(los[0]);
  ASSERT_EQ(::write(los[1], "x", 1), 1);
  ::close(los[1]);
  bool ok = true;
  for (int i = 0; i < kJe; ++i) ok = BesteneintragHinzufuegen(liste, {float(200 + i), "Eltern", 0, 46002}) && ok;
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  TBestenliste gelesen;
  BestenlisteLaden(gelesen, datei);
  ASSERT_EQ(gelesen.Eintraege.size(), 2u * kJe + 1);
  EXPECT_EQ(gelesen.Eintraege.front().Name, "Alt");
  EXPECT_EQ(gelesen.Eintraege[1].Name, "Kind");
  EXPECT_EQ(gelesen.Eintraege.back().Name, "Eltern");
}

// A line that is no entry would be lost by a save: without the window's
// question the file is not written over, and the warning names the line.
TEST(Bestenliste, AFileWithALineThatIsNoEntryIsNotWrittenOverUnasked) {
  TempDir dir;
  const std::string abgeschnitten = "50\tAnna\t0\t46000\r\n\r\n60\tCar";
  const std::string datei = dir.write("Bestenliste.txt", abgeschnitten).string();
  MeldungsMitschnitt meldungen;
  TBestenliste liste;
  BestenlisteLaden(liste, datei);
  std::string warnung;
  liste.Warnung = [&](const std::string& t) { warnung = t; };
  EXPECT_FALSE(BesteneintragHinzufuegen(liste, {1.0f, "Bert", 0, 0}));
  EXPECT_NE(warnung.find("Zeile 3 ist kein Eintrag"), std::string::npos) << warnung;
  EXPECT_EQ(readFile(datei), abgeschnitten);
  EXPECT_EQ(liste.Eintraege.size(), 2u);
  // Asked with the folder free: no other program's save waits for the answer.
  std::string gefragt;
  platform::FolderHolder halter;
  liste.UeberschreibenErlaubt = [&](const std::string& d, const std::string& zeilen) {
    gefragt = d + ": " + zeilen;
    halter = platform::folderHolder(dir.path());
    return true;
  };
  EXPECT_TRUE(BestenlisteSpeichern(liste));
  EXPECT_EQ(gefragt, datei + ": Zeile 3 ist kein Eintrag der Bestenliste");
  EXPECT_EQ(halter.who, platform::FolderHolder::Who::Unknown);
  EXPECT_EQ(readFile(datei), "1\tBert\t0\t0\r\n50\tAnna\t0\t46000\r\n");
}

// A list whose folder the disk did not confirm after the new file took the
// old one's place says what is there: the new list, not yet sure to last.
// It holds the entry, which a second save does not add again.
TEST(Bestenliste, AFolderFlushThatFailsAfterTheRenameSaysTheNewListStands) {
  TempDir dir;
  const std::string datei = dir.write("Bestenliste.txt", "50\tAnna\t0\t46000\r\n").string();
  TBestenliste liste;
  BestenlisteLaden(liste, datei);
  std::string warnung;
  liste.Warnung = [&](const std::string& t) { warnung = t; };
  platform::setFlushFailure([](const std::filesystem::path& p) { return p.string().back() == '/' ? EIO : 0; });
  EXPECT_FALSE(BesteneintragHinzufuegen(liste, {1.0f, "Bert", 0, 0}));
  platform::setFlushFailure({});
  EXPECT_NE(warnung.find("ist geschrieben, doch die Platte hat ihren Ordner nicht bestätigt"), std::string::npos)
      << warnung;
  EXPECT_EQ(warnung.find("konnte nicht geschrieben werden"), std::string::npos) << warnung;
  EXPECT_EQ(readFile(datei), "1\tBert\t0\t0\r\n50\tAnna\t0\t46000\r\n");
  EXPECT_TRUE(BestenlisteSpeichern(liste));
  EXPECT_EQ(readFile(datei), "1\tBert\t0\t0\r\n50\tAnna\t0\t46000\r\n");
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

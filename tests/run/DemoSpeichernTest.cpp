// Opening and saving the demo timetable and every demo train without a
// change writes files identical to those read; a save of it cut off, or
// one whose leftovers were touched before the next load, comes back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "SpeichernAbbrechen.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFahrplan = "Fahrplaene\\Demo\\Demo.fpn";

std::string Inhalt(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every file below a folder with its contents.
std::map<fs::path, std::string> Dateien(const fs::path& ordner) {
  std::map<fs::path, std::string> d;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    if (e.is_regular_file()) d[fs::relative(e.path(), ordner)] = Inhalt(e.path());
  }
  return d;
}

TEST(DemoSpeichern, TimetableAndTrainsComeBackByteForByte) {
  testsupport::TempDir dir;
  const fs::path demo = fs::path(ROVU_DEMO) / "Fahrplaene";
  fs::copy(demo, dir.path() / "Fahrplaene", fs::copy_options::recursive);
  {
    const testsupport::Datenordner datenordner(dir.path());
    TStwFahrplan f;
    ASSERT_EQ(f.LadenDatei(Datenverzeichnis, kFahrplan, nullptr), 0u);
    ASSERT_EQ(f.Zuege.size(), 6u);
    ASSERT_EQ(f.SpeichernDatei(Datenverzeichnis, kFahrplan, nullptr), 0u);
    // Each train alone too, under its own name.
    for (const auto& z : f.Zuege) {
      TZug einzeln;
      ASSERT_EQ(einzeln.LadenDatei(Datenverzeichnis, z->Dateiname(), nullptr), 0u) << z->Dateiname();
      ASSERT_EQ(einzeln.SpeichernDatei(Datenverzeichnis, z->Dateiname(), nullptr), 0u);
    }
  }
  // Nothing else was written beside them.
  EXPECT_EQ(Dateien(dir.path() / "Fahrplaene"), Dateien(demo));
}

// The demo timetable in a data folder of its own, saved with changed trains
// by a program that is killed on the way, and loaded again.
class DemoSpeichernAbgebrochen : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(ROVU_DEMO + std::string("/Fahrzeuge"), daten.path() / "Fahrzeuge", fs::copy_options::recursive);
    Zuruecksetzen();
    ASSERT_EQ(fahrplan.LadenDatei(Datenverzeichnis, kFahrplan, nullptr), 0u);
    ASSERT_EQ(fahrplan.Zuege.size(), 6u);
  }
  void Zuruecksetzen() const {
    fs::remove_all(plan);
    fs::copy(demo, plan, fs::copy_options::recursive);
  }
  // Changes the first `anzahl` trains.
  void Aendern(size_t anzahl) {
    for (size_t i = 0; i < anzahl; ++i) fahrplan.Zuege[i]->FahrplanGruppe = "Geaendert";
  }
  void Speichern() { fahrplan.SpeichernDatei(Datenverzeichnis, kFahrplan, nullptr); }
  // Loads the timetable twice, as the next start of the program would, and
  // gives the reports about the save, which the first load settles, and the
  // number of trains that carry the change.
  std::vector<std::string> Laden(size_t& geaendert) {
    testsupport::MeldungsMitschnitt meldungen;
    geaendert = 0;
    for (int laden = 0; laden < 2; ++laden) {
      TStwFahrplan g;
      EXPECT_EQ(g.LadenDatei(Datenverzeichnis, kFahrplan, nullptr), 0u);
      EXPECT_EQ(g.Zuege.size(), 6u);
      geaendert = 0;
      for (const auto& z : g.Zuege) geaendert += z->FahrplanGruppe == "Geaendert";
    }
    std::vector<std::string> gesagt;
    for (const auto& e : meldungen.Eintraege()) {
      if (e.text.find("Speichern") != std::string::npos) gesagt.push_back(e.text);
    }
    return gesagt;
  }

  const fs::path demo = fs::path(ROVU_DEMO) / "Fahrplaene";
  testsupport::TempDir daten;
  const fs::path plan = daten.path() / "Fahrplaene";
  testsupport::Datenordner datenordner{daten.path()};
  TStwFahrplan fahrplan;
};

// One train changed, the rest saved with the contents they had: wherever the
// save is cut off, the next load finds the timetable all old, or all new
// once the change was in place, says which in one report that names only
// files that are there and fit, and leaves no file of the save behind.
TEST_F(DemoSpeichernAbgebrochen, OneTrainChangedCutAtEveryStepComesBackWholeWithOneTrueReport) {
  Aendern(1);
  const std::map<fs::path, std::string> alt = Dateien(plan);
  struct Schnitt {
    std::string wo;
    bool beimSchreiben;
    size_t schritt;
  };
  std::vector<Schnitt> schnitte;
  for (size_t n = 1; n <= 8; ++n) schnitte.push_back({"as file " + std::to_string(n) + " is begun", true, n});
  for (size_t n = 0; n <= 8; ++n) schnitte.push_back({"at step " + std::to_string(n), false, n});
  size_t erreicht = 0;
  for (const Schnitt& s : schnitte) {
    SCOPED_TRACE("cut off " + s.wo);
    Zuruecksetzen();
    const auto speichern = [&] { Speichern(); };
    if (!(s.beimSchreiben ? testsupport::SpeichernAbbrechenBeimBereitstellen(s.schritt, speichern)
                          : testsupport::SpeichernAbbrechenNach(s.schritt, speichern))) {
      continue;  // the save does not come this far
    }
    ++erreicht;
    size_t geaendert = 0;
    const std::vector<std::string> gesagt = Laden(geaendert);
    EXPECT_TRUE(geaendert == 0 || geaendert == 1) << geaendert;
    ASSERT_EQ(gesagt.size(), 1u) << (gesagt.empty() ? "" : gesagt[0] + " / " + gesagt.back());
    EXPECT_EQ(gesagt[0].find("abgeschlossen") != std::string::npos, geaendert == 1) << gesagt[0];
    EXPECT_EQ(gesagt[0].find("nur zum Teil"), std::string::npos) << gesagt[0];
    EXPECT_EQ(testsupport::SpeicherReste(plan), std::vector<std::string>{});
    if (geaendert == 0) {
      EXPECT_EQ(Dateien(plan), alt);
    }
  }
  EXPECT_GE(erreicht, 2u);
}

// Cut off after one of two changed trains was put in place, and then every
// file ending in "~" removed, as users and tools clear editor backups: the
// old contents of the train replaced are still there, so the timetable
// comes back all old.
TEST_F(DemoSpeichernAbgebrochen, ACutSaveWhoseTildeFilesWereRemovedComesBackAllOld) {
  Aendern(2);
  const std::map<fs::path, std::string> alt = Dateien(plan);
  ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(1, [&] { Speichern(); }));
  for (const auto& e : fs::recursive_directory_iterator(plan)) {
    if (e.path().filename().string().back() == '~') fs::remove(e.path());
  }
  size_t geaendert = 0;
  const std::vector<std::string> gesagt = Laden(geaendert);
  EXPECT_EQ(geaendert, 0u);
  EXPECT_EQ(Dateien(plan), alt);
  ASSERT_EQ(gesagt.size(), 1u);
  EXPECT_NE(gesagt[0].find("wiederhergestellt"), std::string::npos) << gesagt[0];
  EXPECT_EQ(testsupport::SpeicherReste(plan), std::vector<std::string>{});
}

// A timetable folder from an archive with a list that names a stock train
// and, through a link, a file outside, with the sizes and checksums they
// have, and a "~" file that makes the save look cut off: the next load
// removes neither.
TEST_F(DemoSpeichernAbgebrochen, AListThatCameWithTheTimetableRemovesNoTrainAndNothingOutside) {
  testsupport::TempDir aussen;
  const fs::path wichtig = aussen.write("wichtig.txt", "wichtig");
  const fs::path zuege = plan / "Demo/Demo";
  const std::string lok = Inhalt(zuege / "GZ4711.trn");
  fs::create_symlink(wichtig, zuege / "raus.trn");
  std::ofstream(zuege / "neu.trn~", std::ios::binary) << "wartet";
  const std::string n(1, '\0');
  std::ofstream(plan / "Demo/Demo.fpn.gruppe~", std::ios::binary)
      << "Rovu-Speichergruppe 2\nN" + testsupport::ListenZahlen(lok) + "\tDemo/GZ4711.trn" + n + "N" +
             testsupport::ListenZahlen("wichtig") + "\tDemo/raus.trn" + n + "N" + testsupport::ListenZahlen("wartet") +
             "\tDemo/neu.trn" + n;
  size_t geaendert = 0;
  Laden(geaendert);
  EXPECT_EQ(Inhalt(zuege / "GZ4711.trn"), lok);
  EXPECT_EQ(Inhalt(wichtig), "wichtig");
  EXPECT_TRUE(fs::is_symlink(zuege / "raus.trn"));
}

// Killed while it writes the list of the files it is about to replace, the
// save has replaced nothing: the next load leaves no file of it behind.
TEST_F(DemoSpeichernAbgebrochen, ASaveKilledWhileItWritesItsListLeavesNothingAfterTheNextLoad) {
  Aendern(6);
  const std::map<fs::path, std::string> alt = Dateien(plan);
  ASSERT_TRUE(testsupport::SpeichernAbbrechenBei(platform::setGroupListHook, 1, [&] { Speichern(); }));
  size_t geaendert = 0;
  EXPECT_EQ(Laden(geaendert).size(), 1u);
  EXPECT_EQ(geaendert, 0u);
  EXPECT_EQ(Dateien(plan), alt);
  EXPECT_EQ(testsupport::SpeicherReste(plan), std::vector<std::string>{});
}

}  // namespace

// Opening and saving the demo timetable and every demo train without a
// change writes files identical to those read; a save of it cut off, or
// one whose leftovers were touched before the next load, comes back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
  // The timetable folder copied and the copy put in its place: no file is
  // one a save wrote here.
  void DurchEineKopieErsetzen() const {
    const fs::path kopie = daten.path() / "Kopie";
    fs::copy(plan, kopie, fs::copy_options::recursive);
    fs::remove_all(plan);
    fs::rename(kopie, plan);
  }
  // Loads the timetable twice, as the next start of the program would, and
  // gives the reports about the save, which the first load settles, and the
  // number of trains that carry the change.
  // `schweren`, when given, gets the severity of each report.
  std::vector<std::string> Laden(size_t& geaendert, std::vector<uint8_t>* schweren = nullptr) {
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
      if (e.text.find("Speichern") == std::string::npos) continue;
      gesagt.push_back(e.text);
      if (schweren) schweren->push_back(e.schwere);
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

// A train file, or the whole train folder, kept in a folder outside the
// timetable's and linked in: the save writes through the link, and wherever
// it is cut off, the next load finds the timetable all old or all new, says
// so once, leaves the link a link and no file of the save on either side.
TEST_F(DemoSpeichernAbgebrochen, ATrainOrTheTrainFolderLinkedInFromOutsideComesBackWholeWhereverTheSaveIsCut) {
  testsupport::TempDir aussen;
  const fs::path zuege = plan / "Demo/Demo";
  struct Verknuepfung {
    const char* name;
    fs::path link;  // in the timetable's folder
    std::function<void()> anlegen;
  };
  const Verknuepfung verknuepfungen[] = {
      {"a train file linked in", zuege / "GZ4711.trn",
       [&] {
         fs::rename(zuege / "GZ4711.trn", aussen / "GZ4711.trn");
         fs::create_symlink(aussen / "GZ4711.trn", zuege / "GZ4711.trn");
       }},
      {"the train folder linked in", zuege,
       [&] {
         fs::rename(zuege, aussen / "Zuege");
         fs::create_symlink(aussen / "Zuege", zuege);
       }},
  };
  Aendern(6);
  for (const Verknuepfung& v : verknuepfungen) {
    SCOPED_TRACE(v.name);
    std::vector<std::pair<std::string, std::function<bool(const std::function<void()>&)>>> schnitte;
    // Six trains are changed; the timetable holds what it held.
    for (size_t n = 1; n <= 6; ++n) {
      schnitte.push_back({"as file " + std::to_string(n) + " is begun", [n](const std::function<void()>& f) {
                            return testsupport::SpeichernAbbrechenBeimBereitstellen(n, f);
                          }});
    }
    for (size_t n = 0; n <= 6; ++n) {
      schnitte.push_back({"at step " + std::to_string(n),
                          [n](const std::function<void()>& f) { return testsupport::SpeichernAbbrechenNach(n, f); }});
    }
    for (const auto& [wo, abbrechen] : schnitte) {
      SCOPED_TRACE("cut off " + wo);
      for (const auto& e : fs::directory_iterator(aussen.path())) fs::remove_all(e.path());
      Zuruecksetzen();
      v.anlegen();
      const std::map<fs::path, std::string> altPlan = Dateien(plan), altAussen = Dateien(aussen.path());
      ASSERT_TRUE(abbrechen([&] { Speichern(); }));
      size_t geaendert = 0;
      const std::vector<std::string> gesagt = Laden(geaendert);
      EXPECT_TRUE(geaendert == 0 || geaendert == 6) << geaendert << " of 6 trains new";
      EXPECT_EQ(gesagt.size(), 1u) << (gesagt.empty() ? "" : gesagt[0] + " / " + gesagt.back());
      EXPECT_TRUE(fs::is_symlink(v.link));
      EXPECT_EQ(testsupport::SpeicherReste(plan), std::vector<std::string>{});
      EXPECT_EQ(testsupport::SpeicherReste(aussen.path()), std::vector<std::string>{});
      if (geaendert == 0) {
        EXPECT_EQ(Dateien(plan), altPlan);
        EXPECT_EQ(Dateien(aussen.path()), altAussen);
      }
    }
  }
}

// A data folder reached through a link (kept elsewhere, linked in): a save
// cut off at every step comes back whole, with nothing of it left, as in a
// folder of its own.
TEST_F(DemoSpeichernAbgebrochen, ADataFolderReachedThroughALinkComesBackWholeWhereverTheSaveIsCut) {
  testsupport::TempDir link;
  fs::create_directory_symlink(daten.path(), link / "Daten");
  const testsupport::Datenordner ueberLink(link / "Daten");
  TStwFahrplan f;
  ASSERT_EQ(f.LadenDatei(Datenverzeichnis, kFahrplan, nullptr), 0u);
  for (size_t i = 0; i < 3; ++i) f.Zuege[i]->FahrplanGruppe = "Geaendert";
  for (size_t schritt = 0; schritt <= 3; ++schritt) {
    SCOPED_TRACE("cut off at step " + std::to_string(schritt));
    Zuruecksetzen();
    const std::map<fs::path, std::string> alt = Dateien(plan);
    ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(schritt, [&] { f.SpeichernDatei(Datenverzeichnis, kFahrplan, nullptr); }));
    size_t geaendert = 0;
    EXPECT_EQ(Laden(geaendert).size(), 1u);
    EXPECT_TRUE(geaendert == 0 || geaendert == 3) << geaendert;
    EXPECT_EQ(testsupport::SpeicherReste(plan), std::vector<std::string>{});
    if (geaendert == 0) {
      EXPECT_EQ(Dateien(plan), alt);
    }
  }
}

// A folder copied after a save of two changed trains was cut off with one
// in place: no file of the copy is one the save wrote here, so none is
// touched, and every load says which version each file holds, where the
// other lies and what to do, until the folder is whole. Done as told, the
// next load finds it whole and says so once; a save writes it whole too.
TEST_F(DemoSpeichernAbgebrochen, AFolderCopiedAfterACutSaveSaysAtEveryLoadWhatEachFileHoldsAndWhatToDo) {
  Aendern(2);
  for (const bool speichern : {false, true}) {
    SCOPED_TRACE(speichern ? "saved again" : "put right by hand");
    Zuruecksetzen();
    ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(1, [&] { Speichern(); }));
    DurchEineKopieErsetzen();
    size_t geaendert = 0;
    const std::vector<std::string> gesagt = Laden(geaendert);
    EXPECT_EQ(geaendert, 1u);
    ASSERT_EQ(gesagt.size(), 2u) << "said at each of the two loads";
    EXPECT_EQ(gesagt[0], gesagt[1]);
    for (const char* teil :
         {"Demo/RB2701.trn: die neue Fassung (die vorige liegt in „Demo/RB2701.trn.rovu-alt“)",
          "Demo/VT2803.trn: die vorige Fassung (die neue liegt in „Demo/VT2803.trn~“)",
          "Um die vorige Fassung ganz wiederherzustellen: „Demo/RB2701.trn.rovu-alt“ in „Demo/RB2701.trn“ umbenennen",
          "Um die neue Fassung ganz an ihren Platz zu bringen: „Demo/VT2803.trn~“ in „Demo/VT2803.trn“ umbenennen",
          "„Demo.fpn.rovu-gruppe“ entfernen"}) {
      EXPECT_NE(gesagt[0].find(teil), std::string::npos) << teil << "\n" << gesagt[0];
    }
    if (speichern) {
      // The timetable loaded from the copy, saved with both changes.
      TStwFahrplan f;
      ASSERT_EQ(f.LadenDatei(Datenverzeichnis, kFahrplan, nullptr), 0u);
      for (size_t i = 0; i < 2; ++i) f.Zuege[i]->FahrplanGruppe = "Geaendert";
      EXPECT_EQ(f.SpeichernDatei(Datenverzeichnis, kFahrplan, nullptr), 0u) << f.Speicherfehler;
      EXPECT_FALSE(fs::exists(plan / "Demo/Demo.fpn.rovu-gruppe"));
      EXPECT_EQ(Laden(geaendert), std::vector<std::string>{});
      EXPECT_EQ(geaendert, 2u);
    } else {
      fs::rename(plan / "Demo/Demo/RB2701.trn.rovu-alt", plan / "Demo/Demo/RB2701.trn");
      const std::vector<std::string> danach = Laden(geaendert);
      EXPECT_EQ(geaendert, 0u);
      ASSERT_EQ(danach.size(), 1u) << "said once";
      EXPECT_NE(danach[0].find("wieder alle von einer Fassung"), std::string::npos) << danach[0];
      EXPECT_NE(danach[0].find("Demo/VT2803.trn~"), std::string::npos) << danach[0];
      EXPECT_EQ(Laden(geaendert), std::vector<std::string>{});
    }
  }
}

// Six changed trains, the save cut off with three in place, the folder
// copied: done as the message says to bring the new version in place, the
// next load says once, where a fresh message list shows it, that the group
// is whole and which copies of the old version are left to remove; the
// load after that is silent.
TEST_F(DemoSpeichernAbgebrochen, ACopiedMixPutRightByHandNamesTheCopiesLeftOnceWhereTheUserSeesIt) {
  Aendern(6);
  ASSERT_TRUE(testsupport::SpeichernAbbrechenNach(3, [&] { Speichern(); }));
  DurchEineKopieErsetzen();
  size_t geaendert = 0;
  const std::vector<std::string> gesagt = Laden(geaendert);
  ASSERT_EQ(gesagt.size(), 2u);
  // The renames named, done.
  const fs::path zuege = plan / "Demo/Demo";
  std::vector<std::string> alte;
  for (const auto& e : fs::directory_iterator(zuege)) {
    const std::string name = e.path().filename().string();
    if (name.back() == '~') {
      const std::string ziel = name.substr(0, name.size() - 1);
      EXPECT_NE(gesagt[0].find("„Demo/" + name + "“ in „Demo/" + ziel + "“ umbenennen"), std::string::npos) << name;
    } else if (name.ends_with(".rovu-alt")) {
      alte.push_back("Demo/" + name);
    }
  }
  ASSERT_EQ(alte.size(), 6u);  // every train replaced kept its old contents aside
  std::vector<fs::path> neue;
  for (const auto& e : fs::directory_iterator(zuege)) {
    if (e.path().filename().string().back() == '~') neue.push_back(e.path());
  }
  for (const fs::path& n : neue) {
    const std::string name = n.filename().string();
    fs::rename(n, zuege / name.substr(0, name.size() - 1));
  }
  std::vector<uint8_t> schweren;
  const std::vector<std::string> danach = Laden(geaendert, &schweren);
  EXPECT_EQ(geaendert, 6u);
  ASSERT_EQ(danach.size(), 1u) << "said once";
  EXPECT_NE(danach[0].find("wieder alle von einer Fassung"), std::string::npos) << danach[0];
  for (const std::string& a : alte) EXPECT_NE(danach[0].find(a), std::string::npos) << a << "\n" << danach[0];
  // A warning: a message list as a fresh profile filters it shows warnings
  // and faults only.
  EXPECT_EQ(schweren, std::vector<uint8_t>{2});
  EXPECT_EQ(Laden(geaendert), std::vector<std::string>{});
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

// Two program instances on one data folder: each its own process, both
// saving the demo timetable at the same moment, or one saving while the
// other loads it, round after round. No round may end with a file empty, a
// group of trains from two saves, a file of a save left behind, or a save
// that said the opposite of what its files show.
//
// The rounds in the suite are few; ROVU_SPEICHERRUNDEN runs more by hand.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "DemoKopie.h"
#include "MeldungsMitschnitt.h"
#include "SpeichernAbbrechen.h"
#include "SperreVerweigert.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFahrplan = "Fahrplaene\\Demo\\Demo.fpn";

int Runden(int imTestlauf) {
  const char* n = std::getenv("ROVU_SPEICHERRUNDEN");
  return n && std::atoi(n) > 0 ? std::atoi(n) : imTestlauf;
}

// A second program: a process of its own that does `arbeit` once for every
// round the test hands it, at once, and answers with what it found.
class Partner {
 public:
  explicit Partner(const std::function<std::string(int runde)>& arbeit) {
    int auftrag[2], antwort[2];
    if (::pipe(auftrag) != 0 || ::pipe(antwort) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(auftrag[1]);
      ::close(antwort[0]);
      int runde = 0;
      while (::read(auftrag[0], &runde, sizeof runde) == sizeof runde) {
        const std::string text = arbeit(runde);
        const uint32_t laenge = static_cast<uint32_t>(text.size());
        if (::write(antwort[1], &laenge, sizeof laenge) != sizeof laenge) break;
        if (::write(antwort[1], text.data(), laenge) != static_cast<ssize_t>(laenge)) break;
      }
      ::_exit(0);
    }
    ::close(auftrag[0]);
    ::close(antwort[1]);
    auftrag_ = auftrag[1];
    antwort_ = antwort[0];
  }
  ~Partner() {
    if (pid_ <= 0) return;
    ::close(auftrag_);
    ::close(antwort_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  bool Laeuft() const { return pid_ > 0; }
  void Beginnen(int runde) const { [[maybe_unused]] auto n = ::write(auftrag_, &runde, sizeof runde); }
  // The answer of the round; "(keine Antwort)" when the process ended.
  std::string Antwort() const {
    uint32_t laenge = 0;
    if (!Lesen(&laenge, sizeof laenge)) return "(keine Antwort)";
    std::string text(laenge, '\0');
    if (!Lesen(text.data(), laenge)) return "(keine Antwort)";
    return text;
  }

 private:
  bool Lesen(void* ziel, size_t n) const {
    auto* p = static_cast<char*>(ziel);
    while (n > 0) {
      const ssize_t r = ::read(antwort_, p, n);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      p += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }
  pid_t pid_ = -1;
  int auftrag_ = -1, antwort_ = -1;
};

// Which save a timetable's files are from: every train's group and the start
// time carry the program's letter and the round.
std::string Zeichen(char programm, int runde) { return std::string(1, programm) + std::to_string(runde); }
double Startzeit(double basis, char programm, int runde) {
  return basis + (runde * 2 + (programm == 'B')) / 86400.0;
}

// What a load of the timetable shows: the save its files are from (the mark
// of all trains, which the start time matches), or what is wrong.
struct Befund {
  std::string zeichen;
  std::string fehler;
};

Befund Laden(double basis) {
  Befund b;
  TStwFahrplan f;
  if (f.LadenDatei(Datenverzeichnis, kFahrplan, nullptr) != 0 || f.Zuege.size() != 6) {
    b.fehler += " nicht ladbar (" + std::to_string(f.Zuege.size()) + " Züge)";
    return b;
  }
  std::set<std::string> zeichen;
  for (const auto& z : f.Zuege) zeichen.insert(z->FahrplanGruppe);
  b.zeichen = *zeichen.begin();
  if (zeichen.size() > 1) b.fehler += " gemischt: Züge von " + std::to_string(zeichen.size()) + " Speichervorgängen";
  const char programm = b.zeichen[0];
  const int runde = std::atoi(b.zeichen.c_str() + 1);
  if (std::abs(f.AnfangsZeit() - Startzeit(basis, programm, runde)) > 0.5 / 86400)
    b.fehler += " gemischt: der Fahrplan nicht von " + b.zeichen;
  return b;
}

// What the files hold after a round: as loaded, and besides, no file empty
// and nothing of a save left.
Befund Nachsehen(const fs::path& daten, double basis) {
  std::string reste;
  for (const auto& e : fs::recursive_directory_iterator(daten / "Fahrplaene/Demo")) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && fs::file_size(e.path()) == 0) reste += " leer: " + name;
    if (name.back() == '~') reste += " liegt: " + name;
  }
  Befund b = Laden(basis);
  b.fehler = reste + b.fehler;
  return b;
}

// A program that loads the timetable once and then saves it every round
// with its mark in every train and in the start time.
std::function<std::string(int)> Speichernd(char programm, double basis) {
  auto fahrplan = std::make_shared<std::unique_ptr<TStwFahrplan>>();
  return [programm, basis, fahrplan](int runde) {
    if (!*fahrplan) {
      *fahrplan = std::make_unique<TStwFahrplan>();
      if ((*fahrplan)->LadenDatei(Datenverzeichnis, kFahrplan, nullptr) != 0) return std::string("nicht geladen");
    }
    TStwFahrplan& f = **fahrplan;
    for (auto& z : f.Zuege) z->FahrplanGruppe = Zeichen(programm, runde);
    f.AnfangsZeitSetzen(Startzeit(basis, programm, runde));
    if (f.SpeichernDatei(Datenverzeichnis, kFahrplan, nullptr) == 0) return std::string("gespeichert");
    return "nicht gespeichert: " + f.Speicherfehler;
  };
}

std::string Zusammenfassung(int runden, int schlecht, const std::map<std::string, int>& antworten) {
  std::string text = std::to_string(runden) + " Runden, " + std::to_string(schlecht) + " schlecht; Antworten:";
  for (const auto& [a, n] : antworten) text += "\n  " + std::to_string(n) + " x " + a;
  return text;
}

class ZweiProgramme : public ::testing::Test {
 protected:
  testsupport::DemoKopie demo{"Fahrplaene", "Fahrzeuge"};
  double basis = 0;
  // The files before the first round: all of one save, "A0".
  void SetUp() override {
    TStwFahrplan f;
    ASSERT_EQ(f.LadenDatei(Datenverzeichnis, kFahrplan, nullptr), 0u);
    basis = f.AnfangsZeit();
    ASSERT_EQ(Speichernd('A', basis)(0), "gespeichert");
  }
};

TEST_F(ZweiProgramme, SavingTheSameTimetableAtOnceLeavesTheWholeSaveOfOneThatSaidSo) {
  const Partner a(Speichernd('A', basis)), b(Speichernd('B', basis));
  ASSERT_TRUE(a.Laeuft() && b.Laeuft());
  const int runden = Runden(20);
  std::map<std::string, int> antworten;
  int schlecht = 0;
  std::string stand = "A0";  // what the files held before the round
  for (int runde = 1; runde <= runden; ++runde) {
    a.Beginnen(runde);
    b.Beginnen(runde);
    const std::string ja = a.Antwort(), jb = b.Antwort();
    ++antworten["A " + ja];
    ++antworten["B " + jb];
    const Befund befund = Nachsehen(demo.path(), basis);
    ++antworten["danach Dateien von " + befund.zeichen.substr(0, 1)];
    // The files are those of a save that said it saved, or, when neither
    // did, those before the round.
    std::set<std::string> erlaubt;
    if (ja == "gespeichert") erlaubt.insert(Zeichen('A', runde));
    if (jb == "gespeichert") erlaubt.insert(Zeichen('B', runde));
    if (erlaubt.empty()) erlaubt.insert(stand);
    std::string fehler = befund.fehler;
    if (!erlaubt.count(befund.zeichen)) {
      fehler += " Dateien von " + befund.zeichen + ", gemeldet: A " + ja + ", B " + jb;
    }
    if (!fehler.empty()) {
      ++schlecht;
      ADD_FAILURE() << "Runde " << runde << ":" << fehler;
    }
    stand = befund.zeichen;
  }
  std::printf("%s\n", Zusammenfassung(runden, schlecht, antworten).c_str());
}

TEST_F(ZweiProgramme, ATimetableLoadedWhileTheOtherSavesItIsWholeAndTheSaveStands) {
  const Partner a(Speichernd('A', basis));
  const Partner b([basis = basis](int) {
    const Befund befund = Laden(basis);
    return befund.fehler.empty() ? "geladen " + befund.zeichen : "geladen:" + befund.fehler;
  });
  ASSERT_TRUE(a.Laeuft() && b.Laeuft());
  const int runden = Runden(20);
  std::map<std::string, int> antworten;
  int schlecht = 0;
  std::string stand = "A0";
  for (int runde = 1; runde <= runden; ++runde) {
    a.Beginnen(runde);
    b.Beginnen(runde);
    const std::string ja = a.Antwort(), jb = b.Antwort();
    const std::string neu = Zeichen('A', runde);
    ++antworten["A " + ja];
    ++antworten["B " + (jb == "geladen " + neu     ? std::string("geladen, was diese Runde gespeichert hat")
                        : jb == "geladen " + stand ? std::string("geladen, was vor der Runde stand")
                                                   : jb)];
    const Befund befund = Nachsehen(demo.path(), basis);
    std::string fehler = befund.fehler;
    if (ja != "gespeichert") fehler += " A: " + ja;
    if (befund.zeichen != (ja == "gespeichert" ? neu : stand)) fehler += " Dateien von " + befund.zeichen;
    // The loading program saw one whole save: this round's or what stood.
    if (jb != "geladen " + neu && jb != "geladen " + stand) fehler += " B: " + jb;
    if (!fehler.empty()) {
      ++schlecht;
      ADD_FAILURE() << "Runde " << runde << ":" << fehler;
    }
    stand = befund.zeichen;
  }
  std::printf("%s\n", Zusammenfassung(runden, schlecht, antworten).c_str());
}

// A program that holds the timetable's folder beyond the wait (stopped in
// its save): the save waits that long, then says that another program is
// saving and leaves every file as it stood; once that program is gone, the
// next save goes.
TEST_F(ZweiProgramme, ASaveWhileAnotherProgramHoldsTheFolderSaysSoAndLeavesEveryFile) {
  const testsupport::OrdnerWarten warten(std::chrono::milliseconds(200));
  const auto dateien = [&] {
    std::map<fs::path, std::string> d;
    for (const auto& e : fs::recursive_directory_iterator(demo.path() / "Fahrplaene")) {
      if (e.is_regular_file()) d[e.path()] = testsupport::readFile(e.path());
    }
    return d;
  };
  // The program has its timetable loaded (and saved once).
  const auto speichern = Speichernd('B', basis);
  ASSERT_EQ(speichern(0), "gespeichert");
  const auto vorher = dateien();
  {
    const testsupport::OrdnerHaltendesProgramm anderes(demo.path() / "Fahrplaene/Demo",
                                                       platform::FolderLock::Mode::Write);
    ASSERT_TRUE(anderes.Haelt());
    testsupport::MeldungsMitschnitt meldungen;
    const std::string antwort = speichern(1);
    EXPECT_EQ(antwort.rfind("nicht gespeichert: Ein anderes Programm speichert gerade im Ordner", 0), 0u) << antwort;
    EXPECT_EQ(dateien(), vorher);
    // Said once, with the reason, not once for every file.
    size_t gesagt = 0;
    for (const auto& m : meldungen.Eintraege()) gesagt += m.text.find("speichert gerade") != std::string::npos;
    EXPECT_EQ(gesagt, 1u);
  }
  // One that loads there holds the folder too: said as it is.
  {
    const testsupport::OrdnerHaltendesProgramm anderes(demo.path() / "Fahrplaene/Demo", platform::FolderLock::Mode::Read);
    ASSERT_TRUE(anderes.Haelt());
    const std::string antwort = speichern(1);
    EXPECT_EQ(antwort.rfind("nicht gespeichert: Ein anderes Programm lädt gerade aus dem Ordner", 0), 0u) << antwort;
    EXPECT_NE(antwort.find("(Prozess "), std::string::npos) << antwort;
    EXPECT_EQ(dateien(), vorher);
  }
  EXPECT_EQ(speichern(2), "gespeichert");
  EXPECT_EQ(Laden(basis).zeichen, "B2");
}

// Another program stopped in the middle of its save (its folders held, its
// list beside the timetable, one train replaced): a load waits for it once,
// not once for every file, says once what holds the folder, and reads what
// stands; once that program is gone, the next load settles its save.
TEST_F(ZweiProgramme, ALoadBehindAStoppedSaveWaitsOnceAndSaysOnceWhoHoldsTheFolder) {
  const testsupport::OrdnerWarten warten(std::chrono::milliseconds(400));
  const pid_t anderes = ::fork();
  if (anderes == 0) {
    platform::setGroupCommitStepHook([](size_t schritt) {
      if (schritt == 1) ::raise(SIGSTOP);
    });
    Speichernd('B', 0)(1);
    ::_exit(0);
  }
  ASSERT_GT(anderes, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(anderes, &status, WUNTRACED), anderes);
  ASSERT_TRUE(WIFSTOPPED(status));
  std::atomic<int> gewartet{0};
  platform::setFolderLockWaitHook([&](const std::filesystem::path&) { ++gewartet; });
  std::vector<std::string> gesagt;
  {
    testsupport::MeldungsMitschnitt meldungen;
    TStwFahrplan f;
    EXPECT_EQ(f.LadenDatei(Datenverzeichnis, kFahrplan, nullptr), 0u);
    EXPECT_EQ(f.Zuege.size(), 6u);
    for (const auto& m : meldungen.Eintraege())
      if (m.schwere == 2) gesagt.push_back(m.text);
  }
  platform::setFolderLockWaitHook({});
  ::kill(anderes, SIGKILL);
  ::waitpid(anderes, &status, 0);
  EXPECT_EQ(gewartet.load(), 1);
  ASSERT_EQ(gesagt.size(), 1u) << gesagt.back();
  EXPECT_EQ(gesagt[0].rfind("Ein anderes Programm speichert gerade im Ordner von ", 0), 0u) << gesagt[0];
  EXPECT_NE(gesagt[0].find("(Prozess " + std::to_string(anderes)), std::string::npos) << gesagt[0];
  // Gone, its save is settled by the next load: all of one save again.
  EXPECT_EQ(Laden(basis).zeichen, "A0");
  const Befund befund = Nachsehen(demo.path(), basis);
  EXPECT_EQ(befund.fehler, "");
  EXPECT_EQ(befund.zeichen, "A0");
}

// Where the system refuses to lock the folder (a network share, some FUSE
// mounts), two programs saving there are not kept apart: each says so once,
// on its first save, rather than go on silently.
TEST_F(ZweiProgramme, WhereTheFolderCannotBeLockedEachProgramSaysSoOnce) {
  const auto ohneSperren = [this](char programm) {
    return [arbeit = Speichernd(programm, basis)](int runde) {
      static const bool gefiltert = testsupport::SperrenVerweigern();
      if (!gefiltert) return std::string("ohne Filter");
      PlattformMeldungenUmleiten();
      testsupport::MeldungsMitschnitt meldungen;
      const std::string antwort = arbeit(runde);
      size_t gewarnt = 0;
      for (const auto& m : meldungen.Eintraege()) gewarnt += m.text.find("lässt sich nicht sperren") != std::string::npos;
      return antwort + ", " + std::to_string(gewarnt) + " Warnung";
    };
  };
  const Partner a(ohneSperren('A')), b(ohneSperren('B'));
  ASSERT_TRUE(a.Laeuft() && b.Laeuft());
  for (int runde = 1; runde <= 3; ++runde) {
    a.Beginnen(runde);
    b.Beginnen(runde);
    const std::string ja = a.Antwort(), jb = b.Antwort();
    if (ja == "ohne Filter") GTEST_SKIP() << "this system does not let a test refuse its locks";
    // The first save of each reads the timetable and saves it: said once.
    const std::string erwartet = runde == 1 ? "1 Warnung" : "0 Warnung";
    EXPECT_NE(ja.find(erwartet), std::string::npos) << "A, round " << runde << ": " << ja;
    EXPECT_NE(jb.find(erwartet), std::string::npos) << "B, round " << runde << ": " << jb;
  }
}

}  // namespace

// The installed program as a user of the machine runs it: installed with
// "cmake --install" into a prefix that user may not write, started as that
// user (run as root, the test starts it as the user "nobody"; else the prefix
// is made read-only) with a home folder of its own, on the test's X server.
// A library of the tests preloaded into the program works its windows as a
// person does: in the input devices a key changed, the window closed, the key
// changed back and another changed, the training desk changed; a run of RB
// 2701 started and ended, a best-list entry saved under a name, the program
// quit from its menu; started again, it reads all of it back.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Artefakt.h"
#include "Bildschirm.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNiemand = 65534;
constexpr fs::perms kSchreiben = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

bool Root() { return ::geteuid() == 0; }

// A folder below the shared temporary folder that every user may enter (the
// test's own temporary folders are closed to others), removed at the end.
class OffenerOrdner {
 public:
  OffenerOrdner() {
    std::string muster = (fs::path("/tmp") / "rovu-installiert-XXXXXX").string();
    if (::mkdtemp(muster.data())) pfad_ = muster;
    fs::permissions(pfad_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  ~OffenerOrdner() {
    if (!pfad_.empty()) testsupport::removeTree(pfad_);
  }
  const fs::path& pfad() const { return pfad_; }

 private:
  fs::path pfad_;
};

// Every file and folder below `ordner` with its size and time of change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Stand(const fs::path& ordner) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> stand;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
    std::error_code e;
    const uintmax_t groesse = it->is_regular_file(e) ? it->file_size(e) : 0;
    stand[it->path().string()] = {groesse, it->last_write_time(e)};
  }
  return stand;
}

// Write rights taken from everyone: for a test not run as root, whose user
// owns what it installed.
void Schreibschutz(const fs::path& ordner) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
    std::error_code e;
    if (!it->is_symlink(e)) {
      fs::permissions(it->path(), kSchreiben, fs::perm_options::remove, e);
    }
  }
  fs::permissions(ordner, kSchreiben, fs::perm_options::remove, ec);
}

// A folder of the user the program runs as, closed to others.
void Eigen(const fs::path& ordner) {
  fs::create_directories(ordner);
  fs::permissions(ordner, fs::perms::owner_all);
  if (Root()) {
    EXPECT_EQ(::chown(ordner.c_str(), kNiemand, kNiemand), 0);
  }
}

struct TLauf {
  int status = -1;
  std::map<std::string, std::string> werte;
  std::vector<std::string> zeilen;
};

// The program started as the user would start it, with the agent's order,
// waited for until it ends; its report read, its pictures kept as artifacts.
TLauf Starten(const fs::path& programm, const fs::path& heim, const fs::path& agent, const std::string& auftrag) {
  const fs::path bericht = heim / ("bericht_" + auftrag + ".txt"), bilder = heim / ("bilder_" + auftrag);
  std::vector<std::string> umgebung = {
      "DISPLAY=" + std::string(std::getenv("DISPLAY")), "HOME=" + heim.string(), "PATH=/usr/bin:/bin",
      "LANG=C.UTF-8", "QT_QPA_PLATFORM=xcb", "LD_PRELOAD=" + agent.string(), "ROVU_AGENT_AUFTRAG=" + auftrag,
      "ROVU_AGENT_BERICHT=" + bericht.string(), "ROVU_AGENT_BILDER=" + bilder.string(),
      // Two ports named so that the training desk has its page; neither exists.
      "ROVU_SERIAL_PORTS=ttyFAKE1,ttyFAKE2",
      // Under the address sanitizer the preloaded library comes before its runtime.
      "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  std::vector<char*> envp;
  for (std::string& e : umgebung) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string pfad = programm.string();
  char* argv[] = {pfad.data(), nullptr};
  const bool root = Root();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNiemand) != 0 || ::setuid(kNiemand) != 0)) ::_exit(126);
    if (::chdir(heim.c_str()) != 0) ::_exit(126);
    ::execve(pfad.c_str(), argv, envp.data());
    ::_exit(127);
  }
  TLauf lauf;
  if (pid < 0) return lauf;
  // The agent ends the program itself, also when a step does not come
  // about; only a program that hangs outright is stopped here.
  const auto ende = std::chrono::steady_clock::now() + std::chrono::minutes(25);
  while (::waitpid(pid, &lauf.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > ende) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &lauf.status, 0);
      ADD_FAILURE() << "the program did not end";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::ifstream ein(bericht);
  for (std::string zeile; std::getline(ein, zeile);) {
    lauf.zeilen.push_back(zeile);
    const size_t gleich = zeile.find('=');
    if (gleich != std::string::npos) lauf.werte[zeile.substr(0, gleich)] = zeile.substr(gleich + 1);
  }
  // Kept apart for the runs with a window manager and without one.
  const std::string wm = testsupport::Fensterverwaltung().empty() ? "ohne_wm" : testsupport::Fensterverwaltung();
  std::error_code ec;
  for (fs::directory_iterator it(bilder, ec), e; !ec && it != e; it.increment(ec))
    fs::copy_file(it->path(),
                  testsupport::Artefakt("installiert_" + wm + "_" + auftrag + "_" + it->path().filename().string()),
                  fs::copy_options::overwrite_existing, ec);
  return lauf;
}

std::string Lesen(const fs::path& p) { return testsupport::readFile(p); }

TEST(Installiert, WhatAUserSavesIsKeptThoughTheProgramIsNotTheirsToWrite) {
  const char* anzeige = std::getenv("DISPLAY");
  if (!anzeige || !*anzeige) GTEST_SKIP() << "needs an X server";
  if (testsupport::Fensterverwaltung() == "fehlt") GTEST_SKIP() << "the window manager could not start";
  OffenerOrdner ordner;
  ASSERT_FALSE(ordner.pfad().empty());
  const fs::path prefix = ordner.pfad() / "prefix";
  const fs::path protokoll = ordner.pfad() / "install.log";
  const std::string befehl = std::string("\"") + ROVU_CMAKE + "\" --install \"" + ROVU_BAUORDNER + "\" --prefix \"" +
                             prefix.string() + "\" >\"" + protokoll.string() + "\" 2>&1";
  ASSERT_EQ(std::system(befehl.c_str()), 0) << testsupport::readFile(protokoll);
  // Another user's data folders beside and above the installed program: one
  // whose key for releasing the brake is Z.
  for (const fs::path& fremd : {prefix / "lib" / "rovu" / "data" / "demo", ordner.pfad() / "data" / "demo"}) {
    fs::create_directories(fremd / "Strecken");
    fs::create_directories(fremd / "_setup" / "input");
    std::string layout = Lesen(prefix / "share/rovu/demo/_setup/input/individuell.keyboard.xml");
    const size_t t4 = layout.find("<T4 T0=\"19\"");
    ASSERT_NE(t4, std::string::npos);
    layout.replace(t4, 11, "<T4 T0=\"44\"");
    std::ofstream(fremd / "_setup" / "input" / "individuell.keyboard.xml", std::ios::binary) << layout;
  }
  Schreibschutz(prefix);
  // The agent where the user may read it.
  const fs::path agent = ordner.pfad() / "librovu_programmagent.so";
  fs::copy_file(ROVU_PROGRAMMAGENT, agent);
  const fs::path heim = ordner.pfad() / "heim";
  Eigen(heim);
  const auto vorher = Stand(prefix);
  const fs::path programm = prefix / "bin" / "rovu";

  TLauf erster = Starten(programm, heim, agent, "aendern");
  for (const std::string& z : erster.zeilen) std::printf("aendern: %s\n", z.c_str());
  ASSERT_FALSE(erster.zeilen.empty()) << "the program ran without its agent (status " << erster.status << ")";
  EXPECT_EQ(erster.zeilen.back(), "OK");
  EXPECT_TRUE(WIFEXITED(erster.status) && WEXITSTATUS(erster.status) == 0) << erster.status;
  // It read its own installation's demo, not another user's beside or above it.
  EXPECT_EQ(erster.werte["taste_vorher"], "Lösen: R");
  // The user is told where their files go, once.
  const fs::path eigen = heim / ".local/share/rovu/demo";
  EXPECT_NE(erster.werte["hinweis"].find(eigen.string()), std::string::npos) << erster.werte["hinweis"];
  EXPECT_EQ(std::count_if(erster.zeilen.begin(), erster.zeilen.end(),
                          [](const std::string& z) { return z.rfind("hinweis=", 0) == 0; }),
            1);
  // The key set to T and back to R, with the window closed between, is R;
  // the whistle is on K.
  const std::string tasten = Lesen(eigen / "_setup/input/individuell.keyboard.xml");
  EXPECT_NE(tasten.find("<T4 T0=\"19\""), std::string::npos) << tasten;
  EXPECT_NE(tasten.find("<T12 T0=\"37\""), std::string::npos) << tasten;
  const std::string pult = Lesen(eigen / "_setup/input/PZBLZB-Trainingsfahrpult.dbfahrpult.xml");
  EXPECT_NE(pult.find("DBFahrpultPort=\"ttyFAKE2\""), std::string::npos) << pult;
  EXPECT_NE(pult.find("<T15 T0=\"-1\""), std::string::npos) << pult;
  EXPECT_NE(Lesen(eigen / "Energiebestenliste/Bestenliste.txt").find("\tAnna\t"), std::string::npos);
  // Nothing of the installation changed, and the temporary folder is gone.
  EXPECT_TRUE(Stand(prefix) == vorher);
  std::error_code ec;
  for (fs::directory_iterator it(heim / ".cache/rovu", ec), e; !ec && it != e; it.increment(ec))
    EXPECT_FALSE(it->is_directory()) << "left behind: " << it->path();

  TLauf zweiter = Starten(programm, heim, agent, "pruefen");
  for (const std::string& z : zweiter.zeilen) std::printf("pruefen: %s\n", z.c_str());
  ASSERT_FALSE(zweiter.zeilen.empty()) << "the program ran without its agent (status " << zweiter.status << ")";
  EXPECT_EQ(zweiter.zeilen.back(), "OK");
  EXPECT_EQ(zweiter.werte["taste"], "Lösen: R");
  EXPECT_EQ(zweiter.werte["pfeife"], "Ein/Aus: K");
  EXPECT_EQ(zweiter.werte["anschluss"], "ttyFAKE2");
  EXPECT_EQ(zweiter.werte.count("hinweis"), 0u);
  EXPECT_NE(zweiter.werte["bestenliste"].find("Anna"), std::string::npos) << zweiter.werte["bestenliste"];
  EXPECT_TRUE(Stand(prefix) == vorher);
}

}  // namespace

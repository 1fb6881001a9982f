/*
 * Real child processes are started from autostart entries and watched through the text files they
 * write and through their process ids. The tests follow a list from its start through repeated
 * starts and edits in the dialog to its end, when its programs must be gone too. Since the
 * programs run alongside the test, their output is polled for and not read just once. The last
 * test starts nothing and checks how the command line is built and split.
 */
#include "foundation/Autostart.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "Warten.h"

namespace fs = std::filesystem;

namespace {

// A small program that appends its process id and its arguments (after the
// first) to the file named by its first argument, then stays alive.
class AutostartFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The blank in the file name makes every start depend on the quoted path. The closing exec
    // turns the shell into sleep under the same process id, so the id in the file is that of the
    // program still running.
    skript_ = dir_.write("pid schreiben.sh",
                         "#!/bin/sh\n"
                         "ziel=\"$1\"; shift\n"
                         "printf '%s' \"$$\" >> \"$ziel\"\n"
                         "for a in \"$@\"; do printf ' [%s]' \"$a\" >> \"$ziel\"; done\n"
                         "printf '\\n' >> \"$ziel\"\n"
                         "exec sleep 60\n");
    fs::permissions(skript_, fs::perms::owner_all);
  }

  TAutostart Eintrag(const std::string& name, const std::string& weitere = "", bool passiv = false) {
    TAutostart e;
    e.Anwendung = skript_.string();
    // The target path is quoted because the temporary directory may contain blanks; the blank
    // after it separates the further arguments, as in "<dir>/a.txt" neu.
    e.Parameter = "\"" + (dir_ / name).string() + "\" " + weitere;
    e.Passiv = passiv;
    return e;
  }

  // The lines the program wrote into `name`, once `erwartet` of them are
  // there (only a hang waits out the deadline); checks that expect no
  // further line look for `frist`.
  std::vector<std::string> Zeilen(const std::string& name, size_t erwartet = 1,
                                  std::chrono::milliseconds frist = testsupport::kFrist) {
    std::vector<std::string> zeilen;
    testsupport::Warten([&] {
      // Each poll reads the whole file again, so the lines of the previous one must go. If the
      // time runs out, the lines found so far are returned and the caller has to check their
      // number.
      zeilen.clear();
      std::istringstream in(testsupport::readFile(dir_ / name));
      for (std::string z; std::getline(in, z);) zeilen.push_back(z);
      return zeilen.size() >= erwartet;
    }, frist);
    return zeilen;
  }
  static constexpr std::chrono::milliseconds kKeineWeitere{300};

  // stol stops at the first character that is not a digit, so "4711 [eins]" gives 4711. An empty
  // line makes it throw.
  static pid_t PidAus(const std::string& zeile) { return static_cast<pid_t>(std::stol(zeile)); }

  // Signal 0 sends nothing and only asks whether the process exists. An error other than ESRCH,
  // such as a missing permission, still means that it does. An ended child that nobody has waited
  // for also counts as existing, so a false result shows that it was reaped as well.
  static bool Lebt(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

  testsupport::TempDir dir_;
  fs::path skript_;
};

}  // namespace

TEST_F(AutostartFixture, StartsOncePerCabSetupSkipsPassiveAndEndsAllWithTheList) {
  pid_t pid = -1;
  {
    TAutostartListe liste;
    liste.push_back(Eintrag("a.txt", "eins \"zwei drei\"   "));
    liste.push_back(Eintrag("passiv.txt", "", true));
    AutostartStarten(liste);
    AutostartStarten(liste);  // a second cab set-up while it still runs

    ASSERT_FALSE(Zeilen("a.txt").empty());
    // The first line has already been waited for with the long deadline. This second look gives a
    // wrongly started second program 300 ms to show up.
    const auto zeilen = Zeilen("a.txt", 2, kKeineWeitere);
    ASSERT_EQ(zeilen.size(), 1u);
    EXPECT_NE(zeilen[0].find(" [eins] [zwei drei]"), std::string::npos) << zeilen[0];
    pid = PidAus(zeilen[0]);
    // The ids match only if the program was started directly, with no shell in between.
    EXPECT_EQ(pid, liste[0].Prozess.Pid());
    EXPECT_TRUE(Lebt(pid));
    EXPECT_FALSE(liste[1].Prozess.Vorhanden());
    EXPECT_FALSE(fs::exists(dir_ / "passiv.txt"));
  }
  // The list (and with it the settings) is gone: so is the program.
  EXPECT_FALSE(Lebt(pid));
  EXPECT_EQ(Zeilen("a.txt", 2, kKeineWeitere).size(), 1u);
}

TEST_F(AutostartFixture, AProgramThatCannotStartIsReportedAndTheNextStillStarts) {
  testsupport::MeldungsMitschnitt mitschnitt;
  TAutostartListe liste;
  TAutostart fehlt;
  fehlt.Anwendung = (dir_ / "gibt es nicht").string();
  liste.push_back(std::move(fehlt));
  liste.push_back(Eintrag("b.txt"));
  AutostartStarten(liste);

  // One message for two entries: the one that did start reported nothing.
  ASSERT_EQ(mitschnitt.Anzahl(), 1u);
  EXPECT_EQ(mitschnitt.Eintraege()[0].schwere, 3);
  EXPECT_TRUE(mitschnitt.Enthaelt((dir_ / "gibt es nicht").string() + " konnte nicht gestartet werden"));
  EXPECT_FALSE(liste[0].Prozess.Vorhanden());
  EXPECT_EQ(Zeilen("b.txt").size(), 1u);
  // Ends the processes but keeps the entries, which is why liste[1] can still be read.
  AutostartBeenden(liste);
  EXPECT_FALSE(liste[1].Prozess.Vorhanden());
}

TEST_F(AutostartFixture, TakingBackTheDialogKeepsUnchangedRowsAndEndsTheOthers) {
  TAutostartListe liste;
  liste.push_back(Eintrag("bleibt.txt"));
  liste.push_back(Eintrag("entfernt.txt"));
  liste.push_back(Eintrag("geaendert.txt"));
  AutostartStarten(liste);
  // The ids are noted now because the old rows are replaced below. at(0) throws if a program wrote
  // nothing.
  const pid_t bleibt = PidAus(Zeilen("bleibt.txt").at(0));
  const pid_t entfernt = PidAus(Zeilen("entfernt.txt").at(0));
  const pid_t geaendert = PidAus(Zeilen("geaendert.txt").at(0));

  // As the dialog hands the rows back: no processes, one row removed, one
  // with other parameters, one new.
  TAutostartListe neu;
  neu.push_back(Eintrag("bleibt.txt"));
  neu.push_back(Eintrag("geaendert.txt", "neu"));
  neu.push_back(Eintrag("dazu.txt"));
  // Rows are matched by their content: bleibt.txt is unchanged and takes over its running process,
  // while geaendert.txt has a new parameter and so counts as a different row. Nothing is started
  // here; that is left to the next AutostartStarten.
  AutostartUebernehmen(liste, std::move(neu));

  ASSERT_EQ(liste.size(), 3u);
  EXPECT_EQ(liste[0].Prozess.Pid(), bleibt);
  EXPECT_TRUE(Lebt(bleibt));
  EXPECT_FALSE(Lebt(entfernt));
  EXPECT_FALSE(Lebt(geaendert));
  EXPECT_FALSE(liste[1].Prozess.Vorhanden());

  AutostartStarten(liste);
  EXPECT_EQ(Zeilen("bleibt.txt", 2, kKeineWeitere).size(), 1u);
  // One line from the ended process and one from its successor.
  EXPECT_EQ(Zeilen("geaendert.txt", 2).size(), 2u);
  EXPECT_EQ(Zeilen("dazu.txt").size(), 1u);
}

TEST(Autostart, CommandLineQuotesThePathAndSplitsWithoutAShell) {
  TAutostart e;
  e.Anwendung = "/opt/pult/treiber";
  EXPECT_EQ(AutostartKommandozeile(e), "\"/opt/pult/treiber\" ");
  e.Parameter = "-p 1436  \t ";
  // Blanks and tabs after the parameters are cut off, while the blank after the quoted path stays
  // even without parameters.
  EXPECT_EQ(AutostartKommandozeile(e), "\"/opt/pult/treiber\" -p 1436");

  // A backslash matters only before a quote: \" gives a plain quote, and \\" gives one backslash
  // and then opens or closes a quoted part, so a\\"b c" becomes a\b c. Elsewhere backslashes stay
  // as they are. Quotes may begin inside a word, "" yields an empty argument, and $, ; and
  // backticks are ordinary characters.
  struct Fall {
    const char* zeile;
    std::vector<std::string> argumente;
  } faelle[] = {
      {"\"/a b/c\" ", {"/a b/c"}},
      {"\"/p\" x  y\tz", {"/p", "x", "y", "z"}},
      {"\"/p\" \"zwei worte\" a\"b c\"d", {"/p", "zwei worte", "ab cd"}},
      {"\"/p\" \\\"zitat\\\" a\\\\b", {"/p", "\"zitat\"", "a\\\\b"}},
      {"\"/p\" a\\\\\"b c\"", {"/p", "a\\b c"}},
      {"\"/p\" $HOME;rm `x`", {"/p", "$HOME;rm", "`x`"}},
      {"\"/p\" \"\"", {"/p", ""}},
  };
  for (const auto& f : faelle) EXPECT_EQ(KommandozeileZerlegen(f.zeile), f.argumente) << f.zeile;
}

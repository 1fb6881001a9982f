/*
 * Checks the path of a message from MeldungAusgeben to its destination. Without a message list,
 * severities 1 and 2 go to an existing log file or else to the warning box; with a list set,
 * reports pass through its queue and filter and land newest first. The list, the box and the
 * diagnostic sink are set globally, so the fixture puts them back after each of its tests. The
 * tests of TMeldungsListe alone skip that routing: they fill the queue with Einreihen and must
 * call WarteschlangeUebernehmen before a line can be seen.
 */
#include "foundation/RovuMeldungen.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuMeldungsliste.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/Diagnostics.h"
#include "platform/gfx/Types.h"
#include "platform/registry/Registry.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

// A data folder with "temp\" and a warning box that only records what it shows.
class RovuMeldungenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test thread has to count as the main thread: reports made on it reach the list directly,
    // while those of other threads wait in the queue until drain().
    platform::MainThreadQueue::instance().setMainThread();
    // The callback holds a pointer to this fixture, so TearDown has to remove it before the
    // fixture is destroyed.
    WarnungsFensterSetzen([this](const std::string& text) { warnungen_.push_back(text); });
  }
  void TearDown() override {
    MeldungslisteSetzen(nullptr);
    WarnungsFensterSetzen({});
    platform::setDiagnosticSink({});
  }

  std::string Log() const { return testsupport::readFile(daten_ / "temp/exportlog.txt"); }

  testsupport::TempDir daten_;
  // Built from the path of daten_, so it must stay declared after it: members are initialised in
  // declaration order.
  testsupport::Datenordner datenordner_{daten_.path()};
  std::vector<std::string> warnungen_;
};

}  // namespace

TEST_F(RovuMeldungenTest, BeforeTheListWarningsGoToAnExistingLogElseTheBox) {
  daten_.write("Temp/exportlog.txt", "alt\n");  // any letter case of the folder
  // The text comes first and the detail follows in parentheses; an empty detail leaves the
  // parentheses out. Severities 3 and 0 below add nothing to the log.
  MeldungAusgeben("Detail", "Fehler", 2);
  MeldungAusgeben("", "Fatal", 1);
  MeldungAusgeben("", "Info", 3);
  MeldungAusgeben("", "Nichts", 0);
  EXPECT_EQ(testsupport::readFile(daten_ / "Temp/exportlog.txt"), "alt\nFehler (Detail)\nFatal\n");
  EXPECT_TRUE(warnungen_.empty());

  std::filesystem::remove(daten_ / "Temp/exportlog.txt");
  MeldungAusgeben("d", "Ohne Log", 2);
  MeldungAusgeben("", "Info", 4);
  EXPECT_FALSE(std::filesystem::exists(daten_ / "Temp/exportlog.txt"));  // nothing creates it
  EXPECT_EQ(warnungen_, std::vector<std::string>{"Ohne Log (d)"});
}

TEST_F(RovuMeldungenTest, SeverityZeroLeavesNoTrace) {
  // The empty log is there so that a wrongly written report would show up in it; without the file,
  // nothing would be written in any case.
  daten_.write("temp/exportlog.txt", "");
  TMeldungsListe liste;
  testsupport::MeldungsMitschnitt mitschnitt;
  MeldungAusgeben("x", "still", 0);
  MeldungslisteSetzen(&liste);
  MeldungAusgeben("x", "still", 0);
  EXPECT_EQ(mitschnitt.Anzahl(), 0u);
  EXPECT_EQ(liste.Anzahl(), 0u);
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(warnungen_.empty());
}

// Whether a report would go anywhere: callers skip building costly texts
// on it, so it must agree with where MeldungAusgeben sends each severity.
TEST_F(RovuMeldungenTest, AReportIsAnnouncedAsShownExactlyWhereItGoes) {
  for (int s : {0, 1, 2, 3, 5}) EXPECT_EQ(MeldungWirdAusgegeben(static_cast<uint8_t>(s)), s == 1 || s == 2) << s << " before the list";
  TMeldungsListe liste;
  MeldungslisteSetzen(&liste);
  // Five menu items cover severities 1 to 5, with item s - 1 filtering severity s. Ticking item 1
  // therefore shows severity 2, while 5 stays hidden behind item 4. Severity 6 has no item and is
  // shown.
  liste.MenuepunkteSetzen(5);
  liste.HakenSetzen(1, true);
  for (int s : {0, 1, 2, 5, 6}) EXPECT_EQ(MeldungWirdAusgegeben(static_cast<uint8_t>(s)), s == 2 || s == 6) << s << " filtered";
  liste.HakenSetzen(4, true);
  EXPECT_TRUE(MeldungWirdAusgegeben(5));
  // With the tick gone, only the observer can make severity 5 count as shown; once it is destroyed
  // the answer must fall back to false.
  liste.HakenSetzen(4, false);
  {
    testsupport::MeldungsMitschnitt mitschnitt;  // an observer takes every report
    EXPECT_TRUE(MeldungWirdAusgegeben(5));
    EXPECT_FALSE(MeldungWirdAusgegeben(0));
  }
  EXPECT_FALSE(MeldungWirdAusgegeben(5));
}

TEST_F(RovuMeldungenTest, ReportsOnTheMainThreadReachTheListAtOnceWithTimeStamp) {
  TMeldungsListe liste;
  int neueZeilen = 0;
  liste.BeiNeuerZeile = [&] { ++neueZeilen; };
  MeldungslisteSetzen(&liste);
  MeldungAusgeben("", "Eins", 3);
  MeldungAusgeben("Grund", "Zwei", 5);
  ASSERT_EQ(liste.Anzahl(), 2u);
  EXPECT_TRUE(std::regex_match(liste.Zeile(0), std::regex(R"(\d\d:[0-5]\d:[0-5]\d:\d{3}: Zwei \(Grund\))")))
      << liste.Zeile(0);
  EXPECT_EQ(liste.Schwere(0), 5);
  EXPECT_NE(liste.Zeile(1).find(": Eins"), std::string::npos);
  EXPECT_EQ(neueZeilen, 2);
}

TEST_F(RovuMeldungenTest, AWorkerThreadNeverWaitsAndItsReportArrivesWhenTheMainThreadPumps) {
  TMeldungsListe liste;
  MeldungslisteSetzen(&liste);
  // The main thread waits for the worker: a synchronous hand-over would hang here.
  std::thread arbeiter([] {
    // The number makes each text different; equal ones would fold into a single counted line and
    // the count of 100 would fail.
    for (int i = 0; i < 100; ++i) MeldungAusgeben("", "Arbeiter " + std::to_string(i), 2);
  });
  arbeiter.join();
  EXPECT_EQ(liste.Anzahl(), 0u);
  platform::MainThreadQueue::instance().drain();
  ASSERT_EQ(liste.Anzahl(), 100u);
  EXPECT_NE(liste.Zeile(0).find("Arbeiter 99"), std::string::npos);
  EXPECT_NE(liste.Zeile(99).find("Arbeiter 0"), std::string::npos);
}

TEST_F(RovuMeldungenTest, AListGoneBeforeTheMainThreadPumpsIsNotTouched) {
  {
    TMeldungsListe liste;
    MeldungslisteSetzen(&liste);
    // The report is queued while the list still exists, and the list is destroyed at the end of
    // this block with the report still pending.
    std::thread([] { MeldungAusgeben("", "spaet", 2); }).join();
  }
  EXPECT_EQ(Meldungsliste(), nullptr);
  // There is nothing to compare here: the test passes if delivering the late report does not reach
  // into the destroyed list.
  platform::MainThreadQueue::instance().drain();
}

TEST_F(RovuMeldungenTest, DetailsOfSystemAndDeviceErrors) {
  testsupport::MeldungsMitschnitt mitschnitt;
  // Code 0 means no error detail, so the text stands alone. A known code is shown by its
  // description or name, an unknown DirectX code as eight hex digits.
  SystemFehlerMeldung(0, "ohne", 2);
  SystemFehlerMeldung(2, "Datei", 2);  // ENOENT
  DirectXFehlerMeldung(0, "ohne", 2);
  DirectXFehlerMeldung(platform::gfx::kInvalidCall, "Rovu3Grafik.Present", 2);
  DirectXFehlerMeldung(0x12345678u, "unbekannt", 2);
  const auto e = mitschnitt.Eintraege();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].text, "ohne");
  EXPECT_EQ(e[1].text, "Datei (No such file or directory)");
  EXPECT_EQ(e[2].text, "ohne");
  EXPECT_EQ(e[3].text, "Rovu3Grafik.Present (D3DERR_INVALIDCALL)");
  EXPECT_EQ(e[4].text, "unbekannt (0x12345678)");
}

TEST_F(RovuMeldungenTest, PlatformReportsAreRoutedWithTheirSeverity) {
  testsupport::MeldungsMitschnitt mitschnitt;
  // From here on the component name given to platform::report becomes the detail in parentheses,
  // and Error, Warning and Info become severities 1, 2 and 3.
  PlattformMeldungenUmleiten();
  platform::report(platform::Severity::Error, "registry", "kaputt");
  platform::report(platform::Severity::Warning, "fs", "voll");
  platform::report(platform::Severity::Info, "gfx", "neu");
  const auto e = mitschnitt.Eintraege();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].schwere, 1);
  EXPECT_EQ(e[0].text, "kaputt (registry)");
  EXPECT_EQ(e[1].schwere, 2);
  EXPECT_EQ(e[2].schwere, 3);
}

TEST(RovuMeldungsliste, RepeatsOfTheNewestMessageCountUpOtherwiseANewLineOnTop) {
  TMeldungsListe liste;
  // Repeats fold whatever their time stamps, in the queue and in the list;
  // the line shows the newest time.
  liste.Einreihen(2, "08:05:03:007: A");
  liste.Einreihen(2, "08:05:03:007: A");
  liste.Einreihen(3, "08:05:03:008: B");
  liste.WarteschlangeUebernehmen();
  // Folds onto the B already in the list although its severity is 2 instead of 3: the count
  // becomes 2 and the time 009. The A after it starts a new line, because only the newest line is
  // compared.
  liste.Einreihen(2, "08:05:03:009: B");
  liste.Einreihen(2, "08:05:04:100: A");
  liste.Einreihen(2, "ohne Zeit");
  liste.Einreihen(2, "ohne Zeit");
  liste.WarteschlangeUebernehmen();
  ASSERT_EQ(liste.Anzahl(), 4u);
  EXPECT_EQ(liste.AnzeigeText(3), "2x 08:05:03:007: A");
  EXPECT_EQ(liste.AnzeigeText(2), "2x 08:05:03:009: B");
  EXPECT_EQ(liste.Schwere(2), 3);  // the first report of a line keeps its severity
  EXPECT_EQ(liste.AnzeigeText(1), "08:05:04:100: A");
  EXPECT_EQ(liste.AnzeigeText(0), "2x ohne Zeit");
  // Text() gives the lines without their repeat counts.
  EXPECT_EQ(liste.Text(), "ohne Zeit\n08:05:04:100: A\n08:05:03:009: B\n08:05:03:007: A\n");
  liste.Leeren();
  EXPECT_EQ(liste.Anzahl(), 0u);
}

TEST(RovuMeldungsliste, KeepsTheNewestLinesOfAFloodInBoundedMemory) {
  // A file with a million unknown entries reports a million different lines
  // before the main thread takes any; a desk keeps reporting the same one.
  TMeldungsListe liste;
  const size_t flut = 3 * MeldungslisteMaxZeilen + 17;
  for (size_t i = 0; i < flut; ++i) liste.Einreihen(2, "12:00:00:000: Zeile " + std::to_string(i));
  liste.WarteschlangeUebernehmen();
  ASSERT_EQ(liste.Anzahl(), MeldungslisteMaxZeilen);
  EXPECT_EQ(liste.Zeile(0), "12:00:00:000: Zeile " + std::to_string(flut - 1));
  // The oldest line kept is number flut - MeldungslisteMaxZeilen; everything before it has been
  // pushed out.
  EXPECT_EQ(liste.Zeile(MeldungslisteMaxZeilen - 1), "12:00:00:000: Zeile " + std::to_string(flut - MeldungslisteMaxZeilen));
  for (int runde = 0; runde < 3; ++runde) {
    // Each round starts with "Zeile 0" while the newest line is a different one, so nothing folds
    // and a full list is replaced by as many new lines.
    for (size_t i = 0; i < MeldungslisteMaxZeilen; ++i) liste.Einreihen(2, "12:00:01:000: Zeile " + std::to_string(i));
    liste.WarteschlangeUebernehmen();
    ASSERT_EQ(liste.Anzahl(), MeldungslisteMaxZeilen);
  }
  for (int i = 0; i < 100000; ++i) liste.Einreihen(2, "12:00:02:000: Pult");
  liste.WarteschlangeUebernehmen();
  ASSERT_EQ(liste.Anzahl(), MeldungslisteMaxZeilen);
  EXPECT_EQ(liste.AnzeigeText(0), "100000x 12:00:02:000: Pult");
  // The 100000 repeats take up one line only, so the last line of the previous round still follows
  // directly below.
  EXPECT_EQ(liste.Zeile(1), "12:00:01:000: Zeile " + std::to_string(MeldungslisteMaxZeilen - 1));
}

TEST(RovuMeldungsliste, FiltersDropUnshownReportsForGood) {
  TMeldungsListe liste;
  int neueZeilen = 0;
  liste.BeiNeuerZeile = [&] { ++neueZeilen; };
  liste.Einreihen(4, "ohne Menue alles");
  liste.WarteschlangeUebernehmen();
  EXPECT_EQ(liste.Anzahl(), 1u);

  // Three items filter severities 1 to 3. Severity 0 and those above 3 have no item, so the list's
  // own filter lets them through; it is MeldungAusgeben that discards severity 0.
  liste.MenuepunkteSetzen(3);
  liste.HakenSetzen(0, true);
  struct Fall {
    uint8_t schwere;
    bool angezeigt;
  } faelle[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, true}, {5, true}};
  for (const Fall& f : faelle) EXPECT_EQ(liste.SchwereAngezeigt(f.schwere), f.angezeigt) << int(f.schwere);

  liste.Einreihen(2, "Warnung");
  liste.WarteschlangeUebernehmen();
  EXPECT_EQ(liste.Anzahl(), 1u);
  EXPECT_EQ(neueZeilen, 1);  // the window stays as it was
  liste.HakenSetzen(1, true);
  liste.WarteschlangeUebernehmen();
  EXPECT_EQ(liste.Anzahl(), 1u);  // the dropped report does not come back
}

TEST(RovuMeldungsliste, FiltersPersistInTheRegistry) {
  testsupport::ScopedRegistryFolder registry;
  TMeldungsListe liste;
  liste.MenuepunkteSetzen(8);
  platform::Registry roh(platform::RegistryRoot::CurrentUser);
  liste.HakenSetzen(4, true);
  liste.FilterLaden("Rorezar", false);  // no "Meldungen": fatal errors and warnings shown
  EXPECT_TRUE(liste.Haken(0) && liste.Haken(1) && liste.Haken(4));

  liste.HakenSetzen(0, false);
  liste.HakenSetzen(2, true);
  // Stored now: item 0 off, items 1, 2 and 4 on. Item 1 was ticked only by the defaults of the
  // first load.
  liste.FilterSpeichern("Rorezar", false);
  EXPECT_EQ(roh.valueNames("Software\\Rovu3\\Rorezar\\Meldungen").size(), 8u);  // every item, commands too

  TMeldungsListe wieder;
  wieder.MenuepunkteSetzen(8);
  // Ticked beforehand so that loading has to clear it: a stored "off" must win over both the
  // current tick and the default for item 0.
  wieder.HakenSetzen(0, true);
  bool gemeldet = false;
  wieder.BeiFilterAenderung = [&] { gemeldet = true; };
  wieder.FilterLaden("Rorezar", false);
  EXPECT_TRUE(gemeldet);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(wieder.Haken(i), i == 1 || i == 2 || i == 4) << i;
}

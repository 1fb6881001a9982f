// The test programs' main. Before any test runs, fontconfig is pointed at the
// project's own font configuration, so text is drawn with the same faces on
// every machine. Each test gets temporary and configuration folders of its
// own (TMPDIR, XDG_CONFIG_HOME, XDG_DATA_HOME), so what the code under test
// writes to "the temporary folder", the user's settings or the user's own
// files neither meets another test's files nor another program's; they are
// removed when the program ends. The machine's serial ports are not offered
// to the code under test. A test that writes into the checked-in demo data
// or fixtures fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// The folder of the first process, inherited by a death test's copy.
constexpr const char* kProzessOrdner = "ROVU_TEST_PROZESSORDNER";

class EigeneOrdnerJeTest : public testing::EmptyTestEventListener {
 public:
  explicit EigeneOrdnerJeTest(fs::path basis) : basis_(std::move(basis)) {}
  void OnTestStart(const testing::TestInfo&) override {
    const fs::path test = basis_ / std::to_string(++nummer_);
    std::error_code ec;
    fs::create_directories(test / "tmp", ec);
    fs::create_directories(test / "config", ec);
    fs::create_directories(test / "daten", ec);
    setenv("TMPDIR", (test / "tmp").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (test / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (test / "daten").c_str(), 1);
  }

 private:
  fs::path basis_;
  int nummer_ = 0;
};

// The checked-in folders the tests read: the suite must pass with them read
// only, and a test that adds, changes or removes a file there fails, naming
// it. (Permissions cannot show it: a test run as root writes anyway.)
class QuellbaumUnberuehrt : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo&) override {
    auto nachher = Stand();
    for (const auto& [datei, stand] : nachher) {
      const auto alt = vorher_.find(datei);
      if (alt == vorher_.end()) ADD_FAILURE() << "the test wrote into the source tree: " << datei;
      else if (alt->second != stand) ADD_FAILURE() << "the test changed a file of the source tree: " << datei;
    }
    for (const auto& [datei, stand] : vorher_) {
      if (!nachher.count(datei)) ADD_FAILURE() << "the test removed a file of the source tree: " << datei;
    }
    // What one test did is reported once; the next is measured from here.
    vorher_ = std::move(nachher);
  }

 private:
  using TStand = std::map<std::string, std::pair<uintmax_t, fs::file_time_type>>;
  static TStand Stand() {
    TStand stand;
    for (const char* ordner : {"data/demo", "tests/fixtures"}) {
      std::error_code ec;
      for (fs::recursive_directory_iterator it(fs::path(ROVU_QUELLE) / ordner, ec), ende; !ec && it != ende;
           it.increment(ec)) {
        std::error_code e;
        const uintmax_t groesse = it->is_regular_file(e) ? it->file_size(e) : 0;
        stand[it->path().string()] = {groesse, it->last_write_time(e)};
      }
    }
    return stand;
  }
  TStand vorher_ = Stand();
};

}  // namespace

int main(int argc, char** argv) {
  setenv("FONTCONFIG_FILE", ROVU_TEST_FONTS_CONF, 1);
  // No test probes the machine's serial ports for a desk: they install fakes.
  setenv("ROVU_SERIAL_PORTS", "", 0);
  testing::InitGoogleMock(&argc, argv);
  // A death test's fresh copy of the program runs one step of a test of the
  // parent: it keeps the parent's folders, which the parent removes.
  if (const char* geerbt = std::getenv(kProzessOrdner); geerbt && *geerbt) return RUN_ALL_TESTS();

  std::error_code ec;
  std::string muster = (fs::temp_directory_path(ec) / "rovu-test-XXXXXX").string();
  if (ec || !::mkdtemp(muster.data())) {
    std::fprintf(stderr, "test: cannot create a temporary folder %s\n", muster.c_str());
    return 2;
  }
  const fs::path ordner = muster;
  // Every variable that is changed per test exists from the start, so that
  // later changes only replace values and never move the environment while
  // a library's thread may read it.
  setenv(kProzessOrdner, ordner.c_str(), 1);
  setenv("TMPDIR", ordner.c_str(), 1);
  setenv("XDG_CONFIG_HOME", ordner.c_str(), 1);
  setenv("XDG_DATA_HOME", ordner.c_str(), 1);
  testing::UnitTest::GetInstance()->listeners().Append(new EigeneOrdnerJeTest(ordner));
  testing::UnitTest::GetInstance()->listeners().Append(new QuellbaumUnberuehrt);
  const int ergebnis = RUN_ALL_TESTS();
  testsupport::removeTree(ordner);
  return ergebnis;
}

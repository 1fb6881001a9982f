// Opening and saving the demo timetable and every demo train without a
// change writes files identical to those read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Globale.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

namespace {

std::string Inhalt(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(DemoSpeichern, TimetableAndTrainsComeBackByteForByte) {
  testsupport::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path demo = fs::path(ROVU_DEMO) / "Fahrplaene";
  fs::copy(demo, dir.path() / "Fahrplaene", fs::copy_options::recursive);
  {
    const testsupport::Datenordner datenordner(dir.path());
    TStwFahrplan f;
    ASSERT_EQ(f.LadenDatei(Datenverzeichnis, "Fahrplaene\\Demo\\Demo.fpn", nullptr), 0u);
    ASSERT_EQ(f.Zuege.size(), 6u);
    ASSERT_EQ(f.SpeichernDatei(Datenverzeichnis, "Fahrplaene\\Demo\\Demo.fpn", nullptr), 0u);
    // Each train alone too, under its own name.
    for (const auto& z : f.Zuege) {
      TZug einzeln;
      ASSERT_EQ(einzeln.LadenDatei(Datenverzeichnis, z->Dateiname(), nullptr), 0u) << z->Dateiname();
      ASSERT_EQ(einzeln.SpeichernDatei(Datenverzeichnis, z->Dateiname(), nullptr), 0u);
    }
  }
  int verglichen = 0;
  for (const auto& e : fs::recursive_directory_iterator(demo)) {
    if (!e.is_regular_file()) continue;
    const fs::path kopie = dir.path() / "Fahrplaene" / fs::relative(e.path(), demo);
    EXPECT_EQ(Inhalt(kopie), Inhalt(e.path())) << kopie;
    ++verglichen;
  }
  EXPECT_GE(verglichen, 7);
  // Nothing else was written beside them.
  int geschrieben = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir.path() / "Fahrplaene")) geschrieben += e.is_regular_file();
  EXPECT_EQ(geschrieben, verglichen);
}

}  // namespace

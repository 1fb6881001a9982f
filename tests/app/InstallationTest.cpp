// "cmake --install" of the built tree into a fresh prefix: the installed
// program finds its demo data, its overlay pictures, its booklet library and
// its manual with its reader from where it was installed, with no source tree to fall back on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Globale.h"
#include "TempDir.h"
#include "app/Datenordner.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/BuchfahrplanDll.h"

namespace fs = std::filesystem;

namespace {

TEST(Installation, TheInstalledProgramFindsItsDataPicturesAndBookletLibrary) {
  testsupport::TempDir dir;
  const fs::path prefix = dir / "prefix";
  const fs::path protokoll = dir / "install.log";
  const std::string befehl = std::string("\"") + ROVU_CMAKE + "\" --install \"" + ROVU_BAUORDNER + "\" --prefix \"" +
                             prefix.string() + "\" >\"" + protokoll.string() + "\" 2>&1";
  ASSERT_EQ(std::system(befehl.c_str()), 0) << testsupport::readFile(protokoll);

  // "bin/rovu" starts the program in its folder "lib/rovu/".
  const fs::path programm = fs::canonical(prefix / "bin" / "rovu");
  EXPECT_EQ(programm, fs::canonical(prefix / "lib" / "rovu" / "rovu"));
  EXPECT_NE(fs::status(programm).permissions() & fs::perms::owner_exec, fs::perms::none);

  // The program folder as the installed program takes it from its own file.
  const testsupport::Programmordner programmordner(programm.parent_path());
  const std::string demo = DemoDatenSuchen(Programmverzeichnis);
  EXPECT_EQ(demo, fs::canonical(prefix / "share" / "rovu" / "demo").string() + "/");
  EXPECT_TRUE(fs::is_regular_file(demo + "Fahrplaene/Demo/Demo.fpn"));
  EXPECT_FALSE(BuchfahrplanDllPfad("Tabelle.dll").empty());
  for (const char* bild : {"ladebild.dds", "abfahrt.dds", "Autopilot.dds", "Zeitraffer.dds", "Pause.dds"})
    EXPECT_TRUE(fs::is_regular_file(Programmverzeichnis + "_InstSetup/" + bild)) << bild;
  // The manual the help window opens, and the reader it is shown in.
  EXPECT_TRUE(fs::is_regular_file(Programmverzeichnis + "_Docu/RovuDoku_Deutsch.pdf"));
  EXPECT_TRUE(fs::is_regular_file(Programmverzeichnis + "librovu_pdfleser.so"));
}

}  // namespace

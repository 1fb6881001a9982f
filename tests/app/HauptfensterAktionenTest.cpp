#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "Globale.h"
#include "app/Datenordner.h"
#include "app/HauptfensterAktionen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/BuchfahrplanDll.h"
#include "TempDir.h"

namespace {

// Which of the states 0..4 enable the action, as a text "01234" with '-' for disabled.
std::string Freigaben(const char* name) {
  const THauptfensterAktion* a = HauptfensterAktion(name);
  if (!a) return "fehlt";
  std::string s;
  for (uint8_t z = 0; z <= 4; ++z) s += AktionFreigegeben(*a, z) ? static_cast<char>('0' + z) : '-';
  return s;
}

TEST(HauptfensterAktionen, RunStatesEnableTheCommandsOfTheirState) {
  const struct {
    const char* name;
    const char* erwartet;
  } faelle[] = {
      {"Action_Simulation_FahrplanOeffnen", "012-4"},
      {"Action_Simulation_Start", "--2-4"},  // after a run: starts anew
      {"Action_Simulation_Ende", "---3-"},
      {"Action_Simulation_Fortsetzen", "----4"},
      {"Action_Simulation_FahrplanNeustart", "---34"},
      {"Action_Simulation_Zeitraffer", "---3-"},
      {"Action_Simulation_Pause", "---3-"},
      {"Action_Simulation_Autopilot", "---3-"},
      {"Action_Simulation_Zeitsprung", "---3-"},
      {"Action_Konfig_FstAnzeigen", "---3-"},
      {"Action_Konfig_Zugdaten", "---3-"},
      {"Action_Navigation_Fuehrerstand", "---3-"},
      {"Action_Navigation_AussenVorne", "---3-"},
      {"Action_Navigation_AussenHinten", "---3-"},
      // Not tied to the run state.
      {"Action_Konfig_Einstellungen", "01234"},
      {"Action_Konfig_MenueAusblenden", "01234"},
      {"Action_Simulation_Beenden", "01234"},
      // Also after a run: they leave the ended run first.
      {"Action_Fahrplan_Editor", "012-4"},
      {"Action_Fahrplan_Neu", "012-4"},
      {"Action_Editor_Fahrzeug", "012-4"},
      {"Action_Editor_Fuehrerstand", "012-4"},
      {"Action_Navigation_ZugUebernehmen", "---3-"},
      {"Action_Navigation_Streckenpunkt", "---3-"},
      {"Action_Hilfe_Stellwerk", "---3-"},
      // The plan shows the loaded route, also after the run.
      {"Action_Navigation_Streckenplan", "---34"},
      {"Action_Hilfe_Info", "01234"},
      {"Action_Hilfe_Fehlersuche", "01234"},
      {"Action_Hilfe_ObjektBaum", "01234"},
      // It borrows the scene's central object, so never beside a run (an ended one is left first).
      {"Action_Editor_Landschaft", "012-4"},
      // Acts on the player's train when there is one.
      {"Action_Hilfe_LZBEnde", "01234"},
  };
  for (const auto& f : faelle) EXPECT_EQ(Freigaben(f.name), f.erwartet) << f.name;
}

TEST(HauptfensterAktionen, KeysAreTheGameControlsVirtualKeys) {
  EXPECT_EQ(HauptfensterAktion("Action_Simulation_Ende")->Taste, 27);
  EXPECT_EQ(HauptfensterAktion("Action_Simulation_Zeitraffer")->Taste, 112);
  EXPECT_EQ(HauptfensterAktion("Action_Navigation_Streckenpunkt")->Taste, 121);
  EXPECT_EQ(HauptfensterAktion("Action_Navigation_AussenHinten")->Taste, 123);
  EXPECT_EQ(HauptfensterAktion("gibt es nicht"), nullptr);
}

TEST(Datenordner, TheBuildFolderTakesItsSourceTreesDemoAndAnInstallationOnlyItsOwn) {
  testsupport::TempDir dir;
  for (const char* demo : {"quelle/data/demo", "prefix/share/rovu/demo",
                           // Planted where another user may write: beside and above an installed program.
                           "prefix/lib/rovu/data/demo", "prefix/lib/data/demo", "prefix/data/demo", "data/demo"})
    std::filesystem::create_directories(dir / demo / "Strecken");
  std::filesystem::create_directories(dir / "quelle/build/ci");
  std::filesystem::create_directories(dir / "bau");
  std::filesystem::create_directories(dir / "leer/lib/rovu");
  const std::string quelle = (dir / "quelle").string();
  const auto suchen = [&](const std::filesystem::path& programm, const std::filesystem::path& bau) {
    return DemoDatenSuchen(DemoDatenKandidaten(programm.string() + "/", bau.string(), quelle));
  };
  // Run from its build folder, inside the source tree ("cmake --preset ci") or anywhere else.
  EXPECT_EQ(suchen(dir / "quelle/build/ci", dir / "quelle/build/ci"), quelle + "/data/demo/");
  EXPECT_EQ(suchen(dir / "bau", dir / "bau"), quelle + "/data/demo/");
  // Installed ("cmake --install --prefix"): its own demo, whatever lies beside or above it.
  EXPECT_EQ(suchen(dir / "prefix/lib/rovu", dir / "bau"), (dir / "prefix/share/rovu/demo/").string());
  // An installation without its demo takes none of the folders planted around it.
  std::filesystem::create_directories(dir / "leer/lib/rovu/data/demo/Strecken");
  std::filesystem::create_directories(dir / "leer/data/demo/Strecken");
  EXPECT_EQ(suchen(dir / "leer/lib/rovu", dir / "bau"), "");
  // A build folder whose source tree is gone has nothing either.
  EXPECT_EQ(DemoDatenSuchen(DemoDatenKandidaten((dir / "bau").string() + "/", (dir / "bau").string(),
                                                (dir / "weg").string())),
            "");
}

// What the README tells a user: the timetable's name as the file dialog
// takes it, and the file that names a data folder of one's own, written as
// the README shows it, gives the folder the next start uses, read as it
// stands (no copy kept aside as damaged).
TEST(Datenordner, TheReadmesTimetableAndDataFolderLinesWorkAsWritten) {
  std::ifstream datei(std::string(ROVU_QUELLE_README));
  std::stringstream inhalt;
  inhalt << datei.rdbuf();
  const std::string readme = inhalt.str();
  std::smatch fahrplan, zeile, abschnitt, ort;
  ASSERT_TRUE(std::regex_search(readme, fahrplan, std::regex("Load `([^`]+\\.fpn)`")));
  EXPECT_EQ(fahrplan[1].str().find('\\'), std::string::npos) << "a Windows path";
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ROVU_DEMO) / fahrplan[1].str()));
  EXPECT_EQ(readme.find("HKEY_LOCAL_MACHINE \""), std::string::npos) << "a Windows registry root";
  // The whole file, as an indented block of its two lines.
  ASSERT_TRUE(std::regex_search(readme, abschnitt, std::regex("\n\n    (\\[Software[^\n]*\\])\n    ([^\n]+)\n\n")));
  const std::string kopf = abschnitt[1].str();
  const std::string wert = abschnitt[2].str();
  ASSERT_TRUE(std::regex_match(wert, zeile, std::regex("(\"DatenDir\"=\"[^\"]*\")")));
  ASSERT_TRUE(std::regex_search(readme, ort, std::regex("`~/\\.config/rovu/([^`]+\\.reg)`")));

  testsupport::ScopedRegistryFolder registry;
  testsupport::TempDir eigene;
  std::filesystem::create_directories(eigene / "Strecken");
  std::string text = zeile[1].str();
  const size_t a = text.find("=\"") + 2;
  text.replace(a, text.size() - 1 - a, eigene.path().string() + "/");
  std::ofstream(registry.path() / ort[1].str()) << kopf << "\n" << text << "\n";
  // Fixing the folder sets the global; the one from before comes back at the end.
  const testsupport::GlobalSetzen<std::string> datenordnerZurueck(Datenverzeichnis, Datenverzeichnis);
  EXPECT_FALSE(DatenordnerFestlegen(false)) << "the demo was taken";
  EXPECT_EQ(std::filesystem::path(Datenverzeichnis), std::filesystem::path(eigene.path().string() + "/"));
  EXPECT_FALSE(std::filesystem::exists(registry.path() / (ort[1].str() + ".damaged")));
}

// The built program's folder holds what a first start looks up there.
TEST(Datenordner, TheBuiltProgramFindsItsBookletLibraryOverlayPicturesAndTheDemo) {
  const testsupport::Programmordner programmordner(ROVU_PROGRAMMORDNER);
  EXPECT_FALSE(BuchfahrplanDllPfad("Tabelle.dll").empty());
  for (const char* bild : {"ladebild.dds", "abfahrt.dds", "Autopilot.dds", "Zeitraffer.dds", "Pause.dds"})
    EXPECT_TRUE(std::filesystem::is_regular_file(Programmverzeichnis + "_InstSetup/" + bild)) << bild;
  EXPECT_EQ(DemoDatenSuchen(Programmverzeichnis), std::string(ROVU_DEMO) + "/");
}

}  // namespace

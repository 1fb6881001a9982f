/*
 * Checks how TSimEinstellungen takes its defaults, writes itself to the store and reads itself
 * back, from the registry or, when chosen, from an ini file. The store tests put values in place
 * either through a settings object's Speichern or directly through a TEinstellungsDurchgang, then
 * let an object load them and compare its fields. The round trips load into a second object,
 * because the first still holds what was assigned to it and would prove nothing about the store.
 * The remaining tests cover the difficulty bits, the fog setter, autostarted processes and the
 * author entry of new data objects, all tied to a living settings object.
 */
#include "foundation/SimEinstellungen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include "Globale.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/registry/Registry.h"

namespace {

// Writes stored values as the settings' own passes do.
void Speichern(const std::function<void(TEinstellungsDurchgang&)>& schreiben, bool ohneEinstellungen = false) {
  // A failed ASSERT returns from this helper only: schreiben is then not run, while the calling
  // test goes on with the failure recorded.
  TEinstellungsDurchgang d(false, true, platform::RegistryRoot::CurrentUser);
  ASSERT_TRUE(d.PfadOeffnen({"Software", "Rovu3", "Rorezar"}, 1));
  // The path is opened in two steps so that a test can have the application's key without the
  // settings key below it. The callback writes wherever the pass stands at the end, normally in
  // Software\Rovu3\Rorezar\Einstellungen.
  if (!ohneEinstellungen) {
    ASSERT_TRUE(d.PfadOeffnen({"Einstellungen"}, 0));
  }
  schreiben(d);
}

class SimEinstellungenFixture : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so this folder is set up before the test body
  // and torn down after it. The first-start test depends on finding nothing stored by another
  // test.
  testsupport::ScopedRegistryFolder registry_;
};

}  // namespace

TEST_F(SimEinstellungenFixture, AFirstStartGivesEveryDefault) {
  TSimEinstellungen e;
  e.Initialisieren();
  EXPECT_EQ(e.Horizont, 1700);
  // The default lies 3000 beyond the default horizon of 1700; SetzeHorizont keeps the same
  // distance.
  EXPECT_EQ(e.VorladeSichtweite, 4700);
  EXPECT_EQ(e.Multisampling, 1000);  // no dialog: unchanged
  EXPECT_EQ(e.LODSichtweitenFaktor, 1.0f);
  EXPECT_EQ(e.LOD, 7);
  EXPECT_TRUE(e.AnisotropieMax);
  EXPECT_EQ(e.Anisotropie, 1u);  // no device known yet
  EXPECT_EQ(e.MipFilter, 2u);
  EXPECT_EQ(e.SoundGesamtpegel, 1.0f);
  EXPECT_EQ(e.zZoomFaktor, 1.0f);
  EXPECT_TRUE(e.LadeThread);
  EXPECT_FALSE(e.fpsAnzeige);
  EXPECT_EQ(e.Framebremse, 40);
  EXPECT_EQ(e.Skalierungsmodus, 98);
  EXPECT_EQ(e.Zwangshelligkeit, -1.0f);
  EXPECT_TRUE(e.NebelAn);
  EXPECT_EQ(e.Nebelsichtweite(), -1.0f);
  EXPECT_EQ(e.LokfuehrerZoom, 1.5f);
  EXPECT_EQ(e.mueHaftreibungSchiene, 0.4f);
  EXPECT_EQ(e.NetzwerkFiFoPuffer, 1000);
  // EXPECT_DOUBLE_EQ tolerates a few units in the last place, since 1 / 86400 has no exact binary
  // form.
  EXPECT_DOUBLE_EQ(e.NetzwerkSendeIntervall, 1.0 / 86400);
  EXPECT_TRUE(e.FAutoDIZuordnung);
  EXPECT_EQ(e.Chaos, 0.05f);
  EXPECT_EQ(e.Schwierigkeitsgrade, 0u);
  // The shared values keep their construction values: the simulator's
  // defaults leave them alone.
  EXPECT_EQ(e.MenuStil, "");
  EXPECT_EQ(e.TempVerzeichnisRelativ, "Temp\\");
  // This is the key name the Speichern helper above spells out. If the two differed, values
  // written by the helper would not reach the object.
  EXPECT_EQ(e.AnwendungsSchluessel(), "Rorezar");
}

TEST_F(SimEinstellungenFixture, SavedValuesLoadBackUnchanged) {
  {
    TSimEinstellungen e;
    e.Initialisieren();
    // Must come before the next assignment: the setter also moves VorladeSichtweite and would
    // overwrite the 6000.
    e.SetzeHorizont(5000);
    e.VorladeSichtweite = 6000;  // taken as stored, not coupled to Horizont
    e.Adapter = 1;
    e.Device = 2;
    e.Aufloesung = 3;
    e.Multisampling = 4;
    e.zBuffer = 1;
    e.VollbildModus = 2;
    e.PseudoMonitor = 1;
    e.LODSichtweitenFaktor = 2.5f;
    e.LOD = 15;
    e.AnisotropieMax = false;
    e.Anisotropie = 8;
    e.MipFilter = 3;
    e.MipBias = -1.25f;
    e.LadeThread = false;
    e.fpsAnzeige = true;
    e.Framebremse = 0;
    e.SoundGesamtpegel = 0.3f;
    e.zZoomFaktor = -2;
    e.Skalierungsmodus = 0x41;
    e.Zwangshelligkeit = 0.7f;
    e.NebelAn = false;
    e.SetzeNebelsichtweite(800);
    e.LokfuehrerZoom = 2.25f;
    e.mueHaftreibungSchiene = 0.33f;
    e.NetzwerkFiFoPuffer = 50;
    e.NetzwerkServerAutom = true;
    e.NetzwerkNurAenderungsenden = true;
    e.NetzwerkSendeIntervall = 0.5 / 86400;
    e.TempLeeren = true;
    e.FAutoDIZuordnung = false;
    e.Chaos = 0.2f;
    e.Startpause = e.KeineFstGrafik = e.SifaFahrpultmodus = e.TuerenFahrpultmodus = true;
    e.BewertungUnterdruecken = e.ZugdatenfensterAusblenden = e.ZugsicherungManuell = true;
    // Preset 2 sets the three lowest bits, 1 + 2 + 4, which is the 7 expected after loading.
    e.SchwierigkeitsgradVoreinstellen(2);
    // Two entries with different Passiv values, so a reload that swaps the order or loses the flag
    // is noticed.
    e.Autostart.push_back({"/opt/pult", "-p 1", true, {}});
    e.Autostart.push_back({"/usr/bin/aufnahme", "", false, {}});
    e.MenuStil = "Fusion";
    e.AutorID = 77;
    e.AutorName = "Erika";
    e.AutorEMail = "erika@example.org";
    e.TempVerzeichnisRelativ = "Tmp\\";
    e.Speichern();
    // The simulator only reads the shared values; the family's own pass
    // writes them.
    TSimEinstellungen nurGelesen;
    nurGelesen.Initialisieren();
    EXPECT_EQ(nurGelesen.AutorName, "");
    // The qualified name selects the base class's pass. It has to run after nurGelesen has looked,
    // because from here on the store does hold AutorName.
    e.TBasisEinstellungen::Speichern();
  }
  TSimEinstellungen e;
  e.Initialisieren();
  EXPECT_EQ(e.Horizont, 5000);
  EXPECT_EQ(e.VorladeSichtweite, 6000);
  EXPECT_EQ(e.Adapter, 1u);
  EXPECT_EQ(e.Device, 2u);
  EXPECT_EQ(e.Aufloesung, 3u);
  EXPECT_EQ(e.Multisampling, 4);
  EXPECT_EQ(e.zBuffer, 1u);
  EXPECT_EQ(e.VollbildModus, 2);
  EXPECT_EQ(e.PseudoMonitor, 1u);
  EXPECT_EQ(e.LODSichtweitenFaktor, 2.5f);
  EXPECT_EQ(e.LOD, 15);
  EXPECT_FALSE(e.AnisotropieMax);
  EXPECT_EQ(e.Anisotropie, 8u);
  EXPECT_EQ(e.MipFilter, 3u);
  EXPECT_EQ(e.MipBias, -1.25f);
  EXPECT_FALSE(e.LadeThread);
  EXPECT_TRUE(e.fpsAnzeige);
  EXPECT_EQ(e.Framebremse, 0);
  // EXPECT_EQ on floats is exact. 0.3f, 0.7f and 0.33f cannot be represented exactly, so these
  // checks hold only if the store gives back the very same float.
  EXPECT_EQ(e.SoundGesamtpegel, 0.3f);
  EXPECT_EQ(e.zZoomFaktor, -2.0f);
  EXPECT_EQ(e.Skalierungsmodus, 0x41);
  EXPECT_EQ(e.Zwangshelligkeit, 0.7f);
  EXPECT_FALSE(e.NebelAn);
  EXPECT_EQ(e.Nebelsichtweite(), 800.0f);
  EXPECT_EQ(e.LokfuehrerZoom, 2.25f);
  EXPECT_EQ(e.mueHaftreibungSchiene, 0.33f);
  EXPECT_EQ(e.NetzwerkFiFoPuffer, 50);
  EXPECT_TRUE(e.NetzwerkServerAutom);
  EXPECT_TRUE(e.NetzwerkNurAenderungsenden);
  EXPECT_DOUBLE_EQ(e.NetzwerkSendeIntervall, 0.5 / 86400);
  EXPECT_TRUE(e.TempLeeren);
  EXPECT_FALSE(e.FAutoDIZuordnung);
  EXPECT_EQ(e.Chaos, 0.2f);
  EXPECT_TRUE(e.Startpause && e.KeineFstGrafik && e.SifaFahrpultmodus && e.TuerenFahrpultmodus);
  EXPECT_TRUE(e.BewertungUnterdruecken && e.ZugdatenfensterAusblenden && e.ZugsicherungManuell);
  EXPECT_EQ(e.Schwierigkeitsgrade, 7u);
  ASSERT_EQ(e.Autostart.size(), 2u);
  EXPECT_EQ(e.Autostart[0].Anwendung, "/opt/pult");
  EXPECT_EQ(e.Autostart[0].Parameter, "-p 1");
  EXPECT_TRUE(e.Autostart[0].Passiv);
  EXPECT_EQ(e.Autostart[1].Anwendung, "/usr/bin/aufnahme");
  EXPECT_FALSE(e.Autostart[1].Passiv);
  EXPECT_EQ(e.MenuStil, "Fusion");
  // AutorHolen gathers the author fields into one record, where the mail member is spelled
  // AutorEmail while the settings field is AutorEMail.
  EXPECT_EQ(e.AutorHolen().AutorID, 77);
  EXPECT_EQ(e.AutorHolen().AutorName, "Erika");
  EXPECT_EQ(e.AutorHolen().AutorEmail, "erika@example.org");
  EXPECT_EQ(e.TempVerzeichnisRelativ, "Tmp\\");
}

// An existing settings key switches loading from defaults to stored values. Chaos shows the
// difference: 0.05 when there is no key at all, 0 when the key is there but lacks the value.
TEST_F(SimEinstellungenFixture, MissingValuesReadAsZeroExceptWhereZeroIsUnusable) {
  // The key exists but holds only one value: everything else reads as 0,
  // except the values that must not be 0.
  Speichern([](TEinstellungsDurchgang& d) { d.WriteInteger("Framebremse", 25); });
  TSimEinstellungen e;
  e.Initialisieren();
  EXPECT_EQ(e.Framebremse, 25);
  EXPECT_EQ(e.Multisampling, 0);
  // Read independently of Horizont: that one falls back to 1700 below, but this does not return to
  // 4700 with it.
  EXPECT_EQ(e.VorladeSichtweite, 0);
  EXPECT_EQ(e.Chaos, 0.0f);
  EXPECT_FALSE(e.LadeThread);
  EXPECT_FALSE(e.FAutoDIZuordnung);
  EXPECT_EQ(e.Skalierungsmodus, 0);
  EXPECT_EQ(e.Horizont, 1700);
  EXPECT_EQ(e.LODSichtweitenFaktor, 1.0f);
  EXPECT_EQ(e.LokfuehrerZoom, 1.5f);
  EXPECT_EQ(e.NetzwerkFiFoPuffer, 1000);
}

// Every setting is written whatever its value: a 0 saved comes back as 0,
// except where 0 is unusable and the default stands.
TEST_F(SimEinstellungenFixture, ZerosSavedComeBackAsZeros) {
  {
    TSimEinstellungen e;
    e.Initialisieren();
    e.SetzeHorizont(0);
    e.VorladeSichtweite = e.Multisampling = 0;
    e.VollbildModus = e.LOD = e.Skalierungsmodus = 0;
    e.Framebremse = 0;
    e.Anisotropie = e.MipFilter = 0;
    e.LODSichtweitenFaktor = e.MipBias = e.SoundGesamtpegel = e.zZoomFaktor = e.Zwangshelligkeit = 0;
    e.LokfuehrerZoom = e.mueHaftreibungSchiene = e.Chaos = 0;
    // Only negative distances become -1; 0 is a value of its own and has to survive the round
    // trip.
    e.SetzeNebelsichtweite(0);
    e.NetzwerkFiFoPuffer = 0;
    e.NetzwerkSendeIntervall = 0;
    e.AnisotropieMax = e.LadeThread = e.NebelAn = e.FAutoDIZuordnung = false;
    e.AutorID = 0;
    e.Speichern();
    // Both passes are needed, since AutorID belongs to the shared values that the simulator's own
    // pass does not write.
    e.TBasisEinstellungen::Speichern();
  }
  TSimEinstellungen e;
  e.Initialisieren();
  // The list needs one element type for fields of differing integer types. Brace conversion
  // compiles only where no value can be lost, so the comparison with 0 cannot succeed through
  // truncation.
  for (const int64_t null : {int64_t{e.VorladeSichtweite}, int64_t{e.Multisampling}, int64_t{e.VollbildModus},
                             int64_t{e.LOD}, int64_t{e.Framebremse}, int64_t{e.Skalierungsmodus},
                             int64_t{e.Anisotropie}, int64_t{e.MipFilter}, int64_t{e.AutorID}}) {
    EXPECT_EQ(null, 0);
  }
  for (const double null : {double{e.MipBias}, double{e.SoundGesamtpegel}, double{e.zZoomFaktor},
                            double{e.Zwangshelligkeit}, double{e.mueHaftreibungSchiene}, double{e.Chaos},
                            double{e.Nebelsichtweite()}, e.NetzwerkSendeIntervall}) {
    EXPECT_EQ(null, 0.0);
  }
  EXPECT_FALSE(e.AnisotropieMax || e.LadeThread || e.NebelAn || e.FAutoDIZuordnung);
  // A far plane at the near plane, factors the view is divided by, and a
  // network queue without room are refused.
  EXPECT_EQ(e.Horizont, 1700);
  EXPECT_EQ(e.LODSichtweitenFaktor, 1.0f);
  EXPECT_EQ(e.LokfuehrerZoom, 1.5f);
  EXPECT_EQ(e.NetzwerkFiFoPuffer, 1000);
}

// Each misfit is refused on its own and replaced by that field's default, while fitting values
// from the same key are kept.
TEST_F(SimEinstellungenFixture, StoredValuesThatDoNotFitAreRefused) {
  Speichern([](TEinstellungsDurchgang& d) {
    d.WriteInteger("Horizont", 1);  // not beyond the near plane
    d.WriteFloat("LODSichtweitenFaktor", -2);
    d.WriteFloat("LokfuehrerZoom", 0);
    d.WriteInteger("NetzwerkFiFoPuffer", -5);
    d.WriteInteger("Adapter", -3);
    d.WriteInteger("PseudoMonitor", -1);
    d.WriteInteger("LOD", 32);  // five levels at most: bits 1 to 16
    // Cut to 16 bits this would read as 4464, and the 256 below cut to 8 bits as 0. The test
    // expects the defaults 40 and 98, so oversized values must be refused, not truncated.
    d.WriteInteger("Framebremse", 70000);
    d.WriteInteger("Anisotropie", -1);
    d.WriteInteger("Skalierungsmodus", 256);
    d.WriteInteger("Schwierigkeitsgrade", -1);
    // A fitting value among the misfits, to show that the refusals do not discard the whole key.
    d.WriteInteger("VollbildModus", 1);
  });
  TSimEinstellungen e;
  e.Initialisieren();
  EXPECT_EQ(e.Horizont, 1700);
  EXPECT_EQ(e.LODSichtweitenFaktor, 1.0f);
  EXPECT_EQ(e.LokfuehrerZoom, 1.5f);
  EXPECT_EQ(e.NetzwerkFiFoPuffer, 1000);
  // As a 32-bit unsigned number, -3 would wrap to 4294967293; the check wants the default 0
  // instead.
  EXPECT_EQ(e.Adapter, 0u);
  EXPECT_EQ(e.PseudoMonitor, 0u);
  EXPECT_EQ(e.LOD, 7);
  EXPECT_EQ(e.Framebremse, 40);
  EXPECT_EQ(e.Anisotropie, 1u);
  EXPECT_EQ(e.Skalierungsmodus, 98);
  EXPECT_EQ(e.Schwierigkeitsgrade, 0u);
  EXPECT_EQ(e.VollbildModus, 1);
}

TEST_F(SimEinstellungenFixture, WithoutTheSettingsKeyLoadingRestoresAllDefaults) {
  Speichern([](TEinstellungsDurchgang&) {}, true);
  TSimEinstellungen e;
  e.StandardwerteSetzen();
  // Moved away from the defaults on purpose: the 1700 and 0.05 seen afterwards can then only come
  // from Laden.
  e.Horizont = 99;
  e.Chaos = 0.9f;
  e.Laden();
  EXPECT_EQ(e.Horizont, 1700);
  EXPECT_EQ(e.Chaos, 0.05f);
}

TEST_F(SimEinstellungenFixture, SharedFolderValues) {
  testsupport::TempDir daten;
  {
    // The data folder is read from the machine's root, the temp folder name below from the user's
    // root. Both lie directly under Rovu3, not under the application's key.
    TEinstellungsDurchgang d(false, true, platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(d.PfadOeffnen({"Software", "Rovu3"}, 1));
    d.WriteString("DatenDir", daten.path().string());
  }
  {
    TEinstellungsDurchgang d(false, true, platform::RegistryRoot::CurrentUser);
    ASSERT_TRUE(d.PfadOeffnen({"Software", "Rovu3", "Einstellungen"}, 1));
    d.WriteString("TempVerzeichnisRelativ", "");  // empty keeps "Temp\"
  }
  TSimEinstellungen e;
  e.Initialisieren();
  // Loading sets the global Datenverzeichnis and appends the separator that the stored path lacks.
  EXPECT_EQ(Datenverzeichnis, daten.path().string() + "/");
  EXPECT_EQ(e.TempVerzeichnisRelativ, "Temp\\");
  // With false the result is relative to the data folder and uses backslashes; with true it is the
  // full path with the host's slashes.
  EXPECT_EQ(e.TempVerzeichnis(false), "Temp\\");
  EXPECT_EQ(e.TempVerzeichnis(true), daten.path().string() + "/Temp/");

  e.SystemTempBenutzen = true;
  e.SystemTempVerzeichnis = (daten.path() / "sys").string() + "/";
  EXPECT_EQ(e.TempVerzeichnis(true), e.SystemTempVerzeichnis);
  // The folder lies inside the data folder, so the relative form is just its name.
  EXPECT_EQ(e.TempVerzeichnis(false), "sys\\");
  e.SystemTempVerzeichnis = "/tmp/";
  // /tmp/ is not inside the data folder, so the relative path has to climb. Only the first step is
  // compared, because the rest depends on where the temporary data folder was created.
  EXPECT_EQ(e.TempVerzeichnis(false).substr(0, 3), "..\\");

  // An empty stored data folder gives the standard one.
  {
    TEinstellungsDurchgang d(false, true, platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(d.PfadOeffnen({"Software", "Rovu3"}, 1));
    d.WriteString("DatenDir", "");
  }
  // The global still holds the folder from the first load, so the check passes only if an empty
  // entry actively replaces it.
  e.Laden();
  EXPECT_EQ(Datenverzeichnis, StandardDatenVerzeichnis());
}

TEST(SimEinstellungen, DifficultyPresetsBitsAndFog) {
  TSimEinstellungen e;
  struct Fall {
    int32_t stufe;
    uint32_t bits;
  } faelle[] = {{1, 0u}, {2, 7u}, {3, 0x1FFu}};
  // The presets fill the bits from the bottom: none, then three (7), then nine (0x1FF).
  for (const auto& f : faelle) {
    e.SchwierigkeitsgradVoreinstellen(f.stufe);
    EXPECT_EQ(e.Schwierigkeitsgrade, f.bits) << f.stufe;
  }
  e.Schwierigkeitsgrade = 0x28;  // bits 3 and 5
  EXPECT_TRUE(e.SchwierigkeitsgradAktiv(3));
  EXPECT_TRUE(e.SchwierigkeitsgradAktiv(5));
  EXPECT_FALSE(e.SchwierigkeitsgradAktiv(6));
  // 35 modulo 32 is 3, and bit 3 is set in 0x28 (8 + 32).
  EXPECT_TRUE(e.SchwierigkeitsgradAktiv(35));  // modulo 32

  e.SetzeNebelsichtweite(-5);
  EXPECT_EQ(e.Nebelsichtweite(), -1.0f);
  e.SetzeNebelsichtweite(0);
  EXPECT_EQ(e.Nebelsichtweite(), 0.0f);
}

TEST(SimEinstellungen, AutostartProgramsEndWithTheSettings) {
  pid_t pid = -1;
  {
    TSimEinstellungen e;
    // Thirty seconds outlasts the test, so the process cannot have ended by itself when the
    // settings go.
    e.Autostart.push_back({"sleep", "30", false, {}});
    e.AutostartStarten();
    ASSERT_TRUE(e.Autostart[0].Prozess.Vorhanden());
    pid = e.Autostart[0].Prozess.Pid();
    // Signal 0 delivers nothing and only tests whether the process exists.
    EXPECT_EQ(kill(pid, 0), 0);
  }
  // The settings' destructor must both end the child and wait for it: a child that has ended but
  // was not waited for still has its pid, and kill would return 0.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(SimEinstellungenFixture, WithTheIniChoiceTheSettingsLiveInTheIniFile) {
  testsupport::TempDir programm;
  const testsupport::Programmordner programmordner(programm.path());
  const auto ini = programm.write("_InstSetup/rovu.ini", "[\\Software]\r\nDefault=\r\n");
  {
    TSimEinstellungen e;
    e.iniDateiBenutzen = true;
    e.StandardwerteSetzen();
    e.SetzeHorizont(3000);
    e.LokfuehrerZoom = 2.5f;
    e.Speichern();
  }
  const std::string text = testsupport::readFile(ini);
  EXPECT_NE(text.find("[\\Software\\Rovu3\\Rorezar\\Einstellungen]"), std::string::npos) << text;
  EXPECT_NE(text.find("Horizont=3000"), std::string::npos) << text;
  // The choice replaces the registry: nothing may be written there as well.
  EXPECT_FALSE(platform::Registry(platform::RegistryRoot::CurrentUser).keyExists("Software\\Rovu3\\Rorezar"));

  TSimEinstellungen e;
  // Has to be set on each object before it loads; the choice made on the first object does not
  // carry over to this one.
  e.iniDateiBenutzen = true;
  e.Initialisieren();
  EXPECT_EQ(e.Horizont, 3000);
  // Never assigned in this test: SetzeHorizont(3000) moved it to 3000 + 3000 before saving.
  EXPECT_EQ(e.VorladeSichtweite, 6000);
  EXPECT_EQ(e.LokfuehrerZoom, 2.5f);
}

TEST(SimEinstellungen, NewDataFilesCarryTheAuthorWhileTheSettingsLive) {
  {
    TSimEinstellungen e;
    e.AutorID = 3;
    e.AutorName = "Erika";
    // No settings are passed in. The new object finds the author through the living settings
    // object, so the destruction of e is what leaves the list empty below.
    const TRovuXMLObjekt neu;
    ASSERT_EQ(neu.Info.Autoren.size(), 1u);
    EXPECT_EQ(neu.Info.Autoren[0].AutorID, 3);
    EXPECT_EQ(neu.Info.Autoren[0].AutorName, "Erika");
  }
  const TRovuXMLObjekt ohne;
  EXPECT_TRUE(ohne.Info.Autoren.empty());
}

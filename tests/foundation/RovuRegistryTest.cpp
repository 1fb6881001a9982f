/*
 * Checks TRovuRegistry, which offers one interface over two stores: the registry, or an ini file
 * below the program folder. The constructor's first argument asks for the ini file, which is used
 * only if it exists; the second allows writing. A pass opens its keys level by level with OpenKey,
 * and the typed reads and writes then act on the key reached last. The tests also look at the
 * store directly, through platform::Registry or the raw ini text, so that reading and writing are
 * not checked only against each other.
 */
#include "foundation/RovuRegistry.h"

#include <gtest/gtest.h>

#include "Globale.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/registry/Registry.h"

namespace {

// A fresh registry and program folder for each test.
class RovuRegistryTest : public ::testing::Test {
 protected:

  // Has to run before a TRovuRegistry is built that shall work in ini mode, since that mode needs
  // the file to exist.
  void IniAnlegen(const std::string& inhalt) { programm_.write("_InstSetup/rovu.ini", inhalt); }
  std::string Ini() const { return testsupport::readFile(programm_ / "_InstSetup/rovu.ini"); }

  // Opens Software\Rovu3\Rorezar\<sub> one step at a time, as every pass does.
  static bool Oeffnen(TRovuRegistry& r, bool anlegen, const char* sub = "Einstellungen") {
    // The && chain stops at the first level that fails, so no key is opened below the wrong
    // parent. "Software" is never asked to be created; the levels below it follow anlegen.
    return r.OpenKey("Software", false) && r.OpenKey("Rovu3", anlegen) &&
           r.OpenKey(TRovuRegistry::Simulator, anlegen) && r.OpenKey(sub, anlegen);
  }

  testsupport::ScopedRegistryFolder registry_;
  testsupport::TempDir programm_;
  // Built from programm_.path(), so it must stay declared after programm_; being destroyed in
  // reverse order, it also ends before the folder does.
  testsupport::Programmordner programmordner_{programm_.path()};
};

}  // namespace

TEST_F(RovuRegistryTest, MissingAndMistypedValuesReadAsZero) {
  platform::Registry roh(platform::RegistryRoot::CurrentUser);
  roh.setText("Software\\Rovu3\\Rorezar\\Einstellungen", "Text", "12");
  roh.setInteger("Software\\Rovu3\\Rorezar\\Einstellungen", "Zahl", 7);
  roh.setBinary("Software\\Rovu3\\Rorezar\\Einstellungen", "Kurz", {1, 2, 3});

  TRovuRegistry r(false, false);
  ASSERT_TRUE(Oeffnen(r, false));
  EXPECT_EQ(r.ReadInteger("Fehlt"), 0);
  EXPECT_EQ(r.ReadFloat("Fehlt"), 0.0);
  EXPECT_FALSE(r.ReadBool("Fehlt"));
  EXPECT_EQ(r.ReadString("Fehlt"), "");
  EXPECT_EQ(r.ReadInteger("Text"), 0);  // a text is no number
  EXPECT_EQ(r.ReadFloat("Text"), 0.0);
  EXPECT_EQ(r.ReadString("Zahl"), "");
  // Three bytes cannot make up a double, so the value counts as mistyped.
  EXPECT_EQ(r.ReadFloat("Kurz"), 0.0);
  EXPECT_EQ(r.ReadInteger("Zahl"), 7);
  EXPECT_TRUE(r.ReadBool("Zahl"));
  // Only asking tells a missing value from a stored 0.
  EXPECT_FALSE(r.ValueExists("Fehlt"));
  EXPECT_TRUE(r.ValueExists("Text"));
  // Stored as "Kurz": value names are found whatever their case.
  EXPECT_TRUE(r.ValueExists("kurz"));
}

TEST_F(RovuRegistryTest, WritingNeedsWriteAccessAndCreatesKeys) {
  {
    TRovuRegistry lesen(false, false);
    EXPECT_FALSE(Oeffnen(lesen, true));  // read-only access creates nothing
  }
  {
    TRovuRegistry schreiben(false, true);
    ASSERT_TRUE(schreiben.OpenKey("Software", false));  // present in every store
    ASSERT_FALSE(schreiben.OpenKey("Rovu3", false));    // not created unless asked
    ASSERT_TRUE(schreiben.OpenKey("Rovu3", true) && schreiben.OpenKey("Rorezar", true) &&
                schreiben.OpenKey("Einstellungen", true));
    EXPECT_TRUE(schreiben.WriteInteger("Framebremse", -40));
    EXPECT_TRUE(schreiben.WriteFloat("Horizont", 2.5e3));
    EXPECT_TRUE(schreiben.WriteBool("NebelAn", true));
    EXPECT_TRUE(schreiben.WriteString("Name", "Zug ü"));
  }
  TRovuRegistry r(false, false);
  ASSERT_TRUE(Oeffnen(r, false));
  EXPECT_EQ(r.ReadInteger("framebremse"), -40);
  EXPECT_EQ(r.ReadFloat("Horizont"), 2500.0);
  EXPECT_TRUE(r.ReadBool("NebelAn"));
  EXPECT_EQ(r.ReadString("Name"), "Zug ü");
}

TEST_F(RovuRegistryTest, IniModeNeedsTheFile) {
  {
    // Without the file the pass goes to the registry.
    TRovuRegistry ohneDatei(true, true);
    EXPECT_FALSE(ohneDatei.IniModus());
    ASSERT_TRUE(ohneDatei.OpenKey("Software", true) && ohneDatei.OpenKey("Rovu3", true));
    EXPECT_TRUE(ohneDatei.WriteInteger("Zahl", 3));
  }
  // Looked up below CurrentUser, the root a pass works in when RootKey was not called.
  EXPECT_EQ(platform::Registry(platform::RegistryRoot::CurrentUser).value("Software\\Rovu3", "Zahl"),
            platform::RegistryValue{int32_t{3}});
  // Even an empty file is enough: its presence decides, not its content.
  IniAnlegen("");
  EXPECT_TRUE(TRovuRegistry(true, false).IniModus());
  EXPECT_FALSE(TRovuRegistry(false, false).IniModus());
}

TEST_F(RovuRegistryTest, IniSectionsAreTheWholePathAndNeedAnEntry) {
  IniAnlegen("[\\Software]\r\n");
  {
    // "Software" has no entry yet: the pass reads and writes nothing.
    TRovuRegistry r(true, true);
    EXPECT_FALSE(r.OpenKey("Software", false));
  }
  // One entry makes the section count as a key, even with an empty value.
  IniAnlegen("[\\Software]\r\nDefault=\r\n");
  {
    TRovuRegistry r(true, true);
    ASSERT_TRUE(Oeffnen(r, true));
    // Ini sections do not nest, so each OpenKey lengthens the section name by one level.
    EXPECT_EQ(r.IniSektion(), "\\Software\\Rovu3\\Rorezar\\Einstellungen");
    EXPECT_TRUE(r.WriteInteger("Framebremse", 25));
    EXPECT_TRUE(r.WriteFloat("LODSichtweitenFaktor", 0.75));
    EXPECT_TRUE(r.WriteBool("NebelAn", true));
    EXPECT_TRUE(r.WriteString("Text", "a=b"));
  }
  const std::string ini = Ini();
  for (const char* sektion : {"[\\Software\\Rovu3]", "[\\Software\\Rovu3\\Rorezar]",
                              "[\\Software\\Rovu3\\Rorezar\\Einstellungen]"}) {
    // Each level created on the way got its own "Default=" line; without an entry a later pass
    // could not open it.
    EXPECT_NE(ini.find(std::string(sektion) + "\r\nDefault=\r\n"), std::string::npos) << sektion << "\n" << ini;
  }
  // The entries stand in the order they were written. "a=b" goes out unescaped, so reading must
  // split the line at its first "=" only.
  EXPECT_NE(ini.find("Framebremse=25\r\nLODSichtweitenFaktor=0.75\r\nNebelAn=1\r\nText=a=b\r\n"),
            std::string::npos)
      << ini;

  TRovuRegistry r(true, false);
  r.RootKey(platform::RegistryRoot::LocalMachine);  // no part in ini mode
  ASSERT_TRUE(Oeffnen(r, false));
  EXPECT_EQ(r.ReadInteger("Framebremse"), 25);
  EXPECT_EQ(r.ReadFloat("LODSichtweitenFaktor"), 0.75);
  EXPECT_TRUE(r.ReadBool("NebelAn"));
  EXPECT_EQ(r.ReadString("Text"), "a=b");
  EXPECT_EQ(r.ReadInteger("Fehlt"), 0);
  EXPECT_TRUE(r.ValueExists("NebelAn"));
  EXPECT_FALSE(r.ValueExists("Fehlt"));
  EXPECT_FALSE(r.OpenKey("Fehlt", false));
}

TEST_F(RovuRegistryTest, IniValuesAreReadTolerantly) {
  IniAnlegen(
      "[\\Software]\nDefault=\n[\\Software\\X]\nHex=0x1F\nNeg=-3\nKomma=1,25\nWort=abc\nBool=2\n"
      "Lang=" + std::string(3000, 'a') + "\n");
  TRovuRegistry r(true, false);
  ASSERT_TRUE(r.OpenKey("Software", false) && r.OpenKey("X", false));
  // 0x1F is 1 * 16 + 15 = 31, and the name is found in lower case too.
  EXPECT_EQ(r.ReadInteger("hex"), 31);
  EXPECT_EQ(r.ReadInteger("Neg"), -3);
  EXPECT_EQ(r.ReadFloat("Komma"), 1.25);
  EXPECT_EQ(r.ReadInteger("Wort"), 0);
  EXPECT_EQ(r.ReadFloat("Wort"), 0.0);
  EXPECT_TRUE(r.ReadBool("Bool"));
  // A text of 3000 characters is cut to its first 2047.
  EXPECT_EQ(r.ReadString("Lang").size(), 2047u);
  // Registry and ini file are apart: the registry holds nothing.
  EXPECT_FALSE(platform::Registry(platform::RegistryRoot::CurrentUser).keyExists("Software\\Rovu3"));
}

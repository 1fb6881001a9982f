#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "TempDir.h"
#include "platform/Diagnostics.h"

namespace fs = std::filesystem;
using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;
using testsupport::ScopedRegistryFolder;

namespace {

// Collects what the layers report during a test.
class CapturedReports {
 public:
  CapturedReports() {
    platform::setDiagnosticSink([this](platform::Severity, const std::string& where, const std::string& what) {
      std::lock_guard lock(mutex_);
      lines_.push_back(where + ": " + what);
    });
  }
  ~CapturedReports() { platform::setDiagnosticSink({}); }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace

TEST(Registry, TypedValuesRoundTripThroughTheFile) {
  ScopedRegistryFolder folder;
  Registry reg(RegistryRoot::CurrentUser);
  const std::string key = "Software\\Rovu3\\Einstellungen";
  ASSERT_TRUE(reg.setInteger(key, "Framebremse", 40));
  ASSERT_TRUE(reg.setInteger(key, "Negativ", -7));
  ASSERT_TRUE(reg.setText(key, "Pfad", "C:\\Daten\\\"x\"\nzweite Zeile ä"));
  ASSERT_TRUE(reg.setBinary(key, "Fenster", {0x00, 0xff, 0x10}));
  ASSERT_TRUE(reg.setBinary(key, "Leer", {}));
  ASSERT_TRUE(reg.setDouble(key, "Faktor", 0.1));
  ASSERT_TRUE(reg.setText(key, "", "default"));

  // A second instance reads everything back from the file.
  Registry other(RegistryRoot::CurrentUser);
  EXPECT_EQ(other.value(key, "framebremse"), RegistryValue{40});
  EXPECT_EQ(other.value(key, "Negativ"), RegistryValue{-7});
  EXPECT_EQ(other.value(key, "PFAD"), RegistryValue{std::string("C:\\Daten\\\"x\"\nzweite Zeile ä")});
  EXPECT_EQ(other.value(key, "Fenster"), (RegistryValue{std::vector<uint8_t>{0x00, 0xff, 0x10}}));
  EXPECT_EQ(other.value(key, "Leer"), (RegistryValue{std::vector<uint8_t>{}}));
  EXPECT_EQ(other.value(key, "Faktor"), RegistryValue{0.1});
  EXPECT_EQ(other.value(key, ""), RegistryValue{std::string("default")});
  EXPECT_FALSE(other.value(key, "Fehlt").has_value());
  EXPECT_FALSE(other.value("Software\\Fehlt", "Framebremse").has_value());

  // The two roots are separate files.
  EXPECT_FALSE(Registry(RegistryRoot::LocalMachine).value(key, "Framebremse").has_value());
  EXPECT_TRUE(fs::exists(folder.path() / "HKEY_CURRENT_USER.reg"));
}

TEST(Registry, KeysAreCaseInsensitiveAndEnumerable) {
  ScopedRegistryFolder folder;
  Registry reg(RegistryRoot::LocalMachine);
  ASSERT_TRUE(reg.createKey("Software\\Rovu3\\Menu"));
  ASSERT_TRUE(reg.setInteger("software\\ROVU3\\Meldungen", "Filter1", 1));
  ASSERT_TRUE(reg.setInteger("Software\\Rovu3\\Meldungen", "Filter2", 0));
  EXPECT_TRUE(reg.keyExists("SOFTWARE\\rovu3\\menu"));
  EXPECT_TRUE(reg.keyExists("\\Software\\Rovu3\\"));
  EXPECT_EQ(reg.subKeys("Software\\Rovu3"), (std::vector<std::string>{"Menu", "Meldungen"}));
  EXPECT_EQ(reg.subKeys("Software"), (std::vector<std::string>{"Rovu3"}));
  EXPECT_EQ(reg.subKeys(""), (std::vector<std::string>{"Software"}));
  EXPECT_EQ(reg.valueNames("SOFTWARE\\Rovu3\\Meldungen"), (std::vector<std::string>{"Filter1", "Filter2"}));

  // Overwriting keeps one value; deleting a value and a key with its sub-keys.
  ASSERT_TRUE(reg.setInteger("Software\\Rovu3\\Meldungen", "FILTER1", 5));
  EXPECT_EQ(reg.valueNames("Software\\Rovu3\\Meldungen").size(), 2u);
  EXPECT_EQ(reg.value("Software\\Rovu3\\Meldungen", "Filter1"), RegistryValue{5});
  EXPECT_TRUE(reg.deleteValue("Software\\Rovu3\\Meldungen", "filter2"));
  EXPECT_FALSE(reg.deleteValue("Software\\Rovu3\\Meldungen", "filter2"));
  EXPECT_TRUE(reg.deleteKey("software\\rovu3"));
  EXPECT_FALSE(reg.keyExists("Software\\Rovu3\\Menu"));
  EXPECT_TRUE(reg.keyExists("Software"));
  EXPECT_FALSE(reg.deleteKey("Software\\Rovu3"));
}

TEST(Registry, InstancesOverOneFolderSeeEachOthersSaves) {
  ScopedRegistryFolder folder;
  Registry a(RegistryRoot::CurrentUser);
  Registry b(RegistryRoot::CurrentUser);
  ASSERT_TRUE(a.setInteger("K", "V", 1));
  EXPECT_EQ(b.value("K", "V"), RegistryValue{1});
  ASSERT_TRUE(b.setInteger("K", "V", 2));
  EXPECT_EQ(a.value("K", "V"), RegistryValue{2});
  // A change made to the file behind the registry's back is seen too.
  testsupport::TempDir scratch;
  fs::copy_file(a.file(), scratch / "copy.reg");
  ASSERT_TRUE(a.setInteger("K", "V", 3));
  fs::copy_file(scratch / "copy.reg", a.file(), fs::copy_options::overwrite_existing);
  EXPECT_EQ(b.value("K", "V"), RegistryValue{2});
}

TEST(Registry, DamagedFilesAreReportedNeverFatal) {
  ScopedRegistryFolder folder;
  CapturedReports reports;
  const fs::path file = folder.path() / "HKEY_CURRENT_USER.reg";

  // Not a registry file at all: nothing in it reads, and it is kept aside.
  const std::string garbage("\x00\xff\x13garbage[[[\n\"x\"=", 16);
  {
    std::ofstream out(file, std::ios::binary);
    out << garbage;
  }
  Registry reg(RegistryRoot::CurrentUser);
  EXPECT_FALSE(reg.keyExists("x"));
  EXPECT_EQ(reg.subKeys(""), (std::vector<std::string>{"Software"}));
  ASSERT_FALSE(reports.lines().empty());
  EXPECT_NE(reports.lines()[0].find("ist nicht die Kopfzeile einer Einstellungsdatei"), std::string::npos);
  EXPECT_EQ(testsupport::readFile(folder.path() / "HKEY_CURRENT_USER.reg.damaged"), garbage);

  // One bad line among good ones: the bad line is reported and skipped, the
  // rest is kept, and the original is kept beside it before it is rewritten.
  const std::string oneBadLine =
      "; rovu registry file, version 1\n[A]\n\"Gut\"=dword:00000001\n\"Kaputt\"=dword:xyz\n"
      "\"AuchGut\"=\"ja\"\n\"Offen\"=\"nicht geschlossen\n";
  {
    std::ofstream out(file, std::ios::binary);
    out << oneBadLine;
  }
  EXPECT_EQ(reg.value("A", "Gut"), RegistryValue{1});
  EXPECT_EQ(reg.value("A", "AuchGut"), RegistryValue{std::string("ja")});
  EXPECT_FALSE(reg.value("A", "Kaputt").has_value());
  EXPECT_FALSE(reg.value("A", "Offen").has_value());
  // The earlier damaged file is not overwritten by this one.
  EXPECT_EQ(testsupport::readFile(folder.path() / "HKEY_CURRENT_USER.reg.damaged"), garbage);
  EXPECT_EQ(testsupport::readFile(folder.path() / "HKEY_CURRENT_USER.reg.damaged.2"), oneBadLine);
  const auto lines = reports.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Zeile 4") != std::string::npos; }));
}

TEST(Registry, FileWithADamagedHeaderKeepsEverySetting) {
  // One wrong byte in the header line: every setting below it still reads,
  // the file is kept as it was, and the next write keeps the other settings.
  ScopedRegistryFolder folder;
  CapturedReports reports;
  const fs::path file = folder.path() / "HKEY_CURRENT_USER.reg";
  const std::string damaged =
      "; rovu registry file, versioN 1\n\n[Software\\Rovu3]\n\"Sprache\"=\"de\"\n\"Fenster\"=dword:00000003\n";
  {
    std::ofstream out(file, std::ios::binary);
    out << damaged;
  }
  Registry reg(RegistryRoot::CurrentUser);
  EXPECT_EQ(reg.value("Software\\Rovu3", "Sprache"), RegistryValue{std::string("de")});
  ASSERT_TRUE(reg.setInteger("Software\\Rovu3", "Neu", 7));
  Registry again(RegistryRoot::CurrentUser);
  EXPECT_EQ(again.value("Software\\Rovu3", "Sprache"), RegistryValue{std::string("de")});
  EXPECT_EQ(again.value("Software\\Rovu3", "Fenster"), RegistryValue{3});
  EXPECT_EQ(again.value("Software\\Rovu3", "Neu"), RegistryValue{7});
  EXPECT_EQ(testsupport::readFile(folder.path() / "HKEY_CURRENT_USER.reg.damaged"), damaged);
  EXPECT_EQ(testsupport::readFile(file).rfind("; rovu registry file, version 1\n", 0), 0u);

  // A file that cannot be read at all (here a folder in its place) is not
  // replaced by a write.
  fs::remove(file);
  fs::create_directory(file);
  Registry blocked(RegistryRoot::CurrentUser);
  EXPECT_FALSE(blocked.setInteger("Software", "X", 1));
  const auto lines = reports.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("bleibt unverändert") != std::string::npos; }));
  EXPECT_TRUE(fs::is_directory(file));
}

TEST(Registry, AFileWrittenByHandNeedsNoHeaderLine) {
  // What a person writes into a new file: read as it stands, nothing reported,
  // no copy kept aside; the program's next save puts its header above it.
  ScopedRegistryFolder folder;
  const fs::path file = folder.path() / "HKEY_LOCAL_MACHINE.reg";
  const RegistryValue ordner{std::string("/home/ich/Rovu-Daten/")};
  struct Fall {
    const char* name;
    std::string text;
    bool gelesen;  // "DatenDir" is read
    bool beschaedigt;
  } faelle[] = {
      {"the two lines", "[Software\\Rovu3]\n\"DatenDir\"=\"/home/ich/Rovu-Daten/\"\n", true, false},
      {"an editor's byte-order mark, line ends and blanks",
       "\xEF\xBB\xBF[Software\\Rovu3]\r\n  \"DatenDir\" = \"/home/ich/Rovu-Daten/\"  \r\n", true, false},
      {"a comment and an empty line first", "; meine Daten\n\n[Software\\Rovu3]\n\"DatenDir\"=\"/home/ich/Rovu-Daten/\"",
       true, false},
      {"no key before the value", "\"DatenDir\"=\"/home/ich/Rovu-Daten/\"\n", false, true},
      {"a name without quotes", "[Software\\Rovu3]\nDatenDir=\"/home/ich/Rovu-Daten/\"\n", false, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove(file);
    fs::remove(file.string() + ".damaged");
    {
      std::ofstream out(file, std::ios::binary);
      out << f.text;
    }
    CapturedReports reports;
    Registry reg(RegistryRoot::LocalMachine);
    EXPECT_EQ(reg.value("Software\\Rovu3", "DatenDir") == ordner, f.gelesen);
    EXPECT_EQ(reports.lines().empty(), !f.beschaedigt) << (reports.lines().empty() ? "" : reports.lines()[0]);
    EXPECT_EQ(fs::exists(file.string() + ".damaged"), f.beschaedigt);
    ASSERT_TRUE(reg.setInteger("Software\\Rovu3", "Neu", 1));
    EXPECT_EQ(testsupport::readFile(file).rfind("; rovu registry file, version 1\n", 0), 0u);
    EXPECT_EQ(Registry(RegistryRoot::LocalMachine).value("Software\\Rovu3", "DatenDir") == ordner, f.gelesen);
  }
}

TEST(Registry, KeysDeeperThanTheLimitAreRefusedNotFatal) {
  // A key line of 50,000 levels: reported and skipped; the program starts
  // with the rest of the file.
  ScopedRegistryFolder folder;
  CapturedReports reports;
  std::string deep = "[Tief";
  for (int i = 0; i < 50000; ++i) deep += "\\a";
  {
    std::ofstream out(folder.path() / "HKEY_CURRENT_USER.reg", std::ios::binary);
    out << "; rovu registry file, version 1\n" << deep << "]\n\"V\"=dword:00000001\n[Gut]\n\"W\"=dword:00000002\n";
  }
  Registry reg(RegistryRoot::CurrentUser);
  EXPECT_EQ(reg.value("Gut", "W"), RegistryValue{2});
  EXPECT_FALSE(reg.keyExists("Tief"));
  EXPECT_FALSE(reports.lines().empty());

  std::string key = "K";
  for (int i = 1; i < 512; ++i) key += "\\k";
  EXPECT_TRUE(reg.setInteger(key, "V", 1));
  EXPECT_EQ(Registry(RegistryRoot::CurrentUser).value(key, "V"), RegistryValue{1});
  EXPECT_FALSE(reg.setInteger(key + "\\k", "V", 1));
  EXPECT_FALSE(reg.createKey("A\\" + std::string(256, 'x')));
  EXPECT_TRUE(reg.createKey("A\\" + std::string(255, 'x')));
}

TEST(Registry, ManyValuesAndKeysReadBackWithTheirOrderAndCase) {
  // Tens of thousands of values and keys (a store grown over years): each
  // found by name in any case, in the order written; a name given twice
  // keeps its first place and its last value.
  ScopedRegistryFolder folder;
  std::string text = "; rovu registry file, version 1\n[Viele]\n";
  for (int i = 0; i < 40000; ++i) text += "\"Wert" + std::to_string(i) + "\"=dword:" + std::string(7, '0') + "1\n";
  text += "\"WERT5\"=dword:00000002\n";
  for (int i = 0; i < 40000; ++i) text += "[Schluessel\\S" + std::to_string(i) + "]\n";
  {
    std::ofstream out(folder.path() / "HKEY_CURRENT_USER.reg", std::ios::binary);
    out << text;
  }
  Registry reg(RegistryRoot::CurrentUser);
  const auto names = reg.valueNames("viele");
  ASSERT_EQ(names.size(), 40000u);
  EXPECT_EQ(names[5], "Wert5");
  EXPECT_EQ(names.back(), "Wert39999");
  EXPECT_EQ(reg.value("VIELE", "wert5"), RegistryValue{2});
  EXPECT_EQ(reg.value("Viele", "Wert39999"), RegistryValue{1});
  const auto keys = reg.subKeys("schluessel");
  ASSERT_EQ(keys.size(), 40000u);
  EXPECT_EQ(keys[12345], "S12345");
  EXPECT_TRUE(reg.keyExists("SCHLUESSEL\\s39999"));
  // Deleting a value keeps the others' lookups right.
  ASSERT_TRUE(reg.deleteValue("Viele", "Wert0"));
  EXPECT_EQ(reg.value("Viele", "Wert39999"), RegistryValue{1});
  EXPECT_FALSE(reg.valueExists("Viele", "Wert0"));
}

TEST(Registry, MissingFolderIsCreatedAndUnwritableFolderFailsCleanly) {
  testsupport::TempDir dir;
  platform::setRegistryFolder(dir / "new/deeper");
  Registry reg(RegistryRoot::CurrentUser);
  // A fresh store has "Software" in either root, as installed systems do.
  EXPECT_TRUE(reg.keyExists("SOFTWARE"));
  EXPECT_TRUE(Registry(RegistryRoot::LocalMachine).keyExists("Software"));
  EXPECT_FALSE(reg.value("K", "V").has_value());
  EXPECT_TRUE(reg.setInteger("K", "V", 9));
  EXPECT_EQ(reg.value("K", "V"), RegistryValue{9});

  // A folder that cannot be created (a file stands in its way).
  dir.write("blocker", "x");
  platform::setRegistryFolder(dir / "blocker/sub");
  {
    CapturedReports reports;
    EXPECT_FALSE(reg.setInteger("K", "V", 1));
    EXPECT_FALSE(reports.lines().empty());
    EXPECT_FALSE(reg.value("K", "V").has_value());
  }
  platform::resetRegistryFolder();
}

TEST(Registry, DefaultFolderFollowsXdgConfigHome) {
  testsupport::TempDir dir;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  platform::resetRegistryFolder();
  EXPECT_EQ(platform::registryFolder(), dir.path() / "rovu");
  if (old) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

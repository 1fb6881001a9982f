/*
 * Checks the helpers for file names, lists and folders, most of them free functions from text to
 * text. Names are stored with "\" and shown with "/", so the tests run each conversion in both
 * directions. VerzeichnisseInitialisieren fills the globals Datenverzeichnis and
 * Programmverzeichnis; its test therefore works with a registry of its own and a HOME of its own,
 * and puts HOME back at the end.
 */
#include "foundation/RovuVerzeichnisse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/RovuRegistry.h"
#include "platform/registry/Registry.h"
#include "TempDir.h"

namespace fs = std::filesystem;

TEST(RovuVerzeichnisse, DateinameUmsetzenCleansOnlyTheFileName) {
  // The part up to the last "\" or "/" stays as it is, even with ":" or "?" in it; only what
  // follows is cleaned. Umlauts are spelled out there, other characters beyond ASCII are dropped.
  struct Fall {
    const char* ein;
    const char* aus;
  } faelle[] = {
      {"Strecken\\Müller:1.st3", "Strecken\\Mueller1.st3"},
      {"a:b\\c?d/Ä Ö Ü ä ö ü ß.x", "a:b\\c?d/Ae Oe Ue ae oe ue ss.x"},
      {"x\\\"'*:<>?@`|~.txt", "x\\~.txt"},
      {"é€tab\tline\n.ls3", "tabline.ls3"},
      {"", ""},
      {"C:\\Rovu\\", "C:\\Rovu\\"},
      // Bytes that are no UTF-8 drop alone and spare what follows them.
      {"Strecken\\M\xFCller.st3", "Strecken\\Mller.st3"},
      {"Strecken\\M\xC3ller.st3", "Strecken\\Mller.st3"},
      {"a\xE2\x82", "a"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(DateinameUmsetzen(f.ein), f.aus) << f.ein;
    EXPECT_EQ(DateinameBereinigen(f.ein), f.aus) << f.ein;
  }
}

TEST(RovuVerzeichnisse, DateiendungEntfernenCutsTheLastExtension) {
  // Only the last dot counts, and a dot at the very start begins no extension.
  EXPECT_EQ(DateiendungEntfernen("a\\b.lod.ls3"), "a\\b.lod");
  EXPECT_EQ(DateiendungEntfernen("ohne"), "ohne");
  EXPECT_EQ(DateiendungEntfernen(".versteckt"), ".versteckt");
}

// Names are shown with "/" and taken back in either form, stored as before:
// relative (and drive) names with "\", a name of this system's root as typed.
TEST(RovuVerzeichnisse, FileNamesAreShownWithSlashesAndTakenBackInEitherForm) {
  struct Fall {
    const char* gespeichert;
    const char* angezeigt;
  } faelle[] = {
      {"Fahrplaene\\Demo\\Demo\\RB2701.trn", "Fahrplaene/Demo/Demo/RB2701.trn"},
      {"C:\\Rovu\\a.ls3", "C:/Rovu/a.ls3"},
      {"/home/fahrer/eigene.ls3", "/home/fahrer/eigene.ls3"},
      {"ohne.fpn", "ohne.fpn"},
      {"", ""},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(DateinameAnzeigen(f.gespeichert), f.angezeigt) << f.gespeichert;
    EXPECT_EQ(DateinameSpeichern(f.angezeigt), f.gespeichert) << f.angezeigt;
    // Storing a name already in stored form must not change it.
    EXPECT_EQ(DateinameSpeichern(f.gespeichert), f.gespeichert) << f.gespeichert;
  }
  EXPECT_EQ(DateinameSpeichern("Fahrplaene/Demo\\x.trn"), "Fahrplaene\\Demo\\x.trn");
}

TEST(RovuVerzeichnisse, ListsAndTexts) {
  std::vector<std::string> liste{"alt"};
  // The list is replaced, not extended: "alt" is gone afterwards.
  TextZuListe("a;b c;;d", liste);
  EXPECT_EQ(liste, (std::vector<std::string>{"a", "b c", "", "d"}));
  // A ";" closes an item. At the end it adds no empty one, while ";;" in the middle does.
  TextZuListe("a;", liste);
  EXPECT_EQ(liste, (std::vector<std::string>{"a"}));
  TextZuListe("", liste);
  EXPECT_TRUE(liste.empty());
  // A ";" inside an item would split it on reading back, so it is written as ",".
  EXPECT_EQ(ListeZuText({"a;b", "c"}), "a,b;c;");
}

TEST(RovuVerzeichnisse, FoldersAndFiles) {
  testsupport::TempDir tmp;
  const std::string basis = tmp.path().string() + "/";
  // The last part is taken as a file name and gets no folder; both separators may be mixed.
  VerzeichnisseAnlegen(basis + "Eins\\Zwei/Drei\\datei.txt");
  EXPECT_TRUE(fs::is_directory(tmp / "Eins/Zwei/Drei"));
  EXPECT_FALSE(fs::exists(tmp / "Eins/Zwei/Drei/datei.txt"));

  tmp.write("Strecken/Test.st3", "x");
  // Found although the case differs from the name on disk.
  EXPECT_TRUE(DateiVorhanden(basis, "strecken\\TEST.st3"));
  EXPECT_FALSE(DateiVorhanden(basis, "Strecken\\Fehlt.st3"));
  // A full name is looked up as it is, without the base folder.
  EXPECT_TRUE(DateiVorhanden("/anderswo/", basis + "Strecken/Test.st3"));
}

TEST(RovuVerzeichnisse, DataFolderFromTheMachineKeyElseDocuments) {
  testsupport::ScopedRegistryFolder registry;
  testsupport::TempDir heim;
  const char* altesHeim = std::getenv("HOME");
  // Copied at once, since setenv may make the pointer from getenv invalid.
  const std::string altesHeimText = altesHeim ? altesHeim : "";
  setenv("HOME", heim.path().c_str(), 1);
  // Keeps the user's own user-dirs.dirs out of the test.
  setenv("XDG_CONFIG_HOME", (heim.path() / "konfig").c_str(), 1);

  VerzeichnisseInitialisieren(false);
  EXPECT_EQ(Datenverzeichnis, heim.path().string() + "/Documents/Rovu3/");
  EXPECT_EQ(Programmverzeichnis.back(), '/');
  EXPECT_TRUE(fs::is_directory(Programmverzeichnis));

  heim.write("konfig/user-dirs.dirs", "# Kommentar\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  // With the file in place its documents folder wins over the "Documents" used above.
  EXPECT_EQ(StandardDatenVerzeichnis(), heim.path().string() + "/Dokumente/Rovu3/");

  platform::Registry(platform::RegistryRoot::LocalMachine).setText("Software\\Rovu3", "DatenDir", "/daten/rovu");
  VerzeichnisseInitialisieren(false);
  // The key goes before the documents folder, and the missing "/" at the end is added.
  EXPECT_EQ(Datenverzeichnis, "/daten/rovu/");

  setenv("HOME", altesHeimText.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

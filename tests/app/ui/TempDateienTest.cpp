// The program's temporary files, as a user writes them by choosing a train
// and being handed a written order: never under a fixed name in the shared
// temporary folder, where another user could plant a link in their place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "platform/fs/PrivateTemp.h"
#include "run/Befehl.h"
#include "run/ui/BefehlForm.h"

namespace fs = std::filesystem;

namespace {

TEST(TempDateien, TheTrainPageItsTimelineAndAWrittenOrderGoToTheUsersOwnFolder) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  TSimEinstellungen einstellungen;
  const testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen(SimEinstellungen, &einstellungen);
  // The window fixes its own data folder; the one from before comes back at the end.
  const testsupport::GlobalSetzen<std::string> datenordnerZurueck(Datenverzeichnis, Datenverzeichnis);
  {
    TFormSimHauptfenster fenster;
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
    // The demo data folder belongs to the program: its temporary files go to
    // the settings' system folder.
    const testsupport::Datenordner datenordner(ROVU_DEMO);
    SimEinstellungen->SystemTempBenutzen = true;
    fenster.Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
    QTreeWidgetItem* zug = nullptr;
    for (QTreeWidgetItem* k : fenster.TreeViewZugauswahl->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive))
      if (k->childCount() == 0 && !zug) zug = k;
    ASSERT_NE(zug, nullptr);
    fenster.TreeViewZugauswahl->setCurrentItem(zug);
    ASSERT_NE(fenster.Sitzung.GewaehlterZug(), nullptr);

    TFormBefehl befehl;
    befehl.BefehlAnzeigen(TBefehl{});

    // "<folder>/" of this process.
    const fs::path ordner = SimEinstellungen->TempVerzeichnis(true);
    EXPECT_EQ(ordner.parent_path(), platform::privateTempFolder());
    for (const char* datei : {"zug.htm", "zeitstrahl.bmp", "befehl.htm"})
      EXPECT_TRUE(fs::is_regular_file(ordner / datei)) << datei;
    EXPECT_NE(ordner.parent_path(), fs::temp_directory_path());
    // The folder is this user's alone.
    struct stat st {};
    ASSERT_EQ(::lstat(platform::privateTempFolder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 077, 0u);
  }
}

}  // namespace

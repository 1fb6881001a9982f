// Loading a timetable and choosing a train in the main window, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include "Globale.h"
#include "foundation/ui/FileLabel.h"
#include <QTest>
#include <QTextBrowser>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/FahrplanBaumAnsicht.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/ZugauswahlForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

namespace {

// A shown main window on the demo data, with the temporary files in a folder of the test.
class FahrplanLaden : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    fenster = std::make_unique<TFormSimHauptfenster>();
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get(), 30000));
    // After the first showing: the window fixed the folders and loaded the settings.
    datenordner.emplace(ROVU_DEMO);
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
  }
  void TearDown() override {
    fenster.reset();
  }
  std::string Fixture(const char* name) { return std::string(ROVU_FIXTURES) + "/app/" + name; }
  // The train node whose text starts with `anfang`.
  QTreeWidgetItem* Zugknoten(const QString& anfang) {
    for (QTreeWidgetItem* k : fenster->TreeViewZugauswahl->findItems(anfang, Qt::MatchStartsWith | Qt::MatchRecursive))
      return k;
    return nullptr;
  }

  testsupport::ScopedRegistryFolder registry;
  testsupport::TempDir temp;
  TSimEinstellungen einstellungen;
  testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen{SimEinstellungen, &einstellungen};
  testsupport::GlobalSetzen<std::string> datenordnerZurueck{Datenverzeichnis, Datenverzeichnis};
  std::optional<testsupport::Datenordner> datenordner;
  std::unique_ptr<TFormSimHauptfenster> fenster;
};

TEST_F(FahrplanLaden, ATimetableFillsTheTreesAndAChosenTrainEnablesStart) {
  fenster->Sitzung.FahrplanLaden(Fixture("ZweiZuege.fpn"));
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandFahrplanGeladen);
  ASSERT_EQ(fenster->TreeViewStreckenLaden->topLevelItemCount(), 2);
  EXPECT_EQ(fenster->TreeViewStreckenLaden->topLevelItem(0)->text(0).toStdString(), "Nordheim.st3");
  EXPECT_GT(fenster->TreeViewStreckenLaden->height(), 10);
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 2u);
  EXPECT_FALSE(fenster->Aktion("Action_Simulation_Start")->isEnabled());
  // The recent list offers it at once.
  EXPECT_TRUE(fenster->Aktion("Action_Recent_Fahrplan_0")->isVisible());

  // A click on the passenger train chooses it and shows its page.
  QTreeWidgetItem* rb = Zugknoten(QStringLiteral("RB"));
  ASSERT_NE(rb, nullptr);
  fenster->TreeViewZugauswahl->setCurrentItem(rb);
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandZugGewaehlt);
  ASSERT_NE(fenster->Sitzung.GewaehlterZug(), nullptr);
  EXPECT_EQ(fenster->Sitzung.GewaehlterZug()->Nummer, "2701");
  EXPECT_TRUE(fenster->Aktion("Action_Simulation_Start")->isEnabled());
  EXPECT_TRUE(std::filesystem::exists(temp / "zug.htm"));
  EXPECT_TRUE(fenster->WebBrowserInfo->source().toLocalFile().endsWith(QStringLiteral("zug.htm")));

  // A group node takes the choice back.
  fenster->TreeViewZugauswahl->setCurrentItem(rb->parent());
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandFahrplanGeladen);
  EXPECT_EQ(fenster->Sitzung.GewaehlterZug(), nullptr);
  EXPECT_FALSE(fenster->Aktion("Action_Simulation_Start")->isEnabled());
}

// The demo's train lines are seen whole in the main window of a first start
// and in the train selection: nothing cut off, nothing to scroll to.
TEST_F(FahrplanLaden, TheTrainListsShowEveryLineWhole) {
  fenster->resize(1000, 700);
  QApplication::processEvents();
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  QApplication::processEvents();
  TFormZugauswahl dialog(fenster.get());
  TFahrplanBaumAnsicht baum(*dialog.TreeViewZugauswahl);
  fenster->Sitzung.Fahrplan->ZugbaumFuellen(1, baum);
  dialog.BreiteAnpassen();
  dialog.show();
  QApplication::processEvents();
  for (QTreeWidget* liste : {fenster->TreeViewZugauswahl, dialog.TreeViewZugauswahl}) {
    SCOPED_TRACE(liste->window()->objectName().toStdString());
    ASSERT_GT(liste->topLevelItemCount(), 0);
    EXPECT_GE(liste->header()->sectionSize(0), static_cast<QAbstractItemView*>(liste)->sizeHintForColumn(0)) << "lines cut";
    EXPECT_LE(liste->header()->length(), liste->viewport()->width()) << "lines reach beyond the list";
  }
}

// The label above the train list writes a timetable's path as a Linux user
// does, also shortened to a narrow label; the timetable file keeps its form.
TEST_F(FahrplanLaden, TheTimetablesPathIsShownWithSlashes) {
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  TFileLabel& label = *fenster->FileLabelFahrplan;
  label.resize(400, label.height());
  EXPECT_EQ(label.text().toStdString(), "Fahrplaene/Demo/Demo.fpn");
  label.resize(label.fontMetrics().horizontalAdvance(QStringLiteral(".../Demo/Demo.fpn")) + 2, label.height());
  EXPECT_EQ(label.text().toStdString(), ".../Demo/Demo.fpn");
}

TEST_F(FahrplanLaden, AMissingOrDamagedTimetableIsReportedAndTheWindowStaysUsable) {
  // Missing, a folder in its place, no data file at all, and a data file of
  // another kind: said once, naming the file and why (the reader says it;
  // the window adds no second line with the same reason).
  const std::string zugdatei = std::string(ROVU_DEMO) + "/Fahrplaene/Demo/Demo/RB2701.trn";
  testsupport::TempDir ordner;
  std::filesystem::create_directories(ordner.path() / "Ordner.fpn");
  const std::string ordnerName = (ordner.path() / "Ordner.fpn").string();
  const std::pair<std::string, std::string> faelle[] = {
      {Fixture("gibt-es-nicht.fpn"), "nicht gefunden (No such file or directory)"},
      {ordnerName, "konnte nicht gelesen werden (Is a directory)"},
      {Fixture("Kaputt.fpn"), "Keine Rovu-Datei"},
      {zugdatei, "Falscher Knotenname (\"Zug\")"},
  };
  for (const auto& [name, grund] : faelle) {
    testsupport::MeldungsMitschnitt meldungen;
    fenster->Sitzung.FahrplanLaden(name);
    std::string warnungen;
    size_t anzahl = 0;
    bool gemeldet = false;
    for (const auto& e : meldungen.Eintraege()) {
      if (e.schwere != 2) continue;
      warnungen += "\n  " + e.text;
      ++anzahl;
      gemeldet |= e.text.find(std::filesystem::path(name).filename().string()) != std::string::npos &&
                  e.text.find(grund) != std::string::npos;
    }
    EXPECT_TRUE(gemeldet) << name << warnungen;
    EXPECT_EQ(anzahl, 1u) << name << warnungen;
    EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandFahrplanGeladen) << name;
    EXPECT_EQ(fenster->TreeViewZugauswahl->topLevelItemCount(), 0) << name;
    EXPECT_TRUE(fenster->Aktion("Action_Simulation_FahrplanOeffnen")->isEnabled()) << name;
  }
  // A good timetable loads after the failed ones.
  fenster->Sitzung.FahrplanLaden(Fixture("ZweiZuege.fpn"));
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 2u);
}

}  // namespace

namespace {

TEST_F(FahrplanLaden, TheRecentListReopensATimetableAndIsKeptForTheNextStart) {
  const std::string name = Fixture("ZweiZuege.fpn");
  fenster->Sitzung.FahrplanLaden(name);
  fenster->Sitzung.FahrplanLaden(Fixture("gibt-es-nicht.fpn"));
  // Newest first: the missing one is shown but cannot be chosen.
  EXPECT_FALSE(fenster->Aktion("Action_Recent_Fahrplan_0")->isEnabled());
  QAction* zuvor = fenster->Aktion("Action_Recent_Fahrplan_1");
  ASSERT_TRUE(zuvor->isEnabled());
  zuvor->trigger();
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandFahrplanGeladen);
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 2u);
  EXPECT_EQ(fenster->FileLabelFahrplan->FileName().toStdString(), name);
  fenster->close();
  fenster.reset();

  TFormSimHauptfenster wieder;
  wieder.show();
  EXPECT_EQ(wieder.Aktion("Action_Recent_Fahrplan_0")->toolTip().toStdString(), name);
}

// A client's train start that cannot be carried out says why: a train file
// that is missing, or one that names no timetable.
TEST_F(FahrplanLaden, ATrainFileNamingNoTimetableIsReported) {
  testsupport::MeldungsMitschnitt meldungen;
  fenster->Sitzung.ZugdateiStarten("gibt\\es\\nicht.trn");
  EXPECT_TRUE(meldungen.Enthaelt("Zugdatei nicht gefunden"));
  const auto zug = temp.write("ohne.trn",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Zug\" "
                              "Version=\"A.1\" MinVersion=\"A.1\"/>\n<Zug Gattung=\"RB\" Nummer=\"1\"/>\n</Rovu>\n");
  fenster->Sitzung.ZugdateiStarten(zug.string());
  EXPECT_TRUE(meldungen.Enthaelt("Zugdatei " + zug.string() +
                                 " enthält keine Information über die zugehörige Fahrplandatei"));
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandInitial);
}

}  // namespace

namespace {

TEST_F(FahrplanLaden, TimelinesSpanTheTimetableAndTheEndOfARunShowsItsResults) {
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  ASSERT_GT(fenster->Sitzung.Fahrplan->Zuege.size(), 1u);
  // Every train's timeline spans the whole timetable: from its start to the
  // latest last stop (the demo's trains end with arrivals only).
  double letzte = 0;
  for (const auto& zug : fenster->Sitzung.Fahrplan->Zuege) letzte = std::max(letzte, zug->LetzterFplEintrag()->Ank);
  ASSERT_GT(letzte, fenster->Sitzung.Fahrplan->AnfangsZeit());
  for (const auto& zug : fenster->Sitzung.Fahrplan->Zuege) {
    double anfang = -1, ende = -1;
    ASSERT_TRUE(zug->FahrplanZeitraum);
    zug->FahrplanZeitraum(anfang, ende);
    EXPECT_EQ(anfang, fenster->Sitzung.Fahrplan->AnfangsZeit());
    EXPECT_EQ(ende, letzte);
  }
  TZug& zug = *fenster->Sitzung.Fahrplan->Zuege.front();
  QString titel;
  QTimer::singleShot(0, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      titel = w->windowTitle();
      w->close();
    }
  });
  // What the train calls at the end of the player's run.
  ASSERT_TRUE(fenster->Sitzung.Fahrplan->FahrtEndeMelden);
  fenster->Sitzung.Fahrplan->FahrtEndeMelden(zug, TErgebnisVerbleib::Fenster);
  EXPECT_TRUE(titel.startsWith(QString::fromStdString(zug.Zugname()))) << titel.toStdString();
}

}  // namespace

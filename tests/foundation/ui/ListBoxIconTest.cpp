/*
 * Follows a report from MeldungAusgeben to the line drawn in the message list. The list that
 * called Anmelden receives the reports; its Meldungen object queues, filters and merges them, and
 * the view's model shows the result, newest first. The fixture names the current thread the main
 * thread, because a report from another thread has to wait for the event loop. Other tests cover
 * the filter menu, its stored state, the painting and the saved text file.
 */
#include "foundation/ui/ListBoxIcon.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <thread>

#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuMeldungen.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

struct ListBoxIconTest : ::testing::Test {
  ListBoxIconTest() {
    QtAnwendung();
    platform::MainThreadQueue::instance().setMainThread();
  }
  // The report target is global and outlives the test. Clearing it keeps later reports away from
  // the list of a finished test.
  ~ListBoxIconTest() override { MeldungslisteSetzen(nullptr); }

  QString Zeile(const TListBoxIcon& liste, int i) { return liste.model()->index(i, 0).data().toString(); }
};

}  // namespace

TEST_F(ListBoxIconTest, ReportsShowNewestFirstAndMakeTheToolWindowVisible) {
  QWidget werkzeugfenster;
  // The parent window owns the list and deletes it. It starts hidden, and the first report has to
  // bring it up.
  auto* liste = new TListBoxIcon(&werkzeugfenster);
  liste->Anmelden();
  EXPECT_FALSE(werkzeugfenster.isVisible());
  MeldungAusgeben("", "erste", 2);
  MeldungAusgeben("Grund", "zweite", 1);
  EXPECT_TRUE(werkzeugfenster.isVisible());
  ASSERT_EQ(liste->model()->rowCount(), 2);
  // A line starts with the time, which differs from run to run, so only its end is compared. The
  // reason follows in brackets and is left out when empty.
  EXPECT_TRUE(Zeile(*liste, 0).endsWith(": zweite (Grund)")) << Zeile(*liste, 0).toStdString();
  EXPECT_TRUE(Zeile(*liste, 1).endsWith(": erste"));

  // Both lines are queued before the queue is taken over. Equal in severity and text, they become
  // one line with the count 2x.
  liste->Meldungen().Einreihen(2, "08:05:03:007: doppelt");
  liste->Meldungen().Einreihen(2, "08:05:03:007: doppelt");
  liste->Meldungen().WarteschlangeUebernehmen();
  EXPECT_EQ(Zeile(*liste, 0), "2x 08:05:03:007: doppelt");
}

TEST_F(ListBoxIconTest, PopupFiltersAndClears) {
  TListBoxIcon liste;
  liste.Anmelden();
  QStringList texte;
  for (QAction* a : liste.Popup()->actions()) texte << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texte, (QStringList{"Fatale Fehler anzeigen", "Warnungen anzeigen", "Infomeldungen anzeigen",
                                "Hilfe anzeigen", "Meldungen für Fehlersuche anzeigen", "-",
                                "Speichern unter...", "Meldungen leeren"}));
  // FilterAktion takes the severity number: 2 governs the warnings and 3 the info messages used
  // below.
  EXPECT_TRUE(liste.FilterAktion(1)->isChecked());
  EXPECT_TRUE(liste.FilterAktion(2)->isChecked());
  EXPECT_FALSE(liste.FilterAktion(3)->isChecked());

  MeldungAusgeben("", "Info verborgen", 3);
  EXPECT_EQ(liste.model()->rowCount(), 0);
  liste.FilterAktion(3)->trigger();
  MeldungAusgeben("", "Info gezeigt", 3);
  liste.FilterAktion(2)->trigger();
  MeldungAusgeben("", "Warnung verborgen", 2);
  // A filter acts on reports made after it is switched. The first info stays out even once infos
  // are shown, the second gets in, and the warning is dropped, which leaves one row.
  ASSERT_EQ(liste.model()->rowCount(), 1);
  EXPECT_TRUE(Zeile(liste, 0).endsWith("Info gezeigt"));

  liste.Popup()->actions().last()->trigger();  // "Meldungen leeren"
  EXPECT_EQ(liste.model()->rowCount(), 0);
}

TEST_F(ListBoxIconTest, FiltersPersistThroughTheWindow) {
  testsupport::ScopedRegistryFolder registry;
  {
    TListBoxIcon liste;
    // Each trigger flips a default: 5 goes on and 1 goes off. The second list must show both
    // changes and leave 2 and 3 as they were.
    liste.FilterAktion(5)->trigger();
    liste.FilterAktion(1)->trigger();
    liste.FilterSpeichern("Rorezar", false);
  }
  TListBoxIcon wieder;
  wieder.FilterLaden("Rorezar", false);
  EXPECT_FALSE(wieder.FilterAktion(1)->isChecked());
  EXPECT_TRUE(wieder.FilterAktion(2)->isChecked());
  EXPECT_FALSE(wieder.FilterAktion(3)->isChecked());
  EXPECT_TRUE(wieder.FilterAktion(5)->isChecked());
  // The loaded state has to reach the filter that sorts the reports, not just the tick in the
  // menu.
  EXPECT_FALSE(wieder.Meldungen().SchwereAngezeigt(1));
}

TEST_F(ListBoxIconTest, AWorkerReportArrivesThroughTheEventLoop) {
  HauptthreadPumpeEinrichten();
  TListBoxIcon liste;
  liste.Anmelden();
  // After join the report has surely been made. The list is still empty because the report waits
  // for the main thread, whose event loop has not run since; qWaitFor runs it.
  std::thread([] { MeldungAusgeben("", "vom Arbeiter", 2); }).join();
  EXPECT_EQ(liste.model()->rowCount(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return liste.model()->rowCount() == 1; }, 30000));
  EXPECT_TRUE(Zeile(liste, 0).endsWith("vom Arbeiter"));
  // The main thread queue is a singleton, so the wakeup is taken out again before the next test.
  platform::MainThreadQueue::instance().setWakeup({});
}

TEST_F(ListBoxIconTest, DrawsTheSeverityPictureBeforeBlackText) {
  TListBoxIcon liste;
  liste.resize(300, 100);
  liste.Anmelden();
  MeldungAusgeben("", "WWWWWWWW", 1);
  liste.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste, 30000));
  const QImage bild = liste.viewport()->grab().toImage();
  const QRect zeile = liste.visualRect(liste.model()->index(0, 0));
  // The picture of a fatal error is red; the text right of it is dark.
  const QColor mitteBild = bild.pixelColor(zeile.left() + 2 + 8, zeile.top() + 8);
  // Bounds instead of one exact colour leave room for the shade of red.
  EXPECT_GT(mitteBild.red(), 150);
  EXPECT_LT(mitteBild.green(), 60);
  bool dunkel = false;
  // The search begins 20 pixels in, right of the picture, and one dark pixel is enough. The wide
  // letters make a hit certain wherever text is drawn.
  for (int x = zeile.left() + 20; x < zeile.left() + 300 && x < bild.width(); ++x) {
    for (int y = zeile.top(); y <= zeile.bottom(); ++y) dunkel |= bild.pixelColor(x, y).value() < 80;
  }
  EXPECT_TRUE(dunkel);
  // The far end of the row, past the text, stays white: the severity must not tint the whole line.
  EXPECT_EQ(bild.pixelColor(zeile.right() - 2, zeile.top() + 1), QColor(Qt::white));
}

TEST_F(ListBoxIconTest, SavesTheLinesAsShown) {
  testsupport::TempDir tmp;
  TListBoxIcon liste;
  liste.Meldungen().Einreihen(2, "a");
  liste.Meldungen().Einreihen(2, "a");
  liste.Meldungen().Einreihen(3, "b");
  liste.Meldungen().MenuepunkteSetzen(0);
  liste.Meldungen().WarteschlangeUebernehmen();
  ASSERT_TRUE(liste.Speichern(QString::fromStdString((tmp / "m.txt").string())));
  // The two equal entries give a single a without a count, and b, queued last, comes first.
  EXPECT_EQ(testsupport::readFile(tmp / "m.txt"), "b\na\n");
}

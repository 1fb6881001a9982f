// The program's windows on a screen without a window manager (a kiosk, the
// virtual display of "ROVU_XVFB=1 scripts/run.sh") and with one: the side
// windows of a run stand beside the main window and leave its 3D view and
// desk free, each can be closed by a button of its own or Esc, a modal dialog
// comes up above the windows that stay on top, and the landscape editor
// leaves the main window's menu usable. Checked on what the X server shows,
// its pictures kept as artefacts. The same tests run under Xvfb without a
// window manager (app_fenster_xvfb) and with one (app_fenster_wm_xvfb).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Artefakt.h"
#include "Bildanteile.h"
#include "Bildschirm.h"
#include "FahrtAblauf.h"
#include "LaufFenster.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "Warten.h"
#include "XTasten.h"
#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/FahrplanEditorForm.h"
#include "app/ui/InfoForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/Streckenplan2DForm.h"
#include "app/ui/ZugauswahlForm.h"
#include "foundation/ui/LabeledEditVk.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "input/ui/EingabegeraeteForm.h"
#include "models/RovuModellArten.h"
#include "models/ui/LandschaftEditorForm.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Rovu3Grafik.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/Rovu3DFenster.h"
#include "run/ui/ZugdatenForm.h"

namespace {

using testsupport::Bildschirm;
using testsupport::Fensterverwaltung;
using testsupport::Sichtbar;

// What the X server shows of the whole screen, kept under `name`.
QImage Bildschirm(const std::string& name) {
  QApplication::processEvents();
  QImage b = Bildschirm();
  const std::string wm = Fensterverwaltung().empty() ? "ohne_wm" : Fensterverwaltung();
  b.save(QString::fromStdString(testsupport::Artefakt("fensterplatz_" + wm + "_" + name).string()));
  return b;
}

using testsupport::Anteil;
using testsupport::IstHimmel;
using testsupport::IstLand;
using testsupport::IstPult;

class Fensterplatz : public testsupport::LaufFensterTest {
 protected:
  void SetUp() override {
    QtAnwendung();
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real window system";
    if (Fensterverwaltung() == "fehlt") GTEST_SKIP() << "the window manager could not start";
    // As a first start shows it on a screen of 1280 x 1024: its own size,
    // no place stored (a window manager would choose one).
    FensterAufbauen(QSize(1000, 700));
  }
  // A click into a window makes it the one the keyboard types into, with a
  // window manager and without.
  static void Anklicken(QWidget& w) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    w.activateWindow();
    // (A window's own test of being active counts the main window it belongs to.)
    ASSERT_TRUE(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 30000));
  }
  // The screen shows the run's output as a cab: sky and land through the
  // windscreen, the desk's grey with its white dials below.
  bool FuehrerstandZuSehen(const QImage& schirm) {
    QWidget& aus = *fenster->Ausgabe;
    const QRect r(aus.mapToGlobal(QPoint(0, 0)), aus.size());
    const QRect scheibe(r.left(), r.top() + r.height() / 20, r.width() / 2, r.height() * 9 / 20);
    const QRect pult(r.left(), r.top() + r.height() * 6 / 10, r.width() / 2, r.height() * 3 / 10);
    return Anteil(schirm, scheibe, IstHimmel) > 0.10 && Anteil(schirm, scheibe, IstLand) > 0.05 &&
           Anteil(schirm, pult, IstPult) > 0.30;
  }
  // Neither window's frame reaches into the other's.
  static bool Nebeneinander(const QWidget& a, const QWidget& b) {
    return !a.frameGeometry().intersects(b.frameGeometry());
  }

};

// RB 2701's run: the welcome page and the train data appear beside the main
// window, whose whole picture stays in sight; Esc puts the page away and the
// run goes on. "Info..." opened while the page stands over the main window
// (where a user with a window manager may have dragged it) comes up above it.
// The track plan and the signal box close by their button and by Esc. Once
// the run has ended, the editors can be opened again.
TEST_F(Fensterplatz, TheRunsWindowsLeaveTheViewFreeCloseAndGiveWayToADialog) {
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  const auto treffer = fenster->TreeViewZugauswahl->findItems(QStringLiteral("RB"), Qt::MatchStartsWith | Qt::MatchRecursive);
  ASSERT_FALSE(treffer.isEmpty());
  fenster->TreeViewZugauswahl->setCurrentItem(treffer.front());
  fenster->Sitzung.ZugWaehlen(fenster->Sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  ASSERT_NE(rb, nullptr);

  bool befehlNeben = false, zugdatenNeben = false, einanderFrei = false;
  QSize befehlGroesse;
  int befehlZeile = 0;
  QSize buchfahrplan, buchfahrplanSichtbar;
  bool hauptSichtbar = false;
  // What the screen showed when the cab was last looked for: kept when it never came whole.
  QImage zuletztGesehen;
  double befehlSichtbar = 0, zugdatenSichtbar = 0, infoSichtbar = 0;
  bool infoGezeigt = false, befehlDarunter = false, befehlEscZu = false, laeuftNachEsc = false;
  bool planNeben = false, planKnopfZu = false, planEscZu = false;
  bool stellwerkNeben = false, stellwerkKnopfZu = false, stellwerkEscZu = false;
  testsupport::FahrtAblauf ablauf([this] { QTest::keyClick(&Fokus(), Qt::Key_Escape); });
  ablauf.Wenn("im Lauf", [this] { return fenster->Aktion("Action_Simulation_Zeitsprung")->isEnabled(); },
              [this] { QTest::keyClick(&Fokus(), Qt::Key_F4); })
      .Wenn("Zug aufgegleist", [rb] { return rb->Aufgegleist() && rb->Spielerzug; },
            [this] {
              if (Steuerung().Zeitsprung) QTest::keyClick(&Fokus(), Qt::Key_F4);
            })
      .Wenn("Befehl und Zugdaten gezeigt",
            [this] {
              return befehl->isVisible() && zugdaten->isVisible() && Steuerung().Ansichtsart() == AnsichtFuehrerstand;
            },
            [] {})
      // The landscape and the sky load meanwhile; the cab is seen whole once they are there.
      .Wenn("Führerstand zu sehen",
            [&] {
              zuletztGesehen = Bildschirm();
              return FuehrerstandZuSehen(zuletztGesehen);
            },
            [&] { hauptSichtbar = true; })
      .Nach("Fenster stehen", 0.3, [&] {
        befehlNeben = Nebeneinander(*befehl, *fenster);
        zugdatenNeben = Nebeneinander(*zugdaten, *fenster);
        einanderFrei = Nebeneinander(*befehl, *zugdaten);
        befehlGroesse = befehl->size();
        befehlZeile = befehl->Browser->fontMetrics().height();
        buchfahrplan = zugdaten->ImageBuchfahrplan->size();
        buchfahrplanSichtbar = zugdaten->ImageBuchfahrplan->visibleRegion().boundingRect().size();
        const QImage schirm = Bildschirm("lauf.png");
        befehlSichtbar = Sichtbar(schirm, *befehl);
        zugdatenSichtbar = Sichtbar(schirm, *zugdaten);
        // The page over the middle of the main window, then "Info..." (its own loop runs meanwhile).
        befehl->move(fenster->geometry().center() - QPoint(befehl->width() / 2, befehl->height() / 2));
        QTimer::singleShot(0, [this] { fenster->Aktion("Action_Hilfe_Info")->trigger(); });
      })
      .Wenn("Info gezeigt",
            [] {
              auto* info = dynamic_cast<TFormInfo*>(QApplication::activeModalWidget());
              return info && info->isVisible() && info->windowHandle() && info->windowHandle()->isExposed();
            },
            [&] { infoGezeigt = true; })
      .Nach("Info steht", 0.5, [&] {
        auto* info = dynamic_cast<TFormInfo*>(QApplication::activeModalWidget());
        if (!info) return;
        const QImage schirm = Bildschirm("info_ueber_befehl.png");
        infoSichtbar = Sichtbar(schirm, *info);
        befehlDarunter = info->frameGeometry().intersects(befehl->frameGeometry());
        info->reject();
      })
      .Wenn("Info zu", [] { return QApplication::activeModalWidget() == nullptr; }, [] {})
      .Nach("Esc im Befehl", 0.3, [&] {
        Anklicken(*befehl);
        QTest::keyClick(befehl->Browser, Qt::Key_Escape);
      })
      .Nach("Befehl zu", 0.3, [&] {
        befehlEscZu = !befehl->isVisible();
        laeuftNachEsc = fenster->Sitzung.Laufzustand == LaufzustandLaeuft && !Steuerung().BeendenAngefordert();
        fenster->Aktion("Action_Navigation_Streckenplan")->trigger();
      })
      .Wenn("Streckenplan", [&] { return fenster->Streckenplan && fenster->Streckenplan->isVisible(); },
            [&] {
              planNeben = Nebeneinander(*fenster->Streckenplan, *fenster);
              Bildschirm("streckenplan.png");
              QTest::mouseClick(fenster->Streckenplan->ButtonSchliessen, Qt::LeftButton);
              planKnopfZu = !fenster->Streckenplan->isVisible();
              fenster->Aktion("Action_Navigation_Streckenplan")->trigger();
              Anklicken(*fenster->Streckenplan);
              QTest::keyClick(fenster->Streckenplan->LabeledEditVkxMin, Qt::Key_Escape);
              planEscZu = !fenster->Streckenplan->isVisible();
              fenster->Aktion("Action_Hilfe_Stellwerk")->trigger();
            })
      .Wenn("Stellwerk", [&] { return stelltisch->isVisible(); },
            [&] {
              stellwerkNeben = Nebeneinander(*stelltisch, *fenster);
              Bildschirm("stellwerk.png");
              QTest::mouseClick(stelltisch->ButtonSchliessen, Qt::LeftButton);
              stellwerkKnopfZu = !stelltisch->isVisible();
              fenster->Aktion("Action_Hilfe_Stellwerk")->trigger();
              Anklicken(*stelltisch);
              QTest::keyClick(stelltisch->ListBoxFahrstr, Qt::Key_Escape);
              stellwerkEscZu = !stelltisch->isVisible();
            })
      .Nach("Ende", 0.3, [&] { fenster->Aktion("Action_Simulation_Ende")->trigger(); });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();

  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_TRUE(befehlNeben) << "the order page covers the main window";
  EXPECT_TRUE(zugdatenNeben) << "the train data cover the main window";
  EXPECT_TRUE(einanderFrei);
  // Each large enough for its content: the page's lines whole and fifteen
  // of them at once, the train data's booklet whole.
  EXPECT_GE(befehlGroesse.width(), 800);
  EXPECT_GE(befehlGroesse.height(), 15 * befehlZeile);
  EXPECT_EQ(buchfahrplanSichtbar, buchfahrplan);
  EXPECT_TRUE(hauptSichtbar) << "the 3D view and the desk are not seen";
  if (!hauptSichtbar && !zuletztGesehen.isNull()) {
    const std::string wm = Fensterverwaltung().empty() ? "ohne_wm" : Fensterverwaltung();
    zuletztGesehen.save(QString::fromStdString(testsupport::Artefakt("fensterplatz_" + wm + "_kein_fuehrerstand.png").string()));
  }
  EXPECT_GT(befehlSichtbar, 0.97);
  EXPECT_GT(zugdatenSichtbar, 0.97);
  EXPECT_TRUE(infoGezeigt);
  EXPECT_TRUE(befehlDarunter) << "the test's page did not lie under the dialog";
  EXPECT_GT(infoSichtbar, 0.97) << "the dialog is hidden under the page";
  EXPECT_TRUE(befehlEscZu);
  EXPECT_TRUE(laeuftNachEsc) << "Esc on the page ended the run";
  EXPECT_TRUE(planNeben);
  EXPECT_TRUE(planKnopfZu);
  EXPECT_TRUE(planEscZu);
  EXPECT_TRUE(stellwerkNeben);
  EXPECT_TRUE(stellwerkKnopfZu);
  EXPECT_TRUE(stellwerkEscZu);
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);

  // After the run the editors are at hand again: the timetable editor opens
  // on the timetable as its file has it.
  EXPECT_TRUE(fenster->Aktion("Action_Editor_Landschaft")->isEnabled());
  ASSERT_TRUE(fenster->Aktion("Action_Fahrplan_Editor")->isEnabled());
  int zuegeImEditor = 0;
  fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    zuegeImEditor = int(f.TreeViewZuege->findItems("", Qt::MatchStartsWith | Qt::MatchRecursive).size());
    return 2;
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  EXPECT_GT(zuegeImEditor, 6);
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandFahrplanGeladen);
}

// The landscape editor opens beside the main window, or over it below its
// menu where the screen has no room beside it (a first start's main window
// on a screen of 1280 x 1024 leaves none), at a size that shows its tools and
// the names of a file's subsets whole. The main window stays usable: no
// modal lock, its help and info at hand, while what would load a timetable
// or start a run waits until the editor is closed. Esc closes it, after
// asking when a change is unsaved.
TEST_F(Fensterplatz, TheLandscapeEditorLeavesTheMenuUsableAndClosesWithEsc) {
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  fenster->Sitzung.ZugWaehlen(fenster->Sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  ASSERT_TRUE(fenster->Aktion("Action_Simulation_Start")->isEnabled());
  fenster->AktionAusfuehren("Action_Editor_Landschaft");
  auto* editor = fenster->findChild<TFormLandschaftEditor*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, 30000));
  ASSERT_TRUE(editor->DateiOeffnen("Strecken\\Demo\\Suedtal.ls3"));
  QApplication::processEvents();
  EXPECT_TRUE(editor->screen()->availableGeometry().contains(editor->geometry()))
      << "the editor reaches beyond the screen";
  auto* leiste = editor->findChild<QToolBar*>(QStringLiteral("ToolBarWerkzeuge"));
  ASSERT_NE(leiste, nullptr);
  const auto* mehr = leiste->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  EXPECT_FALSE(mehr && mehr->isVisible()) << "the toolbar does not show all its tools";
  QTreeWidget& subsets = *editor->TreeViewSubsets;
  ASSERT_GT(subsets.topLevelItemCount(), 3);
  for (int spalte = 0; spalte < subsets.columnCount(); ++spalte)
    EXPECT_GE(subsets.header()->sectionSize(spalte), static_cast<QAbstractItemView&>(subsets).sizeHintForColumn(spalte))
        << "column " << spalte << " of the subsets is cut";
  EXPECT_LE(subsets.header()->length(), subsets.viewport()->width()) << "the subsets' lines reach beyond the list";
  // Until the editor has drawn its own menu, the screen may still show what
  // lay there before it: wait for that menu, then look at the main window's.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage s = Bildschirm();
        return Sichtbar(s, *editor->menuBar()) > 0.97 && Sichtbar(s, *fenster->menuBar()) > 0.97;
      },
      int(testsupport::kFrist.count())))
      << "the editor does not show, or it covers the main window's menu";
  const QImage schirm = Bildschirm("landschaftseditor.png");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(editor->windowModality(), Qt::NonModal);
  EXPECT_GT(Sichtbar(schirm, *fenster->menuBar()), 0.97) << "the editor covers the main window's menu";
  EXPECT_TRUE(fenster->Aktion("Action_Hilfe_Info")->isEnabled());
  EXPECT_TRUE(fenster->Aktion("Action_Hilfe_Dokumentation")->isEnabled());
  for (const char* wartet : {"Action_Simulation_Start", "Action_Simulation_FahrplanOeffnen", "Action_Fahrplan_Editor",
                             "Action_Fahrplan_Neu"})
    EXPECT_FALSE(fenster->Aktion(wartet)->isEnabled()) << wartet;
  // Its command again brings the one editor forward.
  fenster->AktionAusfuehren("Action_Editor_Landschaft");
  EXPECT_EQ(fenster->findChildren<TFormLandschaftEditor*>().size(), 1);
  // The main window's train list takes a click meanwhile and starts nothing.
  fenster->Sitzung.ZugWaehlen(fenster->Sitzung.Fahrplan->ZugSuchenNachNummer("2705"));
  EXPECT_FALSE(fenster->Aktion("Action_Simulation_Start")->isEnabled());
  // Esc, pressed on the X server into the editor that took the keyboard when
  // it opened, with a change unsaved asks first: "Nein" keeps the editor, "Ja" closes it.
  editor->Host.Objekt()->Geaendert = true;
  TXTasten tasten;
  ASSERT_TRUE(tasten.Bereit());
  const auto escMitAntwort = [&](QMessageBox::StandardButton antwort) {
    bool gefragt = false;
    QTimer antworten;
    QObject::connect(&antworten, &QTimer::timeout, [&] {
      auto* frage = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!frage || !frage->isVisible()) return;
      gefragt = true;
      frage->button(antwort)->click();
    });
    antworten.start(50);
    tasten.Tippen("Escape", 0.1);
    (void)QTest::qWaitFor([&] { return gefragt; }, int(testsupport::kFrist.count()));
    return gefragt;
  };
  EXPECT_TRUE(escMitAntwort(QMessageBox::No)) << "Esc closed the editor without asking";
  QTest::qWait(0);
  ASSERT_NE(fenster->findChild<TFormLandschaftEditor*>(), nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(escMitAntwort(QMessageBox::Yes));
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fenster->findChild<TFormLandschaftEditor*>(), nullptr) << "Esc did not close the editor";
  // Left open, it would ask about its change when the program ends.
  if (auto* offen = fenster->findChild<TFormLandschaftEditor*>()) {
    offen->Host.Objekt()->Geaendert = false;
    offen->close();
  }
  EXPECT_TRUE(fenster->Aktion("Action_Simulation_Start")->isEnabled());
  EXPECT_TRUE(fenster->Aktion("Action_Simulation_FahrplanOeffnen")->isEnabled());
}

}  // namespace

// Every command of the main window's menus, clicked as a person clicks it in
// the states a user reaches: a fresh start, after a run ended with Esc, after
// a run that finished with its results, after the timetable editor, and after
// the timetable was loaded again. Each opens its window, seen on the screen
// above the others, within the screen, leaving the main menu in sight (and
// usable beside a window that is no dialog), and closed again with Esc; or it
// says in the message list why it does nothing, or is greyed out in that
// state. The run object always holds the route the main window holds. Runs in a
// real window under Xvfb without a window manager (app_menue_xvfb) and with
// one (app_menue_wm_xvfb); what the screen showed of each window is kept as
// an artefact.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QContextMenuEvent>
#include <QTreeWidget>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Artefakt.h"
#include "Bildschirm.h"
#include "FahrtAblauf.h"
#include "Globale.h"
#include "LaufFenster.h"
#include "MeldungsMitschnitt.h"
#include "Warten.h"
#include "XTasten.h"
#include "app/HauptfensterAktionen.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/RovuMeldungsliste.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/ListBoxIcon.h"
#include "foundation/ui/SimEinstellungenForm.h"
#include "models/ui/LandschaftEditorForm.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "run/ui/ErgebnisForm.h"

namespace {

using testsupport::Bildschirm;
using testsupport::Fensterverwaltung;
using testsupport::Sichtbar;


double Jetzt() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The commands that start, go on with or end a run, close the program, load
// one of the recent timetables, or hand a key to the running simulation take
// the road of a run: the journey tests drive them. Every other command of the
// menus is clicked here, whatever window it opens.
bool FuehrtInDieFahrt(const QAction& a) {
  const std::string name = a.objectName().toStdString();
  return !a.shortcut().isEmpty() || name == "Action_Simulation_Start" || name == "Action_Simulation_Fortsetzen" ||
         name == "Action_Simulation_Beenden" || name.rfind("Action_Recent_", 0) == 0;
}
// Commands that open no window of their own: an assignment made at once, a resize.
const std::set<std::string> kOhneFenster = {"Action_Konfig_AutoZuordnung", "Action_Konfig_Fenstergroesse"};
// Clicked last: they load the timetable anew, the second an empty one.
const std::vector<std::string> kZuletzt = {"Action_Fahrplan_Editor", "Action_Fahrplan_Neu"};

// A window as the report names it: its title.
std::string Name(const QWidget& w) { return "\"" + w.windowTitle().toStdString() + "\""; }

// What one command did in one state.
struct TBefund {
  std::string Fenster;       // title of the window that opened; empty when none
  bool Modal = false;        // it ran a modal loop
  bool Dock = false;         // the message list docked in the main window
  double Sichtbar = 0;       // its share seen on the screen
  double MenueSichtbar = 0;  // the main window's menu bar's share seen meanwhile
  bool Gesperrt = false;     // a window that is no dialog locked the main window
  bool Passt = false;        // its frame lies within the screen
  bool MitEscZu = false;     // Esc closed it
  bool Zurueck = false;      // the keyboard went back to the main window then
  bool XZurueck = false;     // the X server's keyboard focus went back to the main window then
  int Modale = 0;            // modal windows it showed one after the other (a question on closing)
  std::string Warnungen;     // warnings and errors the message list got meanwhile
};

class Menue : public testsupport::LaufFensterTest {
 protected:
  void SetUp() override {
    QtAnwendung();
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real window system";
    if (Fensterverwaltung() == "fehlt") GTEST_SKIP() << "the window manager could not start";
    // The settings dialog and the network window, as the program body sets them up.
    TFormSimEinstellungen::AlsDialogEinsetzen();
    AufKopie = true;
    FensterAufbauen(QSize(1000, 700));
    netzwerk_ = std::make_unique<TFormRovuNetzwerk>(fenster.get());
    fenster->NetzwerkfensterSetzen(netzwerk_.get());
    wm_ = Fensterverwaltung().empty() ? "ohne_wm" : Fensterverwaltung();
    ASSERT_TRUE(tasten_.Bereit());
  }
  void TearDown() override {
    if (fenster) fenster->NetzwerkfensterSetzen(nullptr);
    netzwerk_.reset();
    LaufFensterTest::TearDown();
  }

  // Opens the menu that holds `aktion` by a click on its title in the menu
  // bar (and on its submenu), then clicks the item. Returns once the command
  // has run, a modal window it opened included.
  void MenueKlicken(QAction& aktion) {
    QMenuBar& leiste = *fenster->menuBar();
    for (QAction* titel : leiste.actions()) {
      std::vector<QMenu*> weg;
      if (!titel->menu() || !Suchen(*titel->menu(), aktion, weg)) continue;
      QTest::mouseClick(&leiste, Qt::LeftButton, {}, leiste.actionGeometry(titel).center());
      for (size_t i = 0; i < weg.size(); ++i) {
        QMenu* m = weg[i];
        ASSERT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, int(testsupport::kFrist.count())))
            << m->title().toStdString();
        if (i + 1 < weg.size()) QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(weg[i + 1]->menuAction()).center());
      }
      QTest::mouseClick(weg.back(), Qt::LeftButton, {}, weg.back()->actionGeometry(&aktion).center());
      return;
    }
    ADD_FAILURE() << aktion.objectName().toStdString() << " is in no menu";
  }
  static bool Suchen(QMenu& menue, QAction& aktion, std::vector<QMenu*>& weg) {
    weg.push_back(&menue);
    for (QAction* a : menue.actions()) {
      if (a == &aktion) return true;
      if (a->menu() && Suchen(*a->menu(), aktion, weg)) return true;
    }
    weg.pop_back();
    return false;
  }

  // The commands of `menue` and its submenus, in their order.
  static void Sammeln(QMenu& menue, std::vector<QAction*>& befehle) {
    for (QAction* a : menue.actions()) {
      if (a->menu()) Sammeln(*a->menu(), befehle);
      else if (!a->isSeparator() && !a->objectName().isEmpty()) befehle.push_back(a);
    }
  }

  // The window `w` as the screen shows it, kept as an artefact.
  void Festhalten(const QImage& schirm, QWidget& w, const std::string& name) {
    const QRect r = w.frameGeometry().intersected(schirm.rect());
    schirm.copy(r).save(QString::fromStdString(testsupport::Artefakt("menue_" + wm_ + "_" + name + ".png").string()));
  }

  // Whether the window's frame lies within the screen's free area.
  static bool Passt(const QWidget& w) {
    const QScreen* bildschirm = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    return bildschirm->availableGeometry().contains(w.frameGeometry());
  }
  // Looks at the window `w` on the screen `schirm`: how much of it and of the
  // main window's menu bar is seen, whether it fits the screen; kept as an artefact.
  void Ansehen(const QImage& schirm, QWidget& w, const std::string& bild, TBefund& befund) {
    befund.Fenster = Name(w);
    befund.Sichtbar = Sichtbar(schirm, w);
    befund.MenueSichtbar = Sichtbar(schirm, *fenster->menuBar());
    befund.Passt = Passt(w);
    Festhalten(schirm, w, bild);
  }

  // Clicks the command and waits for what it opens: a modal window is looked
  // at once it is seen whole (or the limit passed) and closed with Esc, a
  // window beside the main window too; the dock is hidden again.
  TBefund Ausfuehren(QAction& aktion, const std::string& zustand) {
    TBefund befund;
    const std::string name = aktion.objectName().toStdString();
    const std::string bild = zustand + "_" + name.substr(std::string("Action_").size());
    QDockWidget& dock = *fenster->TBXToolWindowMeldungen;
    dock.hide();
    std::set<QWidget*> vorher;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) vorher.insert(w);
    // Looks at the modal windows while the command's own loop runs them.
    // (It may be freed as soon as it is closed.)
    QPointer<QWidget> dialog;
    double seit = 0;
    bool escGesendet = false, zugemacht = false;
    QTimer waechter;
    waechter.setInterval(50);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m) return;
      if (m != dialog) {
        dialog = m;
        seit = Jetzt();
        escGesendet = false;
        if (!befund.Modal) befund.Fenster = Name(*m);
        befund.Modal = true;
        ++befund.Modale;
      }
      if (escGesendet) {
        // Esc did not close it: the test does, and says so.
        if (Jetzt() - seit > testsupport::FahrtAblauf::kGrenze) {
          zugemacht = true;
          m->close();
        }
        return;
      }
      // Looked at once it is seen and has the keyboard, as a person sees it before pressing Esc.
      const bool gezeigt = m->isVisible() && m->windowHandle() && m->windowHandle()->isExposed() &&
                           QApplication::activeWindow() == m;
      double sichtbar = 0;
      QImage schirm;
      if (gezeigt) {
        schirm = Bildschirm();
        sichtbar = Sichtbar(schirm, *m);
      }
      if (sichtbar < 0.97 && Jetzt() - seit < testsupport::FahrtAblauf::kGrenze) return;
      if (!schirm.isNull()) Ansehen(schirm, *m, bild, befund);
      escGesendet = true;
      seit = Jetzt();
      // Esc pressed on the X server: it goes where the server's keyboard focus is.
      tasten_.Tippen("Escape", 0.1);
    });
    // The keyboard is in the main window, as a click on its menu bar gives it
    // there: a window the command opens must take it to close with Esc.
    fenster->activateWindow();
    (void)QTest::qWaitFor([this] { return QApplication::activeWindow() == fenster.get(); },
                          int(testsupport::kFrist.count()));
    testsupport::MeldungsMitschnitt meldungen;
    const auto warnungen = [&meldungen, &befund] {
      for (const auto& e : meldungen.Eintraege())
        if (e.schwere >= 1 && e.schwere <= 2) befund.Warnungen += "\n  " + e.text;
    };
    waechter.start();
    MenueKlicken(aktion);
    // A modal window's loop has ended once the click returns.
    befund.MitEscZu = escGesendet && !zugemacht && (!dialog || !dialog->isVisible());
    waechter.stop();
    if (befund.Modal) {
      befund.XZurueck = befund.MitEscZu && XFokusZurueck();
      warnungen();
      return befund;
    }
    // A window beside the main window is shown by the time the click returns.
    QApplication::processEvents();
    QWidget* neu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const Qt::WindowType typ = w->windowType();
      if (w->isVisible() && !vorher.count(w) && typ != Qt::Popup && typ != Qt::ToolTip) neu = w;
    }
    if (neu) {
      befund.Fenster = Name(*neu);
      befund.Gesperrt = QApplication::activeModalWidget() != nullptr;
      // Seen whole once it has drawn itself; the main window's menu, which
      // it may have lain over, is given the time to draw itself again.
      QImage schirm;
      const auto gesehen = [&](QWidget& w, double zeit) {
        return QTest::qWaitFor(
            [&] {
              if (!neu->windowHandle() || !neu->windowHandle()->isExposed()) return false;
              schirm = Bildschirm();
              return Sichtbar(schirm, w) > 0.97;
            },
            int(zeit * 1000));
      };
      if (gesehen(*neu, testsupport::FahrtAblauf::kGrenze)) (void)gesehen(*fenster->menuBar(), 5);
      if (!schirm.isNull()) Ansehen(schirm, *neu, bild, befund);
      // Esc pressed on the X server as a user presses it at once: the window
      // has the keyboard and closes (the landscape editor frees itself then).
      QPointer<QWidget> zu(neu);
      tasten_.Tippen("Escape", 0.1);
      befund.MitEscZu = QTest::qWaitFor([&] { return !zu || !zu->isVisible(); }, int(testsupport::kFrist.count()));
      befund.Zurueck = befund.MitEscZu && QTest::qWaitFor([this] { return QApplication::activeWindow() == fenster.get(); },
                                                          int(testsupport::kFrist.count()));
      befund.XZurueck = befund.MitEscZu && XFokusZurueck();
      if (zu && zu->isVisible()) zu->close();
      QTest::qWait(0);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (dock.isVisible()) {
      befund.Dock = true;
      befund.Fenster = Name(dock);
      befund.Sichtbar = 1;
      dock.hide();
    }
    QApplication::processEvents();
    warnungen();
    return befund;
  }

  // Whether the X server's keyboard focus is (or comes back to) the main
  // window: without a window manager nothing but the program gives it back,
  // and keys would go to whatever window lies under the pointer.
  bool XFokusZurueck() {
    const unsigned long haupt = fenster->winId();
    return QTest::qWaitFor([this, haupt] { return tasten_.Fokus() == haupt; }, int(testsupport::kFrist.count()));
  }

  // Clicks every command of the menus that the state leaves enabled and
  // checks what each did; "Neuer Fahrplan", which leaves an empty
  // timetable, only with `neuerFahrplan`.
  void AllesAnklicken(const std::string& zustand, bool neuerFahrplan) {
    SCOPED_TRACE(zustand);
    std::vector<QAction*> befehle, zuletzt;
    for (QAction* titel : fenster->menuBar()->actions())
      if (titel->menu()) Sammeln(*titel->menu(), befehle);
    for (const std::string& n : kZuletzt)
      for (auto it = befehle.begin(); it != befehle.end(); ++it)
        if ((*it)->objectName().toStdString() == n) {
          zuletzt.push_back(*it);
          befehle.erase(it);
          break;
        }
    ASSERT_EQ(zuletzt.size(), kZuletzt.size());
    befehle.insert(befehle.end(), zuletzt.begin(), zuletzt.end());
    for (QAction* a : befehle) {
      const std::string name = a->objectName().toStdString();
      if (!a->isVisible() || FuehrtInDieFahrt(*a)) continue;
      if (const THauptfensterAktion* eintrag = HauptfensterAktion(name)) {
        EXPECT_EQ(a->isEnabled(), AktionFreigegeben(*eintrag, fenster->Sitzung.Laufzustand)) << name;
      }
      if (!a->isEnabled() || (name == "Action_Fahrplan_Neu" && !neuerFahrplan)) continue;
      const double beginn = Jetzt();
      const TBefund b = Ausfuehren(*a, zustand);
      const bool eigenes = !b.Fenster.empty() && !b.Dock;
      std::printf("%-12s %-40s %-28s seen %.2f, menu seen %.2f%s%s%s%s (%.1f s)\n", zustand.c_str(), name.c_str(),
                  b.Fenster.c_str(), b.Sichtbar, b.MenueSichtbar, !eigenes ? "" : b.Passt ? ", fits" : ", beyond the screen",
                  !eigenes ? "" : b.MitEscZu ? ", Esc closed it" : ", Esc did not close it",
                  !eigenes ? "" : b.XZurueck ? ", keyboard back" : ", keyboard NOT back", b.Gesperrt ? ", modal" : "",
                  Jetzt() - beginn);
      std::fflush(stdout);
      if (kOhneFenster.count(name)) {
        EXPECT_TRUE(b.Fenster.empty()) << name << " opened " << b.Fenster;
        continue;
      }
      EXPECT_FALSE(b.Fenster.empty()) << name << " opened nothing";
      EXPECT_GT(b.Sichtbar, 0.97) << name << ": " << b.Fenster << " is not seen";
      // The train-protection commands outside a run say why they do nothing.
      if (name == "Action_Hilfe_LZBAnfang" || name == "Action_Hilfe_LZBEnde") {
        const TMeldungsListe& liste = fenster->ListBoxIconMeldungen->Meldungen();
        EXPECT_TRUE(b.Dock) << name << " said nothing";
        EXPECT_TRUE(liste.Anzahl() > 0 && liste.Zeile(0).find("nur während einer Fahrt") != std::string::npos)
            << name << ": " << (liste.Anzahl() ? liste.Zeile(0) : "");
      }
      if (b.Dock) continue;
      // The main menu stays in sight, and usable beside a window that is no dialog.
      EXPECT_GT(b.MenueSichtbar, 0.97) << name << ": " << b.Fenster << " covers the main menu";
      EXPECT_FALSE(b.Gesperrt) << name << ": " << b.Fenster << " locks the main window";
      EXPECT_TRUE(b.Passt) << name << ": " << b.Fenster << " reaches beyond the screen";
      EXPECT_TRUE(b.MitEscZu) << name << ": Esc did not close " << b.Fenster;
      if (!b.Modal) {
        EXPECT_TRUE(b.Zurueck) << name << ": the main window did not get the keyboard back from " << b.Fenster;
      }
      // Nothing asked on closing, nothing warned of: a layout of a device not
      // attached (the serial desk's) is no damaged file.
      EXPECT_LE(b.Modale, 1) << name << ": " << b.Fenster << " asked something on closing";
      if (name != "Action_Hilfe_LZBAnfang" && name != "Action_Hilfe_LZBEnde") {
        EXPECT_EQ(b.Warnungen, "") << name;
      }
      EXPECT_TRUE(b.XZurueck) << name << ": the X keyboard focus did not go back to the main window from "
                              << b.Fenster << " (it is on " << tasten_.Fokus() << ")";
    }
    // The run object holds the route, the interlocking and the timetable the main window holds.
    const TRovu3Grafik& g = *fenster->Grafik();
    EXPECT_EQ(g.Strecke, fenster->Sitzung.Strecke.get());
    EXPECT_EQ(g.Steuerung->Strecke, fenster->Sitzung.Strecke.get());
    EXPECT_EQ(g.Stellwerke, fenster->Sitzung.Stellwerke.get());
    EXPECT_EQ(g.Fahrplan, fenster->Sitzung.Fahrplan.get());
  }

  // A run of RB 2701 from the main window: chosen with a click, started from
  // the menu, a time jump until the train is placed; once the train is on the track in the player's hands and its
  // welcome page is read and closed, `imLauf` runs with the main window
  // active, and ends the run.
  void Fahren(const std::function<void(TZug&)>& imLauf) {
    Klicken(QStringLiteral("RB 2701"));
    ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandZugGewaehlt);
    TZug* rb = fenster->Sitzung.GewaehlterZug();
    ASSERT_NE(rb, nullptr);
    testsupport::FahrtAblauf ablauf([this] { fenster->Grafik()->Steuerung->BeendenAnfordern(); });
    ablauf.Wenn("im Lauf", [this] { return fenster->Aktion("Action_Simulation_Zeitsprung")->isEnabled(); },
                [this] { MenueKlicken(*fenster->Aktion("Action_Simulation_Zeitsprung")); })
        .Wenn("Zug aufgegleist", [rb] { return rb->Aufgegleist() && rb->Spielerzug; },
              [this] {
                if (Steuerung().Zeitsprung) MenueKlicken(*fenster->Aktion("Action_Simulation_Zeitsprung"));
              })
        .Wenn("Befehl gezeigt", [this] { return befehl->isVisible(); },
              [this] { LinkKlicken(*befehl->Browser, "Schließen"); })
        .Wenn("Befehl geschlossen", [this] { return !befehl->isVisible(); }, [this] { fenster->activateWindow(); })
        .Wenn("Hauptfenster aktiv", [this] { return QApplication::activeWindow() == fenster.get(); },
              [rb, imLauf] { imLauf(*rb); });
    ablauf.Starten();
    MenueKlicken(*fenster->Aktion("Action_Simulation_Start"));
    EXPECT_TRUE(ablauf.Fertig());
    ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
  }

  std::unique_ptr<TFormRovuNetzwerk> netzwerk_;
  std::string wm_;
  TXTasten tasten_;
  // The settings dialog's maker, as it was before the test.
  testsupport::GlobalSetzen<TSimEinstellungen::TSimDialogFabrik> dialogFabrik_{TSimEinstellungen::SimDialogFabrik,
                                                                                TSimEinstellungen::SimDialogFabrik};
};

TEST_F(Menue, EveryCommandOpensItsWindowInEveryStateAUserReaches) {
  AllesAnklicken("frisch", true);

  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  // A run ended with Esc, pressed on the X server after a look into a menu:
  // the first Esc closes the menu, the second ends the run.
  QMenu* simulation = fenster->findChild<QMenu*>(QStringLiteral("Menu_Simulation"));
  ASSERT_NE(simulation, nullptr);
  testsupport::FahrtAblauf menueEsc([this] { fenster->Grafik()->Steuerung->BeendenAnfordern(); });
  menueEsc.Wenn("Menü offen", [simulation] { return simulation->isVisible(); }, [this] { tasten_.Tippen("Escape", 0.1); })
      .Wenn("Menü zu", [simulation] { return !simulation->isVisible(); },
            [this] { QTimer::singleShot(500, [this] { tasten_.Tippen("Escape", 0.1); }); })
      .Wenn("Ende angefordert",
            [this] {
              return fenster->Sitzung.Laufzustand == LaufzustandBeendet || Steuerung().BeendenAngefordert();
            },
            [] {}, 60);
  Fahren([this, simulation, &menueEsc](TZug&) {
    QMenuBar& leiste = *fenster->menuBar();
    QTest::mouseClick(&leiste, Qt::LeftButton, {}, leiste.actionGeometry(simulation->menuAction()).center());
    menueEsc.Starten();
  });
  QTest::qWait(100);
  EXPECT_TRUE(menueEsc.Fertig());
  AllesAnklicken("nach_esc", false);
  // The last command was the timetable editor, closed with Esc.
  AllesAnklicken("nach_editor", false);

  // A run that finished: the train's end shows the results, which the user
  // closes with Esc once they have the keyboard; the main window has it again.
  bool ergebnis = false;
  double gedrueckt = 0;
  QTimer ergebnisSchliessen;
  QObject::connect(&ergebnisSchliessen, &QTimer::timeout, [&] {
    auto* m = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget());
    if (!m || !m->isVisible() || QApplication::activeWindow() != m || Jetzt() - gedrueckt < 1) return;
    ergebnis = true;
    gedrueckt = Jetzt();
    tasten_.Tippen("Escape", 0.1);
  });
  ergebnisSchliessen.start(50);
  // LZB-Anfang during the run of a train without LZB says why it does nothing.
  std::string ohneLzb;
  Fahren([this, &ohneLzb](TZug& rb) {
    testsupport::MeldungsMitschnitt meldungen;
    fenster->Aktion("Action_Hilfe_LZBAnfang")->trigger();
    for (const auto& m : meldungen.Eintraege()) ohneLzb += m.text + "\n";
    rb.FahrtBeenden();
  });
  EXPECT_NE(ohneLzb.find("keine LZB"), std::string::npos) << ohneLzb;
  ergebnisSchliessen.stop();
  EXPECT_TRUE(ergebnis) << "the finished run showed no results";
  EXPECT_TRUE(XFokusZurueck()) << "the X keyboard focus did not go back to the main window from the results";
  AllesAnklicken("nach_fahrt", true);

  // The timetable loaded again from the list of recent ones.
  MenueKlicken(*fenster->Aktion("Action_Recent_Fahrplan_0"));
  ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandFahrplanGeladen);
  AllesAnklicken("neu_geladen", true);
}

// The title and menu bar of the main window `w`, where the screen shows them.
QRect Leiste(const QMainWindow& w) {
  QRect r = w.frameGeometry();
  const QWidget* menue = w.menuWidget();
  if (menue && menue->isVisible()) r.setBottom(menue->mapToGlobal(QPoint(0, menue->height() - 1)).y());
  return r;
}

// Two modal windows opened where the default would put them over a menu:
// the landscape editor's "ls3-Datei bearbeiten" (it stood at 0,0 over the main
// menu) and the results (their top edge lay in the menu bar). Each leaves the
// main window's title and menu bar in sight, lies within the screen, and is
// closed with Esc pressed on the X server.
TEST_F(Menue, TheLandscapeFileDialogAndTheResultsLeaveTheMenusInSight) {
  MenueKlicken(*fenster->Aktion("Action_Editor_Landschaft"));
  QPointer<TFormLandschaftEditor> editor = fenster->findChild<TFormLandschaftEditor*>();
  ASSERT_FALSE(editor.isNull());
  ASSERT_TRUE(editor->DateiOeffnen(Datenverzeichnis + "Fahrzeuge/Demo/Reisezugwagen.ls3"));
  const auto ansehen = [this](const std::function<void()>& oeffnen, const std::string& bild) {
    QRect platz;
    QTimer waechter;
    double seit = Jetzt();
    QObject::connect(&waechter, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible() || !m->windowHandle() || !m->windowHandle()->isExposed()) return;
      if (QApplication::activeWindow() != m && Jetzt() - seit < testsupport::FahrtAblauf::kGrenze) return;
      if (platz.isNull()) {
        platz = m->frameGeometry();
        const QImage schirm = Bildschirm();
        Festhalten(schirm, *m, bild);
        seit = Jetzt();
        tasten_.Tippen("Escape", 0.1);
      } else if (Jetzt() - seit > testsupport::FahrtAblauf::kGrenze) {
        ADD_FAILURE() << bild << ": Esc did not close it";
        m->close();
      }
    });
    waechter.start(50);
    oeffnen();
    return platz;
  };
  const QRect eigenschaften =
      ansehen([&editor] { editor->findChild<QAction*>(QStringLiteral("ActionEigenschaften"))->trigger(); },
              "ls3_bearbeiten");
  const QRect ergebnis = ansehen([this] { fenster->Aktion("Action_Hilfe_Ergebnis")->trigger(); }, "ergebnis");
  const QRect schirm = fenster->screen()->availableGeometry();
  for (const auto& [name, platz] : {std::pair{"ls3-Datei bearbeiten", eigenschaften}, std::pair{"Ergebnis", ergebnis}}) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(platz.isNull()) << "not shown";
    const auto text = [](const QRect& r) {
      return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
             std::to_string(r.height());
    };
    EXPECT_FALSE(platz.intersects(Leiste(*fenster))) << text(platz) << " over the main menu " << text(Leiste(*fenster));
    EXPECT_TRUE(schirm.contains(platz)) << text(platz) << " beyond the screen " << text(schirm);
  }
  editor->close();
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The train list: each click shows that train's consist and times on the
// right, before a run and after it. After a run Start starts the train
// driven again, or the one clicked since, the details still showing it.
TEST_F(Menue, TheDetailsAndStartFollowTheTrainClickedBeforeAndAfterARun) {
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  // The pane's first line names the train; the screen shows the pane.
  const auto zeigt = [this](const std::string& zug, const std::string& bild) {
    const std::string text = fenster->WebBrowserInfo->toPlainText().toStdString();
    QImage schirm;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          schirm = Bildschirm();
          return Sichtbar(schirm, *fenster->WebBrowserInfo) > 0.97;
        },
        int(testsupport::kFrist.count())))
        << "the screen does not show the pane as it is";
    Festhalten(schirm, *fenster, bild);
    return text.rfind(zug, 0) == 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << text.substr(0, 80);
  };
  for (const char* zug : {"RB 2701", "RB 2705", "VT 2803"}) {
    Klicken(QString::fromUtf8(zug));
    EXPECT_TRUE(zeigt(zug, std::string("vorher_") + zug)) << "clicked " << zug;
  }

  // RB 2701's run, to its end with the results.
  QTimer ergebnisSchliessen;
  QObject::connect(&ergebnisSchliessen, &QTimer::timeout, [] {
    if (auto* m = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget()); m && m->isVisible())
      QTest::keyClick(m, Qt::Key_Escape);
  });
  ergebnisSchliessen.start(50);
  Fahren([](TZug& rb) { rb.FahrtBeenden(); });
  ergebnisSchliessen.stop();

  // Start from the menu: the name of the train driven in the run it starts; the run is ended at once.
  const auto starten = [this] {
    std::string gefahren;
    testsupport::FahrtAblauf ablauf([this] { fenster->Grafik()->Steuerung->BeendenAnfordern(); });
    ablauf.Wenn("im Lauf", [this] { return fenster->Aktion("Action_Simulation_Zeitsprung")->isEnabled(); }, [] {})
        .Wenn("Zug übernommen", [this] { return Steuerung().Spielerzug() != nullptr; },
              [&] {
                gefahren = Steuerung().Spielerzug()->Zugname();
                MenueKlicken(*fenster->Aktion("Action_Simulation_Ende"));
              });
    ablauf.Starten();
    MenueKlicken(*fenster->Aktion("Action_Simulation_Start"));
    EXPECT_TRUE(ablauf.Fertig());
    EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
    return gefahren;
  };
  // Without another click the train driven starts again.
  EXPECT_EQ(starten(), "RB 2701");
  for (const char* zug : {"RB 2705", "VT 2803", "GZ 4712"}) {
    Klicken(QString::fromUtf8(zug));
    EXPECT_TRUE(zeigt(zug, std::string("nachher_") + zug)) << "clicked " << zug;
  }
  // The clicked train is the one driven.
  EXPECT_EQ(starten(), "GZ 4712");
  EXPECT_TRUE(zeigt("GZ 4712", "nach_start"));
}

// What a modal window asked while a command ran: a file dialog is answered
// by typing the file's whole name and Return, a box is read and answered
// with Return (its default button).
struct TAntworten {
  explicit TAntworten(const std::filesystem::path& datei) {
    waechter.setInterval(50);
    QObject::connect(&waechter, &QTimer::timeout, [this, datei] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible()) return;
      if (auto* d = qobject_cast<QFileDialog*>(m)) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Once more when it is still there a while later.
        if (!name || (d == getippt && Jetzt() - seit < 2)) return;
        // Typed only once the dialog has the keyboard and the name field
        // the focus, as a person types: a name put into a field without it
        // is replaced by the dialog's own choice of the earlier file when
        // its folder's listing comes in, and the Return then opens that.
        if (QApplication::activeWindow() != d) {
          d->activateWindow();
          return;
        }
        name->setFocus();
        if (!name->hasFocus()) return;
        getippt = d;
        seit = Jetzt();
        // The whole name at once, as pasted: typed letter by letter, the
        // name field's completion list would take the Return.
        name->setText(QString::fromStdString(datei.string()));
        QTest::keyClick(name, Qt::Key_Return);
      } else if (auto* b = qobject_cast<QMessageBox*>(m)) {
        if (b == gelesen) return;
        gelesen = b;
        Boxen.push_back(b->text().toStdString());
        StandardNein.push_back(b->defaultButton() && b->defaultButton() == b->button(QMessageBox::No));
        QTest::keyClick(b, Qt::Key_Return);
      }
    });
    waechter.start();
  }
  QTimer waechter;
  QPointer<QWidget> getippt, gelesen;
  double seit = 0;
  std::vector<std::string> Boxen;
  std::vector<bool> StandardNein;
};

// The vehicle and the cab editor, opened from the menu as a user does: the
// file typed into the file dialog, a value changed on its page and taken
// over, the window asked to close before the save (it asks, "No" the
// default), saved, closed with Esc and opened again, which shows the value.
// The vehicle pages open the files they name in their editor. A damaged
// file is refused in a box, or, read only in part, says so in the title
// and is not written over when its save question is answered with the
// default. Each window is seen whole on the screen (kept as artefacts).
TEST_F(Menue, TheVehicleAndCabEditorsOpenFromTheMenuSaveAChangeAndRefuseADamagedFile) {
  namespace fs = std::filesystem;
  const fs::path demo = fs::path(Datenverzeichnis) / "Fahrzeuge" / "Demo";
  // The editor window that the command opened, seen on the screen.
  const auto offen = [this](const std::string& bild, const QString& datei) -> QWidget* {
    QWidget* neu = nullptr;
    const bool gesehen = QTest::qWaitFor(
        [&] {
          neu = nullptr;
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != fenster.get() && w->windowTitle().contains(datei)) neu = w;
          if (!neu || !neu->windowHandle() || !neu->windowHandle()->isExposed()) return false;
          const QImage schirm = Bildschirm();
          if (Sichtbar(schirm, *neu) < 0.97) return false;
          Festhalten(schirm, *neu, bild);
          return true;
        },
        int(testsupport::FahrtAblauf::kGrenze * 1000));
    EXPECT_TRUE(gesehen) << bild;
    // Room for its tree, picture and pages, also beside or over other editors.
    if (gesehen) {
      EXPECT_GE(neu->height(), std::min(600, neu->screen()->availableGeometry().height())) << bild;
    }
    return gesehen ? neu : nullptr;
  };
  const auto oeffnen = [&](const char* aktion, const fs::path& datei, TAntworten* antworten = nullptr) {
    std::optional<TAntworten> eigene;
    if (!antworten) antworten = &eigene.emplace(datei);
    ASSERT_NE(fenster->Aktion(aktion), nullptr) << aktion;
    MenueKlicken(*fenster->Aktion(aktion));
    antworten->waechter.stop();
  };
  const auto klicken = [](QWidget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  };
  // A click on the tree node whose caption starts with `anfang`.
  const auto knoten = [](QTreeWidget& baum, const QString& anfang) {
    const auto treffer = baum.findItems(anfang, Qt::MatchStartsWith | Qt::MatchRecursive);
    if (treffer.isEmpty()) return false;
    baum.scrollToItem(treffer.front());
    QTest::mouseClick(baum.viewport(), Qt::LeftButton, {}, baum.visualItemRect(treffer.front()).center());
    return baum.currentItem() == treffer.front();
  };
  const auto tippen = [](QWidget& seiten, const char* feld, const QString& text) {
    QLineEdit* e = seiten.findChild<QLineEdit*>(QString::fromUtf8(feld));
    ASSERT_NE(e, nullptr) << feld;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
  };
  const auto uebernehmen = [&](QTabWidget& seiten) {
    for (QPushButton* b : seiten.currentWidget()->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Übernehmen")) return klicken(b);
    ADD_FAILURE() << "no \"Übernehmen\"";
  };
  const auto speichernKnopf = [](QWidget& editor) {
    for (QPushButton* b : editor.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Speichern")) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  // Esc in the window, where the focus is; true when it went. A box it
  // brings is answered with its default and given back; none is expected
  // unless `boxen` asks for them.
  const auto esc = [](QWidget* editor, TAntworten* boxen = nullptr) {
    QPointer<QWidget> w(editor);
    TAntworten eigene({});
    QWidget* ziel = QApplication::focusWidget() && editor->isAncestorOf(QApplication::focusWidget())
                        ? QApplication::focusWidget()
                        : editor;
    QTest::keyClick(ziel, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool zu = QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 2000);
    eigene.waechter.stop();
    if (boxen) {
      boxen->Boxen = eigene.Boxen;
      boxen->StandardNein = eigene.StandardNein;
    } else {
      EXPECT_TRUE(eigene.Boxen.empty()) << eigene.Boxen.front();
    }
    return zu;
  };

  struct TFall {
    const char* aktion;
    const char* datei;
    const char* knoten;  // the node whose page is changed
    const char* feld;
    const char* wert;
    const char* gespeichert;  // as the file holds it then
  };
  const TFall faelle[] = {
      {"Action_Editor_Fahrzeug", "Elektrolok.fzg", "Grunddaten", "Masse [t]", "85", "Masse=\"85000\""},
      {"Action_Editor_Fuehrerstand", "Elektrolok.ftd", "Sander", "Bezeichnung", "Sandstreuer",
       "FktName=\"Sandstreuer\""},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.datei);
    const std::string kurz = f.datei;
    const fs::path datei = demo / f.datei;
    const std::string vorher = testsupport::readFile(datei);
    oeffnen(f.aktion, datei);
    QWidget* editor = offen(kurz + "_geoeffnet", QString("Fahrzeuge/Demo/") + f.datei);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->windowTitle().endsWith(QString("Fahrzeuge/Demo/") + f.datei)) << editor->windowTitle().toStdString();
    auto* baum = editor->findChild<QTreeWidget*>();
    auto* seiten = editor->findChild<QTabWidget*>();
    ASSERT_TRUE(baum && seiten);
    // The file, as the program shows names.
    EXPECT_EQ(baum->topLevelItem(0)->text(0), QString("Fahrzeuge/Demo/") + f.datei);
    ASSERT_TRUE(knoten(*baum, QString::fromUtf8(f.knoten)));
    tippen(*seiten, f.feld, QString::fromUtf8(f.wert));
    uebernehmen(*seiten);
    // Not saved yet: Esc asks, and the default keeps the window.
    {
      TAntworten antworten({});
      antworten.waechter.stop();
      EXPECT_FALSE(esc(editor, &antworten));
      ASSERT_EQ(antworten.Boxen.size(), 1u);
      EXPECT_NE(antworten.Boxen[0].find("nicht gespeichert"), std::string::npos) << antworten.Boxen[0];
      EXPECT_TRUE(antworten.StandardNein[0]);
    }
    EXPECT_EQ(testsupport::readFile(datei), vorher);
    klicken(speichernKnopf(*editor));
    EXPECT_NE(testsupport::readFile(datei).find(f.gespeichert), std::string::npos);
    EXPECT_TRUE(esc(editor)) << "Esc did not close the saved editor";

    oeffnen(f.aktion, datei);
    editor = offen(kurz + "_wieder", QString("Fahrzeuge/Demo/") + f.datei);
    ASSERT_NE(editor, nullptr);
    baum = editor->findChild<QTreeWidget*>();
    seiten = editor->findChild<QTabWidget*>();
    const QString wert = QString::fromUtf8(f.wert);
    if (std::string(f.feld) == "Bezeichnung") {
      EXPECT_TRUE(knoten(*baum, wert)) << "the node is not named anew";
    } else {
      ASSERT_TRUE(knoten(*baum, QString::fromUtf8(f.knoten)));
      auto* e = seiten->findChild<QLineEdit*>(QString::fromUtf8(f.feld));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->text().toDouble(), wert.toDouble()) << e->text().toStdString();
    }
    EXPECT_TRUE(esc(editor));
  }

  // The vehicle pages: a variant's cab and an external vehicle file open in their editors.
  oeffnen("Action_Editor_Fahrzeug", demo / "Reisezugwagen.fzg");
  QWidget* wagen = offen("Reisezugwagen", "Fahrzeuge/Demo/Reisezugwagen.fzg");
  ASSERT_NE(wagen, nullptr);
  auto* wagenBaum = wagen->findChild<QTreeWidget*>();
  ASSERT_TRUE(knoten(*wagenBaum, QStringLiteral("Variante")));
  // The variant's caption names it whole, however long.
  const QTreeWidgetItem* variante = wagenBaum->currentItem();
  EXPECT_GE(wagenBaum->visualItemRect(variante).width(), wagenBaum->fontMetrics().horizontalAdvance(variante->text(0)))
      << variante->text(0).toStdString();
  // The pop-up menu of the variant's grid of external files, on its first file.
  auto* gitter = wagen->findChild<QTableWidget*>(QStringLiteral("Externe Dateien"));
  ASSERT_NE(gitter, nullptr);
  const QPoint zelle = gitter->visualRect(gitter->model()->index(1, 1)).center();
  QTest::mouseClick(gitter->viewport(), Qt::LeftButton, {}, zelle);
  QContextMenuEvent rechts(QContextMenuEvent::Mouse, zelle, gitter->viewport()->mapToGlobal(zelle));
  QApplication::sendEvent(gitter->viewport(), &rechts);
  QMenu* menue = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menue && menue->isVisible();
  }, int(testsupport::kFrist.count())));
  QAction* imEditor = nullptr;
  for (QAction* a : menue->actions())
    if (a->text() == QStringLiteral("Datei im Editor öffnen")) imEditor = a;
  ASSERT_NE(imEditor, nullptr);
  QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(imEditor).center());
  QWidget* extern_ = offen("Rollgeraeusch", "Fahrzeuge/Demo/Rollgeraeusch.fzg");
  ASSERT_NE(extern_, nullptr);
  EXPECT_TRUE(extern_->windowTitle().endsWith("Fahrzeuge/Demo/Rollgeraeusch.fzg")) << extern_->windowTitle().toStdString();
  EXPECT_TRUE(esc(extern_));
  EXPECT_TRUE(esc(wagen));
  oeffnen("Action_Editor_Fahrzeug", demo / "Elektrolok.fzg");
  QWidget* lok = offen("Elektrolok_Variante", "Fahrzeuge/Demo/Elektrolok.fzg");
  ASSERT_NE(lok, nullptr);
  ASSERT_TRUE(knoten(*lok->findChild<QTreeWidget*>(), QStringLiteral("Variante")));
  klicken(lok->findChild<QPushButton*>(QStringLiteral("Führerstand bearbeiten...")));
  QWidget* fst = offen("Elektrolok_Fuehrerstand", "Fahrzeuge/Demo/Elektrolok.ftd");
  ASSERT_NE(fst, nullptr);
  EXPECT_TRUE(fst->windowTitle().endsWith("Fahrzeuge/Demo/Elektrolok.ftd")) << fst->windowTitle().toStdString();
  EXPECT_TRUE(esc(fst));
  EXPECT_TRUE(esc(lok));

  // Damaged files: refused in a box, or, read in part, not written over unasked.
  struct TSchaden {
    const char* name;
    std::function<std::string(const std::string&)> anrichten;
    bool abgelehnt;  // no editor opens
  };
  const TSchaden schaeden[] = {
      {"leer", [](const std::string&) { return std::string(); }, true},
      {"abgeschnitten", [](const std::string& t) { return t.substr(0, t.size() / 2); }, false},
      {"Wurzel_umbenannt",
       [](std::string t) {
         t.replace(t.find("<Rovu>"), 6, "<Rovo>");
         t.replace(t.find("</Rovu>"), 7, "</Rovo>");
         return t;
       },
       true},
  };
  for (const TFall& f : faelle) {
    const fs::path datei = demo / f.datei;
    const std::string ganz = testsupport::readFile(datei);
    for (const TSchaden& s : schaeden) {
      SCOPED_TRACE(std::string(f.datei) + " " + s.name);
      std::ofstream(datei, std::ios::binary | std::ios::trunc) << s.anrichten(ganz);
      const std::string beschaedigt = testsupport::readFile(datei);
      TAntworten antworten(datei);
      const QWidgetList oben = QApplication::topLevelWidgets();
      const std::set<QWidget*> vorher(oben.begin(), oben.end());
      oeffnen(f.aktion, datei, &antworten);
      if (s.abgelehnt) {
        ASSERT_EQ(antworten.Boxen.size(), 1u);
        EXPECT_NE(antworten.Boxen[0].find("konnte nicht geladen werden"), std::string::npos) << antworten.Boxen[0];
        for (QWidget* w : QApplication::topLevelWidgets())
          EXPECT_FALSE(w->isVisible() && !vorher.count(w)) << w->windowTitle().toStdString();
      } else {
        EXPECT_TRUE(antworten.Boxen.empty());
        QWidget* editor = offen(std::string(f.datei) + "_" + s.name, QString("Fahrzeuge/Demo/") + f.datei);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->windowTitle().contains("beschädigt")) << editor->windowTitle().toStdString();
        TAntworten frage({});
        klicken(speichernKnopf(*editor));
        frage.waechter.stop();
        ASSERT_EQ(frage.Boxen.size(), 1u);
        EXPECT_NE(frage.Boxen[0].find("beschädigt"), std::string::npos) << frage.Boxen[0];
        EXPECT_TRUE(frage.StandardNein[0]);
        EXPECT_TRUE(esc(editor));
      }
      EXPECT_EQ(testsupport::readFile(datei), beschaedigt) << "written over";
    }
    std::ofstream(datei, std::ios::binary | std::ios::trunc) << ganz;
  }
}

}  // namespace

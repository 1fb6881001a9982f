// RB 2705, the LZB train, driven by the autopilot through the real window
// under Xvfb with keys pressed on the X server (XTest): started from the main
// window, F4 until it is on the track and may go, F3 for the autopilot, F1
// for time lapse; the computer drives it through the LZB section to Suedtal
// without a forced braking. The results window that opens there shows the
// energy the computer's traction used and that the autopilot drove the run,
// which stays out of the best list. Pictures of the arrival and of both pages
// of the results window are kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Artefakt.h"
#include "Bildschirm.h"
#include "LaufFenster.h"
#include "XTasten.h"
#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/ErgebnisForm.h"

namespace {

double Sekundenuhr() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class AutopilotFahrt : public testsupport::LaufFensterTest {
 protected:
  void SetUp() override {
    FensterAufbauen(QSize(1000, 600));
    // One sample a pixel, as on the journeys: no check here reads the
    // smoothed edges the software renderer pays four samples for.
    SimEinstellungen->Multisampling = 0;
    TTastatur& tastatur = *eingabe->Verwaltung.Tastatur;
    ASSERT_EQ(tastatur.LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr), 0u);
  }

  // What the results window showed on its best-list page.
  struct Ergebnisseite {
    bool gezeigt = false;
    std::string verbrauch, anteil;
    bool anteilSichtbar = false, speichernMoeglich = true;
  };

  // Reads the results window once it shows: both pages as pictures, the
  // best-list page's texts; then closes it.
  bool ErgebnisLesen(Ergebnisseite& e) {
    auto* f = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget());
    if (!f || !f->isVisible() || !QTest::qWaitForWindowExposed(f, 30000)) return false;
    auto* seiten = f->findChild<QTabWidget*>();
    for (int i = 0; seiten && i < seiten->count(); ++i) {
      seiten->setCurrentIndex(i);
      f->repaint();
      QApplication::processEvents();
      f->screen()->grabWindow(f->winId()).toImage().save(
          QString::fromStdString(testsupport::Artefakt(Name("ergebnis" + std::to_string(i))).string()));
    }
    e.gezeigt = true;
    e.verbrauch = f->findChild<QLabel*>(QStringLiteral("LabelEnergieverbrauch"))->text().toStdString();
    auto* anteil = f->findChild<QLabel*>(QStringLiteral("LabelComputeranteil"));
    e.anteilSichtbar = anteil && !anteil->isHidden();
    if (anteil) e.anteil = anteil->text().toStdString();
    e.speichernMoeglich = f->findChild<QPushButton*>(QStringLiteral("BitBtnErgebnisSpeichern"))->isEnabled();
    f->accept();
    return true;
  }

  // The pictures of the run with a window manager apart from those without.
  static std::string Name(const std::string& was) {
    const std::string wm = testsupport::Fensterverwaltung();
    return "autopilot_rb2705" + (wm.empty() ? std::string() : "_" + wm) + "_" + was + ".png";
  }

  TXTasten tasten_;
};

TEST_F(AutopilotFahrt, RB2705RunsToSuedtalUnderTheLZBWithoutAForcedBrakingAndItsResultIsTheComputers) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real window system";
  ASSERT_TRUE(tasten_.Bereit()) << "no X display for XTest";
  if (testsupport::Fensterverwaltung() == "fehlt") GTEST_SKIP() << "the window manager could not start";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB 2705"));
  TZug* z = fenster->Sitzung.GewaehlterZug();
  ASSERT_NE(z, nullptr);
  Ergebnisseite seite;
  bool amZiel = false;
  const double beginn = Sekundenuhr();
  // The key pressed last, what it should bring about and until when: a key
  // lost on a loaded machine is pressed again.
  std::function<bool()> wirkung;
  double frist = 0;
  const auto tippen = [&](const char* taste, std::function<bool()> w) {
    EXPECT_TRUE(tasten_.Tippen(taste, 0.1));
    wirkung = std::move(w);
    frist = Sekundenuhr() + 10;
  };
  QTimer fahrer;
  fahrer.setInterval(20);
  QObject::connect(&fahrer, &QTimer::timeout, [&] {
    if (Sekundenuhr() - beginn > 1200) {
      ADD_FAILURE() << "RB 2705 did not reach Suedtal: " << z->Weg << " m";
      Steuerung().BeendenAnfordern();
      return;
    }
    // The results window opens as the train ends its run.
    if (z->Beendet && !amZiel) {
      Aufnahme(Name("ziel"));
      amZiel = true;
    }
    if (ErgebnisLesen(seite) || z->Beendet) return;
    if (!fenster->Aktion("Action_Simulation_Ende")->isEnabled()) return;
    if (befehl->isVisible()) {
      LinkKlicken(*befehl->Browser, "Schließen");
      return;
    }
    if (!fenster->isActiveWindow()) {
      fenster->activateWindow();
      return;
    }
    if (wirkung && !wirkung() && Sekundenuhr() < frist) return;
    wirkung = nullptr;
    TSpielSteuerung& st = Steuerung();
    if (!z->Aufgegleist() || st.Zeitsprung) {
      const bool an = st.Zeitsprung;
      if (!z->Aufgegleist() && an) return;
      tippen("F4", [&st, an] { return st.Zeitsprung != an; });
    } else if (st.Ansichtsart() == AnsichtFuehrerstand && z->Zustand == ZugSpieler) {
      tippen("F3", [z] { return z->Zustand != ZugSpieler; });
    } else if (z->Zustand != ZugSpieler && !st.Zeitraffer) {
      tippen("F1", [&st] { return st.Zeitraffer; });
    }
  });
  fahrer.start();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  fahrer.stop();

  ASSERT_TRUE(amZiel);
  std::vector<std::string> bremsungen;
  bool lzb = false;
  for (const auto& e : z->Fahrtenschreiber->Eintraege) {
    if (e->FahrtTyp == FahrtTypZwangsbremsung || e->FahrtTyp == FahrtTypSifa) bremsungen.push_back(e->FahrtText);
    lzb = lzb || (e->FahrtWeg > 0 && e->FahrtspZugsicherung > 0 && e->FahrtspZugsicherung < 130 / 3.6f);
  }
  EXPECT_EQ(bremsungen, std::vector<std::string>{});
  EXPECT_TRUE(lzb) << "no supervised speed in the recorder: the LZB never guided the train";
  std::printf("---- RB 2705 by the autopilot: results window %s, \"%s\", \"%s\"\n", seite.gezeigt ? "shown" : "not shown",
              seite.verbrauch.c_str(), seite.anteil.c_str());
  ASSERT_TRUE(seite.gezeigt);
  EXPECT_EQ(seite.verbrauch.find("0.0 kWh"), std::string::npos) << seite.verbrauch;
  EXPECT_GT(z->Fahrtenschreiber->Grunddaten.Energiebedarf, 1000.0) << "Wh";
  EXPECT_TRUE(seite.anteilSichtbar);
  EXPECT_NE(seite.anteil.find("Autopilot"), std::string::npos) << seite.anteil;
  EXPECT_FALSE(seite.speichernMoeglich);
}

}  // namespace

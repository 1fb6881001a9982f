// The end of a run at its last stop, whatever becomes of its results,
// through the real window under Xvfb with keys pressed on the X server
// (XTest): RB 2701 is started from the main window, brought onto the track
// with the time jump (F4), handed to the autopilot (F3) and run under time
// lapse (F1) to Suedtal, where its run ends. The results window opens by
// itself there and the run ends once it is read; with "Bewertung am Ende der
// Fahrt unterdrücken" ticked in the settings dialog no window comes, the
// run ends all the same, and the message list says so. Trainer stations,
// test clients speaking the wire format over a real socket, get what they
// asked for: the written orders (the demo's welcome page, byte for byte)
// and the run's results, each only when asked for, also when the run is
// ended with Esc and beside a busy processor; the results window shows what
// no station took, and the message list tells the driver where the results
// went once they have gone. The run stood at its last frame before, the
// clock running on, without a word; results were sent only from the run's
// cyclic send, and never when its last frame missed them or Esc ended it.
// After such a run a desk's start of the next train starts it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../network/AusbilderNachrichten.h"
#include "../../network/AusbilderStation.h"
#include "Artefakt.h"
#include "Bildanteile.h"
#include "Globale.h"
#include "LaufFenster.h"
#include "XTasten.h"
#include "foundation/RovuMeldungsliste.h"
#include "foundation/ui/ListBoxIcon.h"
#include "platform/thread/MainThreadQueue.h"
#include "foundation/ui/SimEinstellungenForm.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "platform/fs/DataPath.h"
#include "run/Bestenliste.h"
#include "run/Zug.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/ErgebnisForm.h"

namespace {

using testclient::AusbilderStation;

double Wanduhr() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr uint16_t kBefehl = 0x0012, kErgebnis = 0x0013;

class FahrtEnde : public testsupport::LaufFensterTest {
 protected:
  void SetUp() override {
    // The settings dialog the program body installs, made with the settings
    // when the main window first shows.
    TFormSimEinstellungen::AlsDialogEinsetzen();
    FensterAufbauen(QSize(1000, 600));
    // As in the program: what other threads hand to the main thread (the
    // send thread's word that the results went) runs in the event loop.
    HauptthreadPumpeEinrichten();
    TTastatur& tastatur = *eingabe->Verwaltung.Tastatur;
    ASSERT_EQ(tastatur.LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr), 0u);
  }
  void TearDown() override {
    stationen_.clear();
    pult_.reset();
    platform::MainThreadQueue::instance().setWakeup({});
    if (netz_) {
      netz_->Netzwerk.ServerStoppen();
      fenster->NetzwerkfensterSetzen(nullptr);
      netz_.reset();
    }
    LaufFensterTest::TearDown();
  }

  // What a run showed.
  struct Ergebnis {
    bool beendet = false;            // the train ended its run
    std::string bahnsteig;           // where it stood then
    double bisZumEnde = -1;          // s of wall time from the train's end to the end of the phase
    uint8_t laufzustand = 0;         // the main window's run state afterwards
    bool ergebnisfenster = false;    // the results window came by itself
    std::string ergebnistitel;
    bool befehlGezeigt = false;      // the order window showed the driver the welcome page
    bool zeitraffer = false;         // time lapse was on as the train ended its run
    bool zeitrafferHaken = false;    // Simulation ticked "Zeitraffer" after the run
    std::vector<std::string> meldungen;  // the message list afterwards, newest first
    QImage hauptfenster;                 // what the X server showed of the main window then
    QRect meldungsbereich;               // where the message list lies in it
  };

  // A server on a port of the system's choice, and one trainer station per
  // entry of `wuensche`, each asking for those outputs.
  void Stationen(const std::vector<std::vector<uint16_t>>& wuensche) {
    netz_ = std::make_unique<TFormRovuNetzwerk>(fenster.get());
    fenster->NetzwerkfensterSetzen(netz_.get());
    netz_->EditPort->setText("0");
    netz_->ServerStarten();
    ASSERT_TRUE(netz_->Netzwerk.ServerAktiv());
    for (size_t i = 0; i < wuensche.size(); ++i) {
      // A station that wants only the results hears nothing until the run's end.
      stationen_.push_back(std::make_unique<AusbilderStation>(netz_->Netzwerk.Port(), "Station" + std::to_string(i),
                                                              wuensche[i], std::chrono::minutes(30)));
      ASSERT_TRUE(testsupport::Warten([&] { return netz_->Netzwerk.ClientListe().size() == i + 1; }));
    }
  }

  // "Bewertung am Ende der Fahrt unterdrücken" ticked on the page Simulation
  // of the settings dialog, and the dialog closed with OK.
  void BewertungAbschalten() {
    bool getickt = false;
    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&] {
      auto* d = dynamic_cast<TFormSimEinstellungen*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible() || getickt) return;
      for (int i = 0; i < d->Seiten->count(); ++i)
        if (d->Seiten->tabText(i) == QStringLiteral("Simulation")) d->Seiten->setCurrentIndex(i);
      QCheckBox* haken = d->CheckBoxSimulation[4];
      ASSERT_TRUE(haken->text().startsWith(QStringLiteral("Bewertung am Ende der Fahrt unterdrücken")))
          << haken->text().toStdString();
      QTest::mouseClick(haken, Qt::LeftButton, {}, QPoint(8, haken->height() / 2));
      getickt = haken->isChecked();
      QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
    });
    warten.start(20);
    fenster->AktionAusfuehren("Action_Konfig_Einstellungen");
    EXPECT_TRUE(getickt);
    ASSERT_TRUE(SimEinstellungen->BewertungUnterdruecken);
  }

  // RB 2701 from the main window to its end: F4 until it is on the track,
  // the welcome page closed with its link where it shows, F3 for the
  // autopilot and F1 for time lapse once the cab shows, then nothing until
  // the run ends. Each key is pressed again only once it has not acted for
  // a while; the results window, when it comes, is read and closed.
  // `escNach`: Esc is pressed that many seconds after the autopilot took over.
  Ergebnis Fahren(const std::string& name, double escNach = -1) {
    Ergebnis e;
    double autopilotSeit = -1;
    fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
    Klicken(QStringLiteral("RB 2701"));
    TZug* z = fenster->Sitzung.GewaehlterZug();
    EXPECT_NE(z, nullptr);
    if (!z) return e;
    const double beginn = Wanduhr();
    double zugEnde = -1;
    bool geklickt = false;
    // The key last pressed: what it should bring about, and until when it may take.
    std::function<bool()> erwartet;
    double frist = 0;
    const auto tippen = [&](const char* taste, std::function<bool()> wirkung) {
      EXPECT_TRUE(tasten_.Tippen(taste, 0.1));
      erwartet = std::move(wirkung);
      frist = Wanduhr() + 10;
    };
    // After every frame: the train's end is seen in the frame it came in,
    // also when the run ends with that frame.
    TRovu3Grafik& grafik = *fenster->Grafik();
    const auto fortschritt = grafik.Ladefortschritt;
    grafik.Ladefortschritt = [&, fortschritt](int32_t prozent) {
      if (z->Beendet && zugEnde < 0) {
        zugEnde = Wanduhr();
        e.beendet = true;
        e.zeitraffer = Steuerung().Zeitraffer;
        bool links = false, rechts = false;
        z->BahnsteigAbfragen(links, rechts, e.bahnsteig);
        // What the driver sees as the run ends.
        Aufnahme(name + "_ziel.png");
      }
      if (fortschritt) fortschritt(prozent);
    };
    QTimer lenker;
    lenker.setInterval(20);
    QObject::connect(&lenker, &QTimer::timeout, [&] {
      const double jetzt = Wanduhr();
      if (jetzt - beginn > kGrenze || (zugEnde > 0 && jetzt - zugEnde > kBisZumEnde)) {
        if (!abgebrochen_)
          ADD_FAILURE() << name << (zugEnde > 0 ? ": the run did not end at the train's last stop"
                                                : ": the train did not reach its last stop");
        abgebrochen_ = true;
        Steuerung().BeendenAnfordern();
        return;
      }
      if (auto* f = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget())) {
        if (!f->isVisible() || !QTest::qWaitForWindowExposed(f, 30000)) return;
        f->repaint();
        QApplication::processEvents();
        e.ergebnisfenster = true;
        e.ergebnistitel = f->windowTitle().toStdString();
        f->screen()->grabWindow(f->winId()).toImage().save(
            QString::fromStdString(testsupport::Artefakt(name + "_ergebnis.png").string()));
        f->accept();
        return;
      }
      if (z->Beendet) return;
      if (!fenster->Aktion("Action_Simulation_Ende")->isEnabled()) return;
      if (befehl->isVisible()) {
        e.befehlGezeigt = true;
        if (!geklickt) LinkKlicken(*befehl->Browser, "Schließen");
        geklickt = true;
        return;
      }
      geklickt = false;
      if (!fenster->isActiveWindow()) {
        fenster->activateWindow();
        return;
      }
      if (erwartet && !erwartet() && jetzt < frist) return;
      erwartet = nullptr;
      if (!z->Aufgegleist()) {
        if (!Steuerung().Zeitsprung) tippen("F4", [&] { return Steuerung().Zeitsprung || z->Aufgegleist(); });
      } else if (Steuerung().Zeitsprung) {
        tippen("F4", [&] { return !Steuerung().Zeitsprung; });
      } else if (Steuerung().Ansichtsart() != AnsichtFuehrerstand) {
      } else if (z->Zustand == ZugSpieler) {
        tippen("F3", [&] { return z->Zustand != ZugSpieler; });
      } else if (escNach >= 0) {
        if (autopilotSeit < 0) autopilotSeit = jetzt;
        if (jetzt - autopilotSeit > escNach) tippen("Escape", [&] { return Steuerung().BeendenAngefordert(); });
      } else if (!Steuerung().Zeitraffer) {
        tippen("F1", [&] { return Steuerung().Zeitraffer; });
      }
    });
    lenker.start();
    fenster->Aktion("Action_Simulation_Start")->trigger();
    lenker.stop();
    grafik.Ladefortschritt = fortschritt;
    if (zugEnde > 0) e.bisZumEnde = Wanduhr() - zugEnde;
    e.laufzustand = fenster->Sitzung.Laufzustand;
    // What the menu shows as it opens.
    fenster->HakenAktualisieren();
    e.zeitrafferHaken = fenster->Aktion("Action_Simulation_Zeitraffer")->isChecked();
    QApplication::processEvents();
    const TMeldungsListe& liste = fenster->ListBoxIconMeldungen->Meldungen();
    for (size_t i = 0; i < liste.Anzahl() && i < 10; ++i) e.meldungen.push_back(liste.Zeile(i));
    // The main window as the driver sees it after the run.
    if (QGuiApplication::platformName() == "xcb") {
      fenster->repaint();
      QApplication::processEvents();
      e.hauptfenster = fenster->screen()->grabWindow(fenster->winId()).toImage().convertToFormat(QImage::Format_RGB32);
      e.hauptfenster.save(QString::fromStdString(testsupport::Artefakt(name + "_hauptfenster.png").string()));
      e.meldungsbereich = QRect(fenster->ListBoxIconMeldungen->mapTo(fenster.get(), QPoint(0, 0)),
                                fenster->ListBoxIconMeldungen->size());
    }
    std::printf("---- %s: the train %s%s, the run ended %.1f s later (state %d); results window %s%s; "
                "welcome page %s\n",
                name.c_str(), e.beendet ? "ended its run at the platform of " : "did not end its run",
                e.bahnsteig.c_str(), e.bisZumEnde, e.laufzustand, e.ergebnisfenster ? "shown: " : "not shown",
                e.ergebnistitel.c_str(), e.befehlGezeigt ? "shown to the driver" : "not shown to the driver");
    for (const std::string& m : e.meldungen) std::printf("  message: %s\n", m.c_str());
    return e;
  }

  // The run ended at Suedtal and the phase with it, by itself.
  void AmZielBeendet(const Ergebnis& e) {
    EXPECT_TRUE(e.beendet) << "the train did not end its run";
    EXPECT_EQ(e.bahnsteig, "Suedtal");
    EXPECT_GE(e.bisZumEnde, 0) << "the run did not end";
    EXPECT_EQ(e.laufzustand, LaufzustandBeendet);
  }
  // The message list says `text`, and shows lines of dark text on the screen.
  static bool GesagtDass(const Ergebnis& e, const std::string& text) {
    if (!e.hauptfenster.isNull()) {
      EXPECT_GT(testsupport::Anteil(e.hauptfenster, e.meldungsbereich,
                                    [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 90; }),
                0.002)
          << "no message in sight";
    }
    for (const std::string& m : e.meldungen)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  // What a station received of one output, each a whole file.
  static std::vector<std::string> Inhalte(const AusbilderStation& s, uint16_t kennung) {
    std::vector<std::string> r;
    for (const testclient::Ausgabe& a : s.Alle(kennung)) r.push_back(a.Text(1));
    return r;
  }
  static std::string Willkommen() {
    std::ifstream f(platform::resolveDataPath("Befehle\\Demo\\Willkommen.htm", Datenverzeichnis), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  // A station that asked for the results got this run's, once: with the
  // stop at Suedtal when the run ended there.
  static void ErgebnisErhalten(const AusbilderStation& s, bool suedtal = true) {
    ASSERT_TRUE(s.WartenAuf(kErgebnis, 1)) << "no results";
    const std::vector<std::string> r = Inhalte(s, kErgebnis);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0].find("<?xml"), std::string::npos) << r[0].substr(0, 80);
    EXPECT_NE(r[0].find("Zugnummer=\"2701\""), std::string::npos);
    EXPECT_EQ(r[0].find("FahrtText=\"Suedtal\"") != std::string::npos, suedtal) << "the stop at Suedtal";
  }
  // The message list comes to say `text` (the send thread reports as the
  // results go out, which may be after the run has ended).
  bool WirdGesagt(const std::string& text) {
    const TMeldungsListe& liste = fenster->ListBoxIconMeldungen->Meldungen();
    const bool gesagt = QTest::qWaitFor(
        [&] {
          for (size_t i = 0; i < liste.Anzahl(); ++i)
            if (liste.Zeile(i).find(text) != std::string::npos) return true;
          return false;
        },
        20000);
    if (!gesagt)
      for (size_t i = 0; i < liste.Anzahl() && i < 10; ++i) std::printf("  message: %s\n", liste.Zeile(i).c_str());
    return gesagt;
  }
  // A desk on the server, as a driver's desk sends it: hello, needs, then
  // the program-control start of the train file `zugdatei`.
  void PultStartet(const std::string& zugdatei) {
    using namespace testclient;
    std::string fehler;
    pult_ = platform::net::TcpStream::connect("127.0.0.1", netz_->Netzwerk.Port(), fehler);
    ASSERT_TRUE(pult_) << fehler;
    pult_->setReceiveTimeout(std::chrono::milliseconds(20000));
    Bytes b = Hello(2, 2, "Pult", "Test");
    Nachricht bedarf;
    bedarf.Knoten(2).Knoten(3);
    const Bytes n = bedarf.Fertig();
    b.insert(b.end(), n.begin(), n.end());
    ASSERT_TRUE(pult_->writeAll(b.data(), b.size()));
    Bytes q(Quittung(" 1.0.0.0").size() + 27);
    ASSERT_TRUE(pult_->readExact(q.data(), q.size()));
    Nachricht start;
    start.Knoten(2).Knoten(0x010B).Knoten(3).String(1, zugdatei);
    const Bytes s = start.Fertig();
    ASSERT_TRUE(pult_->writeAll(s.data(), s.size()));
  }
  // Busy loops beside the program, as on a loaded machine.
  struct Last {
    std::atomic<bool> ende{false};
    std::vector<std::thread> schleifen;
    Last() {
      for (int i = 0; i < 2; ++i)
        schleifen.emplace_back([this] {
          volatile uint64_t x = 0;
          while (!ende.load(std::memory_order_relaxed)) x = x + 1;
        });
    }
    ~Last() {
      ende = true;
      for (std::thread& t : schleifen) t.join();
    }
  };
  // A station that asked for the written orders got the welcome page as its file holds it.
  static void WillkommenErhalten(const AusbilderStation& s) {
    ASSERT_TRUE(s.WartenAuf(kBefehl, 1)) << "no written order";
    const std::string seite = Willkommen();
    ASSERT_FALSE(seite.empty());
    EXPECT_EQ(Inhalte(s, kBefehl).front(), seite);
  }

  // Given back at the end, after the settings and their dialog are gone.
  testsupport::GlobalSetzen<TSimEinstellungen::TSimDialogFabrik> dialogFabrik_{TSimEinstellungen::SimDialogFabrik,
                                                                              TSimEinstellungen::SimDialogFabrik};
  static constexpr double kGrenze = 1200;     // s of wall time a run may take: only a hang takes that long
  static constexpr double kBisZumEnde = 180;  // s from the train's end to the end of the phase, at most
  TXTasten tasten_;
  std::unique_ptr<TFormRovuNetzwerk> netz_;
  std::vector<std::unique_ptr<AusbilderStation>> stationen_;
  std::unique_ptr<platform::net::TcpStream> pult_;
  bool abgebrochen_ = false;
};

#define NUR_MIT_X()                                                                           \
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real window system"; \
  ASSERT_TRUE(tasten_.Bereit()) << "no X display for XTest"

// Unticked, the results window opens by itself at the last stop; the run
// ends once it is read.
TEST_F(FahrtEnde, TheResultsWindowComesAtTheLastStopAndTheRunEnds) {
  NUR_MIT_X();
  const Ergebnis e = Fahren("fahrtende_fenster");
  AmZielBeendet(e);
  EXPECT_TRUE(e.ergebnisfenster);
  EXPECT_EQ(e.ergebnistitel.rfind("RB 2701", 0), 0u) << e.ergebnistitel;
  EXPECT_TRUE(e.befehlGezeigt);
  // The run ended in time lapse; none runs now, and the menu ticks none.
  EXPECT_TRUE(e.zeitraffer);
  EXPECT_FALSE(e.zeitrafferHaken);
}

// Ticked, the run ends at its last stop all the same, the message list says
// so, and the drive is there in Hilfe / Ergebnis-Fenster....
TEST_F(FahrtEnde, WithTheEvaluationSuppressedTheRunEndsAtTheLastStopWithAWord) {
  NUR_MIT_X();
  ASSERT_NO_FATAL_FAILURE(BewertungAbschalten());
  const Ergebnis e = Fahren("fahrtende_ohne_bewertung");
  AmZielBeendet(e);
  EXPECT_FALSE(e.ergebnisfenster);
  EXPECT_TRUE(GesagtDass(e, "Fahrt von RB 2701 beendet, ohne Bewertung")) << "no word to the driver";
  TBesteneintrag ergebnis;
  QTimer::singleShot(0, [&] {
    auto* f = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    ergebnis = f->Ergebnis;
    f->accept();
  });
  fenster->Aktion("Action_Hilfe_Ergebnis")->trigger();
  EXPECT_GT(ergebnis.Fahrzeit * 86400.0, 120.0);
}

// A station that asks only for the written orders takes the welcome page,
// which the driver does not see, but not the results: the results window
// shows them.
TEST_F(FahrtEnde, AStationForTheOrdersGetsTheWelcomePageAndTheWindowShowsTheResults) {
  NUR_MIT_X();
  ASSERT_NO_FATAL_FAILURE(Stationen({{kBefehl}}));
  const Ergebnis e = Fahren("fahrtende_befehle");
  AmZielBeendet(e);
  EXPECT_FALSE(e.befehlGezeigt);
  EXPECT_TRUE(e.ergebnisfenster) << "the results went to no one";
  WillkommenErhalten(*stationen_[0]);
  EXPECT_EQ(stationen_[0]->Anzahl(kErgebnis), 0u);
}

// A station that asks only for the results gets them beside a busy
// processor, the driver is told so once they went, and no window shows
// them; the orders are shown to the driver.
TEST_F(FahrtEnde, AStationForTheResultsGetsThemAndTheDriverIsTold) {
  NUR_MIT_X();
  ASSERT_NO_FATAL_FAILURE(Stationen({{kErgebnis}}));
  const Last last;
  const Ergebnis e = Fahren("fahrtende_ergebnis");
  AmZielBeendet(e);
  EXPECT_TRUE(e.befehlGezeigt);
  EXPECT_FALSE(e.ergebnisfenster);
  ErgebnisErhalten(*stationen_[0]);
  EXPECT_TRUE(WirdGesagt("Fahrt von RB 2701 beendet: das Ergebnis ging an die Ausbilderstation Station0"))
      << "the driver was not told";
  EXPECT_EQ(stationen_[0]->Anzahl(kBefehl), 0u);
}

// A station that asks for both gets both; the driver sees neither and is
// told. Then a desk starts RB 2705 from the ended run: the next run starts
// with it. It waited for ever: the window took the desk's commands up again
// only after an end from its menu.
TEST_F(FahrtEnde, AStationForOrdersAndResultsGetsBothAndTheRunEnds) {
  NUR_MIT_X();
  ASSERT_NO_FATAL_FAILURE(Stationen({{kBefehl, kErgebnis}}));
  const Ergebnis e = Fahren("fahrtende_beides");
  AmZielBeendet(e);
  EXPECT_FALSE(e.befehlGezeigt);
  EXPECT_FALSE(e.ergebnisfenster);
  WillkommenErhalten(*stationen_[0]);
  ErgebnisErhalten(*stationen_[0]);
  EXPECT_TRUE(WirdGesagt("das Ergebnis ging an die Ausbilderstation Station0")) << "the driver was not told";

  std::string gestartet;
  QTimer beobachter;
  QObject::connect(&beobachter, &QTimer::timeout, [&] {
    // The next run is on: it is ended at once.
    if (!fenster->Sitzung.DreiDLaeuft() || !fenster->Sitzung.GewaehlterZug()) return;
    gestartet = fenster->Sitzung.GewaehlterZug()->Zugname();
    Steuerung().BeendenAnfordern();
  });
  beobachter.start(50);
  ASSERT_NO_FATAL_FAILURE(PultStartet("Fahrplaene\\Demo\\Demo\\RB2705.trn"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !gestartet.empty(); }, 20000)) << "the desk's start did nothing";
  EXPECT_EQ(gestartet, "RB 2705");
  beobachter.stop();
}

// Ended with Esc while the autopilot drives, beside a busy processor: the
// station that asked for the results gets them as they stand, and the
// driver is told once they went. No results left before, and no word.
TEST_F(FahrtEnde, EndedWithEscTheStationGetsTheResultsAndTheDriverIsTold) {
  NUR_MIT_X();
  ASSERT_NO_FATAL_FAILURE(Stationen({{kBefehl, kErgebnis}}));
  const Last last;
  const Ergebnis e = Fahren("fahrtende_esc", 5);
  EXPECT_FALSE(e.beendet);
  EXPECT_EQ(e.laufzustand, LaufzustandBeendet);
  EXPECT_FALSE(e.ergebnisfenster);
  ErgebnisErhalten(*stationen_[0], false);
  EXPECT_TRUE(WirdGesagt("Fahrt von RB 2701 beendet: das Ergebnis ging an die Ausbilderstation Station0"))
      << "the driver was not told";
}

}  // namespace

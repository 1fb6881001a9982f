// Whole journeys of the demo trains as a new user drives them, through the
// real window under Xvfb: the timetable loaded and the train started from the
// main window, every key pressed on the X server (XTest), held 100-150 ms
// and let go as a person does, and the train driven with the README's keys
// from its start to its last stop, where the results window shows the drive.
// Where minutes pass (waiting for the departure, the open line) the driver
// switches the time lapse on with F1, and off again where he has to act.
// Screenshots are checked by pixel regions and kept in the build's
// "artefakte" folder; what each journey showed is printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Artefakt.h"
#include "Bildanteile.h"
#include "LaufFenster.h"
#include "XTasten.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "run/Bestenliste.h"
#include "run/Zug.h"
#include "run/ui/ErgebnisForm.h"
#include "run/ui/ZugdatenForm.h"
#include "support/Abfahrtsaufsicht.h"
#include "support/Reisefahrer.h"

namespace {

using testsupport::Anteil;
using testsupport::IstHimmel;
using testsupport::IstLand;
using testsupport::IstPult;
using testsupport::Fahrertaste;
using testsupport::TAbfahrtsaufsicht;
using testsupport::TGezeigt;
using testsupport::TReisefahrer;

bool IstGelbeLampe(QRgb p) { return qRed(p) > 150 && qGreen(p) > 110 && qBlue(p) < 90; }
// A lit lamp of any colour: bright and clearly coloured.
bool IstLeuchtend(QRgb p) {
  const int lo = std::min({qRed(p), qGreen(p), qBlue(p)}), hi = std::max({qRed(p), qGreen(p), qBlue(p)});
  return hi > 150 && hi - lo > 60;
}
// The recorder's curves on the white graph: the driven speed black, line speed blue, signal speed red.
bool IstKurveSchwarz(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 70; }
bool IstKurveBlau(QRgb p) { return qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90; }

double Wanduhr() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Reise : public testsupport::LaufFensterTest {
 protected:
  void SetUp() override {
    FensterAufbauen(QSize(1000, 600));
    // No signal box postpones a route by chance: every train must then be
    // let go at the time its timetable says.
    SimEinstellungen->Chaos = 0;
    // One sample a pixel: a journey draws thousands of frames, and the
    // software renderer of a machine without a graphics card (as under
    // Xvfb) spent most of its processor time on the four samples of the
    // default multisampling, whose smoothed edges no check here reads (the
    // other window tests keep the default).
    SimEinstellungen->Multisampling = 0;
    // The user loads the demo keyboard layout in the input-device window.
    TTastatur& tastatur = *eingabe->Verwaltung.Tastatur;
    ASSERT_EQ(tastatur.LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr), 0u);
  }
  // The rectangle of the cab element `name` in the output window's picture.
  QRect Element(const char* name) {
    auto* fst = dynamic_cast<TFuehrerstand*>(Steuerung().Fuehrerstand());
    if (!fst || !fst->AktuelleGrafik) return {};
    for (const auto& e : fst->AktuelleGrafik->Elemente) {
      if (e->Name == name)
        return QRect(QPoint(e->Rechteck.Links, e->Rechteck.Oben), QPoint(e->Rechteck.Rechts - 1, e->Rechteck.Unten - 1));
    }
    return {};
  }
  static QRect Mitte(const QRect& r) {
    return QRect(r.center() - QPoint(r.width() / 4, r.height() / 4), r.size() / 2);
  }
  QImage Foto(const std::string& name) { return Aufnahme(name_ + "_" + name + ".png"); }

  // Drives the train whose entry in the train tree begins with `zug` from its
  // start to its end. `jeBlick` runs after every look of the driver.
  void Fahren(const QString& zug, const std::string& name, TReisefahrer::TOptionen optionen,
              const std::function<void(TReisefahrer&)>& jeBlick = {}) {
    name_ = name;
    fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
    Klicken(zug);
    ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandZugGewaehlt);
    TZug* z = fenster->Sitzung.GewaehlterZug();
    ASSERT_NE(z, nullptr);
    Aufsicht = std::make_unique<TAbfahrtsaufsicht>(*z);
    const double beginn = Wanduhr();
    bool zeitsprung = false;
    QTimer lenker;
    lenker.setInterval(20);
    QObject::connect(&lenker, &QTimer::timeout, [&] {
      if (Wanduhr() - beginn > Grenze) {
        if (!abgebrochen_) ADD_FAILURE() << name_ << ": the journey took longer than " << Grenze << " s";
        abgebrochen_ = true;
        Steuerung().BeendenAnfordern();
        return;
      }
      // The results window of the last stop: its picture, then closed.
      if (auto* f = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget())) {
        if (!f->isVisible()) return;
        // Under a window manager the dialog maps a moment after it shows:
        // its picture is taken once the X server shows it, painted.
        if (!QTest::qWaitForWindowExposed(f, 30000)) return;
        f->repaint();
        QApplication::processEvents();
        Ergebnis = f->Ergebnis;
        if (Fahrer) {
          if (auto* t = Fahrer->Funktion<TFstFunktionTuerSystem2seitig>()) TuerenBeiAnkunft = !t->TuerenGeschlossen();
        }
        StandortMerken(*z);
        ErgebnisTitel = f->windowTitle().toStdString();
        ErgebnisBild = f->screen()->grabWindow(f->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ErgebnisBild.save(QString::fromStdString(testsupport::Artefakt(name_ + "_ergebnis.png").string()));
        f->accept();
        return;
      }
      if (!fenster->Aktion("Action_Simulation_Ende")->isEnabled()) return;
      // Keys go to the window with the focus: a person clicks the main window
      // first and types once it has the focus, or the keys go elsewhere.
      if (!fenster->isActiveWindow() && !befehl->isVisible()) {
        fenster->activateWindow();
        return;
      }
      if (!z->Aufgegleist()) {
        // A time jump (F4) until the train is on the track.
        if (!zeitsprung && !Steuerung().Zeitsprung) tasten_.Tippen("F4", 0.1);
        zeitsprung = true;
        return;
      }
      if (Steuerung().Zeitsprung) {
        tasten_.Tippen("F4", 0.1);
        return;
      }
      // The welcome page: read and closed with its link.
      if (befehl->isVisible()) {
        if (!befehlGeklickt_) LinkKlicken(*befehl->Browser, "Schließen");
        befehlGeklickt_ = true;
        return;
      }
      befehlGeklickt_ = false;
      if (Steuerung().Ansichtsart() != AnsichtFuehrerstand) return;
      if (!Fahrer) {
        BuchfahrplanAufnehmen();
        Fahrer = std::make_unique<TReisefahrer>(
            *z, optionen,
            [this](Fahrertaste t, double halten) {
              EXPECT_TRUE(tasten_.Tippen(testsupport::FahrertasteCode(t).Name, halten));
            },
            [this] { return Simsekunden(); });
        Fahrer->ZeitrafferAn = [this] { return Steuerung().Zeitraffer; };
        Fahrer->Wanduhr = Wanduhr;
        // The signal before him as the picture shows it.
        Fahrer->SignalGezeigt = [this, z] {
          TSignal* s = testsupport::SignalVoraus(*z);
          return s ? testsupport::SignalImBild(*s, *fenster->Grafik(), Laufbild()) : TGezeigt::Fahrt;
        };
      }
      // A driver still waiting long after his departure time: what he sees
      // never let him go.
      if (Fahrer->Stand == TReisefahrer::Abschnitt::Warten && Fahrer->Abfahrt() > 0 &&
          Simsekunden() > Fahrer->Abfahrt() + WartenHoechstens) {
        ADD_FAILURE() << name_ << ": still waiting " << WartenHoechstens << " s after the departure time; the signal ahead "
                      << testsupport::GezeigtText(Fahrer->SignalGesehen) << ", departure arrow "
                      << (Fahrer->AbfahrpfeilGesehen ? "seen" : "not seen");
        abgebrochen_ = true;
        Steuerung().BeendenAnfordern();
        return;
      }
      Fahrer->Blick();
      if (!BildAbfahrt.isNull() || z->Geschwindigkeit < 20 / 3.6f) {
      } else {
        BildAbfahrt = Foto("abfahrt");
      }
      if (jeBlick) jeBlick(*Fahrer);
    });
    lenker.start();
    // The picture of each frame once the train has ended its run (the
    // results came): the last one stays in the window.
    TRovu3Grafik& grafik = *fenster->Grafik();
    const auto fortschritt = grafik.Ladefortschritt;
    grafik.Ladefortschritt = [&, fortschritt](int32_t prozent) {
      Aufsicht->Bild(Simsekunden(), grafik.Zentrale->Timer->Framezeit());
      if (z->Beendet) BildEnde = Rueckpuffer(name_ + "_ende.png");
      if (fortschritt) fortschritt(prozent);
    };
    fenster->Aktion("Action_Simulation_Start")->trigger();
    grafik.Ladefortschritt = fortschritt;
    lenker.stop();
    Wandzeit = Wanduhr() - beginn;
    ASSERT_NE(Fahrer, nullptr) << "the train was never driven";
    Zug = z;
    Bericht();
  }

  // The booklet as the train-data window shows it on the screen when the
  // driver takes over, kept as an artifact: the window comes with the
  // train. Grabbed from the X server when the window lies in sight.
  void BuchfahrplanAufnehmen() {
    if (!zugdaten->isVisible() || zugdaten->Bild.isNull()) return;
    QApplication::processEvents();
    const QLabel& l = *zugdaten->ImageBuchfahrplan;
    const QPoint o = l.mapTo(zugdaten.get(), QPoint(0, 0));
    Buchfahrplan = zugdaten->screen()
                       ->grabWindow(zugdaten->winId(), o.x(), o.y(), zugdaten->Bild.width(), zugdaten->Bild.height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
    Buchfahrplan.save(QString::fromStdString(testsupport::Artefakt(name_ + "_buchfahrplan.png").string()));
  }

  // The width in pixels of each row's kilometre as the booklet table draws
  // it (rows of 18 pixels below a head of 56 and the column titles, the
  // kilometre in the first 60 pixels): from its first to its last dark pixel.
  static std::vector<int> KilometerBreiten(const QImage& seite) {
    constexpr int kKopf = 56, kZeile = 18, kSpalte = 59;
    std::vector<int> breiten;
    for (int oben = kKopf + kZeile; oben + kZeile <= seite.height(); oben += kZeile) {
      int links = kSpalte, rechts = -1;
      for (int y = oben + 2; y < oben + kZeile - 1; ++y)
        for (int x = 1; x < kSpalte; ++x)
          if (std::max({qRed(seite.pixel(x, y)), qGreen(seite.pixel(x, y)), qBlue(seite.pixel(x, y))}) < 110) {
            links = std::min(links, x);
            rechts = std::max(rechts, x);
          }
      if (rechts >= 0) breiten.push_back(rechts - links + 1);
    }
    return breiten;
  }

  // Where the train stood when the results came: at which platform, and how
  // far ahead the start of its last stop's platform still lay.
  void StandortMerken(const TZug& z) {
    bool links = false, rechts = false;
    std::string bahnsteig;
    z.BahnsteigAbfragen(links, rechts, bahnsteig);
    Standort = bahnsteig.empty() ? "at no platform" : "at the platform of " + bahnsteig;
    const TStwFahrplanEintrag* ziel = Fahrer ? Fahrer->Ziel() : nullptr;
    if (!z.Vorschau || !ziel) return;
    for (const TVorschaupunktEintrag& p : z.Vorschau->Punkte) {
      if ((p.Art == VorschauBahnsteigLinks || p.Art == VorschauBahnsteigRechts) && p.Name == ziel->Betrst &&
          p.Geschw == BahnsteigAnfang && p.Entfernung > 0) {
        Standort += ", the start of " + ziel->Betrst + "'s platform " + std::to_string(p.Entfernung) + " m ahead";
      }
    }
  }

  // What the journey showed, for the record.
  void Bericht() const {
    const TReisefahrer& f = *Fahrer;
    std::printf("---- %s: %.0f s wall, the train %s\n", name_.c_str(), Wandzeit, Zug->Beendet ? "at its end" : "not at its end");
    for (const std::string& z : f.Protokoll) std::printf("  %s\n", z.c_str());
    std::string latenzen;
    for (double l : f.Tastenlatenzen) latenzen += " " + std::to_string(l).substr(0, 4);
    std::printf("  time lapse switched %d times; its keys took (s of the wall clock):%s\n", f.Zeitrafferwechsel,
                latenzen.c_str());
    std::printf("  brake test: HL %.2f bar, C %.2f bar applied; released (HL >= 4.95, C <= 0.05) in %.1f s\n",
                f.HllGebremst, f.ZylinderGebremst, f.Loesedauer);
    // A train that enters rolling has no departure in its timetable.
    char abfahrt[128] = "entered rolling";
    const TAbfahrtsaufsicht& a = *Aufsicht;
    if (f.Abfahrt() > 0) {
      std::snprintf(abfahrt, sizeof abfahrt, "departure %+.0f s from the timetable (he saw he could go %+.0f s)",
                    f.AbfahrtIst - f.Abfahrt(), f.BereitIst - f.Abfahrt());
      // A moment of the program's against the timetable; "never" before he left.
      const auto zeit = [&a](double t) {
        return t < 0 ? std::string("never") : (t >= a.Abfahrt ? "+" : "") + std::to_string(std::lround(t - a.Abfahrt)) + " s";
      };
      std::printf("  the program let him go %s from the timetable: signal at proceed %s, dwell over %s, "
                  "ready-to-depart sign %s; the run's steps behind its clock %.0f s at the signal, %.0f s at the "
                  "end of the dwell, %.0f s at the end; its clock at most %.1f s a frame\n",
                  zeit(a.Freigabe()).c_str(), zeit(a.SignalFahrt).c_str(), zeit(a.Ausfahrbereit).c_str(),
                  zeit(a.Abfahrbereitsignal).c_str(), a.RueckstandSignal, a.RueckstandHaltende, a.Rueckstand,
                  a.GroessterBildvorschub);
    }
    std::printf("  left with the signal ahead drawn %s%s\n", testsupport::GezeigtText(f.SignalGesehen),
                f.AbfahrpfeilGesehen ? " and the departure arrow shown" : "");
    std::printf("  %s, top speed %.0f km/h, Wachsam %d, Sifa %d, forced brakings %d\n", abfahrt, f.vMax,
                f.Wachsam, f.SifaGedrueckt, f.Zwangsbremsungen);
    if (f.Zwangsbremsungen)
      std::printf("  forced braking at %.0f km/h, C up to %.2f bar; running again after %.0f s with HL %.2f bar\n",
                  f.vBeiZwangsbremsung, f.ZylinderBeiZwangsbremsung, f.Erholungsdauer, f.HllNachErholung);
    std::printf("  result: %.1f l diesel, run time %.0f s, title \"%s\"\n", Ergebnis.Verbrauch, Ergebnis.Fahrzeit * 86400,
                ErgebnisTitel.c_str());
    std::printf("  when the results came the train stood %s\n", Standort.c_str());
  }

  // The checks every journey shares: on time, the program's part and the
  // driver's apart (the program let the train go at its time, as its own
  // state shows; he left within `verspaetung` s of that, not before the
  // timetable), at its end, the results window with the drive.
  void Angekommen(double verspaetung = 30) {
    const TReisefahrer& f = *Fahrer;
    EXPECT_TRUE(Zug->Beendet) << name_ << ": the train did not reach its last stop";
    EXPECT_EQ(Aufsicht->Verspaetung(), "") << "the program held the train back";
    EXPECT_GE(f.AbfahrtIst, f.Abfahrt());
    EXPECT_GE(Aufsicht->Freigabe(), 0) << "the program never let the train go";
    EXPECT_LT(f.AbfahrtIst, Aufsicht->Freigabe() + verspaetung) << "he did not leave when the program let him go";
    EXPECT_GT(f.vMax, 60.0f);
    EXPECT_GT(f.SifaGedrueckt, 0);
    // The results window opened by itself at the last stop with the drive.
    EXPECT_NE(ErgebnisTitel.find(Zug->Nummer), std::string::npos) << ErgebnisTitel;
    EXPECT_GT(Ergebnis.Fahrzeit * 86400, 120.0);
    EXPECT_GT(Ergebnis.Verbrauch, 0.0f);
    // He left as a person does: by the signal as drawn and the departure arrow.
    EXPECT_EQ(f.SignalGesehen, TGezeigt::Fahrt) << testsupport::GezeigtText(f.SignalGesehen);
    if (f.PfeilErwartet()) {
      EXPECT_TRUE(f.AbfahrpfeilGesehen) << "no departure arrow";
    }
    if (!ErgebnisBild.isNull()) {
      // The graph: the driven speed in black and the line speed in blue over the white sheet.
      const QRect graph(ErgebnisBild.width() / 20, ErgebnisBild.height() / 10, ErgebnisBild.width() * 9 / 10,
                        ErgebnisBild.height() * 6 / 10);
      EXPECT_GT(Anteil(ErgebnisBild, graph, IstKurveSchwarz), 0.002) << "no drive in the speed recorder";
      EXPECT_GT(Anteil(ErgebnisBild, graph, IstKurveBlau), 0.001) << "no line speed in the speed recorder";
    }
    if (!BildAbfahrt.isNull()) {
      const int w = BildAbfahrt.width(), h = BildAbfahrt.height();
      EXPECT_GT(Anteil(BildAbfahrt, QRect(0, h / 20, w / 2, h / 2 - h / 20), IstHimmel), 0.10) << "no sky";
      EXPECT_GT(Anteil(BildAbfahrt, QRect(0, h * 6 / 10, w / 2, h * 3 / 10), IstPult), 0.30) << "no desk";
    }
    // After the results the world through the windscreen, not the sky or
    // black alone of a frame drawn from the ended run.
    ASSERT_FALSE(BildEnde.isNull()) << "no frame after the results";
    const int w = BildEnde.width(), h = BildEnde.height();
    const QRect scheibe(0, h / 20, w / 2, h / 2 - h / 20);
    EXPECT_GT(Anteil(BildEnde, scheibe, IstHimmel), 0.10) << "no sky at the end";
    EXPECT_GT(Anteil(BildEnde, scheibe, IstLand), 0.05) << "no land at the end";
  }

  // s of wall time for one journey: only a hang takes that long; a journey
  // takes about 2 minutes, several times that on a loaded machine.
  double Grenze = 1500;
  // s of the run's clock a driver waits past his departure time at most.
  double WartenHoechstens = 300;
  TXTasten tasten_;
  std::unique_ptr<TReisefahrer> Fahrer;
  std::unique_ptr<TAbfahrtsaufsicht> Aufsicht;
  TZug* Zug = nullptr;
  TBesteneintrag Ergebnis;
  std::string ErgebnisTitel;
  QImage ErgebnisBild, BildAbfahrt, BildEnde, Buchfahrplan;
  double Wandzeit = 0;
  bool TuerenBeiAnkunft = false;  // doors open when the results came
  std::string Standort;           // where the train stood then

 private:
  std::string name_;
  bool abgebrochen_ = false, befehlGeklickt_ = false;
};

#define NUR_MIT_X()                                                                    \
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real window system"; \
  ASSERT_TRUE(tasten_.Bereit()) << "no X display for XTest"

// RB 2701 as the README tells: the brake applied and released at
// standstill, the departure on time, Wachsam at the 1000 Hz magnet, the
// vigilance pedal worked, the stop at Suedtal's platform with its doors, and
// the results window with the drive.
TEST_F(Reise, RB2701FromNordheimToSuedtal) {
  NUR_MIT_X();
  SimEinstellungen->Framebremse = 20;
  Fahren(QStringLiteral("RB 2701"), "rb2701", {});
  Angekommen();
  const TReisefahrer& f = *Fahrer;
  EXPECT_GT(f.ZylinderGebremst, 1.0f);
  EXPECT_LT(f.HllGebremst, 4.5f);
  EXPECT_GE(f.Loesedauer, 0) << "the brake did not release at standstill";
  EXPECT_LT(f.Loesedauer, 60);
  EXPECT_GT(f.Wachsam, 0) << "no 1000 Hz magnet acknowledged";
  EXPECT_EQ(f.Zwangsbremsungen, 0);
  EXPECT_TRUE(TuerenBeiAnkunft) << "the doors did not open at the platform";
}

// The same journey at a slow frame rate (8 frames a second, so every key tap
// falls between two frames), with the first 1000 Hz magnet missed on
// purpose: the forced braking stops the train, the 1000 Hz lamp blinks with
// the brake pipe empty, and the README's recovery (Frei after 6 s of an
// empty pipe, then R) releases the brakes; the lamp is dark again and the
// train is driven on to Suedtal.
TEST_F(Reise, RB2701RecoversFromAForcedBrakingAtASlowFrameRate) {
  NUR_MIT_X();
  SimEinstellungen->Framebremse = 8;
  TReisefahrer::TOptionen o;
  o.WachsamVerpassen = true;
  o.Bremsprobe = false;
  QImage blinkt, dunkel;
  QRect lampe;
  bool blinktGesehen = false;
  Fahren(QStringLiteral("RB 2701"), "rb2701_zwangsbremsung", o, [&](TReisefahrer& f) {
    if (lampe.isEmpty()) lampe = Mitte(Element("PZB 1000 Hz"));
    if (f.Stand == TReisefahrer::Abschnitt::Zwangsbremsung && f.Zug.Geschwindigkeit == 0 && f.Hll() < 0.2f) {
      // Shown lit in one look, dark in another: it blinks.
      auto* fst = f.Fuehrerstand();
      for (const auto& e : fst->AktuelleGrafik->Elemente) {
        if (e->Name != "PZB 1000 Hz") continue;
        if (e->AktuellerWert() == 1 && blinkt.isNull()) blinkt = Foto("1000hz_blinkt");
        if (e->AktuellerWert() == 0 && !blinkt.isNull()) blinktGesehen = true;
      }
    }
    if (f.Erholungsdauer > 0 && dunkel.isNull() && f.Zug.Geschwindigkeit > 5 / 3.6f) dunkel = Foto("1000hz_aus");
  });
  Angekommen();
  const TReisefahrer& f = *Fahrer;
  EXPECT_EQ(f.Zwangsbremsungen, 1);
  EXPECT_GT(f.Erholungsdauer, 6.0) << "the forced braking was not recovered";
  EXPECT_GE(f.HllNachErholung, 4.8f);
  EXPECT_GT(f.ZylinderBeiZwangsbremsung, 3.0f);
  EXPECT_TRUE(blinktGesehen) << "the 1000 Hz lamp did not blink with the brake pipe empty";
  ASSERT_FALSE(blinkt.isNull());
  ASSERT_FALSE(dunkel.isNull());
  EXPECT_GT(Anteil(blinkt, lampe, IstGelbeLampe), 0.5) << "1000 Hz lamp not lit";
  EXPECT_LT(Anteil(dunkel, lampe, IstGelbeLampe), 0.2) << "1000 Hz lamp still lit";
}

// RB 2705's LZB: after Nordheim's exit signal the LZB guides the train; the
// driver switches the speed control on (Y) with the power controller at 0
// and its notching controller run down, sets its speed to 140 km/h with Q,
// above every speed the LZB permits on the way, and puts the power
// controller up. The speed control keeps the train below the LZB's
// permitted speed and brakes along its curves, so the LZB never brakes;
// the PZB, standing by, shows no limit of the magnets passed meanwhile. He
// acknowledges the end of the LZB section with Frei when the Ende lamp
// flashes, lets the speed control drive until the LZB hands the train
// back, and takes it into Suedtal himself. Meanwhile he leaves the vigilance
// pedal alone until its lamp lights, then presses it.
TEST_F(Reise, RB2705UnderLZBWithTheSpeedControl) {
  NUR_MIT_X();
  SimEinstellungen->Framebremse = 20;
  TReisefahrer::TOptionen o;
  o.LZB = true;
  o.AfbRaste = 6;  // 140 km/h
  o.Bremsprobe = false;
  o.SifaProbe = true;
  QImage ende, afb, sifaLampe;
  QRect afbLampe, endeLampe, sifaRechteck;
  Fahren(QStringLiteral("RB 2705"), "rb2705_lzb", o, [&](TReisefahrer& f) {
    if (sifaLampe.isNull() && f.SifaLampeGesehen) {
      for (const auto& e : f.Fuehrerstand()->AktuelleGrafik->Elemente) {
        if (e->Name == "Sifa" && e->AktuellerWert() == 1) {
          sifaLampe = Foto("sifa");
          sifaRechteck = Mitte(Element("Sifa"));
        }
      }
    }
    if (afb.isNull() && f.AfbGefahren && f.Zug.SteuerndesFahrzeug()->AntriebBremse.AFB.Aktiv) {
      afb = Foto("afb");
      afbLampe = Mitte(Element("AFB"));
    }
    if (ende.isNull() && f.LZBEndeModus() != 0) {
      auto* fst = f.Fuehrerstand();
      for (const auto& e : fst->AktuelleGrafik->Elemente) {
        if (e->Name == "LZB Ende" && e->AktuellerWert() == 1) {
          ende = Foto("lzb_ende");
          endeLampe = Mitte(Element("LZB Ende"));
        }
      }
    }
  });
  Angekommen();
  const TReisefahrer& f = *Fahrer;
  EXPECT_TRUE(f.AfbGefahren) << "the speed control never drove";
  EXPECT_GE(f.LZBEndeQuittiert, 1) << "the end of the LZB section was not acknowledged";
  EXPECT_EQ(f.Zwangsbremsungen, 0);
  EXPECT_TRUE(f.AfbUeberLZB) << "the speed control was never set above the LZB's permitted speed";
  EXPECT_EQ(f.LZBBremsungen, 0) << "the LZB braked the train under the speed control";
  EXPECT_EQ(f.PZBGrenzenUnterLZB, 0) << "the standing-by PZB limited the look-ahead";
  EXPECT_TRUE(f.SifaLampeGesehen);
  ASSERT_FALSE(sifaLampe.isNull());
  EXPECT_GT(Anteil(sifaLampe, sifaRechteck, IstGelbeLampe), 0.5) << "the Sifa lamp is not lit";
  ASSERT_FALSE(afb.isNull());
  ASSERT_FALSE(ende.isNull()) << "the Ende lamp never showed lit";
  EXPECT_GT(Anteil(afb, afbLampe, IstLeuchtend), 0.3) << "AFB lamp not lit";
  EXPECT_GT(Anteil(ende, endeLampe, IstLeuchtend), 0.3) << "Ende lamp not lit";
}

// The multiple unit VT 2803 from Suedtal to Nordheim: no pantograph, no
// main switch; its computer-controlled PZB shows the train type lamp, the
// doors' side selection shows on its desk and the doors open at Nordheim.
TEST_F(Reise, VT2803FromSuedtalToNordheim) {
  NUR_MIT_X();
  SimEinstellungen->Framebremse = 20;
  TReisefahrer::TOptionen o;
  o.Lok = false;
  QImage vorTueren, mitTueren;
  QRect tuerenRechteck;
  std::vector<QRect> zugarten;
  Fahren(QStringLiteral("VT 2803"), "vt2803", o, [&](TReisefahrer& f) {
    auto* t = f.Funktion<TFstFunktionTuerSystem2seitig>();
    if (!t) return;
    if (vorTueren.isNull() && f.AbfahrtIst >= 0 && f.Zug.Geschwindigkeit > 30 / 3.6f) {
      vorTueren = Foto("unterwegs");
      tuerenRechteck = Element("Tueren");
      for (const char* l : {"PZB O", "PZB M", "PZB U"}) zugarten.push_back(Mitte(Element(l)));
    }
    if (mitTueren.isNull() && t->Seitenwahl == TuerseiteBeide) mitTueren = Foto("tueren");
  });
  Angekommen();
  EXPECT_EQ(Fahrer->Zwangsbremsungen, 0);
  EXPECT_GT(Fahrer->Wachsam, 0) << "no 1000 Hz magnet acknowledged";
  EXPECT_TRUE(TuerenBeiAnkunft) << "the doors did not open at the platform";
  ASSERT_FALSE(vorTueren.isNull());
  ASSERT_FALSE(mitTueren.isNull());
  // The computer-controlled PZB's train type lamp is lit on the desk.
  double typ = 0;
  for (const QRect& r : zugarten) typ = std::max(typ, Anteil(vorTueren, r, IstLeuchtend));
  EXPECT_GT(typ, 0.3) << "no train type lamp lit";
  // The side selection shows on "Tueren": lit where it was dark.
  EXPECT_GT(Anteil(mitTueren, tuerenRechteck, IstLeuchtend), Anteil(vorTueren, tuerenRechteck, IstLeuchtend) + 0.02)
      << "the door side selection does not show";
}

// VT 2806, the single multiple unit, from Suedtal's track 1 to Nordheim, and
// GZ 4712, the freight train, from Suedtal's track 2: each from its start to
// its last stop, the freight train brake-tested at standstill first. The
// freight train has no departure arrow: its driver leaves at his time once
// his exit signal N2 shows proceed as the cab draws it. N2 stood on the spot
// of track 1's N1, whose red lamp covered N2's green: he waited there forever.
TEST_F(Reise, VT2806FromSuedtalToNordheim) {
  NUR_MIT_X();
  SimEinstellungen->Framebremse = 20;
  TReisefahrer::TOptionen o;
  o.Lok = false;
  Fahren(QStringLiteral("VT 2806"), "vt2806", o);
  Angekommen();
  EXPECT_EQ(Fahrer->Zwangsbremsungen, 0);
  EXPECT_TRUE(TuerenBeiAnkunft) << "the doors did not open at the platform";
}

TEST_F(Reise, GZ4712FromSuedtalToNordheim) {
  NUR_MIT_X();
  SimEinstellungen->Framebremse = 20;
  // N2 as he first sees it, placed seven minutes before his departure (its
  // route is set one minute before it), and as he leaves.
  TGezeigt vorher = TGezeigt::Unbekannt;
  QImage bildVorher, bildAbfahrt;
  Fahren(QStringLiteral("GZ 4712"), "gz4712", {}, [&](TReisefahrer& f) {
    if (vorher == TGezeigt::Unbekannt && f.AbfahrtIst < 0) {
      vorher = f.SignalGezeigt();
      if (vorher != TGezeigt::Unbekannt) bildVorher = Foto("n2_vorher");
    }
    if (bildAbfahrt.isNull() && f.AbfahrtIst >= 0) bildAbfahrt = Foto("n2_abfahrt");
  });
  std::printf("  N2 first seen %s, at the departure %s\n", testsupport::GezeigtText(vorher),
              testsupport::GezeigtText(Fahrer->SignalGesehen));
  // The freight train's brake test (its brake releases in about a minute)
  // is over minutes before its time: he leaves when the program lets him.
  Angekommen();
  EXPECT_EQ(vorher, TGezeigt::Halt) << "N2 before its route was set";
  // The booklet the window showed lists every place to the metre: 13.540
  // down to 10.105, then 9.985 one digit shorter. Its rows at 13.455 to
  // the metre and "13.5" to the hectometre after them read out of order.
  ASSERT_FALSE(Buchfahrplan.isNull()) << "the train-data window did not show the booklet";
  const std::vector<int> breiten = KilometerBreiten(Buchfahrplan);
  std::string text;
  for (int b : breiten) text += std::to_string(b) + " ";
  std::printf("  the booklet's kilometres are %s pixels wide\n", text.c_str());
  ASSERT_EQ(breiten.size(), 9u) << text;
  for (size_t i = 1; i + 1 < breiten.size(); ++i) EXPECT_NEAR(breiten[i], breiten[0], 1) << text;
  EXPECT_LT(breiten.back(), breiten[0] - 3) << text;
  EXPECT_FALSE(bildAbfahrt.isNull());
  EXPECT_EQ(Fahrer->Zwangsbremsungen, 0);
  EXPECT_GE(Fahrer->Loesedauer, 0) << "the brake did not release at standstill";
}

// GZ 4711 enters on the line behind Nordheim's block signal 12 at 50 km/h.
// Placed rolling, it is ready to drive when the driver first looks: direction
// forwards, pantograph up, main switch on; the information line names
// Suedtal as its next stop, not Nordheim behind it. He drives it on into
// Suedtal, where the freight train ends its run before Z1.
TEST_F(Reise, GZ4711EntersRollingReadyToDriveAndRunsToSuedtal) {
  NUR_MIT_X();
  SimEinstellungen->Framebremse = 20;
  TReisefahrer::TOptionen o;
  o.Bremsprobe = false;
  bool gesehen = false;
  int32_t richtung = -1;
  uint8_t stromabnehmer = 0;
  float hauptschalterAus = -1, vAnfang = -1;
  std::string halt, hinweis;
  int blicke = 0;
  // Its first signal (Suedtal's entry signal A, out of sight where it is
  // placed) as the cab draws it once the driver can read it, against what
  // it shows the train: they agree within 2 s of the run's clock.
  const TSignal* erstes = nullptr;
  std::string erstesGelesen = "never read";
  double erstesAb = -1;
  bool erstesStimmt = false;
  Fahren(QStringLiteral("GZ 4711"), "gz4711", o, [&](TReisefahrer& f) {
    // The desk as the driver sees it, a few looks (and frames) later.
    if (++blicke == 10) Rueckpuffer("gz4711_fahrbereit.png");
    TSignal* voraus = testsupport::SignalVoraus(f.Zug);
    if (!erstes) erstes = voraus;
    if (voraus && voraus == erstes && !erstesStimmt && (erstesAb < 0 || Simsekunden() - erstesAb < 2)) {
      const TGezeigt g = testsupport::SignalImBild(*voraus, *fenster->Grafik(), Laufbild());
      if (g != TGezeigt::Unbekannt) {
        if (erstesAb < 0) erstesAb = Simsekunden();
        const bool gestellt = f.Zug.Vorschau->NaechstesSignal()->Geschw != 0;
        erstesGelesen = voraus->Bezeichnung() + " drawn " + testsupport::GezeigtText(g) +
                        (gestellt ? ", route set" : ", at stop");
        erstesStimmt = g == (gestellt ? TGezeigt::Fahrt : TGezeigt::Halt);
        if (erstesStimmt) Foto("erstes_signal");
      }
    }
    if (gesehen) return;
    gesehen = true;
    TFahrzeug& lok = *f.Zug.SteuerndesFahrzeug();
    richtung = f.Stellung("Richtungsschalter");
    stromabnehmer = lok.Stromabnehmer;
    hauptschalterAus = lok.Groessen[PhysikGroesse::Hauptschalter];
    vAnfang = f.Zug.Geschwindigkeit * 3.6f;
    halt = f.Zug.NaechsterHalt;
    hinweis = f.Zug.Vorschau->FahrhinweisText(f.Zug.NaechsterHalt, f.Zug.Laenge);
  });
  std::printf("  first look: %.0f km/h, direction switch %d, pantograph 0x%02x, main switch out %.0f, \"%s\"\n",
              vAnfang, richtung, stromabnehmer, hauptschalterAus, hinweis.c_str());
  std::printf("  its first signal: %s\n", erstesGelesen.c_str());
  EXPECT_TRUE(erstesStimmt) << erstesGelesen;
  ASSERT_TRUE(gesehen);
  EXPECT_GT(vAnfang, 40.0f) << "not placed rolling";
  EXPECT_EQ(richtung, 2) << "direction switch not forwards";
  EXPECT_NE(stromabnehmer & 0x0F, 0) << "pantograph down";
  EXPECT_EQ(hauptschalterAus, 0.0f) << "main switch out";
  EXPECT_EQ(halt, "Suedtal");
  EXPECT_EQ(hinweis.find("Nordheim"), std::string::npos) << hinweis;
  const TReisefahrer& f = *Fahrer;
  EXPECT_TRUE(Zug->Beendet) << "the train did not reach its last stop";
  EXPECT_EQ(f.Zwangsbremsungen, 0);
  EXPECT_NE(ErgebnisTitel.find(Zug->Nummer), std::string::npos) << ErgebnisTitel;
}

}  // namespace

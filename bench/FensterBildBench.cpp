// Frames a second of the real output window, in normal running and in time
// lapse: the main window as the program builds it, the demo timetable loaded,
// RB 2701 chosen and started, the time jump until the train is placed, the
// welcome page closed, then the cab view measured with F1 pressed for time
// lapse and again to leave it, phase after phase. Each phase counts the
// frames the run's loop draws in a fixed stretch of wall time.
//
// It needs a real window system and an X server's GL: run it under
// scripts/mit-xvfb.sh with QT_QPA_PLATFORM=xcb (the smoke run does).
// "fps_normal" and "fps_zeitraffer" are the medians over the phases,
// "verhaeltnis" the median of the time-lapse phase over the normal phase
// just before it, which a machine busy with other work disturbs far less.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchGroessen.h"
#include "FahrtAblauf.h"
#include "ProgrammFenster.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"

namespace {

using Uhr = std::chrono::steady_clock;

double Sekunden() { return std::chrono::duration<double>(Uhr::now().time_since_epoch()).count(); }

double Median(std::vector<double> werte) {
  if (werte.empty()) return 0;
  std::nth_element(werte.begin(), werte.begin() + std::ptrdiff_t(werte.size() / 2), werte.end());
  return werte[werte.size() / 2];
}

// Made once and never freed: the windows' statics may outlive it at exit.
QApplication& Anwendung() {
  static int argc = 1;
  static char name[] = "bench_fenster_bild";
  static char* argv[] = {name, nullptr};
  static QApplication* anwendung = new QApplication(argc, argv);
  return *anwendung;
}

// The main window's keyboard target: whatever part of it has the focus.
void Druecken(QWidget& fenster, Qt::Key taste) {
  QWidget* ziel = QApplication::focusWidget();
  QTest::keyClick(ziel ? ziel : &fenster, taste);
}

// One run from the main window: the phases measured into the counters; an
// error text when the run could not be measured.
const char* Messen(testsupport::ProgrammFenster& p, benchmark::State& state, double phase, int paare) {
  TFormSimHauptfenster& f = *p.fenster;
  f.resize(1024, 768);
  f.show();
  if (!QTest::qWaitForWindowExposed(&f)) return "the main window was not shown";
  f.activateWindow();
  if (!QTest::qWaitForWindowActive(&f)) return "the main window did not get the keyboard";
  if (p.eingabe->Verwaltung.Tastatur->LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml",
                                                 nullptr) != 0)
    return "the demo keyboard layout was not read";
  f.Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  const auto treffer = f.TreeViewZugauswahl->findItems("RB", Qt::MatchStartsWith | Qt::MatchRecursive);
  if (treffer.isEmpty()) return "RB 2701 not in the train list";
  QTreeWidget& baum = *f.TreeViewZugauswahl;
  QTest::mouseClick(baum.viewport(), Qt::LeftButton, {}, baum.visualItemRect(treffer.front()).center());
  TZug* rb = f.Sitzung.GewaehlterZug();
  if (!rb) return "RB 2701 could not be chosen";
  // Every frame of the run's loop ends with its load report.
  uint64_t bilder = 0;
  TRovu3Grafik& g = *f.Grafik();
  const auto bericht = g.Ladefortschritt;
  g.Ladefortschritt = [&bilder, bericht](int32_t prozent) {
    ++bilder;
    if (bericht) bericht(prozent);
  };
  TSpielSteuerung& st = *g.Steuerung;
  std::vector<double> normal, zeitraffer;
  uint64_t bilderAnfang = 0;
  double zeitAnfang = 0;
  const auto anfangen = [&] {
    bilderAnfang = bilder;
    zeitAnfang = Sekunden();
  };
  const auto rate = [&] { return static_cast<double>(bilder - bilderAnfang) / (Sekunden() - zeitAnfang); };
  bool zeitrafferAn = true, zeitrafferAus = true, gemessen = false;
  testsupport::FahrtAblauf a([&f] { Druecken(f, Qt::Key_Escape); });
  a.Wenn("im Lauf", [&] { return f.Aktion("Action_Simulation_Zeitsprung")->isEnabled(); },
         [&] { Druecken(f, Qt::Key_F4); })
      .Wenn("Zug aufgegleist", [&] { return rb->Aufgegleist() && rb->Spielerzug; },
            [&] {
              if (st.Zeitsprung) Druecken(f, Qt::Key_F4);
            })
      .Wenn("Führerstand", [&] { return st.Ansichtsart() == AnsichtFuehrerstand; }, [] {})
      .Wenn("Befehl gezeigt", [&] { return p.befehl->isVisible(); },
            [&] { testsupport::LinkKlicken(*p.befehl->Browser, "Schließen"); })
      .Wenn("Befehl geschlossen", [&] { return !p.befehl->isVisible(); }, [] {})
      .Nach("eingeschwungen", 1.0, anfangen);
  for (int i = 0; i < paare; ++i) {
    a.Nach("normal", phase,
           [&] {
             normal.push_back(rate());
             Druecken(f, Qt::Key_F1);
           })
        .Nach("Zeitraffer an", 0.5,
              [&] {
                zeitrafferAn = zeitrafferAn && st.Zeitraffer;
                anfangen();
              })
        .Nach("Zeitraffer", phase,
              [&] {
                zeitraffer.push_back(rate());
                Druecken(f, Qt::Key_F1);
              })
        .Nach("Zeitraffer aus", 0.5, [&] {
          zeitrafferAus = zeitrafferAus && !st.Zeitraffer;
          anfangen();
        });
  }
  a.Nach("Ende", 0, [&] {
    gemessen = true;
    Druecken(f, Qt::Key_Escape);
  });
  const double start = Sekunden();
  a.Starten();
  f.Aktion("Action_Simulation_Start")->trigger();
  state.SetIterationTime(Sekunden() - start);
  g.Ladefortschritt = bericht;
  if (!gemessen) return "the run ended before it was measured";
  if (!zeitrafferAn || !zeitrafferAus) return "F1 did not switch time lapse";
  std::vector<double> verhaeltnisse;
  for (size_t i = 0; i < normal.size() && i < zeitraffer.size(); ++i)
    if (normal[i] > 0) verhaeltnisse.push_back(zeitraffer[i] / normal[i]);
  state.counters["fps_normal"] = Median(normal);
  state.counters["fps_zeitraffer"] = Median(zeitraffer);
  state.counters["verhaeltnis"] = Median(verhaeltnisse);
  state.counters["verhaeltnis_min"] =
      verhaeltnisse.empty() ? 0 : *std::min_element(verhaeltnisse.begin(), verhaeltnisse.end());
  return nullptr;
}

void BM_FensterBildrate(benchmark::State& state) {
  Anwendung();
  if (QGuiApplication::platformName() != "xcb") {
    state.SkipWithError("needs a real window: run under scripts/mit-xvfb.sh with QT_QPA_PLATFORM=xcb");
    return;
  }
  const double phase = BenchRauchlauf() ? 0.3 : 3.0;
  const int paare = BenchRauchlauf() ? 1 : 5;
  const std::string altDaten = Datenverzeichnis, altProgramm = Programmverzeichnis;
  testsupport::ScopedRegistryFolder registry;  // a first start: no profile
  testsupport::TempDir temp;
  for (auto _ : state) {
    testsupport::ProgrammFenster p;
    p.Erzeugen();
    // The built program's folder with its overlay pictures.
    Programmverzeichnis = ROVU_PROGRAMMORDNER;
    Datenverzeichnis = std::string(ROVU_DEMO) + "/";
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
    const char* fehler = Messen(p, state, phase, paare);
    p.Freigeben();
    if (fehler) {
      state.SkipWithError(fehler);
      break;
    }
  }
  Datenverzeichnis = altDaten;
  Programmverzeichnis = altProgramm;
}
BENCHMARK(BM_FensterBildrate)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

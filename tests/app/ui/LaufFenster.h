#pragma once
// The main window with the windows the program body gives it (input devices,
// written orders, train data, viewpoints, train selection, signal box), on
// the demo data and the built program's folder, for tests of a run from the
// main window. `FensterAufbauen` shows the main window in the given size, at
// the given place when one is given. The helpers a run's test shares: a click
// on a train of the list, keys to the focus, a link clicked in a page, the
// run's clock and what the X server shows of the output window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Artefakt.h"
#include "DemoKopie.h"
#include "FahrtAblauf.h"
#include "Globale.h"
#include "ProgrammFenster.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/SimHauptfensterForm.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "platform/gfx/Device.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Rovu3Grafik.h"
#include "run/ui/Rovu3DFenster.h"
#include "support/SignalImBild.h"

namespace testsupport {

class LaufFensterTest : public ::testing::Test {
 protected:
  void FensterAufbauen(QSize groesse, std::optional<QPoint> ort = {}) {
    QtAnwendung();
    // The windows, and what the program body sets up before them.
    programm.Erzeugen();
    // The built program's folder: its overlay pictures and booklet library.
    programmordner_.emplace(Programmverzeichnis, ROVU_PROGRAMMORDNER);
    if (ort) fenster->setGeometry(QRect(*ort, groesse));
    else fenster->resize(groesse);
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get(), 30000));
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get(), 30000));
    if (AufKopie) kopie_.emplace(std::initializer_list<const char*>{"Befehle", "Fahrplaene", "Fahrzeuge", "Signale",
                                                                   "Sound", "Strecken", "_InstSetup", "_setup"});
    else datenordner_.emplace(ROVU_DEMO);
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
  }
  void TearDown() override {
    if (!fenster) return;
    programmordner_.reset();
    programm.Freigeben();
  }
  TSpielSteuerung& Steuerung() { return *fenster->Grafik()->Steuerung; }
  // The run's clock in seconds of the day.
  double Simsekunden() { return fenster->Grafik()->Zentrale->Timer->Simzeit() * 86400.0; }
  // A click on the train of the main window's list whose line begins with `zugAnfang`.
  void Klicken(const QString& zugAnfang) {
    const auto treffer = fenster->TreeViewZugauswahl->findItems(zugAnfang, Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(treffer.isEmpty());
    QTreeWidget& baum = *fenster->TreeViewZugauswahl;
    QTest::mouseClick(baum.viewport(), Qt::LeftButton, {}, baum.visualItemRect(treffer.front()).center());
  }
  // Whatever part of the window has the focus takes the keys.
  QWidget& Fokus() {
    QWidget* ziel = QApplication::focusWidget();
    return ziel ? *ziel : *fenster;
  }
  // What the X server shows of the run's output window, kept as an artifact under `name`; none offscreen.
  QImage Aufnahme(const std::string& name) {
    if (QGuiApplication::platformName() != "xcb" || !fenster->Ausgabe) return {};
    QWidget& w = *fenster->Ausgabe;
    QImage b = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    b.save(QString::fromStdString(Artefakt(name).string()));
    return b;
  }
  // The picture the run drew last (its back buffer, which the window shows
  // at every present and expose), kept as an artifact under `name`; none
  // without a device. Unlike a grab of the X server it does not depend on
  // the window having been repainted where a dialog lay over it.
  QImage Rueckpuffer(const std::string& name) {
    TRovu3Grafik* g = fenster->Grafik();
    uint32_t w = 0, h = 0;
    std::vector<platform::gfx::Color> pixel;
    if (!g || !g->Geraet || g->Geraet->readBackBuffer(w, h, pixel) != platform::gfx::kOk) return {};
    QImage b(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    for (uint32_t y = 0; y < h; ++y)
      std::copy_n(pixel.data() + static_cast<size_t>(y) * w, w, reinterpret_cast<QRgb*>(b.scanLine(static_cast<int>(y))));
    b.save(QString::fromStdString(Artefakt(name).string()));
    return b;
  }
  // The picture the run drew last, as `Rueckpuffer` reads it, unsaved:
  // what a driver reads of it.
  TLaufbild Laufbild() {
    TRovu3Grafik* g = fenster->Grafik();
    auto pixel = std::make_shared<std::vector<platform::gfx::Color>>();
    TLaufbild b;
    if (!g || !g->Geraet || g->Geraet->readBackBuffer(b.Breite, b.Hoehe, *pixel) != platform::gfx::kOk) return {};
    const uint32_t breite = b.Breite;
    b.Pixel = [pixel, breite](uint32_t x, uint32_t y) { return (*pixel)[static_cast<size_t>(y) * breite + x]; };
    return b;
  }
  // A click on the link whose text is `link`, where the page shows it.
  static void LinkKlicken(QTextBrowser& browser, const QString& link) {
    ASSERT_TRUE(testsupport::LinkKlicken(browser, link)) << link.toStdString();
  }

  // The window fixes its own data folder; the one from before comes back at the end.
  GlobalSetzen<std::string> datenordnerZurueck_{Datenverzeichnis, Datenverzeichnis};
  ScopedRegistryFolder registry;
  TempDir temp;
  ProgrammFenster programm;
  std::unique_ptr<TFormSimHauptfenster>& fenster = programm.fenster;
  std::unique_ptr<TFormEingabegeraete>& eingabe = programm.eingabe;
  std::unique_ptr<TFormBefehl>& befehl = programm.befehl;
  std::unique_ptr<TFormZugdaten>& zugdaten = programm.zugdaten;
  std::unique_ptr<TFormBlickpunktAuswahl>& blickpunkte = programm.blickpunkte;
  std::unique_ptr<TFormZugauswahl>& zugauswahl = programm.zugauswahl;
  std::unique_ptr<TFormStelltisch>& stelltisch = programm.stelltisch;
  std::optional<GlobalSetzen<std::string>> programmordner_;
  std::optional<Datenordner> datenordner_;
  // A test whose windows save what they show (the input devices' layouts
  // when their window closes) runs on a copy of the demo data.
  bool AufKopie = false;
  std::optional<DemoKopie> kopie_;
};

}  // namespace testsupport

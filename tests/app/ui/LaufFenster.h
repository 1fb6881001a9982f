#pragma once
// The main window with the windows the program body gives it (input devices,
// written orders, train data, viewpoints, train selection, signal box), on
// the demo data and the built program's folder, for tests of a run from the
// main window. `FensterAufbauen` shows the main window in the given size, at
// the given place when one is given.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/ZugauswahlForm.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "input_sound/ui/EingabegeraeteForm.h"
#include "models/RovuModellArten.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Rovu3Grafik.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/ZugdatenForm.h"

namespace testsupport {

class LaufFensterTest : public ::testing::Test {
 protected:
  void FensterAufbauen(QSize groesse, std::optional<QPoint> ort = {}) {
    QtAnwendung();
    // What the program body sets up before the windows.
    ModellArtenRegistrieren();
    FuehrerstandDiensteEinrichten();
    SimEinstellungen = new TSimEinstellungen;
    fenster = std::make_unique<TFormSimHauptfenster>();
    eingabe = std::make_unique<TFormEingabegeraete>(fenster.get());
    befehl = std::make_unique<TFormBefehl>();
    fenster->FensterSetzen(eingabe.get(), befehl.get());
    blickpunkte = std::make_unique<TFormBlickpunktAuswahl>(fenster.get());
    zugauswahl = std::make_unique<TFormZugauswahl>(fenster.get());
    stelltisch = std::make_unique<TFormStelltisch>(fenster.get());
    fenster->KleineFensterSetzen(blickpunkte.get(), zugauswahl.get(), stelltisch.get());
    zugdaten = std::make_unique<TFormZugdaten>();
    fenster->ZugdatenfensterSetzen(zugdaten.get());
    // The built program's folder: its overlay pictures and booklet library.
    altesProgrammverzeichnis = Programmverzeichnis;
    Programmverzeichnis = ROVU_PROGRAMMORDNER;
    if (ort) fenster->setGeometry(QRect(*ort, groesse));
    else fenster->resize(groesse);
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get(), 30000));
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get(), 30000));
    Datenverzeichnis = std::string(ROVU_DEMO) + "/";
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
  }
  void TearDown() override {
    if (!fenster) return;
    Programmverzeichnis = altesProgrammverzeichnis;
    fenster->ZugdatenfensterSetzen(nullptr);
    zugdaten.reset();
    befehl.reset();
    eingabe.reset();
    fenster->KleineFensterSetzen(nullptr, nullptr, nullptr);
    stelltisch.reset();
    zugauswahl.reset();
    blickpunkte.reset();
    fenster.reset();
    delete SimEinstellungen;
    SimEinstellungen = nullptr;
  }
  TSpielSteuerung& Steuerung() { return *fenster->Grafik()->Steuerung; }

  ScopedRegistryFolder registry;
  TempDir temp;
  std::unique_ptr<TFormSimHauptfenster> fenster;
  std::unique_ptr<TFormEingabegeraete> eingabe;
  std::unique_ptr<TFormBefehl> befehl;
  std::unique_ptr<TFormZugdaten> zugdaten;
  std::unique_ptr<TFormBlickpunktAuswahl> blickpunkte;
  std::unique_ptr<TFormZugauswahl> zugauswahl;
  std::unique_ptr<TFormStelltisch> stelltisch;
  std::string altesProgrammverzeichnis;
};

}  // namespace testsupport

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

#include "ProgrammFenster.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Rovu3Grafik.h"

namespace testsupport {

class LaufFensterTest : public ::testing::Test {
 protected:
  void FensterAufbauen(QSize groesse, std::optional<QPoint> ort = {}) {
    QtAnwendung();
    // The windows, and what the program body sets up before them.
    programm.Erzeugen();
    // The built program's folder: its overlay pictures and booklet library.
    altesProgrammverzeichnis = Programmverzeichnis;
    Programmverzeichnis = ROVU_PROGRAMMORDNER;
    if (ort) fenster->setGeometry(QRect(*ort, groesse));
    else fenster->resize(groesse);
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    Datenverzeichnis = std::string(ROVU_DEMO) + "/";
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
  }
  void TearDown() override {
    if (!fenster) return;
    Programmverzeichnis = altesProgrammverzeichnis;
    programm.Freigeben();
  }
  TSpielSteuerung& Steuerung() { return *fenster->Grafik()->Steuerung; }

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
  std::string altesProgrammverzeichnis;
};

}  // namespace testsupport

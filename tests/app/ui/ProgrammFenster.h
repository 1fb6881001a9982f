#pragma once
// The windows around the main window, made in the order the program's start
// makes them and freed in reverse, for tests and benchmarks that drive the
// main window as a person does. What the program body sets up before the
// windows (model kinds, cab services, the settings) comes with them.
#include <memory>
#include <optional>

#include "Globale.h"
#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/ZugauswahlForm.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/SimEinstellungen.h"
#include "input/ui/EingabegeraeteForm.h"
#include "models/RovuModellArten.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/ZugdatenForm.h"

namespace testsupport {

struct ProgrammFenster {
  void Erzeugen() {
    ModellArtenRegistrieren();
    FuehrerstandDiensteEinrichten();
    einstellungen_ = std::make_unique<TSimEinstellungen>();
    einstellungenSetzen_.emplace(SimEinstellungen, einstellungen_.get());
    fenster = std::make_unique<TFormSimHauptfenster>();
    eingabe = std::make_unique<TFormEingabegeraete>(fenster.get(), TFormSimHauptfenster::IniBenutzen);
    befehl = std::make_unique<TFormBefehl>();
    fenster->FensterSetzen(eingabe.get(), befehl.get());
    blickpunkte = std::make_unique<TFormBlickpunktAuswahl>(fenster.get());
    zugauswahl = std::make_unique<TFormZugauswahl>(fenster.get());
    stelltisch = std::make_unique<TFormStelltisch>(fenster.get());
    fenster->KleineFensterSetzen(blickpunkte.get(), zugauswahl.get(), stelltisch.get());
    zugdaten = std::make_unique<TFormZugdaten>();
    fenster->ZugdatenfensterSetzen(zugdaten.get());
  }
  void Freigeben() {
    if (!fenster) return;
    fenster->ZugdatenfensterSetzen(nullptr);
    zugdaten.reset();
    befehl.reset();
    eingabe.reset();
    fenster->KleineFensterSetzen(nullptr, nullptr, nullptr);
    stelltisch.reset();
    zugauswahl.reset();
    blickpunkte.reset();
    fenster.reset();
    einstellungenSetzen_.reset();
    einstellungen_.reset();
  }

  // The settings the program body would make; given back however the user of this ends.
  std::unique_ptr<TSimEinstellungen> einstellungen_;
  std::optional<GlobalSetzen<TSimEinstellungen*>> einstellungenSetzen_;
  std::unique_ptr<TFormSimHauptfenster> fenster;
  std::unique_ptr<TFormEingabegeraete> eingabe;
  std::unique_ptr<TFormBefehl> befehl;
  std::unique_ptr<TFormZugdaten> zugdaten;
  std::unique_ptr<TFormBlickpunktAuswahl> blickpunkte;
  std::unique_ptr<TFormZugauswahl> zugauswahl;
  std::unique_ptr<TFormStelltisch> stelltisch;
};

}  // namespace testsupport

// The main window's side of the 3D run: creating the run object, handing it
// the output and taking control back, the game control's callbacks, and the
// commands that reach the running simulation.
#include <QAction>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>

#include "app/StartProtokoll.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/SimEinstellungen.h"
#include "input_sound/ui/EingabegeraeteForm.h"
#include "run/ui/BefehlForm.h"

void TFormSimHauptfenster::FensterSetzen(TFormEingabegeraete* eingabegeraete, TFormBefehl* befehl) {
  Eingabegeraete = eingabegeraete;
  Befehlsfenster = befehl;
}

void TFormSimHauptfenster::FensterHandlesWeitergeben() {
  if (Befehlsfenster) Befehlsfenster->FokusZurueck = [this] { activateWindow(); };
}

void TFormSimHauptfenster::GrafikErzeugen() { StartSchritt("TRovu3Grafik.Create"); }
void TFormSimHauptfenster::Direct3DErzeugen() { StartSchritt("TRovu3Grafik.Direct3DErzeugen"); }
void TFormSimHauptfenster::GrafikFreigeben() {}
TRovu3DFrame* TFormSimHauptfenster::RoutenFrame() const { return nullptr; }
void TFormSimHauptfenster::SzeneZuruecksetzen() {}
void TFormSimHauptfenster::SpielerzugVergessen() {}
std::string TFormSimHauptfenster::GemerkteZugdatei() const { return {}; }
void TFormSimHauptfenster::GemerkteZugdateiSetzen(const std::string&) {}
void TFormSimHauptfenster::BeendenAnfordern() {}
void TFormSimHauptfenster::PauseSchaltenRufen(uint8_t) {}
void TFormSimHauptfenster::FahrtEndeGemeldet(TZug&) {}
void TFormSimHauptfenster::NetzwerkPaketeAusfuehren() {}
bool TFormSimHauptfenster::PunktImFuehrerstand(const QPoint&) const { return false; }
void TFormSimHauptfenster::MausBewegtMelden() {}
bool TFormSimHauptfenster::UhrPausieren() { return false; }
void TFormSimHauptfenster::UhrFortsetzen(bool) {}
void TFormSimHauptfenster::SichtbarkeitNeuBerechnen() {}
void TFormSimHauptfenster::GroesseAnpassen() {}
void TFormSimHauptfenster::TasteWeitergeben(int32_t) {}
void TFormSimHauptfenster::HakenAktualisieren() {}
void TFormSimHauptfenster::ZugsicherungEreignis(int32_t) {}
void TFormSimHauptfenster::LZBEnde() {}
void TFormSimHauptfenster::Bildschirmfoto() {}
void TFormSimHauptfenster::BefehlsfensterBinden() {}

void TFormSimHauptfenster::AutomatischZuordnen() {
  if (SimEinstellungen && SimEinstellungen->FAutoDIZuordnung && Eingabegeraete &&
      Eingabegeraete->Verwaltung.AnzahlJoysticks() > 1)
    AktionAusfuehren("Action_Konfig_AutoZuordnung");
}

void TFormSimHauptfenster::DreiDAusfuehren() {}

void TFormSimHauptfenster::SimulationBeenden(uint8_t neustartAbbrechen) {
  if (neustartAbbrechen == 1) NeustartAngefordert = false;
  PanelSchriftzug->show();
  AktionenFreigeben();
  Timer_Netzwerk->start();
}

void TFormSimHauptfenster::ZugFreigeben(const std::string&) {}
void TFormSimHauptfenster::BlickPunktAufsuchen(uint8_t, int32_t, TZug*) {}
void TFormSimHauptfenster::ZugUebernehmenBeiStart() {}
void TFormSimHauptfenster::AktionenAussetzen() {}
void TFormSimHauptfenster::AktionenFortsetzen() {}

// The main window's side of the network: it hands the network window to the
// session and the run, lets the clients' commands drive the session, creates
// the receive queue (and starts the server when so set) at its first
// showing, and executes received messages once a second outside a run.
#include <QApplication>

#include "app/ProgrammInfo.h"
#include "app/StartProtokoll.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/Fensterplatz.h"
#include "input/ui/EingabegeraeteForm.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "run/Rovu3Grafik.h"

TRovuNetzwerkBasis* TFormSimHauptfenster::NetzwerkDienst() const {
  return Netzwerkfenster ? &Netzwerkfenster->Netzwerk : nullptr;
}

void TFormSimHauptfenster::NetzwerkfensterSetzen(TFormRovuNetzwerk* fenster) {
  Netzwerkfenster = fenster;
  Sitzung.DiensteSetzen(Eingabegeraete ? &Eingabegeraete->Verwaltung : nullptr, NetzwerkDienst());
  if (!fenster) return;
  fenster->Programmeinstellungen = [] { return SimEinstellungen; };
  TRovuNetzwerk& netz = fenster->Netzwerk;
  netz.ProgrammVersion = ProgrammVersion();
  netz.Neustart = [this](const std::string& zugdatei) { Sitzung.ZugFreigeben(zugdatei); };
  netz.SimEnde = [this](uint8_t abbrechen) { Sitzung.SimulationBeenden(abbrechen); };
  netz.ZugStart = [this](const std::string& zugdatei) { Sitzung.ZugdateiStarten(zugdatei); };
  netz.FahrplanNeustart = [this] { Sitzung.FahrplanNeustarten(); };
  netz.ZugNeuStart = [this](const std::string& nummer) { Sitzung.ZugNachNummerStarten(nummer); };
}

void TFormSimHauptfenster::NetzwerkErzeugen() {
  if (!Netzwerkfenster) return;
  Netzwerkfenster->FifoErzeugen();
  StartSchritt("TFormRovuNetzwerk.FifoErzeugen");
  if (SimEinstellungen && SimEinstellungen->NetzwerkServerAutom) Netzwerkfenster->ServerStarten();
}

void TFormSimHauptfenster::NetzwerkZeigen() {
  if (!Netzwerkfenster) return;
  const bool pausiert = UhrPausieren();
  UeberAllemAusfuehren(*Netzwerkfenster);
  UhrFortsetzen(pausiert);
}

void TFormSimHauptfenster::NetzwerkPaketeAusfuehren() {
  if (!Netzwerkfenster) return;
  // What a busy send queue refused goes out between runs too: the results
  // of the run just ended may be among it.
  if (!Sitzung.Beschaeftigt()) Netzwerkfenster->Netzwerk.ZyklischSenden();
  // Never inside a modal dialog, nor while the landscape editor holds the
  // central object's lists: a client's command could replace the timetable
  // the dialog is showing or editing, or start a run.
  // What happened to clients is shown as it happens, dialog or not.
  if (QApplication::activeModalWidget() || LandschaftsEditorOffen()) {
    Netzwerkfenster->Netzwerk.MeldungenZeigen();
    return;
  }
  Netzwerkfenster->Netzwerk.PaketeAusfuehren();
  // While the 3D phase runs its loop carries the commands out between
  // frames; while the route loads they wait for it.
  if (!Sitzung.Beschaeftigt()) Netzwerkfenster->Netzwerk.BefehleAusfuehren();
}

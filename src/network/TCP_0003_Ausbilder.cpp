/*
 * Reads a trainer station's messages and carries out those for switches, signals, routes and
 * simulation settings. KnotenKlasse of the root picks a class by id, AttributAuswerten fills its
 * fields, and Ausfuehren then finds the target on the track, checks the values against it and
 * acts. The two reference lookups at the top serve the switch and signal commands. The train
 * commands just take over their values here, while cab input and the first eight control commands
 * go through the desk's classes. A command whose place cannot be found ends silently; one whose
 * values do not fit is reported and changes nothing.
 */
#include "network/TCP_0003_Ausbilder.h"
#include "network/TCPAttribute.h"

#include <cmath>
#include <vector>

#include "foundation/RovuMeldungen.h"
#include "foundation/SimEinstellungen.h"
#include "network/AusbilderOrte.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/Stellwerk.h"
#include "track/StellwerksVerwaltung.h"

// Finds the track element behind a module name and reference number, or returns nullptr.
// `richtung` is written only once a reference point is found, so callers must give it a starting
// value.
TStreckenelement* AusbilderReferenzElement(const TNetzwerkKontext* kontext, const std::string& modul, int32_t nummer,
                                           bool& richtung) {
  TStrecke* strecke = kontext ? kontext->Strecke : nullptr;
  if (!strecke) return nullptr;
  // The reference manager is asked first. The route's own points are the fallback, both when there
  // is no manager and when it knows no such point.
  const TReferenzPkt* r = strecke->ReferenzVerwaltung ? strecke->ReferenzVerwaltung->Suchen(modul, nummer) : nullptr;
  // Points read into the route itself carry no module name.
  if (!r) r = strecke->ReferenzPunkt(nummer, modul.empty() ? strecke->EigeneDatei() : modul);
  // The point also fixes the direction of travel along the element; the switch and signal commands
  // need it, as successors and signals belong to one direction.
  if (!r) return nullptr;
  richtung = r->StrNorm;
  return strecke->Element(r->StrElement);
}

// Builds on AusbilderReferenzElement and takes the signal of the direction found there. `element`
// and `richtung` may be null; where given they are filled even if there is no signal, with nullptr
// and true when the place is unknown. The direction's record keeps ownership of the signal
// returned.
TSignal* AusbilderReferenzSignal(const TNetzwerkKontext* kontext, const std::string& modul, int32_t nummer,
                                 TStreckenelement** element, bool* richtung) {
  bool r = true;
  TStreckenelement* e = AusbilderReferenzElement(kontext, modul, nummer, r);
  // The const lookup: a peer's command never creates a direction's record.
  const TInfoEineRichtung* info = e ? static_cast<const TStreckenelement*>(e)->InfoRichtung(r) : nullptr;
  if (element) *element = e;
  if (richtung) *richtung = r;
  return info ? info->Signal.get() : nullptr;
}

// `was` names the thing refused and becomes the message text: "Signalbild" gives "Signalbild vom
// Netzwerk verworfen".
void AusbilderVerwerfen(TNetzwerkKontext* kontext, const std::string& detail, const std::string& was) {
  NetzwerkWarnung(kontext, detail, was + " vom Netzwerk verworfen");
}

std::string AusbilderOrt(const std::string& modul, int32_t nummer) {
  return "Ref " + std::to_string(nummer) + " in Modul " + modul;
}

bool TTCP_0003_0003_NeededData::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  if (attribut.Kennung != TCPAttribut::Wert) return false;
  const uint16_t id = attribut.WordLesen();
  // The first output id sets bit 0, the next bit 1, and so on. An id outside the range is consumed
  // without effect; the range test also keeps the difference from falling outside the set.
  if (id >= AusbilderAusgabeErste && id <= AusbilderAusgabeLetzte) Ausgaben.set(id - AusbilderAusgabeErste);
  return true;
}

// ---- trains ----

bool TTCP_0003_010A_TrainCtrl::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  if (attribut.Kennung != TCPAttribut::Wert) return false;
  Zugnummer = attribut.StringLesen();
  return true;
}

std::string TTCP_0003_010A_TrainCtrl::Beschreibung() const {
  return TTCPPaketKnoten::Beschreibung() + ", Zugübernahme Zug " + Zugnummer;
}

// The values are kept as sent, with no range applied at this point; an attribute that does not
// arrive leaves its field at the initial value.
bool TTCP_0003_010F_TrainProp::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  switch (attribut.Kennung) {
    case TCPAttribut::TrainProp::Pfeife: Pfeife = attribut.ByteLesen(); return true;
    case TCPAttribut::TrainProp::Luftpresser: Luftpresser = attribut.ByteLesen(); return true;
    case TCPAttribut::TrainProp::Sifa: Sifa = attribut.ByteLesen(); return true;
    case TCPAttribut::TrainProp::Zugsicherung: Zugsicherung = attribut.ByteLesen(); return true;
    case TCPAttribut::TrainProp::Ereignis: Ereignis = attribut.IntegerLesen(); return true;
    default: return false;
  }
}

// Module and reference number together name the place, as in the switch and signal commands, but
// the numbering differs: here they are attributes 2 and 3, because the train number comes first.
bool TTCP_0003_0110_TrainLoc::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  switch (attribut.Kennung) {
    case TCPAttribut::TrainLoc::Zugnummer: Zugnummer = attribut.StringLesen(); return true;
    case TCPAttribut::TrainLoc::Modul: Modul = attribut.StringLesen(); return true;
    case TCPAttribut::TrainLoc::ReferenzNr: ReferenzNr = attribut.IntegerLesen(); return true;
    case TCPAttribut::TrainLoc::Abstand: Abstand = attribut.SingleLesen(); return true;
    default: return false;
  }
}

bool TTCP_0003_0111_TrainRefresh::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  if (attribut.Kennung != TCPAttribut::Wert) return false;
  Zugnummer = attribut.StringLesen();
  return true;
}

// ---- switches, signals, routes ----

bool TTCP_0003_010C_Switch::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  // The place takes attributes 1 and 2 from Ort, and the command's own numbering goes on at 3.
  // That is why the ids of two namespaces can share one switch without clashing, here and in the
  // signal commands.
  switch (attribut.Kennung) {
    case TCPAttribut::Ort::Modul: Modul = attribut.StringLesen(); return true;
    case TCPAttribut::Ort::ReferenzNr: ReferenzNr = attribut.IntegerLesen(); return true;
    case TCPAttribut::Switch::Stellung: Stellung = attribut.ByteLesen(); return true;
    default: return false;
  }
}

void TTCP_0003_010C_Switch::Ausfuehren(TNetzwerkKontext* kontext) {
  // Only a starting value: the lookup replaces it with the direction of the reference point, and
  // both the count of successors and the setting below use that one.
  bool d = true;
  TStreckenelement* e = AusbilderReferenzElement(kontext, Modul, ReferenzNr, d);
  if (!e) return;
  const int32_t anzahl = AnzahlNachfolger(e, d);
  // Positions count from 1. With two successors 1 and 2 are accepted, 0 and 3 refused; an element
  // with a single successor is no switch, so every position is refused there.
  if (anzahl <= 1 || Stellung < 1 || Stellung > anzahl) {
    AusbilderVerwerfen(kontext, AusbilderOrt(Modul, ReferenzNr) + ": Stellung " + std::to_string(Stellung) + " bei " + std::to_string(anzahl) +
                  " Nachfolgern",
              "Weichenstellung");
    return;
  }
  e->WeicheStellen(Stellung, 0, d, true, false);
}

std::string TTCP_0003_010C_Switch::Beschreibung() const {
  return TTCPPaketKnoten::Beschreibung() + ", Weiche " + AusbilderOrt(Modul, ReferenzNr) + ", -> (" +
         std::to_string(Stellung) + ")";
}

// Column and row are read as signed numbers because -1 is a valid choice, the base aspect.
bool TTCP_0003_010D_SignalAspect::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  switch (attribut.Kennung) {
    case TCPAttribut::Ort::Modul: Modul = attribut.StringLesen(); return true;
    case TCPAttribut::Ort::ReferenzNr: ReferenzNr = attribut.IntegerLesen(); return true;
    case TCPAttribut::SignalAspect::Ersatz: Ersatz = attribut.ByteLesen() != 0; return true;
    case TCPAttribut::SignalAspect::Spalte: Spalte = attribut.SmallintLesen(); return true;
    case TCPAttribut::SignalAspect::Zeile: Zeile = attribut.SmallintLesen(); return true;
    default: return false;
  }
}

void TTCP_0003_010D_SignalAspect::Ausfuehren(TNetzwerkKontext* kontext) {
  TSignal* signal = AusbilderReferenzSignal(kontext, Modul, ReferenzNr);
  if (!signal) return;
  // -1 is the base aspect; any other index must lie in the matrix.
  const size_t zeilen = Ersatz ? signal->Ersatzsignale.size() : signal->Zeilen.size();
  const bool zeileGut = Zeile == -1 || (Zeile >= 0 && static_cast<size_t>(Zeile) < zeilen);
  // A substitute aspect has rows only, so its column is not looked at. For a signal with three
  // rows, -1 to 2 pass, while -2 and 3 are refused.
  const bool spalteGut = Ersatz || Spalte == -1 || (Spalte >= 0 && static_cast<size_t>(Spalte) < signal->Spalten.size());
  // Row and column are both judged before either is set; otherwise a good row with a bad column
  // would leave the signal half changed.
  if (!zeileGut || !spalteGut) {
    AusbilderVerwerfen(kontext, AusbilderOrt(Modul, ReferenzNr) + ": Spalte " + std::to_string(Spalte) + ", Zeile " + std::to_string(Zeile) +
                  " außerhalb des Signals " + signal->Bezeichnung(),
              "Signalbild");
    return;
  }
  if (Ersatz) {
    signal->ZeileStellen(Zeile, true);
  } else {
    signal->ZeileStellen(Zeile, false);
    signal->SpalteStellen(Spalte);
  }
}

std::string TTCP_0003_010D_SignalAspect::Beschreibung() const {
  return TTCPPaketKnoten::Beschreibung() + ", Signal " + AusbilderOrt(Modul, ReferenzNr) + ", -> (" + std::to_string(Spalte) +
         ", " + std::to_string(Zeile) + ")";
}

bool TTCP_0003_010E_Route::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  switch (attribut.Kennung) {
    case TCPAttribut::Fahrstrasse::Stellwerk: Stellwerk = attribut.StringLesen(); return true;
    case TCPAttribut::Fahrstrasse::Name: Fahrstrasse = attribut.StringLesen(); return true;
    case TCPAttribut::Fahrstrasse::Typ: Typ = attribut.ByteLesen(); return true;
    case TCPAttribut::Fahrstrasse::Aktion: Aktion = attribut.ByteLesen(); return true;
    default: return false;
  }
}

// The interlocking is found by name, then the route by its name within it. Unlike an unknown track
// place, an unknown name is reported.
void TTCP_0003_010E_Route::Ausfuehren(TNetzwerkKontext* kontext) {
  if (!kontext || !kontext->Stellwerke) return;
  TStwStellwerk* stw = kontext->Stellwerke->Stellwerk(Stellwerk, false);
  if (!stw) {
    NetzwerkWarnung(kontext, "", "Stellwerk \"" + Stellwerk + "\" nicht gefunden");
    return;
  }
  std::vector<std::string> namen;
  stw->FahrstrassenAuflisten(namen);
  // FahrstrasseBedienen takes the position in the list, not the name: the third name is route 2.
  // The list must therefore be searched exactly as FahrstrassenAuflisten filled it, neither sorted
  // nor filtered. If a name occurs twice, the first one is operated.
  for (size_t i = 0; i < namen.size(); ++i)
    if (namen[i] == Fahrstrasse) {
      stw->FahrstrasseBedienen(static_cast<int32_t>(i), Aktion);
      return;
    }
  NetzwerkWarnung(kontext, "", "Fahrstraße \"" + Fahrstrasse + "\" nicht gefunden");
}

std::string TTCP_0003_010E_Route::Beschreibung() const {
  return TTCPPaketKnoten::Beschreibung() + ", Stw " + Stellwerk + ", Fahrstr " + Fahrstrasse + ", Aktion " +
         std::to_string(Aktion);
}

bool TTCP_0003_0112_0005_Ereignis::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  if (attribut.Kennung != TCPAttribut::Wert) return false;
  Ereignis.Er = attribut.IntegerLesen();
  return true;
}

bool TTCP_0003_0112_SignalDirect::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  switch (attribut.Kennung) {
    case TCPAttribut::Ort::Modul: Modul = attribut.StringLesen(); return true;
    case TCPAttribut::Ort::ReferenzNr: ReferenzNr = attribut.IntegerLesen(); return true;
    // The mask is a bit pattern, read as a signed number because that is the reader's type. The
    // cast keeps all 64 bits: a value read as -1 becomes a mask with every bit set.
    case TCPAttribut::SignalDirect::Maske: Maske = static_cast<uint64_t>(attribut.Int64Lesen()); return true;
    case TCPAttribut::SignalDirect::Geschwindigkeit: Geschwindigkeit = attribut.SingleLesen(); return true;
    default: return false;
  }
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0003_0112_SignalDirect::KnotenKlasse(uint16_t kennung) {
  if (kennung == TCPKennung::SignalDirectEreignis) return std::make_unique<TTCP_0003_0112_0005_Ereignis>();
  return std::make_unique<TTCPPaketKnoten>(kennung);
}

// Accepts the event nodes built above and nothing else, which is why Ausfuehren can find its
// events among the children by class.
bool TTCP_0003_0112_SignalDirect::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0003_0112_0005_Ereignis*>(&knoten) != nullptr;
}

// Sets a signal's aspect directly from mask, speed and events. All checks come before the single
// call at the end, so a refused command leaves the signal untouched.
void TTCP_0003_0112_SignalDirect::Ausfuehren(TNetzwerkKontext* kontext) {
  TSignal* signal = AusbilderReferenzSignal(kontext, Modul, ReferenzNr);
  if (!signal) return;
  if (!std::isfinite(Geschwindigkeit)) {
    AusbilderVerwerfen(kontext, AusbilderOrt(Modul, ReferenzNr) + ": Geschwindigkeit ist keine endliche Zahl", "Signalbild");
    return;
  }
  TEreignisArray ereignisse;
  // Collects the events in the order of the child nodes, skipping children of other classes.
  // Without any event child the aspect is set with an empty list.
  for (const auto& k : Knoten)
    if (auto* e = dynamic_cast<TTCP_0003_0112_0005_Ereignis*>(k.get())) {
      // One negative event number discards the whole command, including the events already
      // collected.
      if (e->Ereignis.Er < 0) {
        AusbilderVerwerfen(kontext, AusbilderOrt(Modul, ReferenzNr) + ": Ereignis " + std::to_string(e->Ereignis.Er), "Signalbild");
        return;
      }
      ereignisse.push_back(e->Ereignis);
    }
  signal->SignalbildSetzen(ereignisse, Geschwindigkeit, Maske);
}

// ---- program control ----

bool TTCP_0003_010B_ControlEinstellung::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  if (attribut.Kennung != TCPAttribut::Wert) return false;
  // Reads a floating-point number for every control command. Those with a mode or a text do not
  // suffer from it: the desk class's EmpfangBeendet reads the raw attribute again as byte and
  // text.
  Wert = attribut.SingleLesen();
  return true;
}

void TTCP_0003_010B_ControlEinstellung::Ausfuehren(TNetzwerkKontext* kontext) {
  // Ids 1 to 8 are the commands shared with desks. They were handed on when the message was read,
  // and the base method adds nothing to that.
  if (Kennung < TCPKennung::ControlNebel) {
    TTCP_0002_010B_ControlBasis::Ausfuehren(kontext);
    return;
  }
  // Has to come before the settings: every comparison with NaN is false, so the test for a
  // negative visibility below would let NaN through.
  if (!std::isfinite(Wert)) {
    NetzwerkWarnung(kontext, "Programmsteuerung " + std::to_string(Kennung), "Wert vom Netzwerk ist keine endliche Zahl");
    return;
  }
  TSimEinstellungen* einstellungen = kontext ? kontext->Einstellungen : nullptr;
  if (!einstellungen) return;
  switch (Kennung) {
    // Any negative visibility becomes exactly -1, so -250 is stored as -1; 0 and positive values
    // go through unchanged.
    case TCPKennung::ControlNebel: einstellungen->SetzeNebelsichtweite(Wert < 0 ? -1.0f : Wert); break;
    case TCPKennung::ControlHelligkeit: einstellungen->Zwangshelligkeit = Wert; break;
    case TCPKennung::ControlReibwert: einstellungen->mueHaftreibungSchiene = Wert; break;
    default: break;
  }
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0003_010B_Control::KnotenKlasse(uint16_t kennung) {
  // Covers ids 1 to 11, three more than a desk's control node, so all of a trainer's commands
  // share one class.
  if (kennung >= TCPKennung::ControlPause && kennung <= TCPKennung::ControlReibwert)
    return std::make_unique<TTCP_0003_010B_ControlEinstellung>(kennung);
  return std::make_unique<TTCPPaketKnoten>(kennung);
}

bool TTCP_0003_010B_Control::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0003_010B_ControlEinstellung*>(&knoten) != nullptr;
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0003_0113_FtdInput::KnotenKlasse(uint16_t kennung) {
  // A trainer's cab input uses the desk's event class and with it the same checks in Fehler before
  // an event reaches the cab. Train-protection data have no class here and become plain nodes.
  if (kennung == TCPKennung::FtdInputTastatur) return std::make_unique<TTCP_0002_010A_0001_FtdInput_Tastatur>();
  return std::make_unique<TTCPPaketKnoten>(kennung);
}

bool TTCP_0003_0113_FtdInput::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0002_010A_0001_FtdInput_Tastatur*>(&knoten) != nullptr;
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0003_ClientAusbilder::KnotenKlasse(uint16_t kennung) {
  // Chooses the class from the node id alone. A new input needs its case here, otherwise it is
  // read as a plain node and has no effect.
  switch (kennung) {
    case TCPKennung::NeededData: return std::make_unique<TTCP_0003_0003_NeededData>();
    case TCPKennung::TrainCtrl: return std::make_unique<TTCP_0003_010A_TrainCtrl>();
    case TCPKennung::Control: return std::make_unique<TTCP_0003_010B_Control>();
    case TCPKennung::Switch: return std::make_unique<TTCP_0003_010C_Switch>();
    case TCPKennung::SignalAspect: return std::make_unique<TTCP_0003_010D_SignalAspect>();
    case TCPKennung::Route: return std::make_unique<TTCP_0003_010E_Route>();
    case TCPKennung::TrainProp: return std::make_unique<TTCP_0003_010F_TrainProp>();
    case TCPKennung::TrainLoc: return std::make_unique<TTCP_0003_0110_TrainLoc>();
    case TCPKennung::TrainRefresh: return std::make_unique<TTCP_0003_0111_TrainRefresh>();
    case TCPKennung::SignalDirect: return std::make_unique<TTCP_0003_0112_SignalDirect>();
    case TCPKennung::AusbilderFtdInput: return std::make_unique<TTCP_0003_0113_FtdInput>();
    // Outputs and inputs not handled here stay plain nodes: unknown, no effect.
    default: return std::make_unique<TTCPPaketKnoten>(kennung);
  }
}

bool TTCP_0003_ClientAusbilder::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  // Acceptance hangs on the common base class, not on the id. Plain nodes from the default case
  // fail the test, and a new input class must derive from this base to be accepted.
  return dynamic_cast<TTCP_0003_01xx_InputBasis*>(&knoten) != nullptr;
}

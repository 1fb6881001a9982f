/*
 * Turns what a desk sends below its root into lists of wanted data, cab events, train-protection
 * data and program commands. Each node class names the class for its children in KnotenKlasse,
 * takes its own values in AttributAuswerten and says in KnotenAuswerten whether it accepts a
 * child; an id without a class of its own becomes a plain TTCPPaketKnoten. Cab events are checked
 * and passed on in Ausfuehren, which relies on the attributes having been interpreted before.
 * Program control works differently: it acts in EmpfangBeendet, straight from the raw attributes,
 * so its commands take effect even while the run is paused.
 */
#include "network/TCP_0002_Fahrpult.h"
#include "network/TCPAttribute.h"

#include <cmath>
#include <cstdio>

#include "foundation/RovuBefehlswertnamen.h"
#include "foundation/RovuMeldungen.h"
#include "input/RovuBefehlstabelle.h"
#include "platform/fs/DataPath.h"

// Works on the text alone and never touches the disk. `fehler` is written on refusal and otherwise
// left as it was, so a caller can start with an empty string and test it afterwards. An empty name
// is accepted.
bool PeerDateinameZulaessig(const std::string& name, std::string& fehler) {
  // std::string can carry a null character in its middle, while a C file call would stop reading
  // there; the name checked and the name opened could then differ.
  if (name.find('\0') != std::string::npos) {
    fehler = "Nullzeichen im Dateinamen";
    return false;
  }
  // The second character alone gives away a drive letter, so "C:x" is refused just like "C:\x".
  // Both separators are tested because a stored name may use either.
  if (platform::isAbsoluteStoredName(name) || name.starts_with('\\') || name.starts_with('/') ||
      (name.size() >= 2 && name[1] == ':')) {
    fehler = "absoluter Dateiname";
    return false;
  }
  size_t anfang = 0;
  // Looks at one path component per round, split at either separator. "a\..\b" fails at its second
  // component, while "a..b" is a single component and passes. With `<=`, a name ending in a
  // separator gets one last round with an empty component; compare accepts a start equal to the
  // size but would throw beyond it.
  while (anfang <= name.size()) {
    size_t ende = name.find_first_of("\\/", anfang);
    if (ende == std::string::npos) ende = name.size();
    if (name.compare(anfang, ende - anfang, "..") == 0) {
      fehler = "\"..\" im Dateinamen";
      return false;
    }
    anfang = ende + 1;
  }
  return true;
}

// ---- needs ----

bool TTCP_0002_0003_000A_NeededDataFtd::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  // A false return says the attribute is not one of this node's; a known attribute returns true
  // even when its value is of no use.
  if (attribut.Kennung != TCPAttribut::Wert) return false;
  const uint16_t n = attribut.WordLesen();
  // A quantity number beyond the vocabulary is skipped without a message. The test must stay in
  // front: bitset::set throws for a position outside the set. Asking twice for the same quantity
  // changes nothing.
  if (n < PhysikGroesse::Anzahl) Groessen.set(n);
  return true;
}

bool TTCP_0002_0003_000C_NeededDataProg::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  if (attribut.Kennung != TCPAttribut::Wert) return false;
  const uint16_t n = attribut.WordLesen();
  // With five program data, the numbers 0 to 4 set a bit; 5 and above are consumed without effect.
  if (n < FahrpultProgrammdatenAnzahl) Daten.set(n);
  return true;
}

// FahrpultDataOperation has no class here, so it becomes a plain node and its wishes are not
// stored; KnotenAuswerten still accepts it.
std::unique_ptr<TTCPPaketKnoten> TTCP_0002_0003_NeededData::KnotenKlasse(uint16_t kennung) {
  switch (kennung) {
    case TCPKennung::FahrpultDataFtd: return std::make_unique<TTCP_0002_0003_000A_NeededDataFtd>();
    case TCPKennung::FahrpultDataProg: return std::make_unique<TTCP_0002_0003_000C_NeededDataProg>();
    default: return std::make_unique<TTCPPaketKnoten>(kennung);
  }
}

// Decides by id rather than by class, because the operation node is a plain one that a class test
// could not tell from an unknown node.
bool TTCP_0002_0003_NeededData::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return knoten.Kennung == TCPKennung::FahrpultDataFtd || knoten.Kennung == TCPKennung::FahrpultDataOperation ||
         knoten.Kennung == TCPKennung::FahrpultDataProg;
}

// ---- cab input ----

bool TTCP_0002_010A_0001_FtdInput_Tastatur::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  // Group, command and action are kept twice: whole for the messages of Fehler, and cut to the low
  // byte for the event. A group sent as 0x0105 is held as 261 in Gruppe and as 5 in the event.
  switch (attribut.Kennung) {
    case TCPAttribut::Tastatur::Gruppe:
      Gruppe = attribut.WordLesen();
      Ereignis.Tastaturzuordnung = static_cast<uint8_t>(Gruppe & 0xFF);
      return true;
    case TCPAttribut::Tastatur::Kommando:
      Kommando = attribut.WordLesen();
      Ereignis.TstKommando = static_cast<uint8_t>(Kommando & 0xFF);
      return true;
    case TCPAttribut::Tastatur::Aktion:
      Aktion = attribut.WordLesen();
      Ereignis.Aktion = static_cast<uint8_t>(Aktion & 0xFF);
      return true;
    case TCPAttribut::Tastatur::Wert:
      // Axes send -1000..1000: the whole signed 16 bits are kept.
      Ereignis.Wert = attribut.SmallintLesen();
      return true;
    case TCPAttribut::Tastatur::Param:
      Ereignis.Param = attribut.SingleLesen();
      // NaN and the infinities are remembered here and refused later in Fehler. An event that
      // carries no Param keeps the initial true and passes.
      ParamGueltig = std::isfinite(Ereignis.Param);
      return true;
    default: return false;
  }
}

// Returns the first reason found, in the order group, command, action, parameter. The tests use
// the cut bytes, the texts the numbers as received.
std::string TTCP_0002_010A_0001_FtdInput_Tastatur::Fehler() const {
  // Only the low byte counts on the wire; the vocabulary bounds what it may be.
  if (Ereignis.Tastaturzuordnung >= AnzahlTastaturzuordnungen)
    return "Befehlsgruppe " + std::to_string(Gruppe) + " unbekannt";
  // Befehlswertnamen is indexed by the command, so its size is the exclusive upper bound;
  // AktionAchse below is itself still allowed.
  if (Ereignis.TstKommando >= Befehlswertnamen.size())
    return "TstKommando " + std::to_string(Kommando) + " unbekannt";
  if (Ereignis.Aktion > AktionAchse) return "Aktion " + std::to_string(Aktion) + " unbekannt";
  if (!ParamGueltig) return "Param ist keine endliche Zahl";
  return {};
}

// The one way from this node to the cab. A refused event is reported and dropped whole; an
// accepted one is dropped silently when there is no context or no input devices.
void TTCP_0002_010A_0001_FtdInput_Tastatur::Ausfuehren(TNetzwerkKontext* kontext) {
  const std::string fehler = Fehler();
  if (!fehler.empty()) {
    NetzwerkWarnung(kontext, fehler, "Fahrpult-Eingabe verworfen");
    return;
  }
  if (kontext && kontext->Eingabegeraete) kontext->Eingabegeraete->EingabeHinzufuegen(Ereignis);
}

std::string TTCP_0002_010A_0001_FtdInput_Tastatur::Beschreibung() const {
  // A description may also be wanted for an event that Fehler refuses, so the index is tested
  // again and an unknown command appears as its number.
  const std::string kommando = Ereignis.TstKommando < Befehlswertnamen.size()
                                   ? std::string(Befehlswertnamen[Ereignis.TstKommando])
                                   : std::to_string(Ereignis.TstKommando);
  char zahlen[96];
  // snprintf is bounded by the buffer: a longer text would be cut, not written past the end.
  std::snprintf(zahlen, sizeof zahlen, ", Aktion %d, Wert %d, Param %f ", Ereignis.Aktion, Ereignis.Wert,
                static_cast<double>(Ereignis.Param));
  return TTCPPaketKnoten::Beschreibung() + ", Tst-Zuordnung " + TastaturzuordnungText(Ereignis.Tastaturzuordnung) +
         ", TstKommando " + kommando + zahlen;
}

// The flags keep a value sent as 0 apart from one not sent: Ausfuehren of the parent copies only
// flagged values and leaves the other parameters as they are.
bool TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInitDaten::AttributAuswerten(const TTCPPaketAttribut& a) {
  switch (a.Kennung) {
    case TCPAttribut::IndusiDaten::BRH: BRH = a.WordLesen(); BRHda = true; return true;
    case TCPAttribut::IndusiDaten::BRA: BRA = a.WordLesen(); BRAda = true; return true;
    case TCPAttribut::IndusiDaten::ZL: ZL = a.WordLesen(); ZLda = true; return true;
    case TCPAttribut::IndusiDaten::VMZ: VMZ = a.WordLesen(); VMZda = true; return true;
    default: return false;
  }
}

bool TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit::AttributAuswerten(const TTCPPaketAttribut& a) {
  switch (a.Kennung) {
    case TCPAttribut::IndusiInit::Zugart: {
      const uint8_t art = a.ByteLesen();
      // A train type above the last known one is treated like none, and Ausfuehren then has the
      // type determined from BRH.
      Parameter.Zugart = art > ZugartO ? ZugartKeine : art;
      return true;
    }
    case TCPAttribut::IndusiInit::TfNummer: Parameter.TfNummer = a.StringLesen(); return true;
    case TCPAttribut::IndusiInit::Zugnummer: Parameter.Zugnummer = a.StringLesen(); return true;
    default: return false;
  }
}

// Every child gets the data-set class whatever its id; the id is kept in the node, and
// KnotenAuswerten reads the data source from it.
std::unique_ptr<TTCPPaketKnoten> TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit::KnotenKlasse(uint16_t kennung) {
  return std::make_unique<TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInitDaten>(kennung);
}

bool TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  auto* d = dynamic_cast<TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInitDaten*>(&knoten);
  if (!d) return false;
  // Node id 4 gives source 0, id 5 gives 1, and 6 or any other id gives 2. With several data sets,
  // the one interpreted last decides.
  Parameter.Datenquelle = d->Kennung == TCPAttribut::IndusiInit::KnotenGrunddaten         ? 0
                          : d->Kennung == TCPAttribut::IndusiInit::KnotenErsatzzugdaten ? 1
                                                                                        : 2;
  return true;
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0002_010A_0002_FtdInput_Zugsicherung::KnotenKlasse(uint16_t kennung) {
  if (kennung == TCPKennung::ZugsicherungIndusiInit)
    return std::make_unique<TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit>();
  return std::make_unique<TTCPPaketKnoten>(kennung);
}

// The class test accepts exactly the nodes that KnotenKlasse built for ZugsicherungIndusiInit;
// plain nodes fail it.
bool TTCP_0002_010A_0002_FtdInput_Zugsicherung::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit*>(&knoten) != nullptr;
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0002_010A_FtdInput::KnotenKlasse(uint16_t kennung) {
  switch (kennung) {
    case TCPKennung::FtdInputTastatur: return std::make_unique<TTCP_0002_010A_0001_FtdInput_Tastatur>();
    case TCPKennung::FtdInputZugsicherung: return std::make_unique<TTCP_0002_010A_0002_FtdInput_Zugsicherung>();
    default: return std::make_unique<TTCPPaketKnoten>(kennung);
  }
}

// A new kind of cab input needs both its case in KnotenKlasse and its class here, or its node is
// refused.
bool TTCP_0002_010A_FtdInput::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0002_010A_0001_FtdInput_Tastatur*>(&knoten) ||
         dynamic_cast<TTCP_0002_010A_0002_FtdInput_Zugsicherung*>(&knoten);
}

// ---- program control ----

bool TTCP_0002_010B_ControlBasis::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  // Modus is filled during interpretation. EmpfangBeendet does not use it but reads the attribute
  // itself.
  if (attribut.Kennung != TCPAttribut::Wert) return false;
  Modus = attribut.ByteLesen();
  return true;
}

void TTCP_0002_010B_ControlBasis::EmpfangBeendet(const TNetzwerkRueckrufe& rueckrufe) {
  uint8_t modus = 0;
  // The one attribute is read both as text and as byte, since its meaning depends on the command;
  // the switch below uses whichever fits. If it is repeated the last one counts, and if it is
  // absent the text stays empty and the mode 0.
  for (const auto& a : Attribute)
    if (a->Kennung == TCPAttribut::Wert) {
      Text = a->StringLesen();
      TextDa = true;
      modus = a->ByteLesen();
    }
  // Every command is handed on as soon as it is read, in the order the peer
  // sent them: while the run is paused no frame executes messages, and
  // resuming must still work. The callbacks only queue each command for the
  // main thread between frames: none runs inside a frame, a modal dialog or
  // while a route is loading.
  std::string fehler;
  switch (Kennung) {
    case TCPKennung::ControlPause:
      if (rueckrufe.Pause) rueckrufe.Pause(modus);
      break;
    case TCPKennung::ControlNeustart:
      // Without a name the game control's remembered train file is taken.
      if (TextDa && !Text.empty() && !PeerDateinameZulaessig(Text, fehler)) break;
      if (rueckrufe.Neustart) rueckrufe.Neustart(TextDa ? Text : std::string());
      break;
    case TCPKennung::ControlZugStart:
      // A refused name leaves the switch with `fehler` filled and the callback not called; the
      // message after the switch depends on that.
      if (!PeerDateinameZulaessig(Text, fehler)) break;
      if (rueckrufe.ZugStart) rueckrufe.ZugStart(Text);
      break;
    case TCPKennung::ControlSimEnde:
      // The command itself is the request: a value sent along is ignored.
      if (rueckrufe.SimEnde) rueckrufe.SimEnde(1);
      break;
    case TCPKennung::ControlFpnNeustart:
      // The pause goes first, so that it is queued ahead of the timetable restart.
      if (rueckrufe.Pause) rueckrufe.Pause(1);
      if (rueckrufe.FahrplanNeustart) rueckrufe.FahrplanNeustart();
      break;
    case TCPKennung::ControlZugNeuStart:
      if (rueckrufe.ZugNeuStart) rueckrufe.ZugNeuStart(Text);
      break;
    case TCPKennung::ControlZeitsprung:
      if (rueckrufe.Zeitsprung) rueckrufe.Zeitsprung(modus);
      break;
    case TCPKennung::ControlZeitraffer:
      if (rueckrufe.Zeitraffer) rueckrufe.Zeitraffer(modus);
      break;
    default: break;
  }
  // Shared by both commands that check a file name; `fehler` is still empty after all others.
  if (!fehler.empty()) MeldungAusgeben(Text + ": " + fehler, "Zugdatei vom Netzwerk verworfen", 2);
}

void TTCP_0002_010B_ControlBasis::Ausfuehren(TNetzwerkKontext* /*kontext*/) {
  // Handed on when it was read (EmpfangBeendet).
}

std::string TTCP_0002_010B_ControlBasis::Beschreibung() const {
  return TTCPPaketKnoten::Beschreibung() + ", Programmsteuerung " + std::to_string(Kennung);
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0002_010B_Control::KnotenKlasse(uint16_t kennung) {
  // The range covers ids 1 to 8. The trainer station's 9 to 11 become plain nodes here, which
  // KnotenAuswerten refuses, so a desk cannot change those settings.
  if (kennung >= TCPKennung::ControlPause && kennung <= TCPKennung::ControlZeitraffer)
    return std::make_unique<TTCP_0002_010B_ControlBasis>(kennung);
  return std::make_unique<TTCPPaketKnoten>(kennung);
}

bool TTCP_0002_010B_Control::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0002_010B_ControlBasis*>(&knoten) != nullptr;
}

// ---- root ----

std::unique_ptr<TTCPPaketKnoten> TTCP_0002_ClientFahrpult::KnotenKlasse(uint16_t kennung) {
  switch (kennung) {
    case TCPKennung::NeededData: return std::make_unique<TTCP_0002_0003_NeededData>();
    // These four ids belong to the simulator's own sending direction. Their class accepts any
    // content and does nothing with it.
    case TCPKennung::NeededDataQuittung:
    case TCPKennung::FahrpultDataFtd:
    case TCPKennung::FahrpultDataOperation:
    case TCPKennung::FahrpultDataProg: return std::make_unique<TTCP_0002_FahrpultDaten>(kennung);
    case TCPKennung::FtdInput: return std::make_unique<TTCP_0002_010A_FtdInput>();
    case TCPKennung::Control: return std::make_unique<TTCP_0002_010B_Control>();
    default: return std::make_unique<TTCPPaketKnoten>(kennung);
  }
}

bool TTCP_0002_ClientFahrpult::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  // The first five ids are accepted by number alone; cab input and control must also be of the
  // class that KnotenKlasse gives them.
  switch (knoten.Kennung) {
    case TCPKennung::NeededData:
    case TCPKennung::NeededDataQuittung:
    case TCPKennung::FahrpultDataFtd:
    case TCPKennung::FahrpultDataOperation:
    case TCPKennung::FahrpultDataProg: return true;
    case TCPKennung::FtdInput: return dynamic_cast<TTCP_0002_010A_FtdInput*>(&knoten) != nullptr;
    case TCPKennung::Control: return dynamic_cast<TTCP_0002_010B_Control*>(&knoten) != nullptr;
    default: return false;
  }
}

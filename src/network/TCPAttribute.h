#pragma once
// The attribute ids of the TCP protocol, named once, one namespace per node
// kind (the node ids are in TCPKennungen.h). A peer relies on every number:
// never renumber one.
#include <cstdint>

namespace TCPAttribut {

// The hello below Connect (client -> simulator).
namespace Hello {
inline constexpr uint16_t ProtokollVersion = 1, ClientTyp = 2, Name = 3, Text = 4;
}

// The simulator's answer to a hello: a node below Connect of its own.
inline constexpr uint16_t KnotenHelloQuittung = 0x0002;
namespace HelloQuittung {
inline constexpr uint16_t ProgrammVersion = 1, Status = 2, Fehler = 3;
}

// The one attribute of a node that carries a single value: a need (a
// quantity's or an output's number), a control's mode or setting, the
// acknowledgement of the needs, a trainer's train number, an event below
// SignalDirect.
inline constexpr uint16_t Wert = 1;

// A desk's cab input below FtdInputTastatur, and the driver's commands the
// simulator sends back below FahrpultDatum; the same attributes both ways.
namespace Tastatur {
inline constexpr uint16_t Gruppe = 1, Kommando = 2, Aktion = 3, Wert = 4, Param = 5;
}

// The train-protection data a desk sets below ZugsicherungIndusiInit, and the
// data sets inside it.
namespace IndusiInit {
inline constexpr uint16_t Zugart = 1, TfNummer = 2, Zugnummer = 3;
// The data-set nodes: the basic, the substitute and the train's own data.
inline constexpr uint16_t KnotenGrunddaten = 4, KnotenErsatzzugdaten = 5, KnotenZugdaten = 6;
}
namespace IndusiDaten {
inline constexpr uint16_t BRH = 1, BRA = 2, ZL = 3, VMZ = 4, Zugart = 5,
                          // the active data only: where they come from (a data-set node's id)
                          Datenquelle = 6;
}

// The cab's state the simulator sends below FahrpultDataFtd beside the
// quantities: a node per train-protection level and one per door system.
inline constexpr uint16_t KnotenZugsicherung = 101, KnotenTueren = 102;
namespace Zugsicherung {
inline constexpr uint16_t Anzeigename = 1;
// Below the protection node: the data (PZB: the train type; computer PZB and
// LZB: the data sets as in IndusiInit) and the state.
inline constexpr uint16_t KnotenDaten = 2, KnotenZustand = 3;
inline constexpr uint16_t DatenZugart = 1;
// The state of a PZB.
inline constexpr uint16_t Zustand = 2, Zwangsbremscode = 3, Grund = 4, LM1000Hz = 5;
// Its lamps: the train-type lamps U, M, O, the 500 Hz and the order lamp.
inline constexpr uint16_t LampeU = 6, LampeM = 7, LampeO = 8, Lampe500Hz = 10, LampeBefehl = 11;
// The state of cab signalling: status, lamps, speeds and target distance.
inline constexpr uint16_t LZBStatus = 13, LampeH = 19, LampeE40 = 20, LampeEnde = 21, LampeB = 22, LampeUe = 23,
                          LampeG = 24, LampeEL = 25, LampeV40 = 26, LampeS = 27, LampePruefen = 28, vSoll = 29,
                          vZiel = 30, Zielentfernung = 31, LampeGModus = 32;
// The LZB status values.
inline constexpr uint16_t LZBStatusNormal = 1, LZBStatusNot = 3;
// The "Ende" mode of an LZB80, a node in the state.
inline constexpr uint16_t KnotenEnde = 14, EndeModus = 1;
}  // namespace Zugsicherung
namespace Tueren {
inline constexpr uint16_t Anzeigename = 1, Links = 2, Rechts = 3, Traktionssperre = 4,
                          // a second node of a two-sided system
                          Seitenwahl = 5, LinksZu = 6, RechtsZu = 7;
}

// The trainer station's inputs.
namespace TrainProp {
inline constexpr uint16_t Pfeife = 1, Luftpresser = 2, Sifa = 3, Zugsicherung = 4, Ereignis = 5;
}
namespace TrainLoc {
inline constexpr uint16_t Zugnummer = 1, Modul = 2, ReferenzNr = 3, Abstand = 4;
}
// A track place: a switch, a signal, a signal set directly.
namespace Ort {
inline constexpr uint16_t Modul = 1, ReferenzNr = 2;
}
namespace Switch {
inline constexpr uint16_t Stellung = 3;
}
namespace SignalAspect {
inline constexpr uint16_t Ersatz = 3, Spalte = 4, Zeile = 5;
}
namespace SignalDirect {
inline constexpr uint16_t Maske = 3, Geschwindigkeit = 4;
}
// An interlocking route, both ways (input Route, output AusbilderRoutePos).
namespace Fahrstrasse {
inline constexpr uint16_t Stellwerk = 1, Name = 2, Typ = 3, Aktion = 4;
}

// The trainer station's outputs.
namespace Datei {
inline constexpr uint16_t Name = 1, Inhalt = 2;
}
// An output that is a whole file without its name.
inline constexpr uint16_t Inhalt = 1;
namespace TrainPos {
// X, Y, Z, direction, speed and kilometre follow Zugnummer in that order.
inline constexpr uint16_t Zugnummer = 1, X = 2, Zwangsbremsgrund = 8, Tage = 9, Tageszeit = 10;
}
namespace Trainview {
inline constexpr uint16_t Zugnummer = 1, vMax = 2, Streckengrenze = 3, Signalgrenze = 4, Frei = 5, Reichweite = 6;
}
namespace TrainviewPunkt {
inline constexpr uint16_t Entfernung = 1, Geschw = 2, Art = 3, Name = 4, Zusatz = 5, SignalModul = 6,
                          SignalReferenzNr = 7;
}
namespace SwitchPos {
inline constexpr uint16_t Lage = 3;
}

}  // namespace TCPAttribut

#pragma once
// The node ids of the TCP protocol, named once. A node's attribute ids are
// read and written by the node's class alone, next to the fields they fill.
#include <cstdint>

namespace TCPKennung {

// Roots, one per message family, and the hello below the connect root.
inline constexpr uint16_t Connect = 0x0001;
inline constexpr uint16_t ClientFahrpult = 0x0002;
inline constexpr uint16_t ClientAusbilder = 0x0003;
inline constexpr uint16_t Hello = 0x0001;

// The client types a hello names; a desk and a trainer station speak
// protocol version 2.
inline constexpr uint16_t ProtokollVersion = 2;
inline constexpr uint16_t ClientTypFahrpult = 2, ClientTypAusbilder = 3, ClientTypIFT = 255;

// Below a desk's or a trainer station's root.
inline constexpr uint16_t NeededData = 0x0003;
inline constexpr uint16_t NeededDataQuittung = 0x0004;  // simulator -> client
inline constexpr uint16_t FtdInput = 0x010A;            // a desk's cab input
inline constexpr uint16_t Control = 0x010B;             // program control

// What a desk asks for below NeededData, and the data it gets below its root.
inline constexpr uint16_t FahrpultDataFtd = 0x000A;
inline constexpr uint16_t FahrpultDataOperation = 0x000B;
inline constexpr uint16_t FahrpultDataProg = 0x000C;
// One value or command inside the desk data.
inline constexpr uint16_t FahrpultDatum = 0x0001;

// A desk's cab input below FtdInput, and the train-protection data below
// FtdInputZugsicherung.
inline constexpr uint16_t FtdInputTastatur = 0x0001;
inline constexpr uint16_t FtdInputZugsicherung = 0x0002;
inline constexpr uint16_t ZugsicherungIndusiInit = 0x0002;

// Program control below Control: the first eight for desks and trainer
// stations, the last three for trainer stations only.
inline constexpr uint16_t ControlPause = 0x0001, ControlNeustart = 0x0002, ControlZugStart = 0x0003,
                          ControlSimEnde = 0x0004, ControlFpnNeustart = 0x0005, ControlZugNeuStart = 0x0006,
                          ControlZeitsprung = 0x0007, ControlZeitraffer = 0x0008, ControlNebel = 0x0009,
                          ControlHelligkeit = 0x000A, ControlReibwert = 0x000B;

// A trainer station's outputs (simulator -> station), in the order of its
// wish list.
inline constexpr uint16_t AusbilderFahrplan = 0x000A, AusbilderModul = 0x000B, AusbilderZug = 0x000C,
                          AusbilderTrainPos = 0x000D, AusbilderTrainview = 0x000E, AusbilderSwitchPos = 0x000F,
                          AusbilderSignalPos = 0x0010, AusbilderRoutePos = 0x0011, AusbilderBefehl = 0x0012,
                          AusbilderErgebnis = 0x0013;
// One point of the look-ahead below AusbilderTrainview.
inline constexpr uint16_t TrainviewPunkt = 0x0007;

// A trainer station's inputs (station -> simulator); Control as for desks.
inline constexpr uint16_t TrainCtrl = 0x010A, Switch = 0x010C, SignalAspect = 0x010D, Route = 0x010E,
                          TrainProp = 0x010F, TrainLoc = 0x0110, TrainRefresh = 0x0111, SignalDirect = 0x0112,
                          AusbilderFtdInput = 0x0113;
// An event below SignalDirect; a trainer's cab input below AusbilderFtdInput
// is FtdInputTastatur.
inline constexpr uint16_t SignalDirectEreignis = 0x0005;

}  // namespace TCPKennung

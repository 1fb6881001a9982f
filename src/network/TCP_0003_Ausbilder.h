#pragma once
// The trainer-station family (root 0003): the needs node read at connect and
// the inputs a station sends. The outputs (0x000A..0x0013) go only from the
// simulator to the station: received from a peer they are unknown nodes and
// never act.
#include <bitset>
#include <memory>
#include <string>

#include "foundation/RovuAllgKonstanten.h"
#include "network/TCP_0002_Fahrpult.h"
#include "network/TCPKennungen.h"

inline constexpr uint16_t AusbilderAusgabeErste = TCPKennung::AusbilderFahrplan,
                          AusbilderAusgabeLetzte = TCPKennung::AusbilderErgebnis;

class TTCP_0003_0003_NeededData : public TTCPPaketKnoten {
 public:
  TTCP_0003_0003_NeededData() : TTCPPaketKnoten(TCPKennung::NeededData) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  // Bit i: output 0x000A + i is wanted.
  std::bitset<AusbilderAusgabeLetzte - AusbilderAusgabeErste + 1> Ausgaben;
};

// Every input a station sends. Track objects are named by a route reference
// point (module file, empty for the route's own, and its number); a command
// whose route, point, element, signal or train is missing does nothing.
class TTCP_0003_01xx_InputBasis : public TTCPPaketKnoten {
 public:
  using TTCPPaketKnoten::TTCPPaketKnoten;
};

// 0x010A: the train of that number comes under trainer control.
class TTCP_0003_010A_TrainCtrl : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_010A_TrainCtrl() : TTCP_0003_01xx_InputBasis(TCPKennung::TrainCtrl) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Beschreibung() const override;
  std::string Zugnummer;
};

// 0x010C: a switch to the successor slot given (1 the first).
class TTCP_0003_010C_Switch : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_010C_Switch() : TTCP_0003_01xx_InputBasis(TCPKennung::Switch) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Beschreibung() const override;
  std::string Modul;
  int32_t ReferenzNr = 0;
  uint8_t Stellung = 0;
};

// 0x010D: a signal's row (with the flag: a substitute-signal row) and
// column, each checked against the signal's matrix.
class TTCP_0003_010D_SignalAspect : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_010D_SignalAspect() : TTCP_0003_01xx_InputBasis(TCPKennung::SignalAspect) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Beschreibung() const override;
  std::string Modul;
  int32_t ReferenzNr = 0;
  bool Ersatz = false;
  int16_t Spalte = 0, Zeile = 0;
};

// 0x010E: an interlocking route of a signal box by name; action 1 sets it,
// 2 sets it keeping the last main signal, anything else dissolves it.
class TTCP_0003_010E_Route : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_010E_Route() : TTCP_0003_01xx_InputBasis(TCPKennung::Route) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Beschreibung() const override;
  std::string Stellwerk, Fahrstrasse;
  uint8_t Typ = 0, Aktion = 0;
};

// 0x010F: whistle, vigilance mode, train protection or a track event to the
// cab (the first that is not 0), and independently the compressor.
class TTCP_0003_010F_TrainProp : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_010F_TrainProp() : TTCP_0003_01xx_InputBasis(TCPKennung::TrainProp) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  uint8_t Pfeife = 0, Luftpresser = 0, Sifa = 0, Zugsicherung = 0;
  int32_t Ereignis = 0;
};

// 0x0110: a train put with its head `Abstand` metres short of the reference
// element's end, at a reference point that carries a signal.
class TTCP_0003_0110_TrainLoc : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_0110_TrainLoc() : TTCP_0003_01xx_InputBasis(TCPKennung::TrainLoc) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Zugnummer, Modul;
  int32_t ReferenzNr = 0;
  float Abstand = 0;
};

// 0x0111: the train of that number rebuilds its look-ahead.
class TTCP_0003_0111_TrainRefresh : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_0111_TrainRefresh() : TTCP_0003_01xx_InputBasis(TCPKennung::TrainRefresh) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Zugnummer;
};

// One event of a direct signal display.
class TTCP_0003_0112_0005_Ereignis : public TTCPPaketKnoten {
 public:
  TTCP_0003_0112_0005_Ereignis() : TTCPPaketKnoten(TCPKennung::SignalDirectEreignis) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  TEreignis Ereignis;
};

// 0x0112: a signal's display set directly (mask, speed, events), passed on
// to the coupled signal.
class TTCP_0003_0112_SignalDirect : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_0112_SignalDirect() : TTCP_0003_01xx_InputBasis(TCPKennung::SignalDirect) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Modul;
  int32_t ReferenzNr = 0;
  uint64_t Maske = 0;
  float Geschwindigkeit = 0;
};

// Fog, brightness and adhesion; the desk's program control for 1..8. A
// value that is not a finite number is refused with a message.
class TTCP_0003_010B_ControlEinstellung : public TTCP_0002_010B_ControlBasis {
 public:
  using TTCP_0002_010B_ControlBasis::TTCP_0002_010B_ControlBasis;
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  float Wert = 0;
};

class TTCP_0003_010B_Control : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_010B_Control() : TTCP_0003_01xx_InputBasis(TCPKennung::Control) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

class TTCP_0003_0113_FtdInput : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_0113_FtdInput() : TTCP_0003_01xx_InputBasis(TCPKennung::AusbilderFtdInput) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

class TTCP_0003_ClientAusbilder : public TTCPPaketKnoten {
 public:
  TTCP_0003_ClientAusbilder() : TTCPPaketKnoten(TCPKennung::ClientAusbilder) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

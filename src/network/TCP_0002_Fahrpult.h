#pragma once
// The desk family (root 0002): what a driver's desk asks for once after its
// hello, and the cab input and program control it sends. Every received
// value is checked before it reaches the cab or the run: a desk is a peer on
// the network, not part of the program.
#include <bitset>
#include <memory>
#include <string>

#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuPhysikGroessen.h"
#include "network/RovuNetzwerkKontext.h"
#include "network/RovuTCPPaket.h"
#include "network/TCPKennungen.h"
#include "run/Zugsicherungsparameter.h"

inline constexpr int32_t FahrpultProgrammdatenAnzahl = 5;

// A file name a peer sent: true when it names a file inside the data folder
// (relative, without "..", a drive letter or a leading separator). `fehler`
// says why not.
bool PeerDateinameZulaessig(const std::string& name, std::string& fehler);

class TTCP_0002_0003_000A_NeededDataFtd : public TTCPPaketKnoten {
 public:
  TTCP_0002_0003_000A_NeededDataFtd() : TTCPPaketKnoten(TCPKennung::FahrpultDataFtd) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  std::bitset<PhysikGroesse::Anzahl> Groessen;
};

class TTCP_0002_0003_000C_NeededDataProg : public TTCPPaketKnoten {
 public:
  TTCP_0002_0003_000C_NeededDataProg() : TTCPPaketKnoten(TCPKennung::FahrpultDataProg) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  std::bitset<FahrpultProgrammdatenAnzahl> Daten;
};

class TTCP_0002_0003_NeededData : public TTCPPaketKnoten {
 public:
  TTCP_0002_0003_NeededData() : TTCPPaketKnoten(TCPKennung::NeededData) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

// One input event from the desk. Group, kind and command value are checked
// against the vocabulary; an event outside it is refused with a message.
class TTCP_0002_010A_0001_FtdInput_Tastatur : public TTCPPaketKnoten {
 public:
  TTCP_0002_010A_0001_FtdInput_Tastatur() : TTCPPaketKnoten(TCPKennung::FtdInputTastatur) { Ereignis.TstKommando = 5; }
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Beschreibung() const override;
  // Empty when the event may reach the cab; else why not.
  std::string Fehler() const;
  TEingabeEreignis Ereignis;
  // The values as received, before they are cut to the record's bytes.
  uint16_t Gruppe = 0, Aktion = 0, Kommando = 5;
  bool ParamGueltig = true;
};

class TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInitDaten : public TTCPPaketKnoten {
 public:
  using TTCPPaketKnoten::TTCPPaketKnoten;
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  uint16_t BRH = 0, BRA = 0, ZL = 0, VMZ = 0;
  bool BRHda = false, BRAda = false, ZLda = false, VMZda = false;
};

class TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit : public TTCPPaketKnoten {
 public:
  TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit() : TTCPPaketKnoten(TCPKennung::ZugsicherungIndusiInit) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  TIndusiLZBParameter Parameter;
};

class TTCP_0002_010A_0002_FtdInput_Zugsicherung : public TTCPPaketKnoten {
 public:
  TTCP_0002_010A_0002_FtdInput_Zugsicherung() : TTCPPaketKnoten(TCPKennung::FtdInputZugsicherung) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

class TTCP_0002_010A_FtdInput : public TTCPPaketKnoten {
 public:
  TTCP_0002_010A_FtdInput() : TTCPPaketKnoten(TCPKennung::FtdInput) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

// Program control. Every command is handed to the connection's callbacks as
// soon as it is read, in the order the peer sent them; the callbacks queue it
// for the main thread between frames, so none runs while the message is read.
class TTCP_0002_010B_ControlBasis : public TTCPPaketKnoten {
 public:
  using TTCPPaketKnoten::TTCPPaketKnoten;
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  void EmpfangBeendet(const TNetzwerkRueckrufe& rueckrufe) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;
  std::string Beschreibung() const override;

  uint8_t Modus = 0;
  std::string Text;
  bool TextDa = false;
};

class TTCP_0002_010B_Control : public TTCPPaketKnoten {
 public:
  TTCP_0002_010B_Control() : TTCPPaketKnoten(TCPKennung::Control) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

// The desk's own direction (values, operation, program data): read so the
// framing holds, without effect in the simulator.
class TTCP_0002_FahrpultDaten : public TTCPPaketKnoten {
 public:
  using TTCPPaketKnoten::TTCPPaketKnoten;
  bool AttributAuswerten(const TTCPPaketAttribut&) override { return true; }
  bool KnotenAuswerten(TTCPPaketKnoten&) override { return true; }
  void Ausfuehren(TNetzwerkKontext*) override {}
};

class TTCP_0002_ClientFahrpult : public TTCPPaketKnoten {
 public:
  TTCP_0002_ClientFahrpult() : TTCPPaketKnoten(TCPKennung::ClientFahrpult) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

#pragma once
// The trainer-station family (root 0003): the needs node read at connect and
// the inputs a station sends. The outputs (0x000A..0x0013) go only from the
// simulator to the station: received from a peer they are unknown nodes and
// never act.
#include <bitset>
#include <memory>

#include "network/TCP_0002_Fahrpult.h"

inline constexpr uint16_t AusbilderAusgabeErste = 0x000A, AusbilderAusgabeLetzte = 0x0013;

class TTCP_0003_0003_NeededData : public TTCPPaketKnoten {
 public:
  TTCP_0003_0003_NeededData() : TTCPPaketKnoten(0x0003) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;
  // Bit i: output 0x000A + i is wanted.
  std::bitset<AusbilderAusgabeLetzte - AusbilderAusgabeErste + 1> Ausgaben;
};

class TTCP_0003_01xx_InputBasis : public TTCPPaketKnoten {
 public:
  using TTCPPaketKnoten::TTCPPaketKnoten;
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
  TTCP_0003_010B_Control() : TTCP_0003_01xx_InputBasis(0x010B) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

class TTCP_0003_0113_FtdInput : public TTCP_0003_01xx_InputBasis {
 public:
  TTCP_0003_0113_FtdInput() : TTCP_0003_01xx_InputBasis(0x0113) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

class TTCP_0003_ClientAusbilder : public TTCPPaketKnoten {
 public:
  TTCP_0003_ClientAusbilder() : TTCPPaketKnoten(0x0003) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;
};

#include "network/TCP_0003_Ausbilder.h"

#include <cmath>

#include "foundation/RovuMeldungen.h"
#include "foundation/SimEinstellungen.h"

bool TTCP_0003_0003_NeededData::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  if (attribut.Kennung != 1) return false;
  const uint16_t id = attribut.WordLesen();
  if (id >= AusbilderAusgabeErste && id <= AusbilderAusgabeLetzte) Ausgaben.set(id - AusbilderAusgabeErste);
  return true;
}

bool TTCP_0003_010B_ControlEinstellung::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  if (attribut.Kennung != 1) return false;
  Wert = attribut.SingleLesen();
  return true;
}

void TTCP_0003_010B_ControlEinstellung::Ausfuehren(TNetzwerkKontext* kontext) {
  if (Kennung < 0x0009) {
    TTCP_0002_010B_ControlBasis::Ausfuehren(kontext);
    return;
  }
  if (!std::isfinite(Wert)) {
    MeldungAusgeben("Programmsteuerung " + std::to_string(Kennung), "Wert vom Netzwerk ist keine endliche Zahl", 2);
    return;
  }
  if (!SimEinstellungen) return;
  switch (Kennung) {
    case 0x0009: SimEinstellungen->SetzeNebelsichtweite(Wert < 0 ? -1.0f : Wert); break;
    case 0x000A: SimEinstellungen->Zwangshelligkeit = Wert; break;
    case 0x000B: SimEinstellungen->mueHaftreibungSchiene = Wert; break;
    default: break;
  }
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0003_010B_Control::KnotenKlasse(uint16_t kennung) {
  if (kennung >= 0x0001 && kennung <= 0x000B) return std::make_unique<TTCP_0003_010B_ControlEinstellung>(kennung);
  return std::make_unique<TTCPPaketKnoten>(kennung);
}

bool TTCP_0003_010B_Control::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0003_010B_ControlEinstellung*>(&knoten) != nullptr;
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0003_0113_FtdInput::KnotenKlasse(uint16_t kennung) {
  if (kennung == 0x0001) return std::make_unique<TTCP_0002_010A_0001_FtdInput_Tastatur>();
  return std::make_unique<TTCPPaketKnoten>(kennung);
}

bool TTCP_0003_0113_FtdInput::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0002_010A_0001_FtdInput_Tastatur*>(&knoten) != nullptr;
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0003_ClientAusbilder::KnotenKlasse(uint16_t kennung) {
  switch (kennung) {
    case 0x0003: return std::make_unique<TTCP_0003_0003_NeededData>();
    case 0x010B: return std::make_unique<TTCP_0003_010B_Control>();
    case 0x0113: return std::make_unique<TTCP_0003_0113_FtdInput>();
    // Outputs and inputs not handled here stay plain nodes: unknown, no effect.
    default: return std::make_unique<TTCPPaketKnoten>(kennung);
  }
}

bool TTCP_0003_ClientAusbilder::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0003_01xx_InputBasis*>(&knoten) != nullptr;
}

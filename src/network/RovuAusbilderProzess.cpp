#include "network/RovuAusbilderProzess.h"

#include "platform/net/Stream.h"

bool TAusbilderProzess::Initialisieren(TEmpfangsThread& thread, TFifo& fifo) {
  const bool ok = TClientProzess::Initialisieren(thread, fifo);
  thread.WurzelKlasse = [] { return std::make_unique<TTCP_0003_ClientAusbilder>(); };
  Ausgaben.reset();
  if (!ok) return false;
  TTCP_0003_ClientAusbilder bedarf;
  if (!bedarf.Empfangen(thread.Leser, thread.Rueckrufe)) return false;
  for (const auto& k : bedarf.Knoten)
    if (auto* n = dynamic_cast<TTCP_0003_0003_NeededData*>(k.get())) {
      for (const auto& a : n->Attribute) n->AttributAuswerten(*a);
      Ausgaben |= n->Ausgaben;
    }
  auto quittung = std::make_unique<TTCPPaketKnoten>(0x0003);
  quittung->KnotenHinzufuegen(0x0004).AttributHinzufuegen(1).ByteSetzen(uint8_t{0});
  return quittung->Senden(*thread.Verbindung);
}

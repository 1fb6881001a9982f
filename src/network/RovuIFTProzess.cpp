/*
 * Has the receive thread build its roots as TDatenpaketIFTInput, which adds a minimum for the
 * leading word to the ordinary reading and, when executed, only forwards the context.
 */
#include "network/RovuIFTProzess.h"

bool TDatenpaketIFTInput::Empfangen(TTCPLeser& leser, const TNetzwerkRueckrufe& rueckrufe) {
  if (!TTCPPaketKnoten::Empfangen(leser, rueckrufe)) return false;
  return L >= 2;
}

void TDatenpaketIFTInput::Ausfuehren(TNetzwerkKontext* kontext) {
  if (InneresPaket) InneresPaket->Ausfuehren(kontext);
}

bool TIFTProzess::Initialisieren(TEmpfangsThread& thread, TFifo& fifo) {
  const bool ok = TClientProzess::Initialisieren(thread, fifo);
  thread.WurzelKlasse = [] { return std::make_unique<TDatenpaketIFTInput>(); };
  return ok;
}

#pragma once
// An "IFT" client: it is sent nothing after the hello; its messages are
// read, queued, interpreted (every item is unknown to the simulator) and
// handed to an inner packet when one is set, which the simulator never does.
#include "network/RovuClientProzess.h"

class TDatenpaketIFTInput : public TTCPPaketKnoten {
 public:
  // A root whose leading word is below 2 is read whole and refused.
  bool Empfangen(TTCPLeser& leser, const TNetzwerkRueckrufe& rueckrufe) override;
  void Ausfuehren(TNetzwerkKontext* kontext) override;

  TTCPPaketKnoten* InneresPaket = nullptr;  // not owned
};

class TIFTProzess : public TClientProzess {
 public:
  TIFTProzess(int32_t kapazitaet, size_t bytes) : TClientProzess(ClientIFT, kapazitaet, bytes) {}
  bool Initialisieren(TEmpfangsThread& thread, TFifo& fifo) override;
};

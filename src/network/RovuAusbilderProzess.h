#pragma once
// A trainer station: at connect it says which outputs it wants and is
// acknowledged; its inputs are carried out on the main thread like every
// other message.
#include "network/RovuClientProzess.h"
#include "network/TCP_0003_Ausbilder.h"

class TAusbilderProzess : public TClientProzess {
 public:
  TAusbilderProzess(int32_t kapazitaet, size_t bytes) : TClientProzess(ClientAusbilder, kapazitaet, bytes) {}
  bool Initialisieren(TEmpfangsThread& thread, TFifo& fifo) override;

  // Bit i: output 0x000A + i is wanted.
  std::bitset<AusbilderAusgabeLetzte - AusbilderAusgabeErste + 1> Ausgaben;
};

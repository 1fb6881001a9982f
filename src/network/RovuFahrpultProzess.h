#pragma once
// A driver's desk: at connect it says which quantities, program data and
// whether the cab operation it needs; each send cycle then gets the changed
// values, the states of the cab functions it asked for, the driver's
// commands of the interval and the changed program data.
#include <array>
#include <bitset>
#include <string>

#include "foundation/RovuPhysikGroessen.h"
#include "network/RovuClientProzess.h"
#include "network/RovuFstNetzwerkStatus.h"
#include "network/TCP_0002_Fahrpult.h"

class TFuehrerstand;

class TFahrpultProzess : public TClientProzess {
 public:
  TFahrpultProzess(int32_t kapazitaet, size_t bytes);

  bool Initialisieren(TEmpfangsThread& thread, TFifo& fifo) override;
  std::string AngeforderteDaten() const override;
  void Senden(TNetzwerkKontext& kontext) override;
  void AllesSenden() override;

  // Only changed cab functions are sent; each cycle takes the setting
  // "NetzwerkNurAenderungsenden" when there are settings.
  bool NurAenderungen = false;

  std::array<float, PhysikGroesse::Anzahl> LetzteWerte{};
  bool AllesSendenFlag = true;
  std::bitset<PhysikGroesse::Anzahl> Groessen;
  std::bitset<FahrpultProgrammdatenAnzahl> Programmdaten;
  bool Bedienung = false;
  std::string LetzteZugdatei, LetzteZugnummer;
  uint8_t LetztePause = 1;
  std::string LetzterBuchfahrplan;

 private:
  // Puts one root; false when the queue was full and the desk is dropped.
  // A root of a `sorte` (not 0) supersedes what `ersetzt` finds in the
  // queued roots of the same sorte (see TFifo).
  bool Legen(std::unique_ptr<TTCPPaketKnoten> wurzel, const std::string& fehlertext, uint32_t sorte = 0,
             const std::function<bool(TTCPPaketKnoten&)>& ersetzt = {});
  // The kinds of cab-function state the desk asked for.
  TFstStatusAuswahl StatusAuswahl() const;
};

// The bytes of the acknowledgement of a desk's needs.
std::unique_ptr<TTCPPaketKnoten> FahrpultBedarfQuittung();

#pragma once
// What a received message acts on, and the commands of the main window that
// the program-control messages of desks and trainer stations call.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/RovuMeldungen.h"
#include "network/RovuAbsenderMeldungen.h"

class TEingabeVerwaltungBasis;
class TFuehrerstandBasis;
class TRovu3Grafik;
class TSimEinstellungen;
class TSpielSteuerung;
class TStrecke;
class TStwFahrplan;
class TStwStellwerksVerwaltung;
class TZug;

// Handed to every executed message and every send cycle; none of it is
// set outside a run but the route, the timetable and the managers.
struct TNetzwerkKontext {
  TFuehrerstandBasis* Fuehrerstand = nullptr;
  TZug* Zug = nullptr;
  TStwFahrplan* Fahrplan = nullptr;
  TStrecke* Strecke = nullptr;
  TEingabeVerwaltungBasis* Eingabegeraete = nullptr;
  TRovu3Grafik* Grafik = nullptr;
  TStwStellwerksVerwaltung* Stellwerke = nullptr;
  // The program's settings, which desks read and trainer stations change;
  // the network's owner hands them over before the server starts.
  TSimEinstellungen* Einstellungen = nullptr;
  // Hands work to the main thread for after the frame (a scene update computes
  // frames of its own and must not run inside one); none: it runs at once.
  std::function<void(std::function<void()>)> NachDemBild;
  // The client side's displays; the simulator never sets them.
  void* AusbilderAnzeige = nullptr;
  void* FahrpultAnzeige = nullptr;
  // Where the drain counts the warnings of each peer's messages; none: each
  // is reported.
  TAbsenderMeldungen* Meldungen = nullptr;
};

// A warning about what a peer's message asked for (severity 2), limited per
// peer when the context counts them.
inline void NetzwerkWarnung(TNetzwerkKontext* kontext, const std::string& detail, const std::string& meldung) {
  if (kontext && kontext->Meldungen) kontext->Meldungen->Melden(detail, meldung);
  else MeldungAusgeben(detail, meldung, 2);
}

// The callbacks every message read on a connection carries. The server
// fills them so that each one is carried out on the main thread between
// frames, whichever thread calls it.
struct TNetzwerkRueckrufe {
  TSpielSteuerung* Spielsteuerung = nullptr;
  // The player's pause: 0 off, 1 on, 255 toggle.
  std::function<void(uint8_t modus)> Pause;
  std::function<void(const std::string& zugdatei)> Neustart;
  std::function<void(uint8_t neustartAbbrechen)> SimEnde;
  std::function<void(const std::string& zugdatei)> ZugStart;
  std::function<void()> FahrplanNeustart;
  std::function<void(const std::string& nummer)> ZugNeuStart;
  // 0 off, 1 on, 255 toggle.
  std::function<void(uint8_t modus)> Zeitsprung;
  std::function<void(uint8_t modus)> Zeitraffer;
};

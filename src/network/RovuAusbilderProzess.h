#pragma once
// A trainer station: at connect it says which outputs it wants and is
// acknowledged; each send cycle then gets, once, the files that describe the
// run (route modules and the signals' 3D files, trains, timetable), every
// cycle the player train's position and view ahead, and on change the
// switch positions, newly set routes, written orders and run results. What
// was reported is kept per station, so every station connected gets every
// report. Its inputs are carried out on the main thread like every other
// message.
#include <bitset>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "network/RovuClientProzess.h"
#include "network/TCP_0003_Ausbilder.h"

class TStreckenelement;
class TStrecke;
class TTCP_0003_00xx_OutputBasis;
class TZug;

class TAusbilderProzess : public TClientProzess {
 public:
  TAusbilderProzess(int32_t kapazitaet, size_t bytes) : TClientProzess(ClientAusbilder, kapazitaet, bytes) {}
  bool Initialisieren(TEmpfangsThread& thread, TFifo& fifo) override;
  void Senden(TNetzwerkKontext& kontext) override;
  void Streckenwechsel() override;
  std::string AngeforderteDaten() const override;
  // Queues the results of the player's run `zug` when the station wants
  // them; false when it does not or cannot take them (reported). Whether
  // they reached the connection is reported once it is known.
  bool ErgebnisSenden(TZug& zug);

  bool Gewollt(uint16_t ausgabe) const { return Ausgaben.test(ausgabe - AusbilderAusgabeErste); }

  // Bit i: output 0x000A + i is wanted; sent once (the files).
  std::bitset<AusbilderAusgabeLetzte - AusbilderAusgabeErste + 1> Ausgaben, Gesendet;

  struct TSwitchmerker {
    TStreckenelement* Element = nullptr;
    bool Richtung = true;
    uint8_t Lage = 0;  // last reported; positions count from 1
    std::string Modul;
    int32_t ReferenzNr = 0;
  };
  std::vector<TSwitchmerker> Weichen;

  // How long the module transfer waits for a station that does not read
  // before it drops it: the main thread must not hang on a peer.
  std::chrono::milliseconds ModulWartezeit{10000};

 private:
  // Fills and queues one output under its own root; false when the station
  // is dropped. An output whose file cannot be read is not sent (reported).
  bool Ausgeben(std::unique_ptr<TTCP_0003_00xx_OutputBasis> ausgabe);
  bool ModuleSenden(TNetzwerkKontext& kontext);
  // Queues one module or signal file (named below `datenordner`), then waits
  // while the queue is more than half full; false when the station is dropped.
  bool DateiSendenUndWarten(const std::string& datenordner, const std::string& datei);
  void WeichenMerken(const TStrecke& strecke);
  bool FahrstrassenMelden(const TStrecke& strecke);
  bool BefehlSenden(TZug& zug);

  // The route the switch memory and the route marks belong to.
  const TStrecke* weichenStrecke_ = nullptr;
  const TStrecke* fahrstrassenStrecke_ = nullptr;
  // The setting count of each route of the route list last reported.
  std::vector<uint32_t> fahrstrassenGemeldet_;
  // The written orders of this train already sent.
  const TZug* markenZug_ = nullptr;
  uint32_t befehleGesendet_ = 0;
};

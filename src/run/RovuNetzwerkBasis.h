#pragma once
// What the run asks of the network window (driver's desks, trainer stations):
// received packets are executed inside the frame, in the context the frame
// routine hands over, and the periodic send runs at the end of the
// simulation steps. The network sits above the run and implements this; a
// run without a network leaves it out.
#include <cstdint>

class TEingabeVerwaltungBasis;
class TFuehrerstandBasis;
class TRovu3Grafik;
class TSpielSteuerung;
class TStrecke;
class TStwFahrplan;
class TStwStellwerksVerwaltung;
class TZug;

class TRovuNetzwerkBasis {
 public:
  virtual ~TRovuNetzwerkBasis() = default;
  // The game control of the run; handed over when the run creates it.
  virtual void SpielSteuerungSetzen(TSpielSteuerung* steuerung) = 0;
  // Where the next received packets act; set every frame. The signal boxes
  // are those of the loaded route (a trainer station sets their routes).
  virtual void KontextSetzen(TFuehrerstandBasis* fuehrerstand, TZug* zug, TRovu3Grafik* grafik,
                             TEingabeVerwaltungBasis* eingabe, TStrecke* strecke, TStwFahrplan* fahrplan,
                             TStwStellwerksVerwaltung* stellwerke = nullptr) = 0;
  // Executes every packet taken from the receive queue, on the main thread.
  virtual void PaketeAusfuehren() = 0;
  virtual void ZyklischSenden() = 0;
  // Carries out what clients asked of the run and the main window (pause,
  // start, restart, end), on the main thread between frames, also while the
  // run is paused and no frame is computed; never inside a frame.
  virtual void BefehleAusfuehren() {}
  // Every client sends all its values again on its next cycle.
  virtual void AllesSenden() = 0;
  // A new route is about to be loaded.
  virtual void StreckenwechselMelden() {}
  // The connected trainer stations that take written orders: while there
  // is one, orders go to them and the run does not show them.
  virtual uint16_t Befehlsausbilder() const { return 0; }
  // The connected trainer stations that take the run's results: while there
  // is one, the results go to them and the run does not show them.
  virtual uint16_t Ergebnisausbilder() const { return 0; }
  // Hands the results of the player's run `zug` to every trainer station
  // that takes them, at once: the run may end without another frame. Each
  // station's delivery, or why it failed, is reported once it is known.
  // How many stations took them (0: none, the run shows them itself).
  virtual uint16_t ErgebnisSenden(TZug& /*zug*/) { return 0; }
  // The next periodic send goes out whatever time has passed since the last.
  virtual void SofortSenden() {}
};

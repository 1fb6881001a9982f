#pragma once
// A signal box and its train reports. A box holds the signals named by its
// "Stellwerk" name and the interlocking routes starting at them. A train's
// way through the network is carried by reports: the issuing box chooses one
// of the candidate routes towards the train's next timetable signal and
// offers the train to the box of that route's target signal; on acceptance
// it sets the route, the receiving box files the train's next report as it
// approaches, and the issuing box releases the route behind the train.
// Random refusals and postponements are weighted by the setting "Chaos".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"

class TSignal;
class TStellwerkZug;
class TStellwerkFahrplanEintrag;
class TStwFahrstrasse;
class TStwStellwerk;
class TZufallsquelle;

using TFahrstrArray = std::vector<TStwFahrstrasse*>;

// Report states.
enum : uint8_t {
  MeldungNeu = 0,              // the train has not yet entered the track
  MeldungFahrwegeBestimmt = 1, // candidates known; one is being chosen
  MeldungGeboten = 2,          // offered to the box of the chosen route's target
  MeldungAngenommen = 3,       // accepted; the route is to be set
  MeldungGestellt = 4,         // route set; the train runs on it
  MeldungWeitergeboten = 5,    // the receiving box filed the next report
  MeldungAufgeloest = 6,       // the route is released behind the train
  MeldungRueckgeblockt = 7,    // acknowledged; the report is freed
  MeldungAbgleisen = 8,        // at its destination the train leaves
  MeldungOhneFahrstrasse = 9,  // no route: the report rests
};

class TZugMeldung {
 public:
  // Sets the state and writes its trace line.
  void ZustandSetzen(uint8_t zustand);
  // The chosen candidate; none while there is none.
  TStwFahrstrasse* AktuelleFahrstrasse() const;

  uint8_t Zustand = MeldungNeu;
  double Zeit = 0;  // at creation; in state 1 the earliest next attempt
  TStellwerkZug* Zug = nullptr;
  TSignal* VonSignal = nullptr;
  TSignal* ZuSignal = nullptr;
  TFahrstrArray Fahrstrassen;
  int32_t Aktuell = -1;
  // The box whose offered list holds the report; none while it is offered nowhere.
  TStwStellwerk* Empfaenger = nullptr;
};

// The simulated time the boxes read of the run; 0 without a central object.
double StellwerkSimzeit();

// What gives the setting "Chaos", asked anew for every decision; the run
// that owns the settings hands it in.
using TChaosGeber = std::function<float()>;

class TStwStellwerk {
 public:
  TStwStellwerk();
  ~TStwStellwerk();
  TStwStellwerk(const TStwStellwerk&) = delete;
  TStwStellwerk& operator=(const TStwStellwerk&) = delete;

  const std::string& Name() const { return FName; }
  void NameSetzen(const std::string& name) { FName = name; }
  void SignalHinzufuegen(TSignal* signal);
  void FahrstrasseHinzufuegen(TStwFahrstrasse* fahrstrasse) { Fahrstrassen.push_back(fahrstrasse); }
  // A new report in state 0 for `zug` from `von` towards `zu` (either may be
  // none), with `fahrstrasse` as its only candidate when given.
  TZugMeldung* ZugMeldungAnlegen(TStellwerkZug* zug, TSignal* von, TSignal* zu, TStwFahrstrasse* fahrstrasse);
  // Offers the report to this box (taking it back from a box it was offered to).
  void MeldungAnbieten(TZugMeldung* meldung);
  void AngebotZuruecknehmen(TZugMeldung* meldung);
  // Route `index` of the box: mode 1 sets it, 2 sets it keeping the last
  // main signal, anything else dissolves it. platform::kFail for a bad index.
  uint32_t FahrstrasseBedienen(int32_t index, uint8_t modus);
  void Grundstellung();
  void MeldungenLoeschen();
  void FahrstrassenAuflisten(std::vector<std::string>& liste) const;
  void RegisterAuflisten(int32_t index, std::vector<std::string>& liste) const;
  void MeldungenAuflisten(std::vector<std::string>& liste) const;
  // Per frame: releases routes behind trains, then works through the reports.
  void FahrstrassenAufloesen();
  void MeldungenBearbeiten();
  // The routes from `signal` that lead a train towards its current timetable
  // entry (the previous entry's route names first, else a depth-limited
  // search for the current entry's signals).
  TFahrstrArray FahrwegeBestimmen(TSignal* signal, TStellwerkZug& zug);
  bool FahrstrasseErreichtFplSignal(TStwFahrstrasse* fahrstrasse, int32_t tiefe, const TStellwerkFahrplanEintrag& d,
                                    int32_t grenze);

  // The random source of refusals and delays; the box's own, clock-seeded,
  // unless one is handed in.
  void ZufallSetzen(TZufallsquelle* zufall);
  // The setting "Chaos" the decisions are weighted by; its default while
  // none is handed in.
  static constexpr float kStandardChaos = 0.05f;
  void ChaosSetzen(TChaosGeber chaos) { FChaos = std::move(chaos); }
  float Chaos() const { return FChaos ? FChaos() : kStandardChaos; }

  std::vector<TSignal*> Signale;
  std::vector<std::unique_ptr<TZugMeldung>> Meldungen;
  std::vector<TZugMeldung*> Angeboten;
  TFahrstrArray Fahrstrassen;

 private:
  // Frees own report `index`, taking it out of the offered list that holds it.
  void MeldungFreigeben(size_t index);
  void EigeneMeldungBearbeiten(TZugMeldung& m, bool& entfernen);
  void AngeboteneMeldungBearbeiten(TZugMeldung& m, bool& entfernen);
  void NeueMeldungBearbeiten(TZugMeldung& m);
  void AuswahlBearbeiten(TZugMeldung& m);
  void FahrtBearbeiten(TZugMeldung& m);
  void ZugWeitermelden(TZugMeldung& m);
  void Verzoegern(TZugMeldung& m);
  void KeineFahrstrasseMelden(TZugMeldung& m, const TSignal* von);
  double Zufallszahl();
  int32_t Zufallsganzzahl(int32_t bis);

  std::string FName = "-";
  std::unique_ptr<TZufallsquelle> FEigenerZufall;
  TZufallsquelle* FZufall = nullptr;
  TChaosGeber FChaos;
};

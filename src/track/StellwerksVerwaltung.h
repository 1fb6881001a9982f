#pragma once
// The interlocking administration of a run: groups the route's signals into
// signal boxes by their "Stellwerk" names (letter case ignored), gives every
// interlocking route to the box of its start signal (or, without one, of its
// target signal) and steps every box once per frame.
#include <memory>
#include <string>
#include <vector>

#include "track/Stellwerk.h"

class TStrecke;

class TStwStellwerksVerwaltung {
 public:
  TStwStellwerksVerwaltung();
  ~TStwStellwerksVerwaltung();
  TStwStellwerksVerwaltung(const TStwStellwerksVerwaltung&) = delete;
  TStwStellwerksVerwaltung& operator=(const TStwStellwerksVerwaltung&) = delete;

  // Builds the boxes from the linked route.
  void Aufbauen(TStrecke& strecke);
  // The box of that name (letter case ignored); when missing and `anlegen`
  // a new one with that name, else none.
  TStwStellwerk* Stellwerk(const std::string& name, bool anlegen);
  // Every box to its base state and without reports (a restart on the same route).
  void Zuruecksetzen();
  void Initialisieren();
  // Per frame: every box releases behind its trains, then every box works
  // through its reports.
  void Berechnen();
  void NamenAuflisten(std::vector<std::string>& liste) const;
  // Hands one random source to every box, present and future (tests seed it).
  void ZufallSetzen(TZufallsquelle* zufall);
  // Hands what gives "Chaos" to every box, present and future.
  void ChaosSetzen(TChaosGeber chaos);

  std::vector<std::unique_ptr<TStwStellwerk>> Stellwerke;

 private:
  TStwStellwerk* Anlegen(const std::string& name);

  TZufallsquelle* FZufall = nullptr;
  TChaosGeber FChaos;
};

#pragma once
// The train editor's searches along the route: the signals of a timetable
// entry's operating point that can follow a track position on the way to
// the target, and the train routes from a signal from whose end the target
// can be reached. Both set switches as they walk (the editor's route is not
// the run's).
#include <string>
#include <vector>

class TSignal;
class TStrecke;
class TStreckenelement;
class TZug;

// Signals of `betrst` reachable from the position within `tiefe` main
// signals, from which `ziel` can be reached; each name once, in the order found.
std::vector<std::string> SignaleSuchen(TStrecke& strecke, TZug& zug, TStreckenelement* element, bool richtung,
                                       const std::string& betrst, const std::string& ziel, int tiefe);
// The train routes (type 2) of the signal from whose end `ziel` can be reached.
std::vector<std::string> FahrstrassenSuchen(TStrecke& strecke, TZug& zug, TSignal& signal,
                                            const std::string& ziel);
// Every signal's search mark to "not examined".
void SignalmarkenZuruecksetzen(TStrecke& strecke);

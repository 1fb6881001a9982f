// How the train names itself to the interlocking.
#include "run/Zug.h"

std::string TZug::Zugbezeichnung(bool mitZuglauf) const {
  std::string t = Gattung + " " + Nummer;
  if (mitZuglauf) t += " " + Zuglauf;
  if (Fahrplan.size() >= 2) t += " (" + Fahrplan.front()->Betrst + " -> " + Fahrplan.back()->Betrst + " )";
  return t;
}

// How the train names itself to the interlocking.
#include "run/Zug.h"

std::string TZug::Zugbezeichnung(bool mitZuglauf) const {
  return mitZuglauf ? BezeichnungMitZuglauf() : Bezeichnung();
}

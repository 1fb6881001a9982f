// How a timetable entry names signals.
#include "track/StellwerkZug.h"

#include <algorithm>

// Compares the bare entry text exactly, letter case included and without Betrst, unlike
// NenntSignal; an empty list gives false.
bool TStellwerkFahrplanEintrag::SignalGehoertDazu(const std::string& signalname) const {
  return std::find(Signale.begin(), Signale.end(), signalname) != Signale.end();
}

bool TStellwerkFahrplanEintrag::NenntSignal(const TSignal& signal) const {
  // Fetched once before the search rather than for each entry compared.
  const std::string name = signal.Bezeichnung();
  return std::any_of(Signale.begin(), Signale.end(),
                     [&](const std::string& s) { return SignalBezeichnung(Betrst, s) == name; });
}

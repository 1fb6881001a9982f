#pragma once
// The results of a player's run kept apart from its train: a copy of the
// speed recorder with the train's name and how the run ended. The trains go
// with the timetable that holds them (a reload, the timetable editor), the
// last run's results stay until the next run replaces them.
#include <memory>
#include <string>

class TFahrtenschreiber;
class TZug;

struct TLetzteFahrt {
  TLetzteFahrt();
  ~TLetzteFahrt();
  TLetzteFahrt(TLetzteFahrt&&) noexcept;
  TLetzteFahrt& operator=(TLetzteFahrt&&) noexcept;

  // Empty while no run has recorded anything.
  std::unique_ptr<TFahrtenschreiber> Schreiber;
  std::string Zugname, Zuglauf;
  bool StreckenendeAngefahren = false;

  bool Vorhanden() const;
};

// The results of `zug`'s run as they stand now (its totals written into the
// recorder first); empty when the train has recorded nothing.
TLetzteFahrt LetzteFahrtAus(TZug& zug);

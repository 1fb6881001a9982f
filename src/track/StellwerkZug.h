#pragma once
// What the interlocking needs of the trains it routes and of their
// timetables. Trains live in the run above the track network: the train
// implements TStellwerkZug and its timetable entries derive from
// TStellwerkFahrplanEintrag, so the signal boxes route them without
// knowing the train class.
#include <cstdint>
#include <string>
#include <vector>

#include "track/Signal.h"

// The part of a timetable entry the signal boxes and the train read: the
// operating point, arrival and departure, the signals the train passes there
// and the interlocking routes it wants.
class TStellwerkFahrplanEintrag : public TSignalFahrplanEintrag {
 public:
  // One of the signal entries is `signalname`.
  bool SignalGehoertDazu(const std::string& signalname) const;
  // One of the signal entries names `signal`: "Betrst", a blank and the entry
  // give the signal's display name.
  bool NenntSignal(const TSignal& signal) const;
  bool HatFahrstrassen() const { return !Signale.empty() || !Fahrstrassen.empty(); }

  double Ank = 0;  // date-times in days; 0 = none
  double Abf = 0;
  std::string Betrst;
  std::vector<std::string> Signale;
  std::vector<std::string> Fahrstrassen;
};

class TStellwerkZug {
 public:
  virtual ~TStellwerkZug() = default;
  // The train's current route entry and current stop entry, the previous
  // entry with routes or signals; none past the end.
  virtual TStellwerkFahrplanEintrag* AktuellerFplEintrag() const = 0;
  virtual TStellwerkFahrplanEintrag* AktuellerFplHalt() const = 0;
  virtual TStellwerkFahrplanEintrag* VorigerFahrstrEintrag() const = 0;
  // Moves the current route entry on to the next entry with routes or signals.
  virtual void FahrstrEintragWeiter() = 0;
  // The signal box has set the way in: the train places itself next step.
  virtual void AufgleisenAnfordern() = 0;
  // Metres to the next signal showing stop (far when none).
  virtual float AbstandNaechstesSignal() const = 0;
  // Standing at the end of its timetable.
  virtual bool AmZiel() const = 0;
  virtual void FahrtBeenden() = 0;
  // The depth limit of the route search towards the next timetable signals.
  virtual int32_t Suchtiefe() const = 0;
  // m/s.
  virtual float Fahrgeschwindigkeit() const = 0;
  // The trainer station drives it: no random delays, no destination check.
  virtual bool AusbilderGesteuert() const = 0;
  // "Gattung Nummer" with its first and last operating point; with
  // `mitZuglauf` the train's run name after the number.
  virtual std::string Zugbezeichnung(bool mitZuglauf) const = 0;
};

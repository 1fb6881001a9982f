#pragma once
// One timetable entry of a train: an operating point with its arrival and
// departure, the signals the train passes there, the interlocking routes it
// wants and events. Stored inside the train file as "FahrplanEintrag".
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"
#include "track/Signal.h"

class TStwFahrplanEintrag : public TRovuXMLObjekt, public TSignalFahrplanEintrag {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "FahrplanEintrag"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  int32_t ErsatzsignalzeilePlus1() const override { return FErsatzsignalzeilePlus1; }
  const TEreignisArray& Ereignisse() const override { return FEreignisse; }
  // The entry names this signal of its operating point.
  bool SignalGehoertDazu(const std::string& signalname) const;
  bool HatFahrstrassen() const { return !Signale.empty() || !Fahrstrassen.empty(); }

  double Ank = 0;  // date-times in days; 0 = none
  double Abf = 0;
  std::string Betrst;
  std::vector<std::string> Signale;
  std::vector<std::string> Fahrstrassen;
  int32_t FErsatzsignalzeilePlus1 = 0;
  TEreignisArray FEreignisse;
};

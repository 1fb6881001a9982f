#pragma once
// One timetable entry of a train: an operating point with its arrival and
// departure, the signals the train passes there, the interlocking routes it
// wants and events. Stored inside the train file as "FahrplanEintrag".
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"
#include "track/StellwerkZug.h"

class TStwFahrplanEintrag : public TRovuXMLObjekt, public TStellwerkFahrplanEintrag {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "FahrplanEintrag"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  int32_t ErsatzsignalzeilePlus1() const override { return FErsatzsignalzeilePlus1; }
  const TEreignisArray& Ereignisse() const override { return FEreignisse; }
  int32_t FErsatzsignalzeilePlus1 = 0;
  TEreignisArray FEreignisse;
};

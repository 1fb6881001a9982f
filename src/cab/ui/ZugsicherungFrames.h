#pragma once
// The editor pages of train protection: the PZB base data ("Grunddaten"),
// the relay kinds' lamps ("PZB Leuchtmelder") and the Trainguard indicators
// ("Leuchtmelder").
#include "cab/ui/FstFunktionFrames.h"

class QButtonGroup;
class QListWidget;
class TIndusiBasis;
class TIndusiDBBasis;
class TTrainguard;

class TFrameRovuPZB_IndusiBasis : public TFstFunktionFrame {
 public:
  TFrameRovuPZB_IndusiBasis(TIndusiBasis& indusi, const TFstEditorListen& listen, QWidget* eltern = nullptr);

  // With several types: a ticked entry is an enabled type (O, M, U).
  QListWidget* ListeZugarten = nullptr;
  // With one type: O only, M only, U only.
  QButtonGroup* GruppeZugart = nullptr;
};

// The relay kinds' lamps: one train-type lamp (or three) and the 1000 Hz lamp.
class TFrameRovuPZB_6xLM : public TFstFunktionFrame {
 public:
  TFrameRovuPZB_6xLM(TIndusiDBBasis& indusi, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

class TFrameRovu_Trainguard : public TFstFunktionFrame {
 public:
  TFrameRovu_Trainguard(TTrainguard& tg, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

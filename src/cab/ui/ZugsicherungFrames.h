#pragma once
// The editor pages of train protection: the PZB base data ("Grunddaten"),
// the PZB lamps ("PZB Leuchtmelder"), the LZB's lamps, instruments and train
// data ("LZB-Leuchtmelder", "LZB80-Leuchtmelder") and the Trainguard
// indicators ("Leuchtmelder").
#include "cab/ui/FstFunktionFrames.h"

class QButtonGroup;
class QListWidget;
class TIndusiBasis;
class TIndusiDBBasis;
class TLZBBasis;
class TLZB80Basis;
class TTrainguard;

class TFrameRovuPZB_IndusiBasis : public TFstFunktionFrame {
 public:
  TFrameRovuPZB_IndusiBasis(TIndusiBasis& indusi, const TFstEditorListen& listen, QWidget* eltern = nullptr);

  // With several types: a ticked entry is an enabled type (O, M, U).
  QListWidget* ListeZugarten = nullptr;
  // With one type: O only, M only, U only.
  QButtonGroup* GruppeZugart = nullptr;
};

// The PZB lamps. The relay kinds: one train-type lamp (or three) and the
// 1000 Hz lamp; their buzzer frame is shown but holds nothing, as they have
// no buzzer. The computer-controlled kind: six lamps, speech output, the
// substitute data's BRH and BRA, and its buzzer.
class TFrameRovuPZB_6xLM : public TFstFunktionFrame {
 public:
  TFrameRovuPZB_6xLM(TIndusiDBBasis& indusi, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

// The LZB's page: its thirteen lamps, five instruments, the basic and
// substitute data, and the buzzer.
class TFrameRovuLZB_Basis : public TFstFunktionFrame {
 public:
  TFrameRovuLZB_Basis(TLZBBasis& lzb, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

// The LZB80's own lamps: Befehl, 500 Hz and "Ende".
class TFrameRovuLZB_LZB80Basis : public TFstFunktionFrame {
 public:
  TFrameRovuLZB_LZB80Basis(TLZB80Basis& lzb, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

class TFrameRovu_Trainguard : public TFstFunktionFrame {
 public:
  TFrameRovu_Trainguard(TTrainguard& tg, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

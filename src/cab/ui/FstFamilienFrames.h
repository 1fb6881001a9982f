#pragma once
// The editor pages of the cab function families built on the stepped switch
// and of the functions of their own: door systems, vigilance devices,
// wheel-slip protection, whistle, cruise control, the individual function,
// the cab sounds and the text indicator.
#include "cab/ui/FstFunktionFrames.h"

class TFrameSoundBearbeiten;
class TFstFunktionIndividuell;
class TFstFunktionPfeife;
class TFstFunktionSchleuderschutzBasis;
class TFstFunktionSound;
class TFstFunktionTempomatEinAus;
class TFstFunktionTextmelder;
class TFstFunktionTuerSystem2seitig;
class TSifaBasis;

// Tab "Türsystem": the side-selection element and the two door indicators.
class TFrameRovuFstFunktionalitaetTuerSysteme : public TFstFunktionFrame {
 public:
  TFrameRovuFstFunktionalitaetTuerSysteme(TFstFunktionTuerSystem2seitig& t, const TFstEditorListen& listen,
                                          QWidget* eltern = nullptr);
};

// Tab "Sifa-Daten": lamp, speech output, warning and forced-braking sounds.
class TFrameRovuSifa_Basis : public TFstFunktionFrame {
 public:
  TFrameRovuSifa_Basis(TSifaBasis& sifa, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

// Tab "Schleuderschutz": name and lamp; the throttling kind also its sound.
class TFrameSchleuderschutz : public TFstFunktionFrame {
 public:
  TFrameSchleuderschutz(TFstFunktionSchleuderschutzBasis& s, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

// Tab "Sounds" of the whistle: high and low tone.
class TFrameRovuFstFunktionalitaetSchalterPfeife : public TFstFunktionFrame {
 public:
  TFrameRovuFstFunktionalitaetSchalterPfeife(TFstFunktionPfeife& p, const TFstEditorListen& listen,
                                             QWidget* eltern = nullptr);
};

// Tab "Tempomat-Einstellungen": the kind of cruise control.
class TFrameRovuFstFunktionalitaetSchalterTempomat : public TFstFunktionFrame {
 public:
  TFrameRovuFstFunktionalitaetSchalterTempomat(TFstFunktionTempomatEinAus& t, const TFstEditorListen& listen,
                                               QWidget* eltern = nullptr);
};

// Tab "Individuell": the name is shown, the command group taken.
class TFrameRovuFstFunktionalitaetIndividuell : public TFstFunktionFrame {
 public:
  TFrameRovuFstFunktionalitaetIndividuell(TFstFunktionIndividuell& f, const TFstEditorListen& listen,
                                          QWidget* eltern = nullptr);
};

// Tab "Textmelder": the indicator element and the name.
class TFrameTextmelderBearbeiten : public TFstFunktionFrame {
 public:
  TFrameTextmelderBearbeiten(TFstFunktionTextmelder& t, const TFstEditorListen& listen, QWidget* eltern = nullptr);
};

// Tab "Sound" of a cab sound: the general sound's editor frame; its take-over
// renames the function after the new wave file.
TFrameSoundBearbeiten* CabSoundSeite(TFstFunktionSound& f, QWidget* eltern);

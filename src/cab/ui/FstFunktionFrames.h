#pragma once
// The editor pages of the cab functions. Every page is a column of labelled
// fields bound to the function's values with the button "Übernehmen": taking
// over copies the fields back, marks the function changed and shows its name
// on its tree node again. A field left as it was shown keeps the stored value.
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>

#include "vehicle/ui/KomponentenFrame.h"

class QComboBox;
class QSpinBox;
class TLabeledEditVk;
class TFrameSounddaten;
class TFstFunktionBasis;
class TFstFunktionSchalter;
class TSoundDatenKlasse;

// What the editor supplies to the pages: the names of the cab's display
// elements and of its functions.
struct TFstEditorListen {
  QStringList Elemente;
  QStringList Funktionen;
};

// Shows sound data in the frame; without data an empty file field.
void SoundFrameFuellen(TFrameSounddaten& frame, const TSoundDatenKlasse* daten);
// Takes the frame back: a file name creates the data when needed and takes
// the frame's values; an empty file field removes the sound.
void SoundFrameUebernehmen(TFrameSounddaten& frame, std::unique_ptr<TSoundDatenKlasse>& daten);

// The base of the cab function pages.
class TFstFunktionFrame : public TKomponentenFrame {
 public:
  TFstFunktionFrame(TFstFunktionBasis& funktion, const TFstEditorListen& listen, QWidget* eltern = nullptr);

 protected:
  void WerteUebernehmen() override;
  // An editable choice of the display elements' names bound to `wert`.
  QComboBox* Element(const QString& text, std::string& wert);
  // An editable choice of the cab's function names bound to `wert`.
  QComboBox* FunktionWahl(const QString& text, std::string& wert);
  // The command group, chosen from the 47 group texts.
  void Tastaturzuordnung();
  // A labelled sound frame bound to `daten`.
  TFrameSounddaten* Sound(const QString& text, std::unique_ptr<TSoundDatenKlasse>& daten);
  // A labelled sound frame bound to nothing: it shows no sound and is
  // disabled, so nothing typed into it can be lost on the take-over.
  TFrameSounddaten* SoundOhneWert(const QString& text);
  // A 16-bit value in an edit or a spin edit; a text that is no number
  // between 0 and 65535 keeps the stored value.
  TLabeledEditVk* Wort(const QString& text, uint16_t& wert);
  QSpinBox* WortDrehfeld(const QString& text, uint16_t& wert);

  TFstFunktionBasis& Funktion;
  const TFstEditorListen& Listen;

 private:
  TFrameSounddaten* SoundGruppe(const QString& text);
  QComboBox* NamenWahl(const QString& text, const QStringList& namen, std::string& wert);
};

// Tab "Schalter": every stepped switch and what builds on it.
class TFrameRovuFstFunktionalitaetSchalter : public TFstFunktionFrame {
 public:
  TFrameRovuFstFunktionalitaetSchalter(TFstFunktionSchalter& schalter, const TFstEditorListen& listen,
                                       QWidget* eltern = nullptr);
};

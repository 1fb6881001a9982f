#pragma once
// The cab editor's page control: builds the pages of a cab function, those
// of its base classes first, each frame with its take-over.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "cab/RovuFstFunktionalitaetBasis.h"
#include "cab/RovuInstrument.h"
#include "cab/ui/FstFunktionFrames.h"

class QTabWidget;
class QWidget;
class TFrameSoundBearbeiten;
class TFstFunktionKombischalter;

class TFstEditorSeitenQt : public TFstEditorSeiten, public TInstrumentSeiten {
 public:
  TFstEditorSeitenQt(QTabWidget* seiten, const TFstEditorListen& listen);
  ~TFstEditorSeitenQt() override;
  void SeitenErzeugen(TFstFunktionBasis& funktion) override;
  // The panels of a display element (through the element's own
  // `EditorSeiteErzeugen`); `andere`: the names of its graphic's other
  // elements.
  void ElementSeitenErzeugen(TInstrument& element, const QStringList& andere);
  TInstrumentEditorSeite* GrunddatenSeite(TInstrument& element) override;
  TInstrumentEditorSeite* MelderSeite(TMelderBasis& melder) override;
  TInstrumentEditorSeite* ZeigerSeite(TZeigerinstrumentBasis& zeiger) override;
  // Removes every page.
  void Leeren();
  // Adds a page in a scroll area; frames with a take-over are listed.
  void Seite(const QString& titel, QWidget* frame);

  QTabWidget* Seiten;
  const TFstEditorListen& Listen;
  // Every frame whose "Übernehmen" takes values into the function.
  std::vector<TKomponentenFrame*> Frames;
  // The cab sounds' frames, whose "Übernehmen" is their own.
  std::vector<TFrameSoundBearbeiten*> SoundFrames;
  // The combined controllers' working copies, made once per controller and
  // kept while the cab is edited.
  std::map<const TFstFunktionBasis*, std::unique_ptr<TFstFunktionKombischalter>> Arbeitskopien;

 private:
  QStringList andere_;  // while an element's panels are made
};

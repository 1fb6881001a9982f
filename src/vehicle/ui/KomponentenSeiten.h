#pragma once
// The vehicle editor's page control: builds the pages of a component, those
// of its base classes first, each frame with its take-over.
#include <QString>
#include <vector>

#include "vehicle/RovuFahrzeugBasisKomponente.h"

class QTabWidget;
class QWidget;
class TFrameSoundBearbeiten;
class TKomponentenFrame;

// Adds a frame as a scrolling page of `seiten`.
void SeiteAnhaengen(QTabWidget* seiten, const QString& titel, QWidget* frame);
// Removes and deletes every page of `seiten`.
void SeitenLoeschen(QTabWidget* seiten);

class TFahrzeugEditorSeiten : public TKomponentenSeiten {
 public:
  explicit TFahrzeugEditorSeiten(QTabWidget* seiten) : Seiten(seiten) {}
  void SeitenErzeugen(TFahrzeugBasisKomponente& komponente, const TEditorKontext& kontext) override;
  // Removes every page.
  void Leeren();
  // Shows the component's values again on every page but the one whose map
  // a preset is filling.
  void Auffrischen(const TKomponentenFrame* ausser);

  QTabWidget* Seiten;
  std::vector<TKomponentenFrame*> Frames;
  std::vector<TFrameSoundBearbeiten*> SoundFrames;

 private:
  void Seite(const QString& titel, QWidget* frame);
};

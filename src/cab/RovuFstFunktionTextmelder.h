#pragma once
// The text indicator: shows the value of every track event the train passes
// on one indicator of the current cab picture, named by "NameLM". It has no
// commands, no part of the control record and no sounds; the last event
// passed decides what is shown, and values given while no picture is shown
// are dropped.
#include <string>

#include "cab/RovuFstFunktionalitaetBasis.h"
#include "vehicle/RovuEditorSeite.h"

class TMelderDX;

class TFstFunktionTextmelder : public TFstFunktionBasis {
 public:
  TFstFunktionTextmelder();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Render() override {}
  void MelderEreignis(TInstrument*, bool, bool) override {}
  // Binds an indicator of exactly the indicator name; anything else is passed over.
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override { Melder = nullptr; }
  // The event's value rounded to a whole number.
  void EreignisVerarbeiten(const TEreignis& ereignis) override;
  void WertZeigen(int32_t wert);
  // "Übernehmen" of the page "Textmelder": the indicator name and the
  // function name into the function, which then counts as changed in its cab
  // file and shows its name on its tree node again.
  void EditorUebernehmen();

  std::string NameLM;
  TMelderDX* Melder = nullptr;
  // The page "Textmelder" while the editor shows it.
  TEditorSeite* Editorseite = nullptr;
};

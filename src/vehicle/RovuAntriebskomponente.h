#pragma once
// The base of the motors embedded in a drive model's element (the diesel
// engine and the electric traction motors). A motor is a data-file object of
// its own, not a vehicle component: it has no tree node or sounds, only its
// data, its start values, the preset of its own curve and its editor page.
#include <cstdint>

#include "foundation/RovuXMLObjekt.h"
#include "vehicle/RovuEditorSeite.h"

class TAntriebskomponente : public TRovuXMLObjekt {
 public:
  ~TAntriebskomponente() override = default;

  // The start values; called by the constructors and, for the motors the
  // owning model resets, before every run.
  virtual void StandardwerteSetzen() {}
  // The range of the preset of the motor's own curve; the base has none.
  virtual bool KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) {
    xVon = 0;
    xBis = 0;
    punkte = 1;
    stufen = 1;
    return false;
  }
  virtual float KennfeldFunktion(float) { return 0.0f; }
  // Shows the motor's values on its page again (after a preset changed
  // them); the base has nothing to show.
  virtual void EditorAktualisieren() {}

  // The motor's page while the editor shows it.
  TEditorSeite* Editorseite = nullptr;
};

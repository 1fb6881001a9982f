/*
 * Passes the value of a track event, rounded, to one bound indicator; without one the value is
 * lost.
 */
#include "cab/RovuFstFunktionTextmelder.h"

#include "cab/RovuMelderBasis.h"
#include "foundation/RovuRunden.h"

TFstFunktionTextmelder::TFstFunktionTextmelder() { Name = "Textmelder"; }

bool TFstFunktionTextmelder::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "NameLM") {
    NameLM = item.Wert;
    return true;
  }
  return TFstFunktionBasis::Lesen(item, daten);
}

bool TFstFunktionTextmelder::Schreiben(void* daten) {
  SchreibeString("NameLM", NameLM);
  return TFstFunktionBasis::Schreiben(daten);
}

void TFstFunktionTextmelder::MelderBinden(TInstrument* element) {
  if (!element || element->Name != NameLM) return;
  // The name alone is not enough: an element of another class fails the cast and leaves the
  // earlier binding in place.
  if (auto* melder = dynamic_cast<TMelderDX*>(element)) Melder = melder;
}

void TFstFunktionTextmelder::EreignisVerarbeiten(const TEreignis& ereignis) { WertZeigen(RundenGanz(ereignis.Wert)); }

void TFstFunktionTextmelder::WertZeigen(int32_t wert) {
  if (Melder) Melder->WertSetzen("", static_cast<float>(wert));
}

void TFstFunktionTextmelder::EditorUebernehmen() {
  // Must come first, since NameAnzeigen shows the name taken from the page.
  SeiteUebernehmen(Editorseite, *this);
  NameAnzeigen();
}

#pragma once
// A page of an editor window that shows one data object. The editor's windows
// make it from their own toolkit; the object holds it while it is shown,
// takes the page's values back through it and has it show the values again.
// A page that goes lets its object forget it.
#include "foundation/RovuXMLObjekt.h"

class TEditorSeite {
 public:
  virtual ~TEditorSeite() = default;
  // Copies the page's fields into the object.
  virtual void WerteUebernehmen() = 0;
  // Shows the object's values.
  virtual void Fuellen() = 0;
};

// The common part of the objects' take-over: the shown page's values into
// the object, which then counts as changed.
inline void SeiteUebernehmen(TEditorSeite* seite, TRovuXMLObjekt& objekt) {
  if (seite) seite->WerteUebernehmen();
  objekt.Geaendert = true;
}

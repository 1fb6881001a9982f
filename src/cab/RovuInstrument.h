#pragma once
// A display element of the cab picture as the cab functions see it: found by
// its name, driven by a text and a value. The text "@@" means that the value
// itself is shown (switches show their position number so).
//
// The cab picture itself (layout, drawing, the element kinds) builds on this;
// the functions only need the name and the value.
#include <string>

class TInstrument {
 public:
  virtual ~TInstrument() = default;
  // Takes the state to show; the picture redraws the element when it changed.
  virtual void WertSetzen(const std::string& text, float wert) {
    Text = text;
    Wert = wert;
  }

  std::string Name;  // the element's name in the cab picture
  std::string Text;
  float Wert = 0;
};

// An indicator: the element kind that switches and controllers bind to.
class TMelderDX : public TInstrument {};

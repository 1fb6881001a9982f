#pragma once
// The gauge: a needle turning about a pivot, a bar growing from an origin
// (optionally in whole segments) or a ring segment, shaped by a table of
// support points. Each support point gives for one value the position,
// direction, length, width and colour of the needle; values in between are
// interpolated, values beyond the ends stop at them. The needle follows the
// value with a settable inertia; a needle that did not move is neither
// written nor drawn again.
#include <cstdint>
#include <string>
#include <vector>

#include "cab/RovuInstrument.h"

struct TZeigerStuetzpunkt {
  int32_t PixelX = 0, PixelY = 0;  // computed at rebuild
  uint32_t Farbe = 0;              // "ZeigerFarbe"
  float X = 0, Y = 0;              // "ZeigerX", "ZeigerY": from the first point, fractions of the width
  float Winkel = 0;                // "ZeigerWinkel", radians: 0 straight down, positive clockwise
  float Laenge = 0;                // "ZeigerLaenge", fraction of the width
  float Breite = 0;                // "ZeigerBreite", fraction of the width
  float Wert = 0;                  // "ZeigerWert"
};

class TZeigerinstrumentBasis : public TInstrument {
 public:
  TZeigerinstrumentBasis();
  ~TZeigerinstrumentBasis() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;

  void WertSetzen(const std::string& text, float wert) override;
  void Neuaufbau() override;
  int32_t AktuellerWert() override;
  int32_t MinWert() override;
  int32_t MaxWert() override;
  // Moves the needle towards `ziel` (with `bewegt`: by the inertia, and only
  // a changed quad is written); see the class comment.
  void ZeigerSetzen(const std::string& text, bool bewegt, float ziel);
  // The support point of a value; all zero with fewer than two points.
  TZeigerStuetzpunkt Interpolieren(float wert) const;
  // The panel's list and the refreshed has-textures flag.
  void TexturlisteAnzeigen() override;
  void EditorSeiteErzeugen(TInstrumentSeiten& seiten) override;
  void EditorUebernehmen() override;

  uint8_t Zeigertyp = 0;  // 0 needle, 1 bar, 2 ring segment; 3 and above draw nothing
  int32_t Segmente = 0;
  float Balkenursprung = 0;
  float Traegheit = 0;
  std::vector<TZeigerStuetzpunkt> Stuetzpunkte;
  float Angezeigt = 0;  // the value the needle stands at
  bool HatTexturen = false;
  TRovuFstVertexArray LetztesViereck{};
  int32_t LeuchtendeSegmente = 0;  // lit segments of the last quad (bars)
  TInstrumentEditorSeite* Zeigerseite = nullptr;  // the editor's "Zeigerinstrument" panel

 protected:
  void KindSeiteLoesen(const TInstrumentEditorSeite* seite) override {
    if (Zeigerseite == seite) Zeigerseite = nullptr;
  }
};

class TZeigerinstrumentDX : public TZeigerinstrumentBasis {
 public:
  void Zeichnen() override;
};

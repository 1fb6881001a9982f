#pragma once
// The characteristic curve: (x, y) points joined by straight lines, scaled by
// a list of step values (the notches of a controller). Drives, brakes, sound
// dependencies and axis calibration keep their curves in it. The curve never
// sorts its points; evaluation expects ascending x. It is always stored as an
// element of its owner's file: attributes "xText", "yText", "Beschreibung",
// one child "Pkt" per point ("PktX", "PktY") and one "Stufe" per step value
// ("StufenWert"; "Wert" in files of version "A.0").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"

struct TKennfeldPunkt {
  float x = 0;
  float y = 0;
  bool operator==(const TKennfeldPunkt&) const = default;
};

// The owner's preset dialog: true when a preset was chosen, with the x range,
// the number of points and the number of steps of the proposal.
using TKennfeldVorauswahl = std::function<bool(float& xStart, float& xEnde, int32_t& punktzahl, int32_t& stufenzahl)>;
// The owner's proposed y at an x.
using TKennfeldVorschlagsfunktion = std::function<float(float x)>;

// What the curve asks of the editor panel showing it.
class TKennfeld2DEditor {
 public:
  virtual ~TKennfeld2DEditor() = default;
  // Refill the tables from the curve and show all of it.
  virtual void Auffrischen() = 0;
  // Enable or disable the controls that change the curve.
  virtual void BearbeitbarAnwenden(bool bearbeitbar) = 0;
  // The curve is being freed: the panel must not touch it any more.
  virtual void KennfeldFreigegeben() {}
};

class TKennfeld2D : public TRovuXMLObjekt {
 public:
  TKennfeld2D(std::string xEinheitAnzeige = "", std::string yEinheitAnzeige = "", float xFaktor = 1.0f,
              float yFaktor = 1.0f);
  ~TKennfeld2D() override;

  // The curve at x times the step factor of `stufe`. With `EndwerteHalten`
  // the first and last y hold beyond the ends, without it the curve is 0
  // there. A curve without points answers `Leerwert`.
  float Wert(float x, bool EndwerteHalten, float stufe) const;
  // The factor of step position `s` (see Wert). An empty step list counts as
  // the list [0.0].
  float StufenFaktor(float s, bool EndwerteHalten) const;
  // The step position that gives the value `wunsch` at x; the number of step
  // values when none does.
  float StufeSuchen(float x, float wunsch) const;

  float MaxX() const;
  float MaxY() const;
  float MinY() const;

  // Takes over points, steps, texts, factors, Bearbeitbar, Beschreibung and
  // Abtastfaktor (not Leerwert, FesteStufen, callbacks or editor).
  void Kopieren(const TKennfeld2D& quelle);
  void SetzeBearbeitbar(bool wert);
  // Fills the curve from the owner's preset dialog and proposal function.
  void DefaultVorschlagen();
  // Removes the `anzahl` points of least importance; with `anzahl` below 1,
  // removes points until -anzahl are left. The end points always stay.
  void PunkteSparen(int32_t anzahl);

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Reads the element; a curve that names no step value gets [0.0].
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;

  std::vector<TKennfeldPunkt> Punkte;
  std::vector<float> Stufen{0.0f};
  std::string xEinheitAnzeige;
  std::string yEinheitAnzeige;
  std::string xText;
  std::string yText;
  TKennfeld2DEditor* Editor = nullptr;
  TKennfeldVorauswahl Vorauswahl;
  TKennfeldVorschlagsfunktion Vorschlagsfunktion;
  bool Bearbeitbar = true;
  float Leerwert = 0.0f;
  bool FesteStufen = false;
  float xFaktor = 1.0f;
  float yFaktor = 1.0f;
  std::string Beschreibung;
  int32_t Abtastfaktor = 40;

 private:
  // The plain curve at x (no step factor); 0 outside the x range unless the
  // end values are held. Needs at least one point.
  float Basiswert(float x, bool EndwerteHalten) const;
  void EditorAuffrischen();
};

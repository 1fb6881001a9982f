#pragma once
// What the curve editor panel shows and does, apart from the widgets: the
// texts of its point and step tables, the view limits, the mouse modes of the
// graph and the mapping between curve values and graph pixels. The panel
// copies its controls into this model before each event and back after it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuKennfeld2D.h"

enum class TKennfeldModus { Zoom, Verschieben, NeuerPunkt, PunktVerschieben, Loeschen };

struct TPixelPunkt {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPixelPunkt&) const = default;
};

// A rectangle in curve units.
struct TKennfeldBereich {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// One grid line: its place in curve units, whether it is a major line, and
// (major lines only) its label in display units.
struct TGitterlinie {
  double Wert = 0;
  bool Haupt = false;
  std::string Beschriftung;
};

class TKennfeld2DEditorModell {
 public:
  explicit TKennfeld2DEditorModell(TKennfeld2D* kennfeld) : Kennfeld(kennfeld) {}

  // The curve edited; empty once it was freed.
  TKennfeld2D* Kennfeld;

  // The tables as shown, row 0 the header; at least one data row each.
  std::vector<std::array<std::string, 3>> PunktTabelle;  // number, x, y
  std::vector<std::array<std::string, 2>> StufenTabelle;  // number, value
  std::string Bezeichnung;
  std::string Stufenanzahl;
  // View limits in display units: x from, x to, y from, y to.
  std::array<double, 4> Ansicht{};
  TKennfeldModus Modus = TKennfeldModus::Zoom;
  // Points near the mouse, drawn red.
  std::vector<bool> Markiert;
  // Graph size in pixels.
  int32_t Breite = 0;
  int32_t Hoehe = 0;
  // Mouse: the last press, the last move, and the rubber band of a zoom.
  TPixelPunkt Druckpunkt;
  TPixelPunkt LetzterPunkt;
  bool GummibandAktiv = false;
  TPixelPunkt GummibandEnde;

  // Curve -> tables and description.
  void TabellenFuellen();
  // Tables and description -> curve (values read tolerantly, "" as 0).
  void TabellenUebernehmen();
  // The description alone -> curve: typing a name must not turn the empty
  // row of an empty curve into a point (0, 0) or add a step 0.
  void BezeichnungUebernehmen();
  // Steps := k values (i + 1) / k for the number entered.
  void StufenanzahlAendern();
  // View := every point under every step value, lower limits at most 0.
  void GlobaleAnsicht();

  // Mouse in the graph; true when the curve and its tables changed.
  bool MausDruecken(TPixelPunkt p);
  bool MausBewegen(TPixelPunkt p, bool linkeTaste);
  bool MausLoslassen(TPixelPunkt p);

  // The view in curve units.
  TKennfeldBereich Sicht() const;
  TPixelPunkt Pixel(double x, double y) const;
  void Kurvenwert(TPixelPunkt p, double& x, double& y) const;
  // Where point i is drawn: on the curve of the last step value.
  TPixelPunkt PunktPixel(size_t i) const;
  // The first point drawn less than 5 pixels from p, or -1.
  int32_t PunktBei(TPixelPunkt p) const;
  // Every point under every step value, the lower limits at most 0; with
  // `mitRand` also the upper limits at least 0, and all of it widened by 5 %
  // (the box the grid covers).
  TKennfeldBereich Datenbereich(bool mitRand) const;
  // Grid lines from `min` to `max` (curve units) for display factor `faktor`.
  static std::vector<TGitterlinie> Gitter(double min, double max, double faktor);

  // A display value as the controls show it ("%.3f").
  static std::string Anzeige(double wert);
  // The display factors; 0 counts as 1, so nothing divides by it.
  double xF() const;
  double yF() const;

 private:
  void PunktTabelleSortieren();
  void NeuAufbauen();
  void Markieren(TPixelPunkt p);
};

/*
 * Turns a value into a picture number or a padded text, and keeps the indicator's four points
 * inside the picture. The points are stored as fractions, point 1 in the base class and the others
 * in Punkte; Neuaufbau derives from them the pixel points, which Treffer uses, and Rechteck, from
 * which the base builds the background patch. WertSetzen applies the factor, then updates either
 * Text or Bild and marks the indicator for redrawing. Code that changes points must call Neuaufbau
 * before the pixel data is right again.
 */
#include "cab/RovuMelderBasis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "cab/RovuFstGrafikEinstellungen.h"
#include "cab/RovuFstTextur.h"
#include "foundation/RovuEreignisTexte.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuXML.h"
#include "foundation/RovuZahlen.h"

namespace pg = PhysikGroesse;

TMelderBasis::TMelderBasis() { Name = "Melder/Schalter"; }
TMelderBasis::~TMelderBasis() = default;

// ---- file ----

bool TMelderBasis::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    for (int i = 0; i < 3; ++i) {
      // i = 0 stands for "InstrPkt2", kept in Punkte[0] and bit 1; point 1 is left to the base
      // class.
      if (n == "InstrPkt" + std::to_string(i + 2)) {
        EinmaligesElement(item, FPunkteGelesen, static_cast<unsigned>(i + 1));
        return PunktLesen(Punkte[i].X, Punkte[i].Y);
      }
    }
    if (n == "Font") {
      KnotenLesen(&Font, [this](const TParse& p, void* d) { return DateiLesen(p, *static_cast<TDatei*>(d)); });
      return true;
    }
    return TInstrument::Lesen(item, daten);
  }
  if (n == "MaxBildNr") {
    MaxBildNr = ReadInteger(item.Wert);
  } else if (n == "Vorkomma") {
    Vorkomma = ReadInteger(item.Wert);
  } else if (n == "Nachkomma") {
    Nachkomma = ReadInteger(item.Wert);
  } else if (n == "MittelNr") {
    MittelNr = ReadInteger(item.Wert);
  } else if (n == "Farbe") {
    Farbe = HexWertGeprueft(item.Wert);
  } else if (n == "MinWert") {
    FMinWert = ReadSingle(item.Wert);
  } else if (n == "MaxWert") {
    FMaxWert = ReadSingle(item.Wert);
  } else {
    return TInstrument::Lesen(item, daten);
  }
  return true;
}

bool TMelderBasis::Schreiben(void* daten) {
  SchreibeInteger("MaxBildNr", MaxBildNr);
  SchreibeIntegerImmer("Vorkomma", Vorkomma);  // read as 2 when missing
  SchreibeInteger("Nachkomma", Nachkomma);
  SchreibeInteger("MittelNr", MittelNr);
  SchreibeFarbe("Farbe", Farbe);
  SchreibeSingle("MinWert", FMinWert);
  SchreibeSingle("MaxWert", FMaxWert);
  TInstrument::Schreiben(daten);
  for (int i = 0; i < 3; ++i) PunktSchreiben("InstrPkt" + std::to_string(i + 2), Punkte[i].X, Punkte[i].Y, daten);
  // The node is written only when a font is named, the same condition that makes this a text
  // indicator.
  if (!Font.Dateiname.empty()) {
    KnotenSchreiben("Font", daten, [this](void*) { return DateiSchreiben(Font); });
  }
  return true;
}

uint32_t TMelderBasis::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  const uint32_t ergebnis = TInstrument::LadenEingebettet(eltern, daten);
  // One that reaches out of the picture is moved into it, and a save writes
  // it where it was moved: the file is one read in part.
  const std::array<TFstPunkt, 4> vorher{Punkt(0), Punkt(1), Punkt(2), Punkt(3)};
  Initialisieren();
  for (int i = 0; i < 4; ++i) {
    // All four points move by the same amount, so the first difference found is enough for one
    // message. Each point is compared because a tiny shift can vanish in the rounding of a larger
    // coordinate.
    if (Punkt(i).X == vorher[static_cast<size_t>(i)].X && Punkt(i).Y == vorher[static_cast<size_t>(i)].Y) continue;
    XMLWertAblehnen("Der Melder \"" + Name + "\" reicht über das Bild hinaus und wurde um " +
                    std::to_string(Punkt(0).X - vorher[0].X) + ", " + std::to_string(Punkt(0).Y - vorher[0].Y) +
                    " (Bruchteile der Bildbreite und -höhe) hineingeschoben");
    break;
  }
  if (PhysikGroesse == pg::Hintergrundbild && Einstellungen) Einstellungen->DunkelfarbeSetzen(Dunkelfarbe);
  return ergebnis;
}

// ---- points ----

TFstPunkt TMelderBasis::Punkt(int i) const { return i == 0 ? TFstPunkt{X1, Y1} : Punkte[static_cast<size_t>(i - 1)]; }

// The counterpart of Punkt, with the same index rule: i must lie in 0..3, as nothing checks it.
void TMelderBasis::PunktSetzen(int i, float x, float y) {
  if (i == 0) {
    X1 = x;
    Y1 = y;
  } else {
    Punkte[static_cast<size_t>(i - 1)] = {x, y};
  }
}

void TMelderBasis::Initialisieren() {
  float minX = X1, maxX = X1, minY = Y1, maxY = Y1;
  for (const TFstPunkt& p : Punkte) {
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  // Moved, never resized. One wider (higher) than the picture cannot fit:
  // its left (upper) edge is kept at 0, or it would swing back and forth with
  // every load.
  const auto schieben = [](float min, float max) {
    if (max - min > 1) return -min;
    // A span of -0.1 to 0.3 gives +0.1, one of 0.8 to 1.2 gives -0.2, and one inside gives 0. Both
    // terms cannot apply at once, because the span would then be wider than 1.
    return (min < 0 ? -min : 0.0f) - (max > 1 ? max - 1 : 0.0f);
  };
  const float dx = schieben(minX, maxX);
  const float dy = schieben(minY, maxY);
  for (int i = 0; i < 4; ++i) {
    const TFstPunkt p = Punkt(i);
    PunktSetzen(i, p.X + dx, p.Y + dy);
  }
}

void TMelderBasis::Verschieben(int32_t dx, int32_t dy) {
  TInstrument::Verschieben(dx, dy);
  const double w = Zeichenbreite();
  const double h = Zeichenhoehe();
  if (w <= 0 || h <= 0) return;
  for (TFstPunkt& p : Punkte) {
    p.X = static_cast<float>(RundenGerade(w * p.X + dx) / w);
    p.Y = static_cast<float>(RundenGerade(h * p.Y + dy) / h);
  }
  // Last, once all four points have moved: with only some of them moved the extent would be wrong.
  Initialisieren();
}

void TMelderBasis::VorschauZeichnen(TFstVorschauflaeche& flaeche) {
  if (PhysikGroesse != pg::Fenster3D) TInstrument::VorschauZeichnen(flaeche);
}

void TMelderBasis::EditorSeiteErzeugen(TInstrumentSeiten& seiten) {
  TInstrument::EditorSeiteErzeugen(seiten);
  Melderseite = seiten.MelderSeite(*this);
}

void TMelderBasis::EditorUebernehmen() {
  TInstrument::EditorUebernehmen();
  if (Melderseite) Melderseite->WerteUebernehmen();
  // This comes after the panel's values, so the texture count decides: three textures give 2, none
  // gives 0.
  MaxBildNr = std::max<int32_t>(0, static_cast<int32_t>(Texturen.size()) - 1);
  Initialisieren();
  if (PhysikGroesse == pg::Hintergrundbild && Einstellungen) Einstellungen->DunkelfarbeSetzen(Dunkelfarbe);
}

bool TMelderBasis::Treffer(int32_t x, int32_t y) {
  // Points 1 and 3 are taken as the corners of an upright box, and the edges themselves do not
  // count. The point is compared without the window offset.
  return Pixelpunkte[0][0] < x && x < Pixelpunkte[2][0] && Pixelpunkte[0][1] < y && y < Pixelpunkte[2][1];
}

void TMelderBasis::Neuaufbau() {
  const double w = Zeichenbreite();
  const double h = Zeichenhoehe();
  for (int i = 0; i < 4; ++i) {
    const TFstPunkt p = Punkt(i);
    Pixelpunkte[static_cast<size_t>(i)] = {RundenGanz(w * p.X), RundenGanz(h * p.Y)};
  }
  Pkt1X = Pixelpunkte[0][0];
  Pkt1Y = Pixelpunkte[0][1];
  int32_t minX = Pkt1X, maxX = Pkt1X, minY = Pkt1Y, maxY = Pkt1Y;
  for (const auto& p : Pixelpunkte) {
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
  }
  // The bounds are whole, so adding 0.5 makes a tie that may round either way. With the extra
  // pixel a left bound of 10 gives 9 or 10 and a right bound of 20 gives 21 or 22, so the patch
  // never falls short of the points.
  Rechteck = {RundenGanz(minX + 0.5) - 1, RundenGanz(minY + 0.5) - 1, RundenGanz(maxX + 0.5) + 1,
              RundenGanz(maxY + 0.5) + 1};
  // The base comes last because it builds the patch from the Rechteck just set.
  TInstrument::Neuaufbau();
}

// ---- values ----

int32_t TMelderBasis::MinWert() { return FMinWert != FMaxWert ? RundenGanz(FMinWert) : 0; }
// Equal bounds mean that no range is set, and the picture numbers 0 to MaxBildNr serve as the
// range.
int32_t TMelderBasis::MaxWert() { return FMinWert != FMaxWert ? RundenGanz(FMaxWert) : MaxBildNr; }

int32_t TMelderBasis::BildNummer(float x) const {
  const double a = FMinWert, b = FMaxWert;
  // Without a range the value is itself the picture number, and it is not limited here.
  if (a == b) return RundenGanz(x);
  const double M = MaxBildNr, m = MittelNr;
  const auto begrenzt = [M](double v) { return std::max(0.0, std::min(M, v)); };
  // For a range of 0 to 10 and MaxBildNr 4, x = 5 gives picture 2.
  if (MittelNr == 0) return RundenGanz(begrenzt((x - a) / (b - a) * M));
  // With a middle picture each side of zero has its own range. A side that
  // is empty (maximum not above 0, minimum not below 0) gives its end
  // picture to every value on it, never a division by zero.
  if (x >= 0) {
    if (x == 0) return MittelNr;
    if (b <= 0) return MaxBildNr;
    // With b = 100, MaxBildNr 10 and MittelNr 4, x = 50 gives 4 + 3 = 7. Above b the sum can pass
    // MaxBildNr; WertSetzen limits it.
    return MittelNr + RundenGanz(begrenzt(x / b * (M - m)));
  }
  if (a >= 0) return 0;
  // With a = -50 and MittelNr 4, x = -25 gives 25 / 50 * 4 = 2, and values below a give 0.
  return RundenGanz(begrenzt((x - a) / -a * m));
}

void TMelderBasis::WertSetzen(const std::string& text, float wert) {
  const float x = wert * Faktor;
  Wert = x;
  const int32_t n = BildNummer(x);
  if (PhysikGroesse == pg::Fenster3D) {
    // Takes back the mark that Neuaufbau set, so the 3D window does not ask for a redraw.
    FGeaendert = false;
    return;
  }
  if (IstTextmelder()) {
    std::string t = text;
    if (t == "@@") {
      const int nachkomma = std::clamp(Nachkomma, 0, 8);
      // The longest finite float needs a sign, 39 digits, the point, 8 decimals and the
      // terminator: 50 characters.
      char puffer[64];
      std::snprintf(puffer, sizeof puffer, "%.*f", nachkomma, static_cast<double>(x));
      t = puffer;
      const char trenner = DezimalTrennzeichen();
      for (char& c : t) {
        if (c == '.') c = trenner;
      }
    }
    // The width counts the separator: Vorkomma 2 and Nachkomma 1 make 4. It applies to given texts
    // as well as to numbers.
    const int32_t breite = std::max(0, Vorkomma) + std::max(0, Nachkomma) + (Nachkomma != 0 ? 1 : 0);
    TextSetzen(LinksAuffuellen(t, static_cast<size_t>(breite)));
    return;
  }
  if (n != Bild) {
    FGeaendert = true;
    // The inner maximum keeps the upper limit from falling below 0, which std::clamp does not
    // allow.
    Bild = std::clamp(n, 0, std::max(0, MaxBildNr));
  }
}

void TMelderBasis::TextSetzen(const std::string& text) {
  // The mark is only set here, never cleared, so an earlier change that is still to be drawn is
  // not lost when the same text comes again.
  if (text != Text) FGeaendert = true;
  Text = text;
}

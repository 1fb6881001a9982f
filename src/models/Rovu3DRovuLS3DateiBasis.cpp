/*
 * Resets the one-subset record that is filled while a landscape file is read or written, maps the
 * single type number of old subsets to today's pair of kinds, and ties a landscape object's kind
 * and sounds to its construction and destruction.
 */
#include "models/Rovu3DRovuLS3DateiBasis.h"

void TLadeSubset::Zuruecksetzen() {
  Vertices.clear();
  Indizes.clear();
  Schluessel.clear();
  Buchstaben.clear();
  Schriftfelder.clear();
  RenderFlags = StandardRenderFlags();
  // Must follow the standard flags, which are assigned as a whole and would overwrite this 0 with
  // their own preset.
  RenderFlags.TexVoreinstellung = 0;
  MeterProTex = MeterProTex2 = 0;
  zBias = 0;
  zZoom = 0;
  DoppeltRendern = false;
  Nachtumschaltung = 0;
  NachtEinstellung = 0;
  Speichergroesse = 0;
  C = CA = E = S = 0;
  Glanz = 100.0f;
  CAGesetzt = false;
  ls3Typ = GFTyp = BeleuchtungTyp = 0;
  GruppenName.clear();
  Zwangshelligkeit = Blink = 0;
  Textur.reset();
  Textur2.reset();
}

TLs3TypPaar Ls3TypAusAltemTyp(int32_t typ) {
  switch (typ) {
    case 1: case 21: return {1, 1};
    case 2: return {2, 1};
    case 3: case 4: case 20: return {3, 1};
    case 5: return {4, 4};
    case 6: return {5, 4};
    case 7: return {6, 4};
    case 8: return {16, 0};
    case 9: case 10: return {10, 1};
    case 11: return {11, 1};
    case 12: return {12, 1};
    case 13: case 22: return {20, 1};
    case 14: return {18, 0};
    case 15: case 16: return {13, 3};
    case 17: return {4, 0};
    case 18: return {5, 0};
    case 19: return {6, 0};
    case 27: return {17, 0};
    // Numbers without a case, such as 0 or 23 to 26, end as the pair 0/0.
    default: return {0, 0};
  }
}

TRovu3DRovuLS3DateiBasis::TRovu3DRovuLS3DateiBasis() { FArt = ArtLandschaft; }

TRovu3DRovuLS3DateiBasis::~TRovu3DRovuLS3DateiBasis() { SoundsFreigeben(); }

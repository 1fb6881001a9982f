/*
 * Draws the indicator: a quadrilateral carrying one picture of a list, or a text in a font.
 * GeraeteobjekteErzeugen builds the buffer, the textures and, for text indicators, the font.
 * Neuaufbau turns the pixel corners into the vertex quad, and Zeichnen puts it on the screen with
 * the current brightness. The text is laid out ahead of drawing, so TextAnordnen has to run after
 * a change of font, text or corners.
 */
#include "cab/RovuFstGrafikEinstellungen.h"
#include "cab/RovuFstMeldung.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuMelderBasis.h"
#include "engine3d/Rovu3DFont.h"
#include "foundation/RovuPhysikGroessen.h"

namespace pg = PhysikGroesse;

namespace {

// The layout code the indicators hand to the font for their quadrilateral.
constexpr uint32_t kRahmenLayout = 4;

}  // namespace

TMelderDX::TMelderDX() = default;
TMelderDX::~TMelderDX() { TMelderDX::GeraeteobjekteFreigeben(); }

void TMelderDX::GeraeteobjekteFreigeben() {
  TInstrument::GeraeteobjekteFreigeben();
  Schrift.reset();
}

void TMelderDX::GeraeteobjekteErzeugen() {
  PufferErzeugen();
  for (const auto& t : Texturen) TexturVorbereiten(*t);
  // The old font goes even when no new one follows, so an indicator without text or device ends up
  // with a null Schrift, which the text paths test for.
  Schrift.reset();
  if (IstTextmelder() && FstDevice()) {
    Schrift = std::make_unique<TD3DRovuFont>();
    // The font file is named as the cab names its files.
    Schrift->DatenordnerSetzen(Datenordner());
    // The folder must be set before this call, as the name is looked up from it.
    Schrift->Laden(Font.Dateiname);
    TextAnordnen();
  }
}

void TMelderDX::TexturVorbereiten(TFstTexture& textur) {
  textur.TexturenErzeugen();
  if (IstTextmelder()) {
    FstMelden("RovuMelder.TexturUndSchrift", "%s hat Texturen und zusätzlich auch eine Schriftartdefintion", {Name}, 0,
              2);
  }
}

void TMelderDX::TextSetzen(const std::string& text) {
  // Compared before the base call, because afterwards Text may already hold the new string and the
  // change would go unnoticed.
  const bool anders = text != Text;
  TMelderBasis::TextSetzen(text);
  if (anders) TextAnordnen();
}

void TMelderDX::TextAnordnen() {
  if (!Schrift) return;
  const int32_t ox = VersatzX();
  const int32_t oy = VersatzY();
  const auto& p = Pixelpunkte;
  Schrift->TextSetzenImRahmen(p[0][0] + ox, p[0][1] + oy, p[1][0] + ox, p[1][1] + oy, p[2][0] + ox, p[2][1] + oy,
                              p[3][0] + ox, p[3][1] + oy, Text, kRahmenLayout);
}

void TMelderDX::Neuaufbau() {
  TMelderBasis::Neuaufbau();
  const TFstTexture* t =
      Bild >= 0 && static_cast<size_t>(Bild) < Texturen.size() ? Texturen[static_cast<size_t>(Bild)].get() : nullptr;
  // Corners in fan order: upper left, lower left, lower right, upper right.
  float u[4] = {0, 0, 1, 1}, v[4] = {0, 1, 1, 0};
  // Turns the pixel cut-out into fractions of the picture: with a width of 200, TexLeft 50 and
  // TexRight 100 give u from 0.25 to 0.5. A size of zero would divide by zero, so the full range 0
  // to 1 stays.
  if (t && t->TexturBreite > 0 && t->TexturHoehe > 0) {
    const float tb = static_cast<float>(t->TexturBreite);
    const float th = static_cast<float>(t->TexturHoehe);
    const float l = t->TexLeft / tb, r = t->TexRight / tb, o = t->TexTop / th, b = t->TexBottom / th;
    u[0] = u[1] = l;
    u[2] = u[3] = r;
    v[0] = v[3] = o;
    v[1] = v[2] = b;
  }
  const float ox = static_cast<float>(VersatzX());
  const float oy = static_cast<float>(VersatzY());
  TRovuFstVertexArray quad;
  for (size_t i = 0; i < 4; ++i) {
    quad[i] = FstVertex(static_cast<float>(Pixelpunkte[i][0]) + ox, static_cast<float>(Pixelpunkte[i][1]) + oy, u[i],
                        v[i]);
  }
  VertexbufferFuellen(quad);
  // The text frame uses the same corners and offset as the quad, so it has to follow them here.
  TextAnordnen();
}

void TMelderDX::Zeichnen() {
  if (PhysikGroesse != pg::Fenster3D) {
    const float c = Einstellungen ? Einstellungen->Helligkeit() : 1.0f;
    Texturfaktor = FarbeMischen(c, Farbe, Dunkelfarbe);
    TInstrument::Zeichnen();
    if (IstTextmelder()) {
      if (Schrift && FstDevice()) {
        Schrift->TextZeichnen(Texturfaktor);
        ElementzustandWiederherstellen();
      }
    } else if (!Texturen.empty()) {
      // An index outside the list falls back to the first picture, matching the full texture range
      // that Neuaufbau leaves for that case.
      const size_t i = Bild >= 0 && static_cast<size_t>(Bild) < Texturen.size() ? static_cast<size_t>(Bild) : 0;
      Texturen[i]->Zeichnen();
    }
  }
  FGeaendert = false;
}

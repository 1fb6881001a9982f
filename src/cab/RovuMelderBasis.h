#pragma once
// The indicator: a quadrilateral of four points in the cab picture showing
// one of its pictures (lamps, switch positions, notches) chosen by the value,
// or a number or text in a bitmap font (digital displays, the clock). The
// same kind marks the background picture (quantity 40) and the 3D window
// (quantity 22). Indicators have no timing: a blinking lamp is a function
// that alternates the value.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cab/RovuInstrument.h"
#include "foundation/RovuAllgKonstanten.h"

class TD3DRovuFont;

struct TFstPunkt {
  float X = 0, Y = 0;
};

class TMelderBasis : public TInstrument {
 public:
  TMelderBasis();
  ~TMelderBasis() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // After the common reading the indicator is kept inside the picture; the
  // background indicator gives its dark colour to the picture's settings.
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;

  void Initialisieren() override;
  bool Treffer(int32_t x, int32_t y) override;
  void WertSetzen(const std::string& text, float wert) override;
  void Neuaufbau() override;
  int32_t AktuellerWert() override { return Bild; }
  int32_t MinWert() override;
  int32_t MaxWert() override;
  void Verschieben(int32_t dx, int32_t dy) override;
  // The 3D window shows nothing in the editor either: the desk lies there.
  void VorschauZeichnen(TFstVorschauflaeche& flaeche) override;
  void EditorSeiteErzeugen(TInstrumentSeiten& seiten) override;
  // Also: the highest picture number from the textures, kept inside the
  // picture, and the background indicator's dark colour to the settings.
  void EditorUebernehmen() override;
  // Marks the indicator changed when the text differs from the shown one.
  virtual void TextSetzen(const std::string& text);

  // Point i (0..3: upper left, lower left, lower right, upper right).
  TFstPunkt Punkt(int i) const;
  void PunktSetzen(int i, float x, float y);
  // The picture number a value (after the factor) selects, before limiting.
  int32_t BildNummer(float x) const;
  bool IstTextmelder() const { return !Font.Dateiname.empty(); }

  std::array<TFstPunkt, 3> Punkte{};                  // points 2, 3, 4
  std::array<std::array<int32_t, 2>, 4> Pixelpunkte{};  // points 1..4 in pixels
  int32_t MaxBildNr = 0;
  int32_t Bild = 0;  // the picture shown
  TDatei Font;
  int32_t Vorkomma = 2;
  int32_t Nachkomma = 0;
  uint32_t Farbe = 0;
  float FMinWert = 0, FMaxWert = 0;
  int32_t MittelNr = 0;
  std::string Text;
  float Wert = 0;  // the last value, after the factor
  TInstrumentEditorSeite* Melderseite = nullptr;  // the editor's "Leuchtmelder" panel

 protected:
  void KindSeiteLoesen(const TInstrumentEditorSeite* seite) override {
    if (Melderseite == seite) Melderseite = nullptr;
  }
};

class TMelderDX : public TMelderBasis {
 public:
  TMelderDX();
  ~TMelderDX() override;

  void GeraeteobjekteFreigeben() override;
  void GeraeteobjekteErzeugen() override;
  void Zeichnen() override;
  void Neuaufbau() override;
  void TextSetzen(const std::string& text) override;
  // Creates the texture's device textures; warns when a font is named too.
  void TexturVorbereiten(TFstTexture& textur);

  std::unique_ptr<TD3DRovuFont> Schrift;

 private:
  void TextAnordnen();
};

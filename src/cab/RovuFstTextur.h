#pragma once
// The pictures of a cab display element. A texture (element "FstTextur") is
// one or two stacked bitmaps, one per texture stage, with the part of the
// bitmap that is shown (the source rectangle) and the blend states it is
// drawn with. Each bitmap (element "EinzelTextur") names its BMP file and its
// transparency rule: none, a given colour, or the colour of the bitmap's
// bottom left pixel. The device texture is square with a power-of-two edge;
// the bitmap fills its top left part (the used fraction).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuXMLObjekt.h"

namespace platform::gfx {
class Texture;
struct Image;
}  // namespace platform::gfx

class TFstGrafikEinstellungen;
class TFstVorschauflaeche;
struct TFstEcke;

class TFstEinzeltextur : public TRovuXMLObjekt {
 public:
  TFstEinzeltextur();
  ~TFstEinzeltextur() override;
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  TDatei Datei;  // relative to the data folder
  uint8_t Transparent = 0;  // 0 "Trans_Keine", 1 "Trans_Farbe", 2 "Trans_UntenLinks"
  uint32_t TransFarbe = 0;
  std::shared_ptr<platform::gfx::Texture> Textur;
  // The editor's preview of the bitmap (A8R8G8B8); none until loaded.
  std::shared_ptr<const platform::gfx::Image> Vorschau;
};

class TFstTexture : public TRovuXMLObjekt {
 public:
  TFstTexture();
  ~TFstTexture() override;
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  void GrafikEinstellungenSetzen(TFstGrafikEinstellungen* einstellungen) { Einstellungen = einstellungen; }
  // Creates the device texture of every bitmap (while a device exists). The
  // result is the last creation's code, platform::kFail when none was created.
  uint32_t TexturenErzeugen();
  void TexturenFreigeben();
  // The four blend render states of this texture.
  void RenderzustandSetzen();
  // Draws the element quad the caller set as stream source.
  virtual void Zeichnen();
  // Editor: the first bitmap's preview, its source rectangle mapped onto the
  // parallelogram of the three corners, keyed as the bitmap's mode says.
  virtual void VorschauZeichnen(TFstVorschauflaeche& flaeche, const TFstEcke& obenLinks, const TFstEcke& obenRechts,
                                const TFstEcke& untenLinks) const;
  // Editor: the preview of every bitmap whose file exists; the used fraction
  // becomes 1, 1, the texture size the bitmap's and the key colour its
  // bottom left pixel's. A file that cannot be read is passed over.
  void VorschauLaden();
  // The bitmaps' file names joined by "  +   ".
  std::string Beschreibung() const;

  TFstGrafikEinstellungen* Einstellungen = nullptr;
  uint32_t SrcBlend = 5;   // source alpha
  uint32_t DestBlend = 6;  // inverse source alpha
  bool AlphaBlending = false;
  bool AlphaTest = true;
  uint32_t Schluesselfarbe = 0;
  std::vector<std::unique_ptr<TFstEinzeltextur>> Einzeltexturen;
  float U = 0, V = 0;  // used fraction
  float TexLeft = 0, TexTop = 0, TexRight = 0, TexBottom = 0;
  int32_t TexturBreite = 0, TexturHoehe = 0;

 private:
  // The creation's result code; none when the bitmap has no file to read.
  std::optional<uint32_t> EinzeltexturErzeugen(TFstEinzeltextur& e);
};

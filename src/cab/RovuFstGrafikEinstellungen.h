#pragma once
// What every display element of one cab picture shares: the drawing size and
// offset of the laid-out picture, the brightness and the colour the picture
// fades to in darkness, the background texture, the number of texture stages
// the cab drawing uses and the picture's render-flag block. The picture owns
// one; its elements and their textures hold a reference to it.
#include <cstdint>

#include "foundation/RovuRenderFlags.h"

namespace platform::gfx {
class Device;
}

class TFstTexture;

class TFstGrafikEinstellungen {
 public:
  // Stores the brightness when it differs from the stored one by more than
  // 0.01; true when it did.
  bool HelligkeitSetzen(float helligkeit);
  float Helligkeit() const { return FHelligkeit; }
  void DunkelfarbeSetzen(uint32_t farbe) { Dunkelfarbe = farbe; }
  // The texture factor of the background: opaque white faded towards the
  // dark colour by the brightness.
  uint32_t Hintergrundfaktor() const;

  // Set while the picture's device objects exist; buffers are filled only then.
  bool Vorbereitet = false;
  TFstTexture* Hintergrundtextur = nullptr;
  uint32_t Dunkelfarbe = 0x00FFFFFF;
  int32_t Breite = 1024;  // drawing size
  int32_t Hoehe = 768;
  int32_t Breite2 = 1024;  // the second size pair (nothing changes it)
  int32_t Hoehe2 = 768;
  int32_t Links = 0;  // drawing offset
  int32_t Oben = 0;
  int32_t Texturstufen = 0;
  TMeshRenderFlags RenderFlags{};

 private:
  float FHelligkeit = 1.0f;
};

// Per channel, alpha included: c * a + (1 - c) * b with c limited to 0..1,
// each channel rounded to 0..255.
uint32_t FarbeMischen(float c, uint32_t a, uint32_t b);

// The device of the central object; none before the device exists.
platform::gfx::Device* FstDevice();

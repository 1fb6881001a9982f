#pragma once
// The parameters with which one 3D file is linked into another: which file,
// where and how it is placed, from which distance it is seen and when it is
// preloaded. Every scene-graph frame owns one, which also carries the frame's
// state byte.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "platform/gfx/Types.h"

class TSignal;

class TVerknuepfungsParameter {
 public:
  TVerknuepfungsParameter() = default;
  TVerknuepfungsParameter(const TVerknuepfungsParameter&) = delete;
  TVerknuepfungsParameter& operator=(const TVerknuepfungsParameter&) = delete;

  // Every field but `Zustand` and the sub-links.
  void WerteKopieren(const TVerknuepfungsParameter& quelle);
  // WerteKopieren, `Zustand`, and a value copy of every sub-link appended.
  void Kopieren(const TVerknuepfungsParameter& quelle);

  TDatei Datei;
  bool NeueDatei = false;
  uint8_t LODbit = 0;
  // State byte of the owning frame; written only under the central lock.
  uint8_t Zustand = 0;
  uint8_t Objektart = 12;
  platform::gfx::Vector3 sk;
  std::unique_ptr<std::vector<std::unique_ptr<TVerknuepfungsParameter>>> Unterverknuepfungen;
  float SichtbarAb = 0.0f;
  float SichtbarBis = 3000.0f;
  float Vorlade = 1.0f;
  platform::gfx::Vector3 p;
  platform::gfx::Vector3 phi;
  int32_t BoundingR = -1;
  TSignal* Signal = nullptr;
  uint32_t Flags = 0;
  float Helligkeit = 0.0f;
  std::string GruppenName;
};

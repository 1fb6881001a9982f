#pragma once
// How one 3D file is linked into another: which file, where and how it is
// placed, from which distance it is seen, which level of detail it belongs
// to, and the state byte of the scene frame that owns it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "platform/gfx/Types.h"

class TSignal;

class TVerknuepfungsParameter {
 public:
  using TListe = std::vector<TVerknuepfungsParameter*>;

  TVerknuepfungsParameter() = default;
  // Frees the sub-links, the last first.
  ~TVerknuepfungsParameter();
  TVerknuepfungsParameter(const TVerknuepfungsParameter&) = delete;
  TVerknuepfungsParameter& operator=(const TVerknuepfungsParameter&) = delete;

  // Frees the object (created with new) and the container of its sub-links,
  // but not the sub-links themselves: they were handed on to another owner.
  void Freigeben();

  // Every value but Zustand and the sub-links.
  void WerteKopieren(const TVerknuepfungsParameter& quelle);
  // WerteKopieren and Zustand; appends a copy of the values of every sub-link
  // of `quelle` (their own state and sub-links are not copied).
  void Kopieren(const TVerknuepfungsParameter& quelle);

  TDatei Datei;
  bool NeueDatei = false;  // create an empty landscape of this name instead of loading
  uint8_t LODbit = 0;      // levels of detail: 8 level 0, 4 level 1, 2 level 2, 1 level 3; 0 all
  // State of the owning scene frame: written only under the central lock,
  // read without it.
  std::atomic<uint8_t> Zustand{0};
  uint8_t Objektart = 12;  // object kind when the file extension does not decide
  platform::gfx::Vector3 sk;  // scale per axis; a 0 counts as 1
  std::unique_ptr<TListe> Unterverknuepfungen;  // owned; none when empty
  float SichtbarAb = 0.0f;
  float SichtbarBis = 3000.0f;
  float Vorlade = 1.0f;  // preload factor
  platform::gfx::Vector3 p;
  platform::gfx::Vector3 phi;
  int32_t BoundingR = -1;  // metres; -1 not set
  TSignal* Signal = nullptr;  // the signal this is a part of; not owned, not stored
  uint32_t Flags = 0;
  float Helligkeit = 0.0f;
  std::string GruppenName;
};

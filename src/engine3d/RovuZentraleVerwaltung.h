#pragma once
// The central object: the one place through which every part of a 3D run
// reaches its shared state (device, enumeration, display options, current
// resource lists, camera, clock, sound, sort tree, frame matrices, device
// capabilities) and the central lock. It also keeps the render-flag presets,
// recorded once per device as state blocks and applied with one call.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine3d/BaumSortiertVk.h"
#include "engine3d/RovuRenderVoreinstellungen.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/RovuZentralDienste.h"
#include "platform/gfx/Types.h"

namespace platform::gfx {
class Device;
class StateBlock;
}  // namespace platform::gfx

class TRovu3Enumeration;
class TRovuD3DEinstellungen;
class TGlobaleListen;
class TObjektListe;
class TRovu3DKamera;
class TGrafik2D;
class TZeichenflaeche;

class TZentralObjekt {
 public:
  // Creates the clock and the render sort tree; `zeichnen` is the 3D run's
  // routine the sort tree calls for every frame it draws.
  explicit TZentralObjekt(TBaumSortiertVk::TZeichnen zeichnen = {});
  ~TZentralObjekt();
  TZentralObjekt(const TZentralObjekt&) = delete;
  TZentralObjekt& operator=(const TZentralObjekt&) = delete;

  // The preset with that number, or none.
  const TMeshRenderFlags_Voreinstellung* RenderFlagsVoreinstellung(int32_t nummer) const;
  const TMeshRenderFlags_Voreinstellung* FstRenderFlagsVoreinstellung(int32_t nummer) const;

  // Applies a block to the device; always 0.
  uint32_t RenderFlagsSetzen(const TMeshRenderFlags& flags);
  uint32_t FstRenderFlagsSetzen(const TMeshRenderFlags& flags);

  // Reads the capabilities and records every preset; after device creation and every reset.
  void StateBlocksErzeugen();
  // Before a reset and before the device goes.
  void StateBlocksFreigeben();

  // The owned sound services, handed in by the unit that builds them. Setting
  // the sound manager also lets the clock's pause act on it.
  void SoundVerwaltungSetzen(std::unique_ptr<TSoundVerwaltungBasis> sound);
  void SprachausgabeSetzen(std::unique_ptr<TSprachausgabeBasis> sprache);

  std::vector<std::unique_ptr<platform::gfx::StateBlock>> MeshStateBlocks;
  std::vector<std::unique_ptr<platform::gfx::StateBlock>> FstStateBlocks;
  // Read by the scene loader thread, hence atomic.
  std::atomic<platform::gfx::Device*> D3Device = nullptr;
  TGrafik2D* Grafik2D = nullptr;
  TRovu3Enumeration* Enumeration = nullptr;
  std::atomic<TGlobaleListen*> GlobaleListen = nullptr;
  TObjektListe* ObjektListe = nullptr;
  TRovuD3DEinstellungen* Einstellungen = nullptr;
  TRovu3DKamera* Kamera = nullptr;
  std::unique_ptr<TRovuTimer> Timer;
  std::unique_ptr<TSprachausgabeBasis> Sprachausgabe;
  std::unique_ptr<TSoundVerwaltungBasis> SoundVerwaltung;
  platform::gfx::Matrix ProjektionsMatrix;
  platform::gfx::Matrix ViewMatrix;
  platform::gfx::Matrix DrehungZ;
  platform::gfx::Matrix DrehungYZ;
  std::atomic<bool> LadeThreadAktiv = false;
  // The central lock: the shared landscape records and the state of every scene frame.
  std::recursive_mutex KritischerAbschnitt;
  std::unique_ptr<TBaumSortiertVk> SortierBaum;
  int32_t MaxTexturen = 0;
  int32_t MaxStufen = 0;
  bool TempArgument = false;
  uint16_t MaxAnisotropie = 0;
  TZeichenflaeche* Zeichenflaeche = nullptr;
  // 0 in the simulator; 1 in the editors, where the interlocking leaves the
  // signals' aspects alone.
  uint8_t Programmmodus = 0;

 private:
  void FlagsEinzelnSetzen(platform::gfx::Device& device, const TMeshRenderFlags& flags, bool mitTexturfaktor);
  void StateBlockAnwenden(platform::gfx::Device& device, const std::vector<std::unique_ptr<platform::gfx::StateBlock>>& bloecke,
                          const TMeshRenderFlags_Voreinstellung& voreinstellung, bool mitTexturfaktor);

  std::array<TMeshRenderFlags_Voreinstellung, kAnzahlMeshVoreinstellungen> meshVoreinstellungen_;
  std::array<TMeshRenderFlags_Voreinstellung, kAnzahlFstVoreinstellungen> fstVoreinstellungen_;
};

// The one central object of the program; set by the 3D run while it lives.
extern TZentralObjekt* ZentralObjekt;

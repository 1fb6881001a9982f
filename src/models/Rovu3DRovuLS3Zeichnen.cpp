// Drawing a landscape object: every subset with its material, textures and
// render flags, moved by its subset animation, dimmed, widened in the
// distance, switched by daylight and light mask, and drawn twice when it
// asks for a depth-only second pass.
#include <algorithm>
#include <bit>

#include "engine3d/Rovu3DKamera.h"
#include "engine3d/Rovu3DLichtquelle.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "models/Rovu3DRovuLS3DateiBasis.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/MeshDraw.h"

namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kLsbFVFLS3Zeichnen = 0x212;
constexpr uint8_t kPresetStandard = 1;
constexpr uint8_t kPreset2StufenBeleuchtet = 5;
constexpr uint8_t kPresetFensterDimmend = 9;
constexpr uint8_t kPresetFensterAnAus = 10;
constexpr uint8_t kPresetNurZBuffer = 11;
constexpr gfx::Color kWeiss = 0xFFFFFFFFu;
constexpr gfx::Color kSchwarz = 0xFF000000u;

void FehlerLS3Zeichnen(gfx::Result r, const char* schluessel) {
  if (r != gfx::kOk) DirectXFehlerMeldung(r, Mehrsprachig.Text(schluessel), 1);
}

// The block of preset `nummer`, or of preset 1 when there is no such preset.
const TMeshRenderFlags& Voreinstellung(int32_t nummer) {
  // Should preset 1 be missing as well, the standard render flags stand in. ZentralObjekt must
  // exist, which Render checks before it draws.
  const TMeshRenderFlags_Voreinstellung* v = ZentralObjekt->RenderFlagsVoreinstellung(nummer);
  if (!v) v = ZentralObjekt->RenderFlagsVoreinstellung(kPresetStandard);
  return v ? v->Flags : StandardRenderFlags();
}

// Without settings it counts as dark (0), so the tests for "brighter than the threshold" fail and
// night windows are drawn.
float Tageshelligkeit() {
  const TRovuD3DEinstellungen* e = SzenenEinstellungen();
  return e ? e->ZeitLicht.Helligkeit : 0.0f;
}

// The subset's device buffers are made once and refilled only when its mesh changed.
gfx::Result SubsetDrawen(gfx::Device& device, TRovu3DMesh& mesh) {
  if (!mesh.Zeichner || &mesh.Zeichner->mesh() != mesh.Mesh.get())
    mesh.Zeichner = std::make_unique<gfx::MeshDraw>(*mesh.Mesh);
  return mesh.Zeichner->drawSubset(device, 0);
}

}  // namespace

// Grows with the distance up to 750, then shrinks again, and never falls below 1. With zZoom and
// faktor 1, a distance of 100 gives 5; at 750 both branches give 37.5, so there is no jump; from
// 1480 on the result stays 1.
float ZZoomSkalierung(float zZoom, float faktor, float abstand) {
  const float s = abstand < 750 ? zZoom * faktor * abstand / 20 : zZoom * faktor * (1500 - abstand) / 20;
  return std::max(s, 1.0f);
}

THResult TRovu3DRovuLS3DateiBasis::Render(uint32_t, const gfx::Matrix& welt) {
  gfx::Device* device = SzenenDevice();
  if (!LS3 || !ZentralObjekt || !device) return kOK;
  FehlerLS3Zeichnen(device->setFVF(kLsbFVFLS3Zeichnen), "Rovu3DRovuLS3Datei.SetFVF");
  Aktualisieren(0);
  for (int32_t i = 0; i < LS3->SubsetAnzahl(); ++i) SubsetZeichnen(*device, i, welt);
  SoundPositionenSetzen(welt);
  return kOK;
}

// The device keeps its states from one subset to the next, so a subset that is not to be drawn
// does not return early: it only clears `zeichnen` and still runs through the resetting at the
// end.
void TRovu3DRovuLS3DateiBasis::SubsetZeichnen(gfx::Device& device, int32_t i, const gfx::Matrix& welt) {
  TRovu3DMesh* m = LS3->Meshes[size_t(i)];
  if (!m || !m->Mesh) return;
  const TRovu3DMaterialLS* info = size_t(i) < LS3->Materialien.size() ? LS3->Materialien[size_t(i)].get() : nullptr;
  const uint8_t preset = m->RenderFlags.TexVoreinstellung;
  const float helligkeit = Tageshelligkeit();
  bool zeichnen = true;
  // A threshold of 0 turns the switching off. With 0.3, the subset is left out at brightness 0.5
  // and drawn at 0.2.
  if (preset == kPresetFensterAnAus && m->Nachtumschaltung != 0 && helligkeit > m->Nachtumschaltung) zeichnen = false;
  if (m->DoppeltRendern) device.setRenderState(gfx::RenderState::ZWriteEnable, 0);
  const uint8_t typ = info ? info->ls3Typ : 0;
  // Four consecutive types map to bits 0 to 3 of Lichtmaske: with mask 5 (binary 0101) the first
  // and third are drawn, the second and fourth are not.
  if (typ >= kLs3TypSpitzenlichtVorne && typ <= kLs3TypSpitzenlichtVorne + 3 &&
      !((Lichtmaske >> (typ - kLs3TypSpitzenlichtVorne)) & 1u))
    zeichnen = false;
  if (info && info->Material) FehlerLS3Zeichnen(device.setMaterial(info->Material->Material), "Rovu3DRovuLS3Datei.SetMaterial");

  // In light above the threshold the preset numbered NachtEinstellung replaces the subset's flags;
  // at or below it, its own flags apply.
  if (preset == kPreset2StufenBeleuchtet && m->Nachtumschaltung != 0 && helligkeit > m->Nachtumschaltung)
    ZentralObjekt->RenderFlagsSetzen(Voreinstellung(m->NachtEinstellung));
  else
    ZentralObjekt->RenderFlagsSetzen(m->RenderFlags);

  const TRovu3DTextur* t1 = size_t(i) < LS3->Texturen.size() ? LS3->Texturen[size_t(i)] : nullptr;
  const TRovu3DTextur* t2 = size_t(i) < LS3->Texturen2.size() ? LS3->Texturen2[size_t(i)] : nullptr;
  if (t1) {
    const gfx::Result r0 = device.setTexture(0, t1->Textur);
    // Stage 1 is set to null when there is no second texture; otherwise the one of an earlier
    // subset would still be bound.
    const gfx::Result r1 = device.setTexture(1, t2 ? t2->Textur : nullptr);
    FehlerLS3Zeichnen(t2 ? r1 : r0, "Rovu3DRovuLS3Datei.SetTexture");
  } else {
    FehlerLS3Zeichnen(device.setTexture(0, nullptr), "Rovu3DRovuLS3Datei.SetTexture");
  }

  // The subset's own movement, when its animations are in step with the file.
  const TAnimationsAblauf* animation = nullptr;
  // Differing counts mean that the running animations do not belong to this list, and the subset
  // then stays unmoved. The first entry with a matching AniIndex wins.
  if (LS3->MeshAnimationen && LS3->MeshAnimationen->size() == MeshAnimationsAblaeufe.size()) {
    for (const auto& a : MeshAnimationsAblaeufe)
      if (a && a->AniIndex == i) {
        animation = a.get();
        break;
      }
  }
  gfx::Matrix bewegt = welt;
  if (animation) {
    // The subset's movement stands on the left, so it acts in the object's own space before the
    // object is placed in the world.
    bewegt = animation->Matrix * welt;
    device.setTransform(gfx::TransformType::World, bewegt);
    if (animation->Dimmung != 0)
      device.setRenderState(gfx::RenderState::TextureFactor, FarbeMischenBegrenzt(0, kWeiss, animation->Dimmung));
  }
  if (m->zBias != 0) {
    // The render state takes a 32-bit integer but expects the bits of a float: zBias 5 becomes
    // 0.0005, which a plain conversion would cut to 0.
    const float bias = static_cast<float>(m->zBias) / 10000.0f;
    device.setRenderState(gfx::RenderState::DepthBias, std::bit_cast<uint32_t>(bias));
  }
  // Comes after the animation's dimming and writes the same state, so the object's dimming
  // replaces it and is not combined with it.
  if (Dimmung != 0) device.setRenderState(gfx::RenderState::TextureFactor, FarbeMischenBegrenzt(0, kWeiss, Dimmung));

  // Captures by reference, so a later change of `zeichnen` still counts. A forced brightness lasts
  // for this one draw and is taken back right after it.
  auto drawen = [&] {
    if (!zeichnen) return;
    TRovu3DLichtquelle* licht = nullptr;
    if (info && info->Zwangshelligkeit != 0) {
      const TRovuD3DEinstellungen* e = SzenenEinstellungen();
      licht = e ? e->Szenenlicht : nullptr;
      if (licht) licht->HelligkeitSetzen(info->Zwangshelligkeit);
    }
    FehlerLS3Zeichnen(SubsetDrawen(device, *m), "Rovu3DRovuLS3Datei.DrawSubSet");
    if (licht) licht->HelligkeitZuruecksetzen();
  };
  if (m->zZoom != 0) {
    const gfx::Vector3 auge = ZentralObjekt->Kamera ? ZentralObjekt->Kamera->Position() : gfx::Vector3{};
    const gfx::Vector3 ort{welt.m[3][0], welt.m[3][1], welt.m[3][2]};
    // The distance runs from the camera to the object's origin, the translation row of welt. Only
    // y and z are stretched, in the subset's own space, so x keeps its length.
    const float s = ZZoomSkalierung(m->zZoom, SzenenGrafik().zZoomFaktor, gfx::length(ort - auge));
    device.setTransform(gfx::TransformType::World, s > 1 ? gfx::scalingMatrix(1, s, s) * bewegt : bewegt);
    drawen();
    device.setTransform(gfx::TransformType::World, welt);
  } else {
    if (preset == kPresetFensterDimmend) {
      // Above 0.5 the window is not drawn; below, the blend factor runs from 0 to 1, for example
      // 0.25 / 0.5 = 0.5.
      if (helligkeit > 0.5f)
        zeichnen = false;
      else
        device.setRenderState(gfx::RenderState::TextureFactor,
                              FarbeMischenBegrenzt(0, kSchwarz, helligkeit / 0.5f));
    }
    drawen();
  }

  if (m->zBias != 0) device.setRenderState(gfx::RenderState::DepthBias, 0);
  if (animation) {
    device.setTransform(gfx::TransformType::World, welt);
    if (animation->Dimmung != 0) device.setRenderState(gfx::RenderState::TextureFactor, kWeiss);
  }
  if (Dimmung != 0) device.setRenderState(gfx::RenderState::TextureFactor, kWeiss);
  // A subset left out must not leave depth writes off for the ones after it.
  if (m->DoppeltRendern && !zeichnen) device.setRenderState(gfx::RenderState::ZWriteEnable, 1);
  // World matrix, depth bias and dimming have been reset by now; depth writes must be back on, or
  // this pass would leave nothing behind.
  if (m->DoppeltRendern && zeichnen) {
    // A depth-only pass, so that later transparent subsets are hidden behind it.
    device.setRenderState(gfx::RenderState::ZWriteEnable, 1);
    ZentralObjekt->RenderFlagsSetzen(Voreinstellung(kPresetNurZBuffer));
    device.setRenderState(gfx::RenderState::TextureFactor, 0);
    SubsetDrawen(device, *m);
  }
}

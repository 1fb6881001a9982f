// Around the frame routine: the output window's size, the loading picture,
// the status icons, screenshots, the memory statistics, emptying the scene
// and the point test for clicks into the 3D part.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFont.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuRunden.h"
#include "foundation/VerknuepfungsParameter.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuSoundVerwaltung.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextureFile.h"
#include "run/FuehrerstandAnzeige.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "vehicle/RovuFahrzeug.h"

namespace gfx = platform::gfx;

namespace {

// A screen-space vertex with two texture pairs (the second always 0, 0).
struct TRovuFstVertex {
  float x, y, z, rhw;
  float u, v, u2, v2;
};
// Eight floats of four bytes. The quad drawing passes sizeof of this struct as the stride and
// kBildschirmFVF as the layout, so a new or reordered field must be matched in that constant and
// in the corner table.
static_assert(sizeof(TRovuFstVertex) == 32);
constexpr uint32_t kBildschirmFVF = 516;  // pre-transformed position, two texture pairs

}  // namespace

// Nothing happens without an output window or in full screen.
void TRovu3Grafik::GroesseAnpassen() {
  gfx::Surface* fenster = Ausgabefenster ? Ausgabefenster() : nullptr;
  if (!fenster || !Einstellungen->Fenstermodus) return;
  // The new size has to be in the settings before the device is reset.
  Einstellungen->BildgroesseSetzen(static_cast<int32_t>(fenster->width()), static_cast<int32_t>(fenster->height()));
  GeraetZuruecksetzen();
}

// Draws one textured rectangle straight in pixel coordinates, for the loading picture and the
// status icons. Lighting, depth and fog stay switched off afterwards; the frame routine switches
// them on again itself before it draws the scene.
void TRovu3Grafik::BildQuadZeichnen(const gfx::Rect& r, const std::shared_ptr<gfx::Texture>& textur) {
  gfx::Device& d = *Geraet;
  d.setTexture(0, textur);
  d.setTexture(1, nullptr);
  gfx::Material m;
  m.emissive = {1, 1, 1, 0};
  d.setMaterial(m);
  d.setRenderState(gfx::RenderState::Lighting, 0);
  d.setRenderState(gfx::RenderState::ZEnable, 0);
  d.setRenderState(gfx::RenderState::ZWriteEnable, 0);
  d.setRenderState(gfx::RenderState::FogEnable, 0);
  d.setRenderState(gfx::RenderState::FillMode, 3);
  d.setFVF(kBildschirmFVF);
  const auto l = static_cast<float>(r.left), t = static_cast<float>(r.top);
  const auto re = static_cast<float>(r.right), b = static_cast<float>(r.bottom);
  // The corners run clockwise from the top left, so the fan yields the triangles 0-1-2 and 0-2-3.
  // Depth 0 and rhw 1 leave the pixel positions as given.
  const TRovuFstVertex ecken[4] = {{l, t, 0, 1, 0, 0, 0, 0},
                                   {re, t, 0, 1, 1, 0, 0, 0},
                                   {re, b, 0, 1, 1, 1, 0, 0},
                                   {l, b, 0, 1, 0, 1, 0, 0}};
  d.drawPrimitiveUP(gfx::PrimitiveType::TriangleFan, 2, ecken, sizeof(TRovuFstVertex));
}

void TRovu3Grafik::LadebildAktualisieren(const std::string& text) {
  if (!VorlaufAktiv) return;
  const double jetzt = Umgebung->Sekunden();
  // At most one picture per quarter second, however often loading reports progress. LadebildZeit
  // starts at -1e9, so the first report is drawn at once.
  if (jetzt - LadebildZeit <= 0.25) return;
  // Noted before drawing, because the drawing ends by handling a window message: a report raised
  // from there finds the interval already running.
  LadebildZeit = jetzt;
  LadebildZeichnen(text);
}

void TRovu3Grafik::LadebildZeichnen(const std::string& text) {
  if (!Geraet) return;
  gfx::Device& d = *Geraet;
  int32_t w = 0, h = 0;
  Einstellungen->Bildgroesse(w, h);
  gfx::Viewport v;
  // A negative size would turn into a huge unsigned one, hence the lower bound of 0.
  v.width = static_cast<uint32_t>(std::max(0, w));
  v.height = static_cast<uint32_t>(std::max(0, h));
  d.setViewport(v);
  if (const auto* p = Zentrale->RenderFlagsVoreinstellung(1)) Zentrale->RenderFlagsSetzen(p->Flags);
  d.beginScene();
  d.clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, 0xFFFFFFFFu, 1.0f, 0);
  // A 256 pixel square in the middle: 1024 x 768 gives 384 to 640 across and 256 to 512 down. In a
  // smaller picture it reaches over the edges evenly.
  const gfx::Rect r{RundenGanz((w - 256) / 2.0), RundenGanz((h - 256) / 2.0), RundenGanz((w + 256) / 2.0),
                    RundenGanz((h + 256) / 2.0)};
  BildQuadZeichnen(r, Einstellungen->Overlaytexturen[0]);
  if (!text.empty()) {
    Schrift10->TextSetzen(0, static_cast<uint32_t>(std::max(0, h - 20)), text, 0);
    Schrift10->TextZeichnen(0xFF5382ACu);
  }
  d.endScene();
  d.present();
  // The picture covers the whole back buffer, the cab panel with it: the
  // next frame lays the panel out and draws it whole again.
  Steuerung->NeuAnordnen = true;
  // Takes one message that is already waiting and never blocks, so the window still reacts while
  // loading holds up the main loop.
  Umgebung->NachrichtVerarbeiten(0);
}

// The frame routine uses the returned rectangle to decide whether the cab panel must be drawn
// anew. An empty one counts as nothing drawn.
gfx::Rect TRovu3Grafik::StatusSymbolZeichnen(uint8_t art) {
  if (!Geraet || art > SymbolAutopilot) return {};
  int32_t w = 0, h = 0;
  Einstellungen->Bildgroesse(w, h);
  // Without a cab display the anchors are the picture's own corners: bottom left for the large
  // icon, top left for the small ones.
  int32_t x0 = 0, y0 = h, y1 = 0;
  TZug* zug = Steuerung->Spielerzug();
  TFahrzeug* fz = zug ? zug->SteuerndesFahrzeug() : nullptr;
  if (fz && Steuerung->FstAnzeige()) {
    if (TFuehrerstandAnzeige* a = ::FuehrerstandAnzeige(fz->Fuehrerstand.get())) {
      const auto p2 = a->Fenster3DPunkt2(h);
      const auto p1 = a->Fenster3DPunkt1();
      x0 = p2[0];
      y0 = p2[1];
      y1 = p1[1];
    }
  }
  struct Symbol {
    int32_t groesse, x, unten;
    size_t textur;
  };
  // Indexed by the Symbol constants, so the order must match them. Without a cab and with height
  // 768, departure covers 0 to 64 across and 704 to 768 down, pause 5 to 21 across and 49 to 65
  // down. The small icons stand 25 pixels apart.
  const Symbol symbole[4] = {{64, x0, y0, 1}, {16, x0 + 5, y1 + 65, 4}, {16, x0 + 30, y1 + 65, 3},
                             {16, x0 + 55, y1 + 65, 2}};
  const Symbol& s = symbole[art];
  if (const auto* p = Zentrale->RenderFlagsVoreinstellung(2)) Zentrale->RenderFlagsSetzen(p->Flags);
  const gfx::Rect r{s.x, s.unten - s.groesse, s.x + s.groesse, s.unten};
  BildQuadZeichnen(r, Einstellungen->Overlaytexturen[s.textur]);
  return r;
}

// An existing file is kept only under the automatic name; a name handed in is not checked. The
// result is 0 even when no picture could be taken.
uint32_t TRovu3Grafik::Screenshot(const std::string& name) {
  std::filesystem::path ziel;
  if (name.empty()) {
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "_InstSetup\\Screenshots\\Datei%d.png", Zentrale->Timer->Aufnahmebild);
    ziel = platform::resolveDataPath(puffer, Datenverzeichnis);
    // Earlier captures stay.
    std::error_code fehler;
    if (std::filesystem::exists(ziel, fehler)) return 0;
  } else {
    ziel = platform::resolveDataPath(name, Datenverzeichnis);
  }
  if (!Geraet) return 0;
  gfx::Image bild;
  std::vector<gfx::Color> pixel;
  if (Geraet->readBackBuffer(bild.width, bild.height, pixel) != gfx::kOk) return 0;
  bild.format = gfx::Format::X8R8G8B8;
  // The pixels go over as raw bytes into a single level, so the format set above must fit the
  // memory layout of gfx::Color.
  bild.levels.emplace_back(reinterpret_cast<const uint8_t*>(pixel.data()),
                           reinterpret_cast<const uint8_t*>(pixel.data() + pixel.size()));
  std::error_code fehler;
  std::filesystem::create_directories(ziel.parent_path(), fehler);
  gfx::saveTextureFile(ziel, gfx::ImageFileFormat::Png, bild);
  return 0;
}

void TRovu3Grafik::Speicherstatistik(std::vector<std::string>& liste) {
  // Running sums, handed through all four lists, which also append their own lines to the output.
  float texturen = 0, meshes = 0;
  if (const TGlobaleListen* l = Zentrale->GlobaleListen.load()) {
    l->Texturen->SpeicherAuflisten(texturen, meshes, liste);
    l->VertexBuffers->SpeicherAuflisten(texturen, meshes, liste);
    l->IndexBuffers->SpeicherAuflisten(texturen, meshes, liste);
    l->Meshes->SpeicherAuflisten(texturen, meshes, liste);
  }
  const auto mb = [](double bytes) { return std::to_string(RundenGanz(bytes * 1e-6)); };
  // Each line goes in at the front, so the block reads in reverse of the code: route data, meshes,
  // textures, dashes, then the single entries.
  liste.insert(liste.begin(), std::string(64, '-'));
  liste.insert(liste.begin(), "3D-Texturen: " + mb(texturen) + " MB");
  liste.insert(liste.begin(), "Meshes: " + mb(meshes) + " MB");
  if (Strecke) liste.insert(liste.begin(), "Streckendaten: " + mb(Strecke->Speicherbedarf()) + " MB");
}

// Empties the scene but keeps the root frame. The object list is given the route frame only after
// it has been created anew, since it is passed as a plain pointer.
uint32_t TRovu3Grafik::SzeneZuruecksetzen() {
  ObjektListe->Zuruecksetzen();
  Wurzel->KinderLoeschen();
  StreckenframeAnlegen();
  ObjektListe->SzeneSetzen(Wurzel.get(), Streckenframe);
  // With no sound manager, or one of another type, the cast gives null and the step is left out.
  if (auto* s = dynamic_cast<TSoundVerwaltung*>(Zentrale->SoundVerwaltung.get())) s->AlleSoundsFreigeben();
  return 0;
}

bool TRovu3Grafik::PunktIm3DBereich(int32_t x, int32_t y) const {
  TFuehrerstandAnzeige* a = Steuerung->FuehrerstandAnzeige();
  // Without a cab display the whole picture is 3D, so every point counts, with no test against the
  // picture's size.
  if (!Steuerung->FstAnzeige() || !a) return true;
  // The rectangle counts from the corner of the laid-out picture, which the
  // scaling mode may have moved away from the window's.
  const auto b = a->Bildausschnitt();
  const auto bild = a->Zeichenbereich();
  x -= bild[2];
  y -= bild[3];
  // The edges themselves do not count: with a window from 100 to 900 and the picture moved right
  // by 20, x = 120 is outside and 121 inside.
  return b[0] < x && x < b[2] && b[1] < y && y < b[3];
}

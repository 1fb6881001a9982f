// One frame of the run: the simulation steps in their fixed order, then the
// drawing of sky, scene, cab panel and overlays.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <numbers>

#include "engine3d/BaumSortiertVk.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFont.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/Rovu3DLichtquelle.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/DebugZeile.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/SimEinstellungen.h"
#include "sound/RovuSoundVerwaltung.h"
#include "models/RovuD3DSkyBasis.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "run/FuehrerstandAnzeige.h"
#include "run/Rovu3Grafik.h"
#include "foundation/RovuParsen.h"
#include "run/RovuNetzwerkBasis.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "vehicle/RovuFahrzeug.h"

namespace gfx = platform::gfx;

namespace {

void Fehler(uint32_t r, const char* schluessel, uint8_t schwere) {
  if (r != gfx::kOk) DirectXFehlerMeldung(r, Mehrsprachig.Text(schluessel), schwere);
}

gfx::Viewport Ansichtsfenster(int32_t x, int32_t y, int32_t w, int32_t h) {
  gfx::Viewport v;
  v.x = static_cast<uint32_t>(std::max(0, x));
  v.y = static_cast<uint32_t>(std::max(0, y));
  v.width = static_cast<uint32_t>(std::max(0, w));
  v.height = static_cast<uint32_t>(std::max(0, h));
  return v;
}

// Clears the back buffer around the laid-out cab picture (width, height,
// left, top), where nothing else draws in the cab view.
uint32_t RandLoeschen(gfx::Device& d, const std::array<int32_t, 4>& bild, int32_t w, int32_t h) {
  const int32_t links = std::clamp(bild[2], 0, w), oben = std::clamp(bild[3], 0, h);
  const int32_t rechts = std::clamp(bild[2] + bild[0], links, w), unten = std::clamp(bild[3] + bild[1], oben, h);
  const gfx::Rect rand[4] = {{0, 0, w, oben}, {0, unten, w, h}, {0, oben, links, unten}, {rechts, oben, w, unten}};
  gfx::Rect zu[4];
  uint32_t n = 0;
  for (const gfx::Rect& r : rand) {
    if (r.right > r.left && r.bottom > r.top) zu[n++] = r;
  }
  return n ? d.clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0, zu, n) : gfx::kOk;
}

}  // namespace

void TRovu3Grafik::ViewportSetzen(const gfx::Viewport& v, uint32_t& ergebnis) {
  ergebnis = Geraet->setViewport(v);
  Fehler(ergebnis, "Rovu3Grafik.SetViewport", 1);
}

uint32_t TRovu3Grafik::BildBerechnen() {
  if (TDebugFenster* d = DebugFenster()) d->Text.clear();
  if (GeraetVerloren && Geraet) {
    Umgebung->Schlafen(150);
    GeraetZuruecksetzen();
    return 0;
  }
  // Without a device the simulation still steps; only the drawing is left out.
  Zentrale->Timer->Aktualisieren();
  LetzterTick = Umgebung->Sekunden();
  TSpielSteuerung& st = *Steuerung;
  st.FuehrerstandInitialisieren();
  st.PhysikGroessenBerechnen();
  if (Netzwerk) {
    Netzwerk->KontextSetzen(st.Fuehrerstand(), st.Spielerzug(), this, Eingabe, Strecke, Fahrplan, Stellwerke);
    Netzwerk->PaketeAusfuehren();
  }
  if (Eingabe) Eingabe->EingabenAbfragen(st.PhysikGroessen());
  if (ZuegeBerechnen) ZuegeBerechnen();
  if (StellwerkeBerechnen) StellwerkeBerechnen();
  st.EingabenVerarbeiten();
  if (Netzwerk) Netzwerk->ZyklischSenden();
  if (st.Zeitsprung && st.Spielerzug() && st.Spielerzug()->FahrtMoeglich()) st.ZeitsprungSchalten(0);

  uint32_t ergebnis = 0;
  if (!st.Zeitsprung && Geraet && !GeraetVerloren) {
    bool begonnen = false;
    Zeichnen(begonnen, ergebnis);
  }
  if (st.Ansichtsart() == AnsichtGleispunkt && st.Spielerzug() && st.Spielerzug()->Aufgegleist())
    st.ZugUebernehmen(st.Spielerzug());
  return ergebnis;
}

std::string TRovu3Grafik::Hinweiszeile() const {
  const TSpielSteuerung& st = *Steuerung;
  if (const TZug* zug = st.Spielerzug()) {
    if (zug->Aufgegleist()) return {};
    const TStwFahrplanEintrag* e = zug->AktuellerFplEintrag();
    const std::string zeit = e ? UhrzeitText(e->Ank) : "--";
    std::string text = Mehrsprachig.Text("Rovu3Grafik.Zugschwebt");
    const size_t s = text.find("%s");
    if (s != std::string::npos) text.replace(s, 2, zeit);
    return text;
  }
  // F9, F11 and F12 act on one's own train only: without one they do nothing.
  if (st.Ansichtsart() == AnsichtStandort)
    return "Ihr Zug fährt ohne Sie weiter. Zurück: Navigation / Anderen Zug übernehmen...";
  return {};
}

void TRovu3Grafik::Zeichnen(bool& begonnen, uint32_t& ergebnis) {
  TSpielSteuerung& st = *Steuerung;
  gfx::Device& d = *Geraet;
  TRovuTimer& uhr = *Zentrale->Timer;
  const TSimEinstellungen* se = SimEinstellungenJetzt();

  Zentrale->SortierBaum->Leeren();
  // Without a camera there is no view and no scene: the object list is
  // walked from the camera, and once the player's run has ended (which
  // clears it) the trains drop their vehicles. A picture drawn then would
  // show the sky or nothing in place of the world, so none is drawn and the
  // window keeps the last one until the run has ended.
  TRovu3DKamera* kamera = Zentrale->Kamera;
  if (!kamera) {
    uhr.Pausieren(false);
    return;
  }
  float naechster = 0;
  Ladelast = ObjektListe->Aktualisieren(*kamera, naechster, Sichtwinkel);
  ergebnis = d.beginScene();
  if (ergebnis != gfx::kOk) {
    Fehler(ergebnis, "Rovu3Grafik.BeginScene", 1);
    return;
  }
  begonnen = true;

  int32_t w = 0, h = 0;
  Einstellungen->Bildgroesse(w, h);
  const gfx::Viewport voll = Ansichtsfenster(0, 0, w, h);
  TFuehrerstandAnzeige* fst = st.FuehrerstandAnzeige();
  const bool mitFst = st.FstAnzeige() && fst;
  gfx::Viewport ansicht3D = voll;
  gfx::Rect loeschen{0, 0, w, h}, schnitt{0, 0, w, h};
  std::array<int32_t, 4> bereich{};
  // The 3D window within the cab picture as the cab is laid out now.
  const auto ausschnittBerechnen = [&] {
    bereich = fst->Zeichenbereich();
    const std::array<int32_t, 4> b = fst->Bildausschnitt();
    const int32_t x0 = bereich[2], y0 = bereich[3];
    ansicht3D = Ansichtsfenster(b[0] + x0, b[1] + y0, b[2] - b[0], b[3] - b[1]);
    loeschen = {x0, y0, x0 + b[2] - b[0], y0 + b[3] - b[1]};
    schnitt = {static_cast<int32_t>(ansicht3D.x), static_cast<int32_t>(ansicht3D.y),
               static_cast<int32_t>(ansicht3D.x + ansicht3D.width), static_cast<int32_t>(ansicht3D.y + ansicht3D.height)};
  };
  if (mitFst) ausschnittBerechnen();
  const bool fstAnsicht = st.Ansichtsart() == AnsichtFuehrerstand;

  // Cab background.
  if (fstAnsicht && mitFst) {
    TFahrzeug* fz = st.Spielerzug() ? st.Spielerzug()->SteuerndesFahrzeug() : nullptr;
    float helligkeit = fz ? fz->Helligkeit : 0.0f;
    if (helligkeit == 0) helligkeit = Einstellungen->ZeitLicht.Helligkeit;
    ViewportSetzen(voll, ergebnis);
    if (st.NeuAnordnen) {
      ergebnis = d.clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);
      fst->HelligkeitSetzen(helligkeit);
      fst->Anordnen(se ? se->Skalierungsmodus : 0, w, h, bereich[2], bereich[3]);
      // The scene of this frame goes into the new layout's 3D window: drawn
      // into the old one, after a change of the window's size, it would
      // cover the desk where the two differ, and the desk, which draws only
      // what changes, would never come back there.
      ausschnittBerechnen();
      fst->AllesNeuZeichnen();
      st.NeuAnordnen = false;
    } else {
      // The panel draws only what changed, so whatever lies outside it would
      // stay from earlier pictures, and last frame's texts and icons on it too:
      // the margin is cleared and the panel drawn anew under the overlays.
      ergebnis = RandLoeschen(d, bereich, w, h);
      if (fst->HelligkeitSetzen(helligkeit) || UeberlagerungGezeichnet) fst->AllesNeuZeichnen();
    }
    fst->HintergrundZeichnen();
  }
  UeberlagerungGezeichnet = false;
  ViewportSetzen(fstAnsicht ? ansicht3D : voll, ergebnis);
  // Where the cab picture hides the 3D window, sky and scene are neither
  // cleared nor drawn: the picture goes over them unchanged.
  std::array<int32_t, 4> sichtbar{};
  const bool begrenzt = fstAnsicht && mitFst && fst->Szenenausschnitt(sichtbar);
  if (begrenzt) {
    d.setScissorRect({sichtbar[0], sichtbar[1], std::max(sichtbar[0], sichtbar[2]), std::max(sichtbar[1], sichtbar[3])});
    d.setRenderState(gfx::RenderState::ScissorTestEnable, 1);
  }
  const gfx::Viewport gesetzt = fstAnsicht ? ansicht3D : voll;
  Szenenansicht = gesetzt;

  // Projection and view, before the sky: it stands around the camera's
  // place of this frame, and drawn with the last frame's view it would lie
  // out of sight whenever the camera changed (a black sky above the land).
  const float seitenverhaeltnis =
      gesetzt.height ? static_cast<float>(gesetzt.width) / static_cast<float>(gesetzt.height) : 1.0f;
  const float zoom = se && se->LokfuehrerZoom > 0 ? se->LokfuehrerZoom : 1.5f;
  const float fovY = std::numbers::pi_v<float> / 4 / zoom;
  const float horizont = se && se->Horizont > 0 ? static_cast<float>(se->Horizont) : float(kStandardHorizont);
  Zentrale->ProjektionsMatrix = gfx::perspectiveFovRH(fovY, seitenverhaeltnis, 1.0f, horizont);
  ergebnis = d.setTransform(gfx::TransformType::Projection, Zentrale->ProjektionsMatrix);
  Fehler(ergebnis, "Rovu3Grafik.SetTransformProjection", 1);
  Sichtwinkel = fovY * seitenverhaeltnis;
  auto* sound = dynamic_cast<TSoundVerwaltung*>(Zentrale->SoundVerwaltung.get());
  const gfx::Matrix fest = gfx::lookAtRH({100, 0, 0}, {99, 0, 10}, {1, 0, 0});
  Zentrale->DrehungYZ = gfx::rotationY(kamera->Blickneigung());
  Zentrale->DrehungZ = gfx::rotationZ(kamera->Blickrichtung());
  Zentrale->DrehungYZ = Zentrale->DrehungYZ * Zentrale->DrehungZ;
  Zentrale->ViewMatrix = kamera->Frame() ? kamera->ViewMatrixBerechnen(kamera->Frame()->WeltMatrix()) : fest;
  if (sound) sound->ListenerSetzen(*kamera);
  if (sound) sound->GesamtlautstaerkeSetzen(se ? se->SoundGesamtpegel : 1.0f);
  ergebnis = d.setTransform(gfx::TransformType::View, Zentrale->ViewMatrix);
  Fehler(ergebnis, "Rovu3Grafik.SetTransformView", 1);

  // Sky and light.
  TZeitLichtInfo& zl = Einstellungen->ZeitLicht;
  zl.Breite = 0.87266463f;
  zl.Laenge = 0.17453292f;
  zl.Zeit = uhr.Simzeit();
  zl.Zeitzone = 0;
  zl.Sommerzeit = 0;
  zl.Nebel = se && se->NebelAn ? se->Nebelsichtweite() : -2.0f;
  gfx::Vector3 auge, ziel, oben;
  kamera->Lesen(auge, ziel, oben);
  zl.Blickrichtung = ziel - auge;
  zl.Tageslicht = se ? se->Zwangshelligkeit : -1.0f;
  Himmel->Aktualisieren(zl);
  zl.Helligkeit = Himmel->Helligkeit();
  ergebnis = Himmel->Render(fstAnsicht ? &schnitt : nullptr);
  if (ergebnis != gfx::kOk) {
    ergebnis = d.clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, 0xFFA6C8FFu, 1.0f, 0, &loeschen, 1);
    Fehler(ergebnis, "Rovu3Grafik.Clear", 2);
  }
  Einstellungen->Umgebungsfarbe = Himmel->FUmgebungsfarbe;
  Einstellungen->Nebelfarbe = Himmel->Nebelfarbe;
  Einstellungen->Helligkeitsfarbe = Himmel->Helligkeitsfarbe;
  d.setRenderState(gfx::RenderState::Ambient, Himmel->FUmgebungsfarbe);
  if (Licht) {
    Licht->AmbientSetzen({});
    Licht->DiffuseSetzen(Himmel->Lichtfarbe());
    Licht->RichtungSetzen(Himmel->Lichtrichtung());
    Licht->Render(0, gfx::identityMatrix());
  }
  if (se && se->NebelAn) {
    d.setRenderState(gfx::RenderState::FogEnable, 1);
    d.setRenderState(gfx::RenderState::FogColor, Himmel->Nebelfarbe);
    d.setRenderState(gfx::RenderState::FogVertexMode, 1);
    const float dichte = Himmel->Nebeldichte();
    uint32_t bits = 0;
    std::memcpy(&bits, &dichte, sizeof bits);
    d.setRenderState(gfx::RenderState::FogDensity, bits);
  }

  d.setRenderState(gfx::RenderState::CullMode, 3);

  // The frame-rate text, prepared before the scene.
  const bool fps = se && se->fpsAnzeige;
  TZug* zug = st.Spielerzug();
  TFuehrerstandAnzeige* zugFst = nullptr;
  if (zug) {
    if (TFahrzeug* fz = zug->SteuerndesFahrzeug()) zugFst = ::FuehrerstandAnzeige(fz->Fuehrerstand.get());
  }
  if (fps) {
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%7.0f fps ", static_cast<double>(uhr.Fps()));
    FpsText = puffer;
    int32_t x = 0, y = 0;
    if (zug && st.FstAnzeige() && zug->Aufgegleist()) {
      if (zugFst) {
        const auto p = zugFst->Fenster3DPunkt1();
        x = p[0];
        y = p[1];
      }
    } else {
      FpsText += "  " + UhrzeitText(uhr.Simzeit());
    }
    Schrift10->TextSetzen(static_cast<uint32_t>(std::max(0, x + 75)), static_cast<uint32_t>(std::max(0, y + 50)),
                          FpsText, 0);
  }

  // The scene.
  d.setRenderState(gfx::RenderState::ZEnable, 1);
  d.setRenderState(gfx::RenderState::ZWriteEnable, 1);
  d.setRenderState(gfx::RenderState::Lighting, 1);
  d.setSamplerState(0, gfx::SamplerState::MaxMipLevel, 0);
  for (uint32_t s = 0; s < 2; ++s) {
    d.setSamplerState(s, gfx::SamplerState::MipFilter, se ? se->MipFilter : 2);
    const uint32_t aniso = se && se->AnisotropieMax ? Zentrale->MaxAnisotropie : (se ? se->Anisotropie : 1);
    d.setSamplerState(s, gfx::SamplerState::MaxAnisotropy, aniso);
    const float bias = se ? se->MipBias : 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &bias, sizeof bits);
    d.setSamplerState(s, gfx::SamplerState::MipMapLodBias, bits);
  }
  Zentrale->SortierBaum->Zeichnen();
  if (begrenzt) d.setRenderState(gfx::RenderState::ScissorTestEnable, 0);

  if (mitFst && fstAnsicht) {
    ViewportSetzen(voll, ergebnis);
    fst->Zeichnen();
  }
  // Texts and icons over the picture. In the cab view the next frame paints
  // sky and scene over the whole 3D window and draws again what of the panel
  // lies on it, so what stays inside the window needs no more; only what
  // reaches onto the panel or the margin has the panel drawn anew.
  const bool fensterUebermalt = mitFst && fstAnsicht;
  const auto ueberlagert = [&](const gfx::Rect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (!fensterUebermalt || r.left < schnitt.left || r.top < schnitt.top || r.right > schnitt.right ||
        r.bottom > schnitt.bottom)
      UeberlagerungGezeichnet = true;
  };
  const auto textUeberlagert = [&](const TD3DRovuFont& schrift) {
    const std::array<int32_t, 4> r = schrift.Textrechteck();
    ueberlagert({r[0], r[1], r[2], r[3]});
  };
  if (fps) {
    Schrift10->TextZeichnen(0xFFFFFFFFu);
    textUeberlagert(*Schrift10);
  }

  if (st.PauseZustand() == PauseAn) ueberlagert(StatusSymbolZeichnen(SymbolPause));
  if (uhr.ZeitrafferAktiv()) ueberlagert(StatusSymbolZeichnen(SymbolZeitraffer));
  if (zug) {
    const bool abfahrt = zug->AbfahrbereitAnzeigen(), autopilot = zug->AutopilotSetzen(3);
    const bool schummeln = st.SchummelinfoSchalten(2);
    if (abfahrt) ueberlagert(StatusSymbolZeichnen(SymbolAbfahrt));
    if (autopilot) ueberlagert(StatusSymbolZeichnen(SymbolAutopilot));
    if (schummeln) {
      const std::string text = zug->Schummelinfo() + "  " + UhrzeitText(uhr.Simzeit());
      int32_t x = 0, y = 0;
      if (st.FstAnzeige() && zugFst) {
        const auto p = zugFst->Fenster3DPunkt1();
        x = p[0];
        y = p[1];
      }
      Schrift10->TextSetzen(static_cast<uint32_t>(std::max(0, x + 5)), static_cast<uint32_t>(std::max(0, y + 30)),
                            text, 0);
      Schrift10->TextZeichnen(0xFFFFFFFFu);
      textUeberlagert(*Schrift10);
    }
  }
  if (const std::string hinweis = Hinweiszeile(); !hinweis.empty()) {
    Schrift15->TextSetzen(20, static_cast<uint32_t>(std::max(0, h - 25)), hinweis, 0);
    Schrift15->TextZeichnen(0xFFFFFFFFu);
    textUeberlagert(*Schrift15);
  }

  ergebnis = d.endScene();
  Fehler(ergebnis, "Rovu3Grafik.EndScene", 1);
  if (!VorlaufAktiv) {
    ergebnis = d.present();
    if (ergebnis == gfx::kDeviceLost) GeraetVerloren = true;
    else Fehler(ergebnis, "Rovu3Grafik.Present", 1);
  }
}

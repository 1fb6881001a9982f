#include "run/Rovu3Grafik.h"

#include <fenv.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <numbers>
#include <thread>

#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFont.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/Rovu3DLichtquelle.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuDirect3D.h"
#include "engine3d/RovuEnumeration.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "sound/RovuSoundVerwaltung.h"
#include "models/RovuD3DSkyEinfarbig.h"
#include "models/RovuD3DSkybox.h"
#include "models/RovuD3DSkydome.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextureLoad.h"
#include "platform/thread/MainThreadQueue.h"
#include "run/RovuNetzwerkBasis.h"
#include "run/RovuSpielSteuerung.h"
#include "track/Rovu3Strecke.h"

namespace gfx = platform::gfx;

namespace {

// The shortest wait for the next frame (s): one that rounds to no time
// would come back at once, and a virtual clock would not move on.
constexpr double kKuerzesteWartezeit = 0.001;
// How often (s) an end that waits for the loader looks whether it is idle.
constexpr double kLaderBlick = 0.01;

// The floating-point state the simulation expects after a device call: all
// exceptions masked, rounding to nearest (a driver may have changed them).
void FpuSteuerwortSetzen() {
  fedisableexcept(FE_ALL_EXCEPT);
  fesetround(FE_TONEAREST);
}

}  // namespace

double TSystemLaufUmgebung::Sekunden() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TSystemLaufUmgebung::Schlafen(uint32_t ms) {
  if (ms == 0) std::this_thread::yield();
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool TSystemLaufUmgebung::NachrichtVerarbeiten(double warten) {
  if (warten != 0) std::this_thread::sleep_for(std::chrono::duration<double>(warten < 0 ? 0.01 : warten));
  return false;
}

std::unique_ptr<TLaufUmgebung> SystemLaufUmgebung() { return std::make_unique<TSystemLaufUmgebung>(); }

TRovu3Grafik::TRovu3Grafik() : Sichtwinkel(std::numbers::pi_v<float> / 4) {
  Zentrale = std::make_unique<TZentralObjekt>([this](TRovu3DFrame* frame) { FrameRendern(frame); });
  ZentralObjekt = Zentrale.get();
  Steuerung = std::make_unique<TSpielSteuerung>();
  Steuerung->Zentrale = Zentrale.get();
  Steuerung->Programmeinstellungen = [this] { return SimEinstellungenJetzt(); };
  Wurzel = std::make_unique<TRovu3DFrame>();
  Einstellungen = std::make_unique<TRovuD3DEinstellungen>(false);
  Zentrale->Einstellungen = Einstellungen.get();
  StreckenframeAnlegen();
  ObjektListe = std::make_unique<TObjektListe>();
  ObjektListe->Fortschritt = [this](const std::string& datei) { LadebildAktualisieren(datei); };
  ObjektListe->SzeneSetzen(Wurzel.get(), Streckenframe);
  Zentrale->ObjektListe = ObjektListe.get();
  Enumeration = std::make_unique<TRovu3Enumeration>(*Einstellungen);
  Zentrale->Enumeration = Enumeration.get();
  Himmel = std::make_unique<TRovuSkyEinfarbig>();
  Himmel->Initialisieren();
  Schrift10 = std::make_unique<TD3DRovuFont>();
  Schrift15 = std::make_unique<TD3DRovuFont>();
  Umgebung = SystemLaufUmgebung();
}

TRovu3Grafik::~TRovu3Grafik() {
  Enumeration.reset();
  Schrift10.reset();
  Schrift15.reset();
  Himmel.reset();
  ObjektListe.reset();
  Zentrale->ObjektListe = nullptr;
  Wurzel.reset();
  Zentrale->Einstellungen = nullptr;
  Einstellungen.reset();
  if (ZentralObjekt == Zentrale.get()) ZentralObjekt = nullptr;
  Zentrale.reset();
  Steuerung.reset();
}

bool TRovu3Grafik::BewertungUnterdrueckt() const {
  const TSimEinstellungen* se = SimEinstellungenJetzt();
  return se && se->BewertungUnterdruecken;
}

void TRovu3Grafik::StreckenframeAnlegen() {
  // An empty landscape at the origin: the route's modules hang below it.
  // Root and route frame hold nothing to load; the walk goes straight on to
  // their children.
  Wurzel->ZustandSetzen(TFrameZustand::Rendern);
  TVerknuepfungsParameter p;
  p.NeueDatei = true;
  Streckenframe = Wurzel->KindHinzufuegen(p, false);
  Streckenframe->ZustandSetzen(TFrameZustand::Rendern);
}

void TRovu3Grafik::DiensteSetzen(TEingabeVerwaltungBasis* eingabe, TRovuNetzwerkBasis* netzwerk) {
  Eingabe = eingabe;
  Netzwerk = netzwerk;
  Steuerung->Eingabe = eingabe;
  Steuerung->Netzwerk = netzwerk;
  if (netzwerk) netzwerk->SpielSteuerungSetzen(Steuerung.get());
}

void TRovu3Grafik::FrameRendern(TRovu3DFrame* frame) {
  if (frame) frame->Rendern(nullptr, false);
}

uint32_t TRovu3Grafik::Start3D(bool fortsetzen) {
  const uint32_t ergebnis = LaufBeginnen(fortsetzen);
  if (ergebnis != 0 || !Geraet) return ergebnis;
  Hauptschleife();
  return LaufBeenden(ergebnis);
}

void TRovu3Grafik::UhrAufAnfangStellen() {
  if (Zentrale->Timer) Zentrale->Timer->Starten(AnfangsZeit ? AnfangsZeit() : Jetzt());
}

uint32_t TRovu3Grafik::LaufBeginnen(bool fortsetzen) {
  if (!Direct3D) {
    DirectXFehlerMeldung(0, Mehrsprachig.Text("Rovu3Grafik.Create3D"), 1);
    return platform::kFail;
  }
  Aufzaehlung();
  GroesseAnpassen();
  int32_t breite = 0, hoehe = 0;
  Einstellungen->Bildgroesse(breite, hoehe);
  gfx::Surface* fenster = Ausgabefenster ? Ausgabefenster() : nullptr;
  const gfx::PresentParameters p =
      Aufzaehlung().PresentParameter(fenster, static_cast<uint32_t>(breite), static_cast<uint32_t>(hoehe));
  const uint32_t ergebnis = fenster ? gfx::Device::create(*fenster, p, Geraet) : gfx::Device::createNull(p, Geraet);
  FpuSteuerwortSetzen();
  if (ergebnis != gfx::kOk) {
    DirectXFehlerMeldung(ergebnis, Mehrsprachig.Text("Rovu3Grafik.CreateDevice"), 1);
    Geraet.reset();
    return ergebnis;
  }
  GeraetVerloren = false;
  Zentrale->D3Device = Geraet.get();
  const TSimEinstellungen* se = SimEinstellungenJetzt();
  if (se && se->SifaFahrpultmodus && MausPositionSetzen) MausPositionSetzen(breite, hoehe);
  Licht = std::make_unique<TRovu3DLichtquelle>();
  Einstellungen->Szenenlicht = Licht.get();
  GeraeteObjekteLaden();
  Steuerung->Strecke = Strecke;
  Steuerung->Zuruecksetzen(AnfangsZeit ? AnfangsZeit() : Jetzt(), fortsetzen);
  LetzterTick = Umgebung->Sekunden();
  SzeneAktualisieren();
  if (NachLaden) NachLaden();
  return 0;
}

uint32_t TRovu3Grafik::LaufBeenden(uint32_t ergebnis) {
  if (auto* s = dynamic_cast<TSoundVerwaltung*>(Zentrale->SoundVerwaltung.get())) s->AlleSoundsFreigeben();
  Zentrale->Kamera = nullptr;
  if (GrafikFreigeben) GrafikFreigeben();
  // The object list frees the whole scene below; the route outlives the run
  // and must not keep links into it, as the trains just dropped theirs.
  if (Strecke) Strecke->FrameLoesen();
  Einstellungen->Szenenlicht = nullptr;
  Licht.reset();
  Steuerung->FuehrerstandFreigeben();
  GeraeteObjekteFreigeben();
  // Our device frees what it owns with itself; resources still held by
  // others keep their memory copy and are never a leak of the device.
  Geraet.reset();
  Zentrale->D3Device = nullptr;
  GeraetVerloren = true;
  return ergebnis;
}

void TRovu3Grafik::GeraeteObjekteLaden() {
  Zentrale->StateBlocksErzeugen();
  Schrift10->SchriftErzeugen("Arial", 10, 0);
  Schrift15->SchriftErzeugen("Arial", 15, 0);
  if (Licht) {
    TVerknuepfungsParameter p;
    TVerknuepfungsListe l;
    Licht->Laden(nullptr, p, l);
    Licht->Einschalten(true);
  }
  HimmelWaehlen();
  for (size_t i = 0; i < kOverlayDateien.size(); ++i) {
    Einstellungen->Overlaytexturen[i].reset();
    gfx::TextureLoadOptions o;
    o.mipLevels = 1;
    const std::filesystem::path pfad = platform::resolveDataPath(kOverlayDateien[i], Programmverzeichnis);
    std::error_code fehler;
    // A missing picture is only noted: its icon stays untextured.
    const uint32_t r = std::filesystem::exists(pfad, fehler)
                           ? gfx::loadTextureFromFile(*Geraet, pfad, o, Einstellungen->Overlaytexturen[i])
                           : gfx::kNotAvailable;
    if (r != gfx::kOk) {
      Einstellungen->Overlaytexturen[i].reset();
      DirectXFehlerMeldung(r, Programmverzeichnis + kOverlayDateien[i] + "  nicht geladen", 0);
    }
  }
}

void TRovu3Grafik::GeraeteObjekteFreigeben() {
  if (Himmel) Himmel->Freigeben();
  Schrift10->TexturFreigeben();
  Schrift15->TexturFreigeben();
  for (auto& t : Einstellungen->Overlaytexturen) t.reset();
  Zentrale->StateBlocksFreigeben();
}

void TRovu3Grafik::HimmelWaehlen() {
  if (Himmel) Himmel->Freigeben();
  Himmel.reset();
  const uint8_t modell = Strecke ? Strecke->Himmelsmodell : 0;
  if (modell == 1) {
    auto box = std::make_unique<TRovuSkybox>();
    std::array<std::string, 6> dateien;
    for (int32_t i = 0; i < 6; ++i) dateien[static_cast<size_t>(i)] = Strecke->SkyboxTextur(i);
    box->Laden(dateien);
    Himmel = std::move(box);
  } else if (modell == 2) {
    auto dome = std::make_unique<TRovuSkydome>();
    dome->Laden(Strecke->SkyDome);
    Himmel = std::move(dome);
  } else {
    Himmel = std::make_unique<TRovuSkyEinfarbig>();
    Himmel->Initialisieren();
  }
}

void TRovu3Grafik::Vorlauf() {
  if (LadenBeginn) LadenBeginn();
  TRovuTimer& uhr = *Zentrale->Timer;
  uhr.Pausieren(true);
  if (Zentrale->SoundVerwaltung) Zentrale->SoundVerwaltung->AllePausieren();
  VorlaufAktiv = true;
  LadebildZeichnen("");
  for (int i = 0; i < 8; ++i) BildBerechnen();
  VorlaufAktiv = false;
  if (Zentrale->SoundVerwaltung) Zentrale->SoundVerwaltung->AlleFortsetzen();
  uhr.Pausieren(false);
  if (LadenEnde) LadenEnde();
}

void TRovu3Grafik::SzeneAktualisieren() {
  ObjektListe->Ladepause();
  Vorlauf();
}

void TRovu3Grafik::GeraetZuruecksetzen() {
  if (!Geraet) return;
  GeraeteObjekteFreigeben();
  for (int versuch = 0; versuch < 31; ++versuch) {
    Umgebung->Schlafen(100);
    Geraet->testCooperativeLevel();
    int32_t breite = 0, hoehe = 0;
    Einstellungen->Bildgroesse(breite, hoehe);
    gfx::Surface* fenster = Ausgabefenster ? Ausgabefenster() : nullptr;
    const uint32_t r = Geraet->reset(
        Aufzaehlung().PresentParameter(fenster, static_cast<uint32_t>(breite), static_cast<uint32_t>(hoehe)));
    if (r == gfx::kOk) {
      GeraetVerloren = false;
      FpuSteuerwortSetzen();
      GeraeteObjekteLaden();
      break;
    }
    DirectXFehlerMeldung(r, "Reset " + std::to_string(versuch), 0);
  }
  Steuerung->NeuAnordnen = true;
}

void TRovu3Grafik::Hauptschleife() {
  Umgebung->NachrichtVerarbeiten(0);
  if (const TSimEinstellungen* se = SimEinstellungenJetzt(); se && se->Startpause) {
    SzeneAktualisieren();
    Steuerung->PauseSchalten(1);
  }
  while (!(Steuerung->BeendenAngefordert() && !Zentrale->LadeThreadAktiv)) {
    // The frame limit and the load wait measure on the monotonic clock: a
    // wall clock stepping back must not hold the frames.
    const double t = Umgebung->Sekunden();
    bool nachricht;
    if (Steuerung->PauseZustand() == PauseLaeuft) {
      const double seitTick = t - LetzterTick;
      // The load measure is that of the last drawn frame. A time jump draws
      // nothing and loads nothing: waiting for the loader by a measure taken
      // before it began held every one of its frames back, and a jump begun
      // while the scene loaded ran at a tenth of its pace.
      const double lastWarten = Steuerung->Zeitsprung ? 0.0 : Ladelast * 0.5;
      nachricht = Umgebung->NachrichtVerarbeiten(lastWarten > seitTick ? lastWarten - seitTick : 0);
    } else {
      nachricht = Umgebung->NachrichtVerarbeiten(-1);
    }
    if (Steuerung->PauseZustand() != PauseLaeuft) {
      Steuerung->TastenAuswerten();
    } else if (MausVerbergenAnfrage && Umgebung->Sekunden() >= MausVerbergenZeit) {
      if (MausVerbergen) MausVerbergen();
      MausVerbergenAnfrage = false;
    }
    // Calls other threads hand to the main thread (sound refills, loaded scenery).
    platform::MainThreadQueue::instance().drain();
    if (Netzwerk) Netzwerk->BefehleAusfuehren();
    if (nachricht) continue;
    if (Steuerung->PauseZustand() != PauseLaeuft) continue;
    const TSimEinstellungen* se = SimEinstellungenJetzt();
    const bool ladenAbwarten = Steuerung->BeendenAngefordert() && Zentrale->LadeThreadAktiv;
    const uint32_t grenze = ladenAbwarten ? 1 : (se ? se->Framebremse : kStandardFramebremse);
    if (grenze != 0 && Umgebung->Sekunden() - LetzterTick <= 1.0 / grenze && !Steuerung->Zeitsprung) {
      // Until the next frame is due the loop waits for a message, which ends
      // the wait and is handled first as before. Yielding round instead kept
      // a processor busy whatever the limit, taken from the loader, the
      // sound and other programs. The loader falling idle sends none: while
      // the end waits for it, the loop looks again after a short wait.
      double warten = LetzterTick + 1.0 / grenze - Umgebung->Sekunden();
      if (ladenAbwarten) warten = std::min(warten, kLaderBlick);
      Umgebung->NachrichtVerarbeiten(std::max(warten, kKuerzesteWartezeit));
      continue;
    }
    BildBerechnen();
    if (Ladefortschritt) Ladefortschritt(static_cast<int32_t>(std::nearbyint(Ladelast * 100)));
    Umgebung->Schlafen(0);
  }
}

uint32_t TRovu3Grafik::DarstellungWaehlen(bool vollbild, int32_t adapter, int32_t modus, int32_t device,
                                          int32_t tiefe, int32_t multisample) {
  return Aufzaehlung().AuswahlUebernehmen(vollbild, adapter, device, modus, multisample, tiefe);
}

uint32_t TRovu3Grafik::Direct3DErzeugen() { return Direct3DErzeugen(nullptr); }

uint32_t TRovu3Grafik::Direct3DErzeugen(std::unique_ptr<TDirect3D> direct3d) {
  Direct3D = direct3d ? std::move(direct3d)
                      : std::make_unique<TDirect3DAdapters>(gfx::Adapters::createOffscreen());
  if (!Direct3D) {
    DirectXFehlerMeldung(0x82000001u, Mehrsprachig.Text("Rovu3D3DStandardoperationen.NODIRECT3D"), 1);
    return 0x82000001u;
  }
  Enumeration->Direct3D(Direct3D.get());
  // Asking the hardware loads the renderer, which takes a good part of a
  // second: it waits until a list, the choice or a run needs the answers.
  aufzuzaehlen_ = true;
  return 0;
}

TRovu3Enumeration& TRovu3Grafik::Aufzaehlung() const {
  if (aufzuzaehlen_) {
    aufzuzaehlen_ = false;
    Enumeration->Aufzaehlen();
  }
  return *Enumeration;
}

std::vector<std::string> TRovu3Grafik::AdapterListe() const { return Aufzaehlung().AdapterListe(); }
std::vector<std::string> TRovu3Grafik::DeviceListe(int32_t adapter) const { return Aufzaehlung().DeviceListe(adapter); }
std::vector<std::string> TRovu3Grafik::AnzeigemodusListe(int32_t adapter) const {
  return Aufzaehlung().AnzeigemodusListe(adapter);
}
std::vector<std::string> TRovu3Grafik::MultisampleListe(int32_t adapter, int32_t device, bool vollbild,
                                                        int32_t modus) const {
  return Aufzaehlung().MultisampleListe(adapter, device, vollbild, modus);
}
std::vector<std::string> TRovu3Grafik::ZBufferListe(int32_t adapter, int32_t device, bool vollbild,
                                                    int32_t modus) const {
  return Aufzaehlung().ZBufferListe(adapter, device, vollbild, modus);
}
int32_t TRovu3Grafik::AnzeigemodusIndex() const {
  Aufzaehlung();
  return Einstellungen->AktuelleEinstellung().Anzeigemodus;
}

void TRovu3Grafik::FensterGeschlossen() { Steuerung->BeendenAnfordern(); }

void TRovu3Grafik::FensterNeuGezeichnet() {
  if (Geraet && !VorlaufAktiv) Geraet->present();
}

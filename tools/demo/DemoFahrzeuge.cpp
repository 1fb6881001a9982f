// The demo vehicles ("Fahrzeuge\Demo\*.fzg"), written through the vehicle's
// own writer, with the two sounds they use ("Sound\Demo\*.wav", synthesised
// here):
//   Elektrolok: an electric locomotive, a pantograph at each end;
//     ElektrolokLZB the same with the LZB cab.
//   Triebwagen: a diesel-hydraulic multiple unit with a tilting body; one
//     individual value shows the cab's first individual value.
//   Reisezugwagen: a passenger coach with tail lamps at both ends.
//   Gueterwagen: a freight wagon in two liveries.
// The coach and the wagon take their rolling noise from the shared external
// file "Rollgeraeusch.fzg". Their brakes come from DemoBremsen; drive models
// join when their kinds exist in the vehicle library; the exterior models and
// cab files the variants name come with their own kinds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "DemoAntriebe.h"
#include "DemoArten.h"
#include "DemoBremsen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input_sound/sound/RovuAllgSound.h"
#include "platform/fs/AtomicSave.h"
#include "platform/sound/Wave.h"
#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugVariante.h"

namespace {

constexpr float kmh = 1.0f / 3.6f;
constexpr const char* kOrdner = "Fahrzeuge\\Demo\\";

// The curve of a sound dependency on the speed (quantity 1): `stand` at
// standstill rising to `voll` at `vVoll`, the same in either direction.
std::shared_ptr<TRovuAllgSoundAbhaengigkeit> Geschwindigkeitskurve(float vVoll, float stand, float voll) {
  auto a = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  a->PhysikGroesse = PhysikGroesse::Geschwindigkeit;
  a->Kennfeld.Punkte = {{-vVoll, voll}, {0, stand}, {vVoll, voll}};
  return a;
}

// A looping 3D sound whose volume and pitch follow the speed up to `vVoll`.
// A motor hums already at standstill; rolling is silent until the train moves.
std::unique_ptr<TFahrzeugSound> Sound(const std::string& datei, float vVoll, bool motor) {
  auto s = std::make_unique<TFahrzeugSound>();
  TSounddaten& d = s->Sound->Sounddaten->Sounddaten;
  d.Datei.Dateiname = "Sound\\Demo\\" + datei;
  d.dreiD = true;
  d.Loop = true;
  d.Lautstaerke = 0.8f;
  d.GeschwAendern = true;
  d.MinRadius = 10;
  d.MaxRadius = 400;
  auto lautstaerke = Geschwindigkeitskurve(vVoll, motor ? 0.2f : 0.0f, 1.0f);
  lautstaerke->LautstaerkeAbh = true;
  s->Sound->Abhaengigkeiten.push_back(lautstaerke);
  auto tonhoehe = Geschwindigkeitskurve(vVoll, motor ? 0.8f : 0.6f, motor ? 1.3f : 1.4f);
  tonhoehe->SoundGeschwAbh = true;
  s->Sound->Abhaengigkeiten.push_back(tonhoehe);
  return s;
}

TSchlusslicht Lampe(float x, float y, float z, float drehung) {
  TSchlusslicht l;
  l.p = {x, y, z};
  l.phi = {0, 0, drehung};
  return l;
}

std::unique_ptr<TFahrzeugVariante> Variante(const std::string& br, const std::string& beschreibung,
                                            const std::string& farbe, const std::string& modell, bool fuehrerstand) {
  auto v = std::make_unique<TFahrzeugVariante>();
  v->BR = br;
  v->Beschreibung = beschreibung;
  v->Farbgebung = farbe;
  v->DateiAussenansicht.Dateiname = kOrdner + modell + ".ls3";
  if (fuehrerstand) v->DateiFuehrerstand.Dateiname = kOrdner + modell + ".ftd";
  return v;
}

std::unique_ptr<TFahrzeugGrunddaten> Grunddaten(float masse, float laenge, float vmax, float fessel, float achsstand) {
  auto g = std::make_unique<TFahrzeugGrunddaten>();
  g->Masse = masse;
  g->Laenge = laenge;
  g->spMax = vmax * kmh;
  g->FesselAnfg = fessel;
  g->FesselEnde = fessel;
  g->Achsstandsumme = achsstand;
  g->RotationsZuschlag = masse * 0.08f;
  g->Rollwiderstand = masse * 9.81f * 0.002f;
  return g;
}

std::unique_ptr<TExterneDatei> Extern(const std::string& name) {
  auto e = std::make_unique<TExterneDatei>();
  e->Datei.Dateiname = kOrdner + name;
  return e;
}

bool Speichern(TFahrzeug& f, const std::string& ordner, const std::string& name, const std::string& beschreibung) {
  f.Info.Beschreibung = beschreibung;
  f.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return f.SpeichernDatei(ordner, kOrdner + name, nullptr) == XMLErgebnisOK;
}

bool Elektrolok(const std::string& ordner, bool lzb) {
  TFahrzeug f;
  f.Varianten.push_back(Variante(lzb ? "E 100.5" : "E 100", lzb ? "Elektrolok mit LZB" : "Elektrolok", "blau",
                                 "Elektrolok", true));
  if (lzb) f.Varianten.back()->DateiFuehrerstand.Dateiname = kOrdner + std::string("ElektrolokLZB.ftd");
  auto g = Grunddaten(84000, 16.5f, 140, 4.0f, 6.8f);
  g->cwA = 9.5f;
  g->HBLVorhanden = true;
  g->StromabnHoehe = 4.7f;
  f.Grunddaten.push_back(std::move(g));
  f.Antriebe.push_back(DemoAntriebElektrolok());
  f.Sounds.push_back(Sound("Motor.wav", 140 * kmh, true));
  f.Sounds.push_back(Sound("Rollen.wav", 140 * kmh, false));
  DemoBremsenLok(f);
  if (lzb) return Speichern(f, ordner, "ElektrolokLZB.fzg", "Elektrische Lokomotive mit LZB, 140 km/h");
  return Speichern(f, ordner, "Elektrolok.fzg", "Elektrische Lokomotive, 140 km/h");
}

bool Triebwagen(const std::string& ordner) {
  TFahrzeug f;
  f.Varianten.push_back(Variante("VT 600", "Dieseltriebwagen", "rot-weiß", "Triebwagen", true));
  auto g = Grunddaten(48000, 25.5f, 120, 4.5f, 5.0f);
  g->cwA = 7.0f;
  g->Neigewinkel = 8.0f * std::numbers::pi_v<float> / 180;
  g->SchlussVorne = {Lampe(-0.3f, 0.8f, 1.1f, 0), Lampe(-0.3f, -0.8f, 1.1f, 0)};
  g->SchlussHinten = {Lampe(-25.2f, 0.8f, 1.1f, std::numbers::pi_v<float>),
                      Lampe(-25.2f, -0.8f, 1.1f, std::numbers::pi_v<float>)};
  f.Grunddaten.push_back(std::move(g));
  f.Antriebe.push_back(DemoAntriebTriebwagen());
  f.Sounds.push_back(Sound("Motor.wav", 120 * kmh, true));
  auto i = std::make_unique<TFahrzeugIndividuell>();
  i->PhysikGroesse = PhysikGroesse::Individuell01;
  f.Individuelle.push_back(std::move(i));
  DemoBremsenTriebwagen(f);
  return Speichern(f, ordner, "Triebwagen.fzg", "Dieselhydraulischer Triebwagen mit Neigetechnik, 120 km/h");
}

bool Reisezugwagen(const std::string& ordner) {
  TFahrzeug f;
  auto v = Variante("Bm 200", "Reisezugwagen 2. Klasse", "grün", "Reisezugwagen", false);
  v->ExterneDateien.push_back(Extern("Rollgeraeusch.fzg"));
  f.Varianten.push_back(std::move(v));
  auto g = Grunddaten(42000, 26.4f, 160, 4.3f, 5.0f);
  g->SchlussVorne = {Lampe(-0.2f, 0.9f, 1.3f, 0), Lampe(-0.2f, -0.9f, 1.3f, 0)};
  g->SchlussHinten = {Lampe(-26.2f, 0.9f, 1.3f, std::numbers::pi_v<float>),
                      Lampe(-26.2f, -0.9f, 1.3f, std::numbers::pi_v<float>)};
  f.Grunddaten.push_back(std::move(g));
  DemoBremsenReisezugwagen(f);
  return Speichern(f, ordner, "Reisezugwagen.fzg", "Reisezugwagen, 160 km/h");
}

bool Gueterwagen(const std::string& ordner) {
  TFahrzeug f;
  for (const char* farbe : {"braun", "grau"}) {
    auto v = Variante("Gs 300", std::string("Gedeckter Güterwagen ") + farbe, farbe, std::string("Gueterwagen_") + farbe,
                      false);
    v->ExterneDateien.push_back(Extern("Rollgeraeusch.fzg"));
    f.Varianten.push_back(std::move(v));
  }
  auto g = Grunddaten(26000, 14.0f, 100, 2.5f, 8.0f);
  g->SchlussHinten = {Lampe(-13.8f, 1.0f, 1.2f, std::numbers::pi_v<float>)};
  f.Grunddaten.push_back(std::move(g));
  DemoBremsenGueterwagen(f);
  return Speichern(f, ordner, "Gueterwagen.fzg", "Gedeckter Güterwagen, 100 km/h");
}

bool Rollgeraeusch(const std::string& ordner) {
  TFahrzeug f;
  f.Sounds.push_back(Sound("Rollen.wav", 100 * kmh, false));
  return Speichern(f, ordner, "Rollgeraeusch.fzg", "Rollgeräusch der Wagen (externe Datei)");
}

}  // namespace

// A mono 16-bit wave of `sekunden` at 22050 Hz: a hum of a few harmonics of
// `grundton` (whole periods, so the loop has no click), or with `rauschen` a
// deterministic rumble.
bool WaveSchreiben(const std::string& ordner, const std::string& name, double grundton, bool rauschen) {
  constexpr uint32_t rate = 22050;
  const uint32_t n = rate * 2;  // 2 s: whole periods of every tone below
  std::vector<uint8_t> daten(n * 2);
  uint32_t zufall = 12345;
  double tief = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    double w = 0;
    if (rauschen) {
      zufall = zufall * 1103515245u + 12345u;
      const double roh = static_cast<double>((zufall >> 16) & 0x7FFF) / 16384.0 - 1.0;
      tief += (roh - tief) * 0.05;  // low-passed: a rumble, not a hiss
      w = tief * 2.5 * (0.8 + 0.2 * std::sin(2 * std::numbers::pi * 2.0 * t));
    } else {
      for (int k = 1; k <= 4; ++k) w += std::sin(2 * std::numbers::pi * grundton * k * t) / (k * 2.0);
    }
    const auto s = static_cast<int16_t>(std::lround(std::clamp(w, -1.0, 1.0) * 12000));
    daten[2 * i] = static_cast<uint8_t>(s & 0xFF);
    daten[2 * i + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
  }
  platform::sound::WaveFormat f;
  f.formatTag = platform::sound::kWaveFormatPcm;
  f.channels = 1;
  f.samplesPerSec = rate;
  f.bitsPerSample = 16;
  f.blockAlign = 2;
  f.avgBytesPerSec = rate * 2;
  const std::vector<uint8_t> datei = platform::sound::buildWave(f, daten);
  VerzeichnisseAnlegen(ordner + "Sound/Demo/");
  return platform::atomicSave(ordner + "Sound/Demo/" + name,
                              std::string_view(reinterpret_cast<const char*>(datei.data()), datei.size()));
}

bool DemoFahrzeugeSchreiben(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "Fahrzeuge/Demo/");
  bool ok = WaveSchreiben(ordner, "Motor.wav", 55.0, false);
  ok = WaveSchreiben(ordner, "Rollen.wav", 0, true) && ok;
  ok = Rollgeraeusch(ordner) && ok;
  ok = Elektrolok(ordner, false) && ok;
  ok = Elektrolok(ordner, true) && ok;
  ok = Triebwagen(ordner) && ok;
  ok = Reisezugwagen(ordner) && ok;
  ok = Gueterwagen(ordner) && ok;
  return ok;
}

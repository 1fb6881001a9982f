// The demo vehicles ("Fahrzeuge\Demo\*.fzg"), written through the vehicle's
// own writer, with their sounds ("Sound\Demo\*.wav", synthesised by
// DemoKlaenge): the motor's hum as high as the speed (the multiple unit's as
// its engine's speed), its load harmonics as loud as the tractive effort,
// and rolling as loud and high as the speed:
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
#include "sound/RovuAllgSound.h"
#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugVariante.h"

namespace {

constexpr float kmhFahrzeuge = 1.0f / 3.6f;
constexpr const char* kOrdnerFahrzeuge = "Fahrzeuge\\Demo\\";

// A curve on quantity `groesse`: `null` at 0 rising to `voll` at `wert`, the
// same for negative values (backwards, braking).
std::shared_ptr<TRovuAllgSoundAbhaengigkeit> Kurve(uint8_t groesse, float wert, float null, float voll) {
  auto a = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  a->PhysikGroesse = groesse;
  a->Kennfeld.Punkte = {{-wert, voll}, {0, null}, {wert, voll}};
  return a;
}

// A looping 3D sound of the vehicle whose volume and pitch follow the two
// curves.
std::unique_ptr<TFahrzeugSound> KlangFahrzeuge(const std::string& datei, std::shared_ptr<TRovuAllgSoundAbhaengigkeit> lautstaerke,
                                      std::shared_ptr<TRovuAllgSoundAbhaengigkeit> tonhoehe) {
  auto s = std::make_unique<TFahrzeugSound>();
  TSounddaten& d = s->Sound->Sounddaten->Sounddaten;
  d.Datei.Dateiname = "Sound\\Demo\\" + datei;
  d.dreiD = true;
  d.Loop = true;
  d.Lautstaerke = 0.8f;
  d.GeschwAendern = true;
  d.MinRadius = 10;
  d.MaxRadius = 400;
  lautstaerke->LautstaerkeAbh = true;
  s->Sound->Abhaengigkeiten.push_back(std::move(lautstaerke));
  tonhoehe->SoundGeschwAbh = true;
  s->Sound->Abhaengigkeiten.push_back(std::move(tonhoehe));
  return s;
}

// Volume and pitch following the speed up to `vVoll`. A motor hums already
// at standstill; rolling is silent until the train moves.
std::unique_ptr<TFahrzeugSound> Sound(const std::string& datei, float vVoll, bool motor) {
  return KlangFahrzeuge(datei, Kurve(PhysikGroesse::Geschwindigkeit, vVoll, motor ? 0.2f : 0.0f, 1.0f),
               Kurve(PhysikGroesse::Geschwindigkeit, vVoll, motor ? 0.8f : 0.6f, motor ? 1.3f : 1.4f));
}

// The motor's load harmonics: as loud as the tractive effort (or the dynamic
// brake's) up to `kraftVoll`, their pitch following `tonhoehe` as the hum's.
std::unique_ptr<TFahrzeugSound> LastSound(float kraftVoll, std::shared_ptr<TRovuAllgSoundAbhaengigkeit> tonhoehe) {
  return KlangFahrzeuge("MotorLast.wav", Kurve(PhysikGroesse::ZugkraftGesamt, kraftVoll, 0.0f, 1.0f), std::move(tonhoehe));
}

// A diesel engine's pitch: low at rest, from idling (600/min) to full speed (1800/min).
std::shared_ptr<TRovuAllgSoundAbhaengigkeit> Drehzahlkurve() {
  auto a = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  a->PhysikGroesse = PhysikGroesse::Motordrehzahl;
  a->Kennfeld.Punkte = {{0, 0.6f}, {600, 0.7f}, {1800, 1.5f}};
  return a;
}

TSchlusslicht LampeFahrzeuge(float x, float y, float z, float drehung) {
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
  v->DateiAussenansicht.Dateiname = kOrdnerFahrzeuge + modell + ".ls3";
  if (fuehrerstand) v->DateiFuehrerstand.Dateiname = kOrdnerFahrzeuge + modell + ".ftd";
  return v;
}

std::unique_ptr<TFahrzeugGrunddaten> GrunddatenFahrzeuge(float masse, float laenge, float vmax, float fessel, float achsstand) {
  auto g = std::make_unique<TFahrzeugGrunddaten>();
  g->Masse = masse;
  g->Laenge = laenge;
  g->spMax = vmax * kmhFahrzeuge;
  g->FesselAnfg = fessel;
  g->FesselEnde = fessel;
  g->Achsstandsumme = achsstand;
  g->RotationsZuschlag = masse * 0.08f;
  g->Rollwiderstand = masse * 9.81f * 0.002f;
  return g;
}

std::unique_ptr<TExterneDatei> Extern(const std::string& name) {
  auto e = std::make_unique<TExterneDatei>();
  e->Datei.Dateiname = kOrdnerFahrzeuge + name;
  return e;
}

bool SpeichernFahrzeuge(TFahrzeug& f, const std::string& ordner, const std::string& name, const std::string& beschreibung) {
  f.Info.Beschreibung = beschreibung;
  f.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return f.SpeichernDatei(ordner, kOrdnerFahrzeuge + name, nullptr) == XMLErgebnisOK;
}

bool ElektrolokFahrzeuge(const std::string& ordner, bool lzb) {
  TFahrzeug f;
  f.Varianten.push_back(Variante(lzb ? "E 100.5" : "E 100", lzb ? "Elektrolok mit LZB" : "Elektrolok", "blau",
                                 "Elektrolok", true));
  if (lzb) f.Varianten.back()->DateiFuehrerstand.Dateiname = kOrdnerFahrzeuge + std::string("ElektrolokLZB.ftd");
  auto g = GrunddatenFahrzeuge(84000, 16.5f, 140, 4.0f, 6.8f);
  g->cwA = 9.5f;
  g->HBLVorhanden = true;
  g->StromabnHoehe = 4.7f;
  f.Grunddaten.push_back(std::move(g));
  f.Antriebe.push_back(DemoAntriebElektrolok());
  f.Sounds.push_back(Sound("Motor.wav", 140 * kmhFahrzeuge, true));
  f.Sounds.push_back(LastSound(150000, Kurve(PhysikGroesse::Geschwindigkeit, 140 * kmhFahrzeuge, 0.8f, 1.3f)));
  f.Sounds.push_back(Sound("Rollen.wav", 140 * kmhFahrzeuge, false));
  DemoBremsenLok(f);
  if (lzb) return SpeichernFahrzeuge(f, ordner, "ElektrolokLZB.fzg", "Elektrische Lokomotive mit LZB, 140 km/h");
  return SpeichernFahrzeuge(f, ordner, "Elektrolok.fzg", "Elektrische Lokomotive, 140 km/h");
}

bool TriebwagenFahrzeuge(const std::string& ordner) {
  TFahrzeug f;
  f.Varianten.push_back(Variante("VT 600", "Dieseltriebwagen", "rot-weiß", "Triebwagen", true));
  auto g = GrunddatenFahrzeuge(48000, 25.5f, 120, 4.5f, 5.0f);
  g->cwA = 7.0f;
  g->Neigewinkel = 8.0f * std::numbers::pi_v<float> / 180;
  g->SchlussVorne = {LampeFahrzeuge(-0.3f, 0.8f, 1.1f, 0), LampeFahrzeuge(-0.3f, -0.8f, 1.1f, 0)};
  g->SchlussHinten = {LampeFahrzeuge(-25.2f, 0.8f, 1.1f, std::numbers::pi_v<float>),
                      LampeFahrzeuge(-25.2f, -0.8f, 1.1f, std::numbers::pi_v<float>)};
  f.Grunddaten.push_back(std::move(g));
  f.Antriebe.push_back(DemoAntriebTriebwagen());
  // The diesel engine hums as high as it turns.
  f.Sounds.push_back(KlangFahrzeuge("Motor.wav", Kurve(PhysikGroesse::Geschwindigkeit, 120 * kmhFahrzeuge, 0.2f, 1.0f), Drehzahlkurve()));
  f.Sounds.push_back(LastSound(60000, Drehzahlkurve()));
  auto i = std::make_unique<TFahrzeugIndividuell>();
  i->PhysikGroesse = PhysikGroesse::Individuell01;
  f.Individuelle.push_back(std::move(i));
  DemoBremsenTriebwagen(f);
  return SpeichernFahrzeuge(f, ordner, "Triebwagen.fzg", "Dieselhydraulischer Triebwagen mit Neigetechnik, 120 km/h");
}

bool ReisezugwagenFahrzeuge(const std::string& ordner) {
  TFahrzeug f;
  auto v = Variante("Bm 200", "Reisezugwagen 2. Klasse", "grün", "Reisezugwagen", false);
  v->ExterneDateien.push_back(Extern("Rollgeraeusch.fzg"));
  f.Varianten.push_back(std::move(v));
  auto g = GrunddatenFahrzeuge(42000, 26.4f, 160, 4.3f, 5.0f);
  g->SchlussVorne = {LampeFahrzeuge(-0.2f, 0.9f, 1.3f, 0), LampeFahrzeuge(-0.2f, -0.9f, 1.3f, 0)};
  g->SchlussHinten = {LampeFahrzeuge(-26.2f, 0.9f, 1.3f, std::numbers::pi_v<float>),
                      LampeFahrzeuge(-26.2f, -0.9f, 1.3f, std::numbers::pi_v<float>)};
  f.Grunddaten.push_back(std::move(g));
  DemoBremsenReisezugwagen(f);
  return SpeichernFahrzeuge(f, ordner, "Reisezugwagen.fzg", "Reisezugwagen, 160 km/h");
}

bool GueterwagenFahrzeuge(const std::string& ordner) {
  TFahrzeug f;
  for (const char* farbe : {"braun", "grau"}) {
    auto v = Variante("Gs 300", std::string("Gedeckter Güterwagen ") + farbe, farbe, std::string("Gueterwagen_") + farbe,
                      false);
    v->ExterneDateien.push_back(Extern("Rollgeraeusch.fzg"));
    f.Varianten.push_back(std::move(v));
  }
  auto g = GrunddatenFahrzeuge(26000, 14.0f, 100, 2.5f, 8.0f);
  g->SchlussHinten = {LampeFahrzeuge(-13.8f, 1.0f, 1.2f, std::numbers::pi_v<float>)};
  f.Grunddaten.push_back(std::move(g));
  DemoBremsenGueterwagen(f);
  return SpeichernFahrzeuge(f, ordner, "Gueterwagen.fzg", "Gedeckter Güterwagen, 100 km/h");
}

bool Rollgeraeusch(const std::string& ordner) {
  TFahrzeug f;
  f.Sounds.push_back(Sound("Rollen.wav", 100 * kmhFahrzeuge, false));
  return SpeichernFahrzeuge(f, ordner, "Rollgeraeusch.fzg", "Rollgeräusch der Wagen (externe Datei)");
}

}  // namespace

bool DemoFahrzeugeSchreiben(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "Fahrzeuge/Demo/");
  bool ok = Rollgeraeusch(ordner);
  ok = ElektrolokFahrzeuge(ordner, false) && ok;
  ok = ElektrolokFahrzeuge(ordner, true) && ok;
  ok = TriebwagenFahrzeuge(ordner) && ok;
  ok = ReisezugwagenFahrzeuge(ordner) && ok;
  ok = GueterwagenFahrzeuge(ordner) && ok;
  return ok;
}

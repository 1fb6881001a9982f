#include "vehicle/RovuAntriebsmodellBasis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/RovuEreignisTexte.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr float kErdbeschleunigung = 9.81f;
// While the wheels spin, adhesion holds only this share of the rail's
// coefficient, and the force never drops below it.
constexpr float kGleitanteil = 0.4f;
// The wheel-spin factor relaxes towards force / limit at this rate per second.
constexpr float kSchlupfRate = 0.1f;
// Without any adhesion (no adhesion mass or a rail coefficient of 0) the
// spinning wheels are driven as if the force exceeded the limit this often,
// which keeps the factor finite.
constexpr float kSchlupfVerhaeltnisOhneHaftung = 1000.0f;
// The power summary samples the map every 0.3 m/s, at most this many times
// (a map reaching beyond 300 km/s is sampled more coarsely).
constexpr double kLeistungSchritt = 0.3;
constexpr double kMaxLeistungsStichproben = 1.0e6;

// A number with two decimals and the user's decimal separator.
std::string Zahl2(double wert) {
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, "%.2f", wert);
  std::string text = puffer;
  std::replace(text.begin(), text.end(), '.', DezimalTrennzeichen());
  return text;
}

}  // namespace

TAntriebsmodellBasis::TAntriebsmodellBasis()
    : Kennfeld(std::make_unique<TKennfeld2D>("km/h", "kN", 3.6f, 0.001f)),
      Nachlaufsteuerung(std::make_unique<TNachlaufSteuerung>()) {
  Kennfeld->Vorauswahl = [this](float& a, float& e, int32_t& p, int32_t& k) { return KennfeldVorauswahl(a, e, p, k); };
  Kennfeld->Vorschlagsfunktion = [this](float x) { return KennfeldFunktion(x); };
  TAntriebsmodellBasis::StandardwerteSetzen();
}

TAntriebsmodellBasis::~TAntriebsmodellBasis() = default;

void TAntriebsmodellBasis::StandardwerteSetzen() {
  TFahrzeugBasisKomponente::StandardwerteSetzen();
  Nachlaufsteuerung->StandardwerteSetzen();
}

void TAntriebsmodellBasis::SoundsStarten(bool nurAussen) {
  TFahrzeugBasisKomponente::SoundsStarten(nurAussen);
  Nachlaufsteuerung->SoundsStarten(nurAussen);
}

void TAntriebsmodellBasis::SoundsStoppen(bool nurInnen) {
  Nachlaufsteuerung->SoundsStoppen(nurInnen);
  TFahrzeugBasisKomponente::SoundsStoppen(nurInnen);
}

// ---- file ----

bool TAntriebsmodellBasis::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    if (n == "Nachlaufsteuerung") {
      Nachlaufsteuerung->LadenEingebettet(this, daten);
      return true;
    }
    if (n == "Kennfeld") {
      Kennfeld->LadenEingebettet(this, daten);
      FMaxZugkraft = Kennfeld->MaxY();
      return true;
    }
    return TFahrzeugBasisKomponente::Lesen(item, daten);
  }
  if (n == "Leistung") Leistung = ReadSingle(item.Wert);
  else if (n == "Antriebsachsen") FAntriebsachsen = ReadInteger(item.Wert);
  else if (n == "Reibmasse") Reibmasse = ReadSingle(item.Wert);
  else if (n == "GueteKraftverteilung") GueteKraftverteilung = ReadSingle(item.Wert);
  else return TFahrzeugBasisKomponente::Lesen(item, daten);
  return true;
}

bool TAntriebsmodellBasis::Schreiben(void* daten) {
  SchreibeSingle("Leistung", Leistung);
  SchreibeIntegerImmer("Antriebsachsen", FAntriebsachsen);
  SchreibeSingle("Reibmasse", Reibmasse);
  SchreibeSingleImmer("GueteKraftverteilung", GueteKraftverteilung);
  TFahrzeugBasisKomponente::Schreiben(daten);
  Kennfeld->SpeichernEingebettet("Kennfeld", this, daten);
  Nachlaufsteuerung->SpeichernEingebettet("Nachlaufsteuerung", this, daten);
  return true;
}

// ---- map ----

float TAntriebsmodellBasis::Kennfeldkraft(float anteil, float v) const { return Kennfeld->Wert(v, true, anteil); }

void TAntriebsmodellBasis::EditorUebernehmen() {
  // What the file stated, to tell whether the page changed the map.
  const auto punkte = Kennfeld->Punkte;
  const auto stufen = Kennfeld->Stufen;
  SeiteUebernehmen(GrunddatenSeite, *this);
  FMaxZugkraft = Kennfeld->MaxY();
  if (Kennfeld->Punkte != punkte || Kennfeld->Stufen != stufen) LeistungBerechnen();
}

void TAntriebsmodellBasis::LeistungBerechnen() {
  const float vmax = Kennfeld->MaxX();
  float pMax = 0, vBeiMax = 0;
  double summe = 0;
  int32_t anzahl = 0;
  // Counted in a floating type (an integer count overflows on a map with a
  // huge x), and multiplied rather than summed so the samples do not drift.
  const double schritt = std::max(kLeistungSchritt, static_cast<double>(vmax) / kMaxLeistungsStichproben);
  for (double i = 0;; ++i) {
    const float v = static_cast<float>(i * schritt);
    if (!(v <= vmax)) break;
    const float p = Kennfeld->Wert(v, false, 1.0f) * v;
    if (p > pMax) {
      pMax = p;
      vBeiMax = v;
    }
    summe += p;
    ++anzahl;
  }
  const double mittel = anzahl > 0 ? summe / anzahl : 0.0;
  Leistungsinfo = {
      "Max. Leistung " + Zahl2(pMax / 1000.0) + " kW bei " +
          std::to_string(RundenGanz(static_cast<double>(vBeiMax) * 3.6)) + " km/h",
      "Mittlere Leistung " + Zahl2(mittel / 1000.0) + " kW",
      "Anfahrzugkraft " + std::to_string(RundenGanz(Kennfeldkraft(1.0f, 0.0f) / 1000.0)) + " kN"};
  Leistung = static_cast<float>(mittel);
}

float TAntriebsmodellBasis::ZugkraftBerechnen() {
  const float anteil = Nachlaufsteuerung->Positionsanteil();
  if (Abgeschaltet || anteil == 0.0f) return 0.0f;
  return Kennfeldkraft(anteil, Geschwindigkeit);
}

void TAntriebsmodellBasis::StufeFuerSollkraft() {
  float anteil;
  const auto& stufen = Kennfeld->Stufen;
  if (stufen.empty() || (stufen.size() == 1 && stufen.front() == 0.0f)) {
    // A map without step values scales its curve by the fraction itself, so
    // the notch is searched over the whole range (the step search would
    // answer the full notch for any positive force).
    const float voll = Kennfeldkraft(1.0f, Geschwindigkeit);
    anteil = voll > 0 ? std::clamp(FSollZugkraft / voll, 0.0f, 1.0f) : 0.0f;
  } else {
    anteil = Kennfeld->StufeSuchen(Geschwindigkeit, FSollZugkraft);
  }
  Nachlaufsteuerung->ZielstufeSetzen(
      RundenGanz(static_cast<double>(Nachlaufsteuerung->AnzahlSchaltstufen) * anteil));
}

float TAntriebsmodellBasis::Wirkungsgrad() { return 1.0f; }

void TAntriebsmodellBasis::ArbeitAnrechnen(double arbeit) {
  const float eta = Wirkungsgrad();
  if (arbeit > 0 && eta > 0) Energiesumme += arbeit / eta;
}

float TAntriebsmodellBasis::Energie(uint8_t modus) {
  // While the computer drives (level 2 and above) the drive pulls nothing of
  // its own: the force it kept is the player's last one, and the computer's
  // traction is charged by the train (`ArbeitAnrechnen`).
  if (modus >= 2) return 0.0f;
  const float eta = modus != 0 ? GespeicherterWirkungsgrad : Wirkungsgrad();
  if (eta == 0.0f || !TFahrzeugUmgebung::SimulationLaeuft()) return 0.0f;
  // Energy is spent pulling in either direction: the speed counts by its magnitude.
  return TFahrzeugUmgebung::Framezeit() * FAktuelleZugkraft * std::fabs(Geschwindigkeit) / eta;
}

float TAntriebsmodellBasis::LeistungKennlinie(float v, float anteil) { return v * Kennfeldkraft(anteil, v); }
float TAntriebsmodellBasis::WirkungsgradKennlinie(float, float) { return 0.0f; }
float TAntriebsmodellBasis::OberstromKennlinie(float, float) { return 0.0f; }
float TAntriebsmodellBasis::MotorstromKennlinie(float, float) { return 0.0f; }
float TAntriebsmodellBasis::MotorspannungKennlinie(float, float) { return 0.0f; }

// ---- step ----

float TAntriebsmodellBasis::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  Geschwindigkeit = daten.Geschwindigkeit;
  float ergebnis = 1.0f;
  if (modus == 0 && TFahrzeugUmgebung::SimulationLaeuft()) {
    Nachlaufsteuerung->Freigabe = FahrschalterNull;
    Nachlaufsteuerung->Schritt();
    FAktuelleZugkraft = ZugkraftBerechnen();
    Haftung(daten.Sanden != 0);
    ergebnis = Schlupffaktor;
  }
  Energiesumme += Energie(modus);
  return ergebnis;
}

void TAntriebsmodellBasis::Haftung(bool sanden) {
  const float mu = TFahrzeugUmgebung::HaftreibungSchiene();
  const float sand = sanden ? 2.0f : 1.0f;
  float& F = FAktuelleZugkraft;
  float& s = Schlupffaktor;
  if (s > 1.0f) {
    const float L = Reibmasse * kErdbeschleunigung * kGleitanteil * mu * sand;
    if (F > L) {
      const float verhaeltnis = L > 0.0f ? F / L : kSchlupfVerhaeltnisOhneHaftung;
      s += TFahrzeugUmgebung::Framezeit() * kSchlupfRate * (verhaeltnis - s);
      F *= std::max(1.0f / s, kGleitanteil * mu);
    } else {
      s = 1.0f;
    }
  } else {
    const float L = Reibmasse * kErdbeschleunigung * GueteKraftverteilung * mu * sand;
    // The force of the step in which the spin starts is not yet reduced.
    s = F > L ? 1.01f : 1.0f;
  }
}

void TAntriebsmodellBasis::MehrfachtraktionSetzen(float v, float anteil) {
  Geschwindigkeit = v;
  FAktuelleZugkraft = Kennfeldkraft(anteil, v);
}

void TAntriebsmodellBasis::SetzeErsatzfahrdaten(float kraft) {
  FAktuelleZugkraft = std::min(Kennfeldkraft(1.0f, Geschwindigkeit), kraft);
  MeldungAusgeben("", "TAntriebsmodellBasis.SetzeErsatzfahrdaten kann weg", 2);
}

// ---- commands ----

void TAntriebsmodellBasis::SollZugkraftSetzen(float kraft) { FSollZugkraft = kraft; }

float TAntriebsmodellBasis::FahrschalterSetzen(float x) {
  if (x == 0.0f) {
    Nachlaufsteuerung->Fahren(0.0f);
    return FAktuelleZugkraft;
  }
  if (x > 0.0f) {
    Nachlaufsteuerung->Fahren(x * Nachlaufsteuerung->GeschwAuf);
    return FMaxZugkraft;
  }
  Nachlaufsteuerung->Fahren(x * Nachlaufsteuerung->GeschwAb);
  return 0.0f;
}

float TAntriebsmodellBasis::ZugkraftAnfordern(float anteil) {
  Nachlaufsteuerung->ZielanteilSetzen(anteil);
  return anteil * FMaxZugkraft;
}

void TAntriebsmodellBasis::WandlerfuellungSetzen(float) {}

void TAntriebsmodellBasis::Abschalten() {
  ZugkraftAnfordern(0.0f);
  Nachlaufsteuerung->Abschalten();
}

void TAntriebsmodellBasis::MotorSchalten(bool) {}
void TAntriebsmodellBasis::SteuerungZuruecksetzen() { Nachlaufsteuerung->Abschalten(); }

// ---- values ----

float TAntriebsmodellBasis::AktuelleZugkraft() { return FAktuelleZugkraft; }
float TAntriebsmodellBasis::AktuellerOberstrom() { return 0.0f; }
float TAntriebsmodellBasis::AktuellerMotorstrom() { return 0.0f; }
float TAntriebsmodellBasis::AktuelleMotorspannung() { return 0.0f; }
int32_t TAntriebsmodellBasis::Antriebsachsen() { return FAntriebsachsen; }
float TAntriebsmodellBasis::MaxZugkraft() { return FMaxZugkraft; }
float TAntriebsmodellBasis::SollZugkraft() { return FSollZugkraft; }
float TAntriebsmodellBasis::Motordrehzahl() { return 0.0f; }
float TAntriebsmodellBasis::Motordrehmoment() { return 0.0f; }

float TAntriebsmodellBasis::MotorlastNormiert() {
  const float voll = Kennfeldkraft(1.0f, Geschwindigkeit);
  if (voll == 0.0f) return 0.0f;
  return Kennfeldkraft(Nachlaufsteuerung->Positionsanteil(), Geschwindigkeit) / voll;
}

float TAntriebsmodellBasis::Fahrstufe() { return Nachlaufsteuerung->Position; }
float TAntriebsmodellBasis::Ergaenzungsbremsdruck() { return -1.0f; }
bool TAntriebsmodellBasis::SchaltwerkAufNull() { return Nachlaufsteuerung->AufNull(); }

#include "DemoBremsen.h"

#include <memory>
#include <utility>

#include "vehicle/RovuBremseLuftDirekt.h"
#include "vehicle/RovuBremseLuftMehrlKE.h"
#include "vehicle/RovuBremseMg.h"
#include "vehicle/RovuDynBremsen.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuLuftpresserFbV.h"

namespace {

constexpr float kmhBremsen = 1.0f / 3.6f;

void Luftpresser(TFahrzeug& f, float leistung, float volumen) {
  auto lp = std::make_unique<TLuftpresserFbV>();
  lp->LeistungPresser = leistung;
  lp->VolumenHB = volumen;
  f.Bremsen.push_back(std::move(lp));
}

template <class T>
T& KE(TFahrzeug& f, float g, float p, float uebersetzung) {
  auto b = std::make_unique<T>();
  b->BremseG = g;
  b->BremseP = p;
  b->FBremsuebersetzung = uebersetzung;
  T& r = *b;
  f.Bremsen.push_back(std::move(b));
  return r;
}

void Direkt(TFahrzeug& f, float uebersetzung, bool haltebremse) {
  auto d = std::make_unique<TBremseLuftDirekt>();
  d->FBremsuebersetzung = uebersetzung;
  d->Haltebremse = haltebremse;
  d->HaltebremseDruck = haltebremse ? 2.0f : 0.0f;
  f.Bremsen.push_back(std::move(d));
}

// The magnetic brake's force over speed: strong at standstill, half at speed.
void Mg(TFahrzeug& f, float gewicht) {
  auto m = std::make_unique<TBremseMg>();
  m->BremsGewicht = gewicht;
  m->Bremsenkennung->Punkte = {{0, 15.0f}, {50 * kmhBremsen, 10.0f}, {160 * kmhBremsen, 7.5f}};
  f.Bremsen.push_back(std::move(m));
}

// A dynamic brake's map: `kraft` up to `vKnick`, then the power of that point.
void Bremskennfeld(TDynBremseBasis& b, float kraft, float vKnick, float vMax) {
  b.Kennfeld->Punkte = {{0, 0}, {3 * kmhBremsen, kraft}, {vKnick, kraft}, {vMax, kraft * vKnick / vMax}};
  b.FMaxZugkraft = kraft;
}

}  // namespace

void DemoBremsenLok(TFahrzeug& f) {
  Luftpresser(f, 2400, 1000);
  auto& b = KE<TBremseLuftMehrlKE_Tm>(f, 60000, 80000, 26000);
  b.BremseR = 110000;
  // A block brake loses grip as the speed rises.
  b.Bremsenkennung->Punkte = {{0, 1.0f}, {80 * kmhBremsen, 0.75f}, {140 * kmhBremsen, 0.65f}};
  Direkt(f, 20000, false);

  auto e = std::make_unique<TDynBremseElektrDrehstrom>();
  Bremskennfeld(*e, 150000, 60 * kmhBremsen, 140 * kmhBremsen);
  e->Reibmasse = 84000;
  e->VoltSetzen(2);
  e->etaTrafo = 0.95f;
  e->etaMotor = 0.92f;
  e->MotorMinFrequenz = 1;
  e->MotorMaxFrequenz = 120;
  e->MotorMaxSpannung = 2200;
  e->Motorkonstante = 25;
  e->spUmschalt = 40 * kmhBremsen;
  // Below 3 bar in P and R the air brake helps with 1.2 bar while the
  // electric brake keeps half its force; every other case names no curve,
  // so it leaves the electric brake alone.
  e->ErgBremse = true;
  auto kurve = std::make_unique<TKennfeld2D>("km/h", "bar", 3.6f, 1.0f);
  kurve->Punkte = {{0, 1.2f}, {140 * kmhBremsen, 1.2f}};
  e->Kennfelder.push_back(std::move(kurve));
  e->ErgBremseIndex.fill(-1);
  for (auto fall : {TDynBremseBasis::PSB, TDynBremseBasis::RSB}) {
    e->ErgBremseIndex[fall] = 0;
    e->ErgBremseFaktor[fall] = 0.5f;
  }
  f.Antriebe.push_back(std::move(e));
}

void DemoBremsenTriebwagen(TFahrzeug& f) {
  Luftpresser(f, 1000, 600);
  auto& b = KE<TBremseLuftMehrlKE_GPR_Scheibe>(f, 35000, 70000, 18000);
  b.BremseR = 80000;
  Direkt(f, 12000, true);
  Mg(f, 30000);
  auto h = std::make_unique<TDynBremseHydrodynamisch>();
  Bremskennfeld(*h, 60000, 50 * kmhBremsen, 120 * kmhBremsen);
  h->Reibmasse = 48000;
  h->MaxLeistung = 600000;
  f.Antriebe.push_back(std::move(h));
}

void DemoBremsenReisezugwagen(TFahrzeug& f) {
  auto& b = KE<TBremseLuftMehrlKE_GPR_Scheibe>(f, 32000, 55000, 15000);
  b.BremseR = 68000;
  Mg(f, 36000);
}

void DemoBremsenGueterwagen(TFahrzeug& f) {
  auto& b = KE<TBremseLuftMehrlKE_GP>(f, 20000, 26000, 7000);
  b.Bremsenkennung->Punkte = {{0, 1.0f}, {100 * kmhBremsen, 0.8f}};
}

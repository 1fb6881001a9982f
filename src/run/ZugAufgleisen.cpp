// The train entering the route: placed at the platform or short of the signal
// of its entry route, or at its placement point, with the head walked there so
// that what lies on the way acts as if the train had driven there; and the
// trainer station's relocation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr float StandardErlaubt = 6.9444447f;  // 25 km/h
constexpr float AbstandVorSignal = 19.0f;

float ErlaubtAuf(const TStreckenelement& e, bool richtung) {
  const float v = e.VMax(richtung);
  return v <= -1 ? StandardErlaubt : v;
}

bool HatEreignis(const TStreckenelement& e, bool richtung, int32_t nr) {
  int32_t index = 0, signalId = 0;
  float wert = 0;
  std::string text;
  return e.EreignisAbfragen(richtung, nr, index, wert, text, signalId);
}

uint16_t Gerundet16(float x) {
  return static_cast<uint16_t>(std::clamp(std::nearbyint(x), 0.0f, 65535.0f));
}

// The length of track ahead of the start of `e` in `richtung`, up to `bis`.
float StreckeVoraus(TStreckenelement* e, bool richtung, float bis) {
  float u = 0;
  for (int32_t i = 0; e && u < bis && i <= MaxSchritteAufStrecke; ++i) {
    u += e->Laenge();
    bool r = richtung;
    e = NachfolgerElement(e, richtung, r);
    richtung = r;
  }
  return u;
}

// The names of the platforms on the track ahead of the start of `e`, up to
// the element that carries a signal of `bis` (all the way without one).
std::set<std::string> BahnsteigeVoraus(TStreckenelement* e, bool richtung, const TStwFahrplanEintrag* bis) {
  std::set<std::string> namen;
  for (int32_t i = 0; e && i <= MaxSchritteAufStrecke; ++i) {
    std::string name = e->Bahnsteigname(richtung);
    if (!name.empty()) namen.insert(std::move(name));
    const TInfoEineRichtung* info = e->InfoRichtung(richtung);
    const TSignal* sig = info ? info->Signal.get() : nullptr;
    if (bis && sig && sig->NameBetriebsstelle == bis->Betrst && bis->SignalGehoertDazu(sig->Signalname)) break;
    bool r = richtung;
    e = NachfolgerElement(e, richtung, r);
    richtung = r;
  }
  return namen;
}

}  // namespace

int32_t TZug::ErsterHaltVoraus(TStreckenelement& e, bool richtung) const {
  const int32_t n = static_cast<int32_t>(Fahrplan.size());
  const int32_t bis = std::min(FahrstrIndex, n);
  const std::set<std::string> voraus =
      BahnsteigeVoraus(&e, richtung, bis < n ? Fahrplan[static_cast<size_t>(bis)].get() : nullptr);
  for (int32_t i = std::max(HaltIndex, 0); i < bis; ++i) {
    const TStwFahrplanEintrag& eintrag = *Fahrplan[static_cast<size_t>(i)];
    if (eintrag.Ank != 0 && voraus.count(eintrag.Betrst)) return i;
  }
  return std::min(FahrstrIndex, n - 1);
}

void TZug::ZugsicherungsDaten(TIndusiLZBParameter& d) const {
  d.VMZ = Gerundet16(std::max(vMax, 0.0f) * 3.6f);
  // A composition without mass has no brake percentage.
  d.BRH = Masse > 0 ? static_cast<uint16_t>(std::clamp(Bremsgewicht * 100.0f / Masse, 0.0f, 65535.0f)) : 0;
  d.BRA = 9;
  d.ZL = Gerundet16(Laenge + 0.5f);
  // The look-ahead's range is the distance the LZB looks ahead.
  d.Vorausschauweite = static_cast<uint16_t>(std::clamp(Prio, 0, 65535));
}

void TZug::ZugdatenUebergeben(const TIndusiLZBParameter& daten) {
  TFahrzeugInfo* f = SteuerndesFzg();
  if (TZugFuehrerstand* fs = Fuehrerstand()) {
    fs->ZugdatenSetzen(f->Zugart, daten, Fahrtenschreiber.get(), Laenge, Vorschau.get(), spAnfang, Spielerzug);
  }
}

void TZug::Aufgleisen() {
  TStreckenelement* E = nullptr;
  if (Aufgleisreferenz && Strecke) E = Strecke->Element(Aufgleisreferenz->StrElement);
  if (!E) {
    StreckenMeldung(Dateiname(), "RovuZug.KeinAufgleisen", "", {Zugname()}, 2);
    FahrtBeenden();
    return;
  }
  const bool d = Aufgleisreferenz->StrNorm;
  Spitze = std::make_unique<TGleisPosition>(TGleisPosition{E->AnfangsPunkt(d), E, d});
  float f = 0;
  if (!FahrstrName.empty()) {
    float u = E->Laenge(), w = 0, a = 0, e = 0;
    TStreckenelement* el = E;
    bool r = d;
    for (int32_t i = 0; i <= MaxSchritteAufStrecke; ++i) {
      if (Zugtyp == 1) {
        if (HatEreignis(*el, r, 1000007) || HatEreignis(*el, r, 1000010)) w = u;
        if (HatEreignis(*el, r, 1000008) || HatEreignis(*el, r, 1000011)) a = u;
        if (HatEreignis(*el, r, 1000009) || HatEreignis(*el, r, 1000012)) e = u;
      }
      bool nr = r;
      TStreckenelement* nach = NachfolgerElement(el, r, nr);
      if (!nach) {
        e = u;
        MeldungAusgeben(Dateiname(), "Zug " + Nummer + " konnte nicht aufgegleist werden, da die Aufgleisfahrstraße (" +
                                         FahrstrName + ") nicht durchgängig existiert", 2);
        break;
      }
      el = nach;
      r = nr;
      u += el->Laenge();
      if (e != 0 || el->HatHsig(r, TypZugBit)) break;
    }
    if (Zugtyp == 1) {
      f = std::max(Laenge / 2 + a, Laenge + w);
      if (e != 0) f = std::min(f, e);
      f = std::min(f, u);
    } else {
      f = u;
    }
    f = std::min(u - AbstandVorSignal, f);
    if (u - AbstandVorSignal < Laenge) {
      char text[64];
      std::snprintf(text, sizeof text, "%f", Laenge - u + AbstandVorSignal);
      MeldungAusgeben(Dateiname(), "Zug " + Nummer + " ist " + text + " m zu lang zum Aufgleisen", 2);
    }
  }
  f = std::max(Laenge + 1, f);
  // The head can stand only on track that exists: a train longer than the
  // track is placed on what there is.
  const float vorhanden = StreckeVoraus(E, d, f + 1);
  if (vorhanden <= f) {
    MeldungAusgeben(Dateiname(), "Zug " + Zugname() + ": das Gleis reicht nur " + std::to_string(vorhanden) +
                                     " m weit, der Zug wird darauf gekürzt aufgegleist", 2);
    f = std::max(vorhanden - 0.01f, 0.0f);
  }
  AufgleisElement = E;
  AufgleisRichtung = d;
  Erlaubt = ErlaubtAuf(*E, d);
  Vorschau->Zuruecksetzen(*Spitze, 2, this, Erlaubt);
  Vorschau->Reichweite = static_cast<float>(Prio);
  TGleisPosition neu;
  PositionBewegen(*Spitze, true, neu, false, f);
  *Spitze = neu;
  Schluss = std::make_unique<TGleisPosition>(TGleisPosition{E->AnfangsPunkt(d), E, d});
  PositionBewegen(*Schluss, false, neu, true, std::max(f - Laenge, 0.0f));
  *Schluss = neu;
  if (Zusammenstellung.empty()) {
    StreckenMeldung(Dateiname(), "RovuZug.KeineFzg", "", {Zugname()}, 2);
    FahrtBeenden();
    return;
  }
  TIndusiLZBParameter daten;
  ZugsicherungsDaten(daten);
  daten.Datenquelle = 2;
  ZugdatenUebergeben(daten);
  Vorschau->Erweitern(f);
  Vorschau->Aktualisieren(Laenge, 0.1f, TFahrzeugUmgebung::Framezeit(), f, vMax);
  // A train placed at a reference point on the line enters behind the
  // entries its signal box passed over before placing it (those that name no
  // signal): they tell where and when it comes from. But such an entry may
  // be a halt ahead, found by its platform's name alone: the next stop is the
  // first of them whose platform lies on the way to the box's entry.
  if (FahrstrName.empty() && HaltIndex < FahrstrIndex) HaltIndex = ErsterHaltVoraus(*E, d);
  if (HaltIndex >= 0 && static_cast<size_t>(HaltIndex) < Fahrplan.size()) {
    NaechsterHalt = Fahrplan[static_cast<size_t>(HaltIndex)]->Betrst;
  }
  HaltBearbeiten();
  RecorderProbe();
  Geschwindigkeit = spAnfang;
  ZustandSetzen(ZugFern);
  if (!Anfangsbefehl.Dateiname.empty() && DateiVorhanden(Datenordner(), Anfangsbefehl.Dateiname)) {
    BefehlErteilen(0, Anfangsbefehl.Dateiname);
  }
}

void TZug::PositionSetzen(const TGleisPosition& position, bool uebergeben) {
  TStreckenelement* E = position.Element;
  if (!E) return;
  const bool d = position.Richtung;
  AufgleisElement = E;
  AufgleisRichtung = d;
  Erlaubt = ErlaubtAuf(*E, d);
  const TGleisPosition anfang{E->AnfangsPunkt(d), E, d};
  const float r = VektorAbstand(anfang.Punkt, position.Punkt);
  Spitze = std::make_unique<TGleisPosition>(GleisPositionVerschieben(anfang, d, r));
  Vorschau->Zuruecksetzen(*Spitze, 2, this, Erlaubt);
  const float hinten = r - Laenge;
  if (hinten >= 0) {
    Schluss = std::make_unique<TGleisPosition>(GleisPositionVerschieben(anfang, d, hinten));
  } else {
    TGleisPosition p = GleisPositionVerschieben(anfang, !d, -hinten);
    p.Richtung = !p.Richtung;
    Schluss = std::make_unique<TGleisPosition>(p);
  }
  if (Zusammenstellung.empty()) {
    StreckenMeldung(Dateiname(), "RovuZug.KeineFzg", "", {Zugname()}, 2);
    FahrtBeenden();
    return;
  }
  if (uebergeben) {
    TIndusiLZBParameter daten;
    ZugsicherungsDaten(daten);
    ZugdatenUebergeben(daten);
  }
}

void TZug::AufgleispunktErmitteln(TStreckenelement*& element, bool& richtung) {
  element = nullptr;
  richtung = true;
  bool durchgehend = false;
  if (Spitze && Spitze->Element) {
    element = Spitze->Element->NaechstesSignal(Spitze->Richtung, 2, richtung, durchgehend);
    return;
  }
  const TReferenzPkt* r = nullptr;
  if (Strecke && Strecke->ReferenzVerwaltung) r = Strecke->ReferenzVerwaltung->Suchen(AufgleisModul.Dateiname, ReferenzNr);
  TStreckenelement* e = r && Strecke ? Strecke->Element(r->StrElement) : nullptr;
  if (!e) {
    StreckenMeldung(Dateiname(), "RovuZug.KeinAufgleisen", "", {Zugname()}, 2);
    FahrtBeenden();
    return;
  }
  if (!Aufgleisreferenz) Aufgleisreferenz = std::make_unique<TReferenzPkt>();
  *Aufgleisreferenz = *r;
  element = e->NaechstesSignal(r->StrNorm, 2, richtung, durchgehend);
}

// The look-ahead's scan along the track and its per-step update.
#include "track/Streckenvorschau.h"

#include <algorithm>

#include "foundation/RovuGeschwindigkeit.h"
#include "platform/gfx/Math.h"
#include "track/Signal.h"

namespace {

// Events that become points, with the point they give.
struct TEreignisPunkt {
  int32_t Er;
  uint8_t Art;
  float Geschw;  // NaN: the PZB speed
  bool MitElement;
  bool MitName;
};
constexpr float PZB = -1000;  // stands for PZBGeschw - 1
constexpr TEreignisPunkt EreignisPunkte[] = {
    {1000007, VorschauBahnsteigRechts, BahnsteigAnfang, true, true},
    {1000010, VorschauBahnsteigLinks, BahnsteigAnfang, true, true},
    {1000008, VorschauBahnsteigRechts, BahnsteigMitte, true, true},
    {1000011, VorschauBahnsteigLinks, BahnsteigMitte, true, true},
    {1000009, VorschauBahnsteigRechts, BahnsteigEnde, true, true},
    {1000012, VorschauBahnsteigLinks, BahnsteigEnde, true, true},
    {500, VorschauPZB, PZB, true, false},
    {3002, VorschauLZB, LZBEnde, false, false},
    {1000002, VorschauSignal, -1, false, false},
};
constexpr int32_t EreignisKeineFahrstrasse = 13;
constexpr int32_t EreignisBefehl = 32;

bool Ereignis(const TStreckenelement* e, bool richtung, int32_t nr, float& wert, std::string& text) {
  int32_t index = 0, id = 0;
  return e && e->EreignisAbfragen(richtung, nr, index, wert, text, id);
}

// The element's signal raises a 500 Hz magnet in some of its aspects.
bool MagnetSchaltbar(const TStreckenelement* e, bool richtung) {
  const TInfoEineRichtung* info = e ? e->InfoRichtung(richtung) : nullptr;
  std::string text;
  return info && info->Signal && info->Signal->EreignisSuchen(500, text);
}

}  // namespace

void TStreckenvorschau::Zuruecksetzen(const TGleisPosition& position, uint8_t art, TStreckenvorschauZug* zug,
                                      float geschw) {
  Punkte.clear();
  Vormerkungen.clear();
  Art = art;
  Abtastende = position.Element;
  AbtastendeRichtung = position.Richtung;
  Abtastweite = position.Element ? platform::gfx::length(position.Element->EndPunkt(position.Richtung) - position.Punkt)
                                 : 0;
  StreckenGrenze = GNTGrenze = StreckeUebernommen = geschw;
  Neustart = true;
  Zug = zug;
  // Holds belong to the points of the old scan.
  Sperren = 0;
  Verzoegerung = 0;
  GehaltenesSignal = nullptr;
  FSperrPunkte.clear();
}

TSignal* TStreckenvorschau::HauptsignalAmAbtastende() const {
  if (!Abtastende || Art >= 32 || !Abtastende->HatHsig(AbtastendeRichtung, 1u << Art)) return nullptr;
  return Abtastende->InfoRichtung(AbtastendeRichtung)->Signal.get();
}

void TStreckenvorschau::EreignissePruefen() {
  TStreckenelement* e = Abtastende;
  const bool r = AbtastendeRichtung;
  for (const TEreignisPunkt& p : EreignisPunkte) {
    float wert = 0;
    std::string text;
    if (!Ereignis(e, r, p.Er, wert, text)) {
      // A magnet that its signal switches on only at stop is kept while it
      // is off, without a speed: the signal may fall to stop before the
      // train comes, and the magnet's speed then counts.
      if (p.Er == 500 && MagnetSchaltbar(e, r)) {
        PunktHinzufuegen(p.Art, true, "", "", e, r, -1, false, Abtastweite);
      }
      continue;
    }
    PunktHinzufuegen(p.Art, true, "", p.MitName ? e->Bahnsteigname(r) : std::string(), p.MitElement ? e : nullptr, r,
                     p.Geschw == PZB ? PZBGeschw - 1 : p.Geschw, false, Abtastweite);
  }
  float wert = 0;
  std::string text;
  if (Ereignis(e, r, EreignisKeineFahrstrasse, wert, text)) {
    const std::pair<const TStreckenelement*, bool> punkt{e, r};
    if (std::find(FSperrPunkte.begin(), FSperrPunkte.end(), punkt) == FSperrPunkte.end()) {
      FSperrPunkte.push_back(punkt);
      ++Sperren;
    }
  }
  if (TSignal* s = HauptsignalAmAbtastende()) {
    if (Sperren > 0) GehaltenesSignal = s;
    else if (Verzoegerung <= 0) s->Anfordern();
    else GehaltenesSignal = s;
    PunktHinzufuegen(VorschauSignal, true, s->Signalname, s->NameBetriebsstelle, e, r, s->Geschwindigkeit(), false,
                     Abtastweite);
  }
}

void TStreckenvorschau::Erweitern(float ds) {
  // Every element end crossed adds its length to the scanned way, so the
  // loop ends once the range is covered; a loop of elements without length
  // is cut off like every other walk.
  for (int32_t schritte = 0; schritte <= MaxSchritteAufStrecke; ++schritte) {
    if (Abtastweite - ds >= Reichweite || !Abtastende) break;
    // A signal that shows stop ends the scan while it lies ahead. Once the
    // head has passed it (by order, at danger or overrun) the train runs on
    // the track beyond it and must see that track's signals, speeds and
    // platforms, or it would run blind until the signal clears.
    const TSignal* hsig = HauptsignalAmAbtastende();
    const bool weiter = !(hsig && hsig->Geschwindigkeit() == 0 && Abtastweite - ds > 0);
    if (!weiter && !Neustart) break;
    bool sr = AbtastendeRichtung;
    TStreckenelement* s = NachfolgerElement(Abtastende, AbtastendeRichtung, sr);
    if (s) {
      const TInfoEineRichtung* a = Abtastende->InfoRichtung(AbtastendeRichtung);
      const TInfoEineRichtung* b = s->InfoRichtung(sr);
      if (b && (!a || a->vMax != b->vMax)) {
        PunktHinzufuegen(VorschauStrecke, true, "", std::to_string(s->Nr), nullptr, true, b->vMax, false, Abtastweite);
      } else if (a && !b) {
        PunktHinzufuegen(VorschauStrecke, true, "", std::to_string(Abtastende->Nr), nullptr, true, a->vMax, false,
                         Abtastweite - s->Laenge());
      }
    }
    if (!Neustart) {
      if (!s) break;
      Abtastende = s;
      AbtastendeRichtung = sr;
      Abtastweite += s->Laenge();
      for (size_t i = 0; i < Vormerkungen.size();) {
        TVorschaupunktEintrag& p = Vormerkungen[i];
        if (p.Wegpunkt) p.Entfernung -= ds;
        if (p.Wegpunkt && p.Entfernung < Abtastweite) {
          Punkte.push_back(std::move(p));
          Vormerkungen.erase(Vormerkungen.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
    }
    EreignissePruefen();
    Neustart = false;
    if (!weiter) break;
  }
  Abtastweite -= ds;
}

void TStreckenvorschau::Aktualisieren(float l, float v, float dt, float ds, float zugvmax) {
  Zugvmax = zugvmax;
  float m1 = -1, m2 = -2, m0 = -1;
  if (Verzoegerung > 0) {
    Verzoegerung -= dt;
  } else if (Sperren == 0 && GehaltenesSignal) {
    GehaltenesSignal->Anfordern();
    GehaltenesSignal = nullptr;
  }
  // The points kept are moved up in one pass: a scan over a loop of short
  // elements leaves tens of thousands of points, and taking them out one by
  // one would move the rest each time.
  size_t behalten = 0;
  for (size_t i = 0; i < Punkte.size(); ++i) {
    TVorschaupunktEintrag& p = Punkte[i];
    if (!p.Wegpunkt) {
      p.Entfernung -= dt;
    } else {
      if (p.Entfernung > 0 && p.Entfernung < ds) {
        p.Passiert = true;
        p.Element = nullptr;
      }
      p.Entfernung -= ds;
    }
    if ((!p.Wegpunkt && p.Entfernung < -2) || (p.Wegpunkt && p.Entfernung < -l)) {
      if (p.Art == VorschauGNT) GNTUebernommen = p.Geschw;
      else if (p.Art == VorschauSignal) SignalUebernommen = p.Geschw;
      else if (p.Art == VorschauStrecke) StreckeUebernommen = p.Geschw;
      continue;
    }
    if (p.Wegpunkt && p.Entfernung < 0) {
      if (p.Art == VorschauGNT) m1 = GeschwindigkeitMinimum(p.Geschw, GeschwindigkeitMinimum(m1, GNTUebernommen));
      else if (p.Art == VorschauSignal) m2 = GeschwindigkeitMinimum(p.Geschw, GeschwindigkeitMinimum(m2, SignalUebernommen));
      else if (p.Art == VorschauStrecke) m0 = GeschwindigkeitMinimum(p.Geschw, GeschwindigkeitMinimum(m0, StreckeUebernommen));
    }
    if (p.Wegpunkt && !p.Element && (p.Art == 2 || p.Art == 3) && v == 0 && p.Entfernung < 80) {
      continue;
    }
    if (p.Art == VorschauSignal && p.Element) {
      const TInfoEineRichtung* info = p.Element->InfoRichtung(p.Richtung);
      if (info && info->Signal) {
        const float alt = p.Geschw;
        p.Geschw = info->Signal->Geschwindigkeit();
        float wert = 0;
        std::string text;
        if (alt == 0 && p.Geschw != 0 && Zug && Ereignis(p.Element, p.Richtung, EreignisBefehl, wert, text) &&
            (wert == 0 || wert > p.Entfernung)) {
          Zug->BefehlErteilen(0, text);
        }
      }
    }
    if (p.Art == VorschauPZB && p.Element) {
      // A magnet follows its signal both ways: off, it asks for nothing; on
      // again (its signal fell to stop ahead of the train), its speed counts.
      float wert = 0;
      std::string text;
      p.Geschw = Ereignis(p.Element, p.Richtung, 500, wert, text) ? PZBGeschw - 1 : -1;
    }
    if (behalten != i) Punkte[behalten] = std::move(p);
    ++behalten;
  }
  Punkte.erase(Punkte.begin() + static_cast<std::ptrdiff_t>(behalten), Punkte.end());
  GNTGrenze = m1 != -1 ? m1 : GNTUebernommen;
  if (m2 == -2) SignalGrenze = SignalUebernommen;
  else if (m2 != 0) SignalGrenze = m2;
  if (m0 >= 0) StreckenGrenze = m0;
  else if (m0 == -1 && StreckeUebernommen >= 0) StreckenGrenze = StreckeUebernommen;
}

void TStreckenvorschau::Grenzgeschwindigkeiten(float& gnt, float& signal, float& strecke) const {
  gnt = GNTGrenze;
  signal = SignalGrenze;
  strecke = StreckenGrenze;
}

void TStreckenvorschau::GeschwindigkeitBegrenzen(float v) { Beschraenkung = GeschwindigkeitMinimum(v, Beschraenkung); }

void TStreckenvorschau::SignalgeschwindigkeitAufheben() { SignalGrenze = SignalUebernommen = -1; }

void TStreckenvorschau::AnforderungFreigeben(float verzoegerung) {
  if (Sperren > 0) --Sperren;
  if (!FSperrPunkte.empty()) FSperrPunkte.erase(FSperrPunkte.begin());
  Verzoegerung = std::max(verzoegerung, Verzoegerung);
}

void TStreckenvorschau::PunktHinzufuegen(uint8_t art, bool wegpunkt, const std::string& zusatz, const std::string& name,
                                         TStreckenelement* element, bool richtung, float geschw, bool passiert,
                                         float entfernung) {
  Punkte.push_back({art, entfernung, wegpunkt, passiert, element, richtung, name, zusatz, geschw});
}

void TStreckenvorschau::PunktVormerken(uint8_t art, bool wegpunkt, const std::string& zusatz, const std::string& name,
                                       TStreckenelement* element, bool richtung, float geschw, bool passiert,
                                       float entfernung) {
  Vormerkungen.push_back({art, entfernung, wegpunkt, passiert, element, richtung, name, zusatz, geschw});
}

void TStreckenvorschau::LZBEndeEinfuegen() {
  PunktVormerken(VorschauLZB, true, "", "", nullptr, true, LZBEnde, false, Abtastweite + 150);
}

TVorschaupunktEintrag* TStreckenvorschau::NaechsterPunkt(uint32_t arten) {
  while (Cursor >= 0 && static_cast<size_t>(Cursor) < Punkte.size()) {
    TVorschaupunktEintrag& p = Punkte[static_cast<size_t>(Cursor++)];
    if (p.Art < 32 && (arten & (1u << p.Art))) return &p;
  }
  return nullptr;
}

TVorschaupunktEintrag* TStreckenvorschau::NaechstesSignal() {
  TVorschaupunktEintrag* best = nullptr;
  for (TVorschaupunktEintrag& p : Punkte) {
    if (p.Art != VorschauSignal || !p.Wegpunkt || !(p.Entfernung > 0 && p.Entfernung < 100000)) continue;
    if (!p.Element || !p.Element->InfoRichtung(p.Richtung)) continue;
    if (!best || p.Entfernung < best->Entfernung) best = &p;
  }
  return best;
}

float TStreckenvorschau::Signalgeschwindigkeit(const std::string& betriebsstelle) const {
  for (const TVorschaupunktEintrag& p : Punkte) {
    if (p.Art == VorschauSignal && p.Name == betriebsstelle && p.Geschw != -1) return p.Geschw;
  }
  return -1;
}

void TStreckenvorschau::BahnsteigEntfernen(const std::string& name) {
  std::erase_if(Punkte, [&name](const TVorschaupunktEintrag& p) {
    return (p.Art == VorschauBahnsteigLinks || p.Art == VorschauBahnsteigRechts) && p.Name == name;
  });
}

void TStreckenvorschau::BefehleEinblenden() {
  for (const TVorschaupunktEintrag& p : Punkte) {
    float wert = 0;
    std::string text;
    if (!p.Element || !Ereignis(p.Element, p.Richtung, EreignisBefehl, wert, text)) continue;
    // A value of 0 shows the order at any distance.
    if ((wert == 0 || p.Entfernung < wert) && Zug) Zug->BefehlErteilen(0, text);
  }
}

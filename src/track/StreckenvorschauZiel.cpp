// The look-ahead's governing target, the stop position at a platform, the
// driver hint and the diagnostic listing.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuRunden.h"
#include "track/Signal.h"
#include "track/Streckenvorschau.h"

namespace {

constexpr float Vorhalt = 19;  // metres before a point where its speed must be reached

bool IstBahnsteig(const TVorschaupunktEintrag& p) {
  return p.Art == VorschauBahnsteigLinks || p.Art == VorschauBahnsteigRechts;
}

// A distance point that asks for a speed: stop ahead, or another speed more
// than the lead ahead.
bool Zielpunkt(const TVorschaupunktEintrag& p) {
  // The value -1 asks for nothing. With the lead of 19 m, a 10 m/s point 15 m ahead is no longer a
  // target, while a stop 15 m ahead still is. Other negative speeds, such as the end of cab
  // signalling, can pass this test; Beschleunigung answers them with 1, so they never call for
  // braking.
  return p.Geschw != -1 && ((p.Entfernung > 0 && p.Geschw == 0) || (p.Entfernung - Vorhalt > 0 && p.Geschw != 0));
}

// Fixed notation with `stellen` decimals, right-aligned in `breite`, with
// a point whatever the locale.
std::string Fest(double v, int stellen, size_t breite = 0) {
  char puffer[64];
  const auto r = std::to_chars(puffer, puffer + sizeof puffer, v, std::chars_format::fixed, stellen);
  std::string t(puffer, r.ptr);
  // Text already wider than the column is kept whole, so a long number shifts its row instead of
  // losing digits.
  if (t.size() < breite) t.insert(0, breite - t.size(), ' ');
  return t;
}

std::string Ganz(double v) { return std::to_string(RundenGanz(v)); }

}  // namespace

// Constant acceleration that changes speed `v` to `vz` within `d` metres; for forward travel the
// terms reduce to (vz² - v²) / (2d). From 20 m/s to a stop in 200 m: dv = -20, quadrat = 200, so
// (200 - 400) / 200 = -1 m/s². A negative `vz` means no limit and gives 1, and a distance already
// used up gives -1, which also keeps the division away from zero.
float TStreckenvorschau::Beschleunigung(float vz, float v, float d) {
  if (vz < 0) return 1.0f;
  if (d <= 0) return -1.0f;
  const float dv = vz - v;
  const float quadrat = dv * dv / 2;
  return (v >= 0 ? quadrat + v * dv : -quadrat + v * dv) / d;
}

// The same for a point given in seconds: from 20 to 10 m/s in 20 s gives -0.5. Once the time has
// run out the result is 0, not -1 as for distances.
float TStreckenvorschau::BeschleunigungZeit(float vz, float v, float t) {
  if (vz < 0) return 1.0f;
  if (t <= 0) return 0;
  return (vz - v) / t;
}

// Searches for the demand that needs the lowest acceleration. The limits in force are compared
// first, then the points ahead; comparisons are strict, so on a tie the earlier one stays. The
// call is not a pure calculation: it requests signals, may store a stop point through Haltepunkt,
// may cut the list and the scan back to a stop signal, and uses up Beschraenkung.
void TStreckenvorschau::ZielBerechnen(float l, const std::string& halt, bool gnt, float aGrenze, float v) {
  ZielVerzoegerung = 1.0f;
  ZielGeschw = -1;
  // This value stays when a limit already in force governs, because only a point replaces it.
  ZielEntfernung = Reichweite;
  const float vLim = GeschwindigkeitMinimum(SignalGrenze, Zugvmax);
  // A limit in force is approached over a nominal 100 m, capped at 1. At 20 m/s with a limit of 22
  // this gives (484 - 400) / 200 = 0.42; with a limit of 25 it would be 1.125 and becomes 1.
  ZielVerzoegerung = std::min(1.0f, Beschleunigung(vLim, v, 100));
  ZielGeschw = vLim;
  if (Beschraenkung != -1) {
    // The restriction is approached much harder, over 10 m and towards 1 m/s less than asked, so
    // braking continues even at exactly that speed: at 10 m/s with a restriction of 10 the result
    // is (81 - 100) / 20 = -0.95. The reported target speed is still the restriction itself.
    const float x = Beschraenkung == 0 ? -1.0f : Beschleunigung(Beschraenkung - 1, v, 10);
    if (x < ZielVerzoegerung) {
      ZielVerzoegerung = x;
      ZielGeschw = Beschraenkung;
    }
  }
  const float grenze = gnt ? GNTGrenze : StreckenGrenze;
  const float x = Beschleunigung(grenze, v, 100);
  if (x < ZielVerzoegerung) {
    ZielVerzoegerung = x;
    ZielGeschw = grenze;
  }
  for (size_t i = 0; i < Punkte.size(); ++i) {
    // The copy also stays valid when entries are erased further down, and the loop reads the size
    // anew on each pass because the list can grow or shrink.
    TVorschaupunktEintrag p = Punkte[i];  // Haltepunkt may add to the list
    bool kandidat = false;
    float xi = 0, vz = 0, di = 0;
    if (!p.Wegpunkt) {
      if (p.Entfernung > 0 || p.Geschw == 0) {
        kandidat = true;
        xi = BeschleunigungZeit(p.Geschw, v, p.Entfernung);
        vz = p.Geschw;
        // Time points store seconds, so the way is derived to keep ZielEntfernung in metres:
        // braking from 20 m/s to a stop in 10 s covers 100 m.
        di = WegInZeit(p.Geschw, v, p.Entfernung);
      }
    } else if (IstBahnsteig(p)) {
      // Platforms matter only when they carry the name of the next scheduled stop; others do not
      // slow the train.
      if (!halt.empty() && p.Name == halt) {
        kandidat = true;
        const float d = p.Geschw == BahnsteigHalt ? p.Entfernung : Haltepunkt(halt, l);
        xi = Beschleunigung(0, v, d);
        vz = 0;
        di = p.Entfernung;
      }
    } else if ((p.Art != VorschauStrecke || !gnt) && (p.Art != VorschauGNT || gnt) && Zielpunkt(p)) {
      // The request is repeated on each calculation while the point remains a target, and is left
      // out as long as a signal is being held back.
      if (p.Element && !GehaltenesSignal) {
        const TInfoEineRichtung* info = p.Element->InfoRichtung(p.Richtung);
        if (info && info->Signal) info->Signal->Anfordern();
      }
      kandidat = true;
      // For a stop within the last 19 m the remaining distance is zero or negative, and
      // Beschleunigung then returns the fixed -1.
      xi = Beschleunigung(p.Geschw, v, p.Entfernung - Vorhalt);
      vz = p.Geschw;
      di = p.Entfernung;
    }
    // A point takes over only when the braking it needs has reached `aGrenze`. With -0.5 and 20
    // m/s, a signal at stop 519 m ahead needs -0.4 and is ignored; at 419 m it needs -0.5 and
    // becomes the target.
    if (kandidat && xi < ZielVerzoegerung && xi <= aGrenze) {
      ZielVerzoegerung = xi;
      ZielGeschw = vz;
      ZielEntfernung = di;
    }
    // Beyond a signal that shows stop nothing counts yet: the scan goes on
    // from the signal once it clears. Only a signal still ahead on its
    // element can be such a place.
    if (p.Art == VorschauSignal && p.Wegpunkt && p.Geschw == 0 && p.Element && p.Entfernung > 0) {
      bool entfernt = false;
      // Only entries after `i` are erased, so the outer index stays correct. Time points and
      // train-protection magnets are kept.
      for (size_t j = i + 1; j < Punkte.size();) {
        const TVorschaupunktEintrag& q = Punkte[j];
        if (q.Wegpunkt && q.Entfernung > p.Entfernung && q.Art != VorschauPZB) {
          Punkte.erase(Punkte.begin() + static_cast<std::ptrdiff_t>(j));
          entfernt = true;
        } else {
          ++j;
        }
      }
      // The scan end goes back only if something was removed; the next scan can then find those
      // points again from the signal onwards.
      if (entfernt) {
        Abtastende = p.Element;
        AbtastendeRichtung = p.Richtung;
        Abtastweite = p.Entfernung;
      }
    }
  }
  // The restriction holds for one calculation and has to be set again before the next.
  Beschraenkung = -1;
}

// Finds where the head should stop: the further of the train centred on the middle and its tail at
// the start, but never past the end. With start 300, middle 400, end 500 and a 120 m train this is
// max(460, 420) = 460; a 250 m train gets max(525, 550), cut to 500. If only start or middle is
// known, that one decides, and an unknown platform gives 0.
float TStreckenvorschau::Haltepunkt(const std::string& name, float l) {
  bool a = false, m = false, e = false;
  float anfang = 0, mitte = 0, ende = 0;
  const TVorschaupunktEintrag* vorlage = nullptr;
  for (const TVorschaupunktEintrag& p : Punkte) {
    if (!IstBahnsteig(p) || p.Name != name) continue;
    vorlage = &p;
    // A stop position stored earlier wins over a new calculation, so `l` no longer matters from
    // then on.
    if (p.Geschw == BahnsteigHalt) return p.Entfernung;
    if (p.Geschw == BahnsteigAnfang) a = true, anfang = p.Entfernung;
    else if (p.Geschw == BahnsteigMitte) m = true, mitte = p.Entfernung;
    else if (p.Geschw == BahnsteigEnde) e = true, ende = p.Entfernung;
  }
  // Without start and middle the end is the only place known.
  float h = a || m ? std::max(m ? mitte + l / 2 : anfang + l, a ? anfang + l : mitte + l / 2) : (e ? ende : 0);
  if (e) h = std::min(h, ende);
  if (a && m && e && vorlage) {
    // The kind is copied out first because `vorlage` points into the list, which the call below
    // may reallocate. Storing happens only with all three marks known, so a stop worked out from
    // partial data is recalculated later.
    const uint8_t art = vorlage->Art;
    PunktHinzufuegen(art, true, "", name, nullptr, true, BahnsteigHalt, false, h);
  }
  return h;
}

std::string TStreckenvorschau::NaechstesSignalText() const {
  for (const TVorschaupunktEintrag& p : Punkte) {
    if (p.Art != VorschauSignal || !p.Element || p.Entfernung <= 0) continue;
    const TInfoEineRichtung* info = p.Element->InfoRichtung(p.Richtung);
    if (!info || !info->Signal) continue;
    return info->Signal->Bezeichnung() + " -> " + Fest(p.Entfernung, 6) + " m";
  }
  return {};
}

bool TStreckenvorschau::HaltzeigendesSignal(std::string& betriebsstelle, std::string& signalname,
                                            float& entfernung) const {
  // The answer comes from the scan end, not from the points, which fits ZielBerechnen setting the
  // scan end back to a signal at stop. In shunting a main signal there counts whatever its speed.
  const TSignal* s = HauptsignalAmAbtastende();
  if (s && (Art == 1 || s->Geschwindigkeit() == 0)) {
    betriebsstelle = s->NameBetriebsstelle;
    signalname = s->Signalname;
    entfernung = Abtastweite;
    return true;
  }
  betriebsstelle.clear();
  signalname.clear();
  entfernung = -1;
  return false;
}

// The sides are collected over all platforms in the list, not just the one returned, and can be
// true even when the result is false.
bool TStreckenvorschau::AktuellerBahnsteig(std::string& name, bool& links, bool& rechts) const {
  struct TBahnsteig {
    std::string Name;
    bool Anfang = false;
    float AnfangEntfernung = 0;
  };
  std::vector<TBahnsteig> liste;
  links = rechts = false;
  for (const TVorschaupunktEintrag& p : Punkte) {
    if (!IstBahnsteig(p)) continue;
    (p.Art == VorschauBahnsteigLinks ? links : rechts) = true;
    auto it = std::find_if(liste.begin(), liste.end(), [&p](const TBahnsteig& b) { return b.Name == p.Name; });
    if (it == liste.end()) it = liste.insert(liste.end(), {p.Name});
    if (p.Geschw == BahnsteigAnfang) {
      it->Anfang = true;
      it->AnfangEntfernung = p.Entfernung;
    }
  }
  // Reached: its start lies at or behind the head, or was passed and dropped.
  for (const TBahnsteig& b : liste) {
    if (!b.Anfang || b.AnfangEntfernung <= 0) {
      name = b.Name;
      return true;
    }
  }
  name.clear();
  return false;
}

std::string TStreckenvorschau::FahrhinweisText(const std::string& halt, float l) {
  // Braking is rated from the permitted speed, not the actual one, so the hint does not change
  // with how fast the train is running.
  const float vLim = GeschwindigkeitMinimum(SignalGrenze, Zugvmax);
  bool hinweis = false, zeit = false, haltGefunden = false;
  float aMin = 0, vHinweis = 0, wHinweis = 0, haltEntfernung = 0;
  for (size_t i = 0; i < Punkte.size(); ++i) {
    const TVorschaupunktEintrag p = Punkte[i];
    float a = 1;
    // Only the first matching point is used, so the stop position is determined once per text.
    if (p.Wegpunkt && IstBahnsteig(p) && !halt.empty() && p.Name == halt && !haltGefunden) {
      haltGefunden = true;
      haltEntfernung = p.Geschw == BahnsteigHalt ? p.Entfernung : Haltepunkt(halt, l);
    }
    if (p.Wegpunkt && p.Art != VorschauStrecke && Zielpunkt(p)) a = Beschleunigung(p.Geschw, vLim, p.Entfernung - Vorhalt);
    else if (!p.Wegpunkt && (p.Entfernung > 0 || p.Geschw == 0)) a = BeschleunigungZeit(p.Geschw, vLim, p.Entfernung);
    else continue;
    // Only points below the permitted speed give a negative value; the one needing the hardest
    // braking is shown.
    if (a < 0 && a < aMin) {
      aMin = a;
      hinweis = true;
      zeit = !p.Wegpunkt;
      vHinweis = p.Geschw;
      wHinweis = p.Entfernung;
    }
  }
  std::string text;
  if (haltGefunden) text = "  Halt in " + halt + " nach " + Ganz(haltEntfernung) + " m";
  else if (!halt.empty()) text = "  Nächster Halt: " + halt;
  if (hinweis) text += "   " + Ganz(vHinweis * 3.6) + " km/h nach " + Ganz(wHinweis) + (zeit ? " s" : " m");
  return text;
}

std::string TStreckenvorschau::Auflisten() const {
  // Indexed by the point kind, so the order must follow the enum; kind 3 has no word, and kinds
  // from 8 up print none.
  static const char* const ArtWoerter[] = {"Strecke ", "GNT ", "Signal ", "", "PZB ", "LZB", "Bahnsteig links",
                                           "Bahnsteig rechts"};
  std::string t = "GNT " + Fest(GNTGrenze * 3.6, 3) + " km/h, Signal " + Fest(SignalGrenze * 3.6, 3) +
                  " km/h, Strecke " + Fest(StreckenGrenze * 3.6, 3) + " km/h\r\n";
  t += "VorschauPkt.: " + std::to_string(Abtastende ? Abtastende->Nr : 0) + "\r\n";
  t += " |---Entf--|--Hsig--|--km/h--|-----\r\n";
  for (const TVorschaupunktEintrag& p : Punkte) {
    std::string nr = std::to_string(p.Element ? p.Element->Nr : 0);
    if (nr.size() < 6) nr.insert(0, 6 - nr.size(), ' ');
    // Speeds are converted to km/h without special treatment, so "no limit" (-1) appears as -3.6.
    t += std::string(p.Passiert ? "1" : "0") + "|" + Fest(p.Entfernung, 3, 8) + " | " + nr + " | " +
         Fest(p.Geschw * 3.6, 1, 6) + " |  " + (p.Art < 8 ? ArtWoerter[p.Art] : "") + " " + p.Name + ": " + p.Zusatz +
         "\r\n";
  }
  return t;
}

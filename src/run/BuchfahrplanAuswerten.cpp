// Building the booklet: one track element at a time in the direction of
// travel (speed changes, kilometres and kilometre jumps, names from
// booklet events and their tags, signal types, symbols), then finishing
// the rows and merging the timetable's times.
#include <algorithm>
#include <cmath>

#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "run/Buchfahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"

namespace {

constexpr int32_t kEreignisBuchfahrplan = 6;
// A kilometre difference above this many metres is a jump. Kilometres are
// singles: differences within a centimetre of the bound are rounding.
constexpr double kSprungMeter = 80.0;
constexpr double kSprungToleranz = 0.01;

std::string Getrimmt(const std::string& t) { return LeerzeichenEntfernen(t, false); }

// The nearest whole number of an event value, held to a byte.
uint8_t Wichtigkeit(float wert) {
  // The clamp has to come before the narrowing cast: 300 becomes 255, where the cast alone would
  // wrap to 44.
  return static_cast<uint8_t>(std::clamp<int64_t>(RundenGanz64(wert), 0, 255));
}

TFplEintrag_km* KmEintrag(TBuchfahrplanZeile& z, float km) {
  auto* e = z.Hinzufuegen<TFplEintrag_km>();
  e->km = km;
  return e;
}

TFplEintrag_km* VMaxEintrag(TBuchfahrplanZeile& z, float v, float km) {
  z.Hinzufuegen<TFplEintrag_sp>()->vMax = v;
  return KmEintrag(z, km);
}

// The standard symbols of events on an element, in the order they are added.
struct TStandardSymbol {
  int32_t ereignis;
  uint8_t symbol;
};
constexpr TStandardSymbol kSymbole[] = {{1003001, 5}, {3002, 6},     {41, 11},   {42, 12},
                                        {43, 13},     {44, 14},      {1000002, 15}, {2000, 19}};

}  // namespace

// Cuts the first pair of '@' and what lies between out of text and splits it at '='. "@sep=A@Bf"
// gives the key "sep", the value "A" and leaves "Bf"; a tag without '=' has an empty value. With
// fewer than two '@' it returns false and leaves text as it is. Each success shortens text by at
// least two characters, so a loop over it ends.
bool FplTagLesen(std::string& text, std::string& schluessel, std::string& wert) {
  schluessel.clear();
  wert.clear();
  const size_t a = text.find('@');
  if (a == std::string::npos) return false;
  const size_t b = text.find('@', a + 1);
  if (b == std::string::npos) return false;
  const std::string tag = Getrimmt(text.substr(a + 1, b - a - 1));
  text.erase(a, b - a + 1);
  const size_t gleich = tag.find('=');
  if (gleich == std::string::npos) {
    schluessel = tag;
  } else {
    schluessel = tag.substr(0, gleich);
    wert = Getrimmt(tag.substr(gleich + 1));
  }
  return true;
}

// The element must have an InfoRichtung for this direction, which ElementAuswerten checks before
// the call. behalten is only set here, never cleared, so the caller's own reason to keep the row
// survives.
void TBuchfahrplan::EreignisseAuswerten(const TStreckenelement& element, bool richtung, TBuchfahrplanZeile& zeile,
                                        bool& behalten) {
  const TInfoEineRichtung* info = element.InfoRichtung(richtung);
  bool keineSymbole = false;
  for (const TEreignis& er : info->Ereignisse) {
    if (er.Er != kEreignisBuchfahrplan) continue;
    std::string text = er.Beschr;
    // An event without text takes its name from the next signal. The element found is asked with
    // sr, the variable handed to the search, not with richtung.
    if (text.empty()) {
      bool sr = richtung, durchgehend = true;
      const TStreckenelement* s = element.NaechstesSignal(richtung, 2, sr, durchgehend);
      const TInfoEineRichtung* si = s ? s->InfoRichtung(sr) : nullptr;
      if (si && si->Signal) text = si->Signal->NameBetriebsstelle;
    } else {
      std::string schluessel, wert;
      // What is left after the last tag is the name: "@km@ @icon=3@ Adorf" sets OhneKm, adds
      // symbol 3 and names the row Adorf. A tag with an unknown key is cut out without effect.
      for (text = Getrimmt(text); FplTagLesen(text, schluessel, wert); text = Getrimmt(text)) {
        if (schluessel == "sep") {
          zeile.Hinzufuegen<TFplEintrag_NameRechtsbuendig>()->FplNameText = wert;
        } else if (schluessel == "km") {
          zeile.OhneKm = true;
        } else if (schluessel == "tunnel") {
          auto* t = zeile.Hinzufuegen<TFplEintrag_Tunnel>();
          t->FplNameText = wert;
          t->FplTunnelAnfang = true;
        } else if (schluessel == "tunnelende") {
          zeile.Hinzufuegen<TFplEintrag_Tunnel>();
        } else if (schluessel == "signal") {
          // Applied only in Abschliessen, where 0 removes the row's signal type and a positive
          // number replaces or adds it. The row has to last until then even if nothing else is
          // entered on it.
          zeile.SignaltypVorgabe = ReadInteger(wert);
          behalten = true;
        } else if (schluessel == "icon") {
          const int32_t n = ReadInteger(wert);
          // A symbol number is a byte; a larger one names no symbol.
          if (n >= 1 && n <= 255) {
            zeile.Hinzufuegen<TFplEintrag_Icon>()->FplIconNr = static_cast<uint8_t>(n);
          } else if (n < 1) {
            // Holds for the whole element, whichever of its events carries the tag, because the
            // standard symbols are added only after this loop.
            keineSymbole = true;
          }
        }
      }
    }
    if (!text.empty()) {
      auto* n = zeile.Hinzufuegen<TFplEintrag_Name>();
      n->FplNameText = text;
      n->FplWichtigkeit = Wichtigkeit(er.Wert);
    }
  }
  if (element.HatHsig(richtung, TypZugBit | TypLZBBit)) {
    const uint8_t typ = info->Signal->SignalTyp;
    if (typ >= 7 && typ <= 13) zeile.Hinzufuegen<TFplEintrag_Signaltyp>()->FplSignaltypNr = typ;
  }
  if (keineSymbole) return;
  for (const TStandardSymbol& s : kSymbole) {
    const bool da = std::any_of(info->Ereignisse.begin(), info->Ereignisse.end(), [&](const TEreignis& e) {
      return e.Er == s.ereignis && (s.ereignis != 2000 || e.Wert > 0);
    });
    if (da) zeile.Hinzufuegen<TFplEintrag_Icon>()->FplIconNr = s.symbol;
  }
}

// Builds one row for the element and keeps it only if it has an entry or a later element may still
// need it. Km, KmRichtung, LetzteVMax and the two remembered rows carry over from call to call, so
// elements must come in the order of travel. A skipped element still moves speed and kilometre on;
// only its row is dropped.
void TBuchfahrplan::ElementAuswerten(bool ueberspringen, const TStreckenelement* element, bool richtung,
                                     const std::string& fahrstrStrecke, float laufweg, uint8_t saegezahl,
                                     uint8_t rglGgl) {
  if (!element) return;
  auto zeile = std::make_unique<TBuchfahrplanZeile>();
  zeile->FplRglGgl = rglGgl;
  zeile->FplLaufweg = laufweg;
  zeile->FahrstrStrecke = fahrstrStrecke;
  bool kmEingetragen = false, behalten = false;
  const TInfoEineRichtung* info = element->InfoRichtung(richtung);
  // A speed entered before any kilometre was counted (the way's first
  // element) would carry km 0: it gets the kilometre where this element
  // begins once the kilometre below is known.
  TFplEintrag_km* kmUnbekannt = nullptr;

  // Permitted speed. A fall after a stretch without limit is entered where
  // that stretch began.
  if (info) {
    const float v = info->vMax;
    const bool ohneGrenze = v == -1.0f;
    if (!GeschwindigkeitGleich(v, LetzteVMax)) {
      if (!ohneGrenze) {
        // Km still stands at the beginning of this element. A lower speed, or one with no waiting
        // row, goes on this row; a higher one goes back to the row where the stretch without limit
        // began. With 80, then no limit from km 12.0, then 100, the 100 is entered at km 12.0.
        if (!AusstehendeZeile || GeschwindigkeitKleiner(v, LetzteVMax)) {
          TFplEintrag_km* k = VMaxEintrag(*zeile, v, Km);
          if (KmRichtung == 0) kmUnbekannt = k;
          kmEingetragen = true;
        } else {
          VMaxEintrag(*AusstehendeZeile, v, AusstehenderKm);
        }
        AusstehendeZeile = nullptr;
        AusstehenderKm = 0;
      } else if (!AusstehendeZeile) {
        // Only the first element of a stretch without limit is remembered. Its row must be kept
        // because of this pointer, which stays valid when the row's ownership moves into Zeilen.
        AusstehendeZeile = zeile.get();
        AusstehenderKm = Km;
        behalten = true;
      }
    }
    // With 80, no limit, 80 the waiting row is forgotten here without a speed entry, and
    // Abschliessen removes it if it holds nothing but a plain kilometre.
    if (!ohneGrenze) {
      LetzteVMax = v;
      AusstehendeZeile = nullptr;
      AusstehenderKm = 0;
    }
  }

  // Kilometre.
  const float l = element->Laenge() / 1000.0f;
  bool vorhanden = false, steigend = false;
  const float kmAnfang = element->Kilometrierung(richtung, 0, vorhanden, steigend);
  float p = element->Kilometrierung(richtung, element->Laenge(), vorhanden, steigend);
  // A start within about 10 metres of km 0 counts as no kilometre given: 0.009 * 50 = 0.45 rounds
  // to 0, while 0.02 * 50 = 1 does not.
  if (!vorhanden || RundenGanz(static_cast<double>(kmAnfang) * 50.0) == 0) {
    if (KmRichtung == 1) {
      p = Km + l;
    } else if (KmRichtung == -1) {
      p = Km - l;
    } else {
      bool gefunden = false, positiv = false;
      const float k = element->KilometrierungSuchen(richtung, 0, gefunden, positiv);
      if (gefunden) {
        p = Km = k;
        KmRichtung = positiv ? 1 : -1;
      }
    }
    // Counted kilometres are provisional until a given one comes. The first row of such a stretch
    // is remembered so that a jump found at its end can be entered where it began.
    if (!KmStartZeile) {
      KmStartZeile = zeile.get();
      KmStartWert = p;
      behalten = true;
    }
    Km = KmRichtung == 0 ? 0 : Km + static_cast<float>(KmRichtung) * l;
  } else {
    if (KmRichtung == 0) {
      Km = p;
      KmRichtung = steigend ? 1 : -1;
    } else {
      KmRichtung = steigend ? 1 : -1;
      Km += static_cast<float>(KmRichtung) * l;
    }
    if (std::fabs(static_cast<double>(Km) - p) * 1000.0 > kSprungMeter + kSprungToleranz) {
      if (KmStartZeile) {
        TFplEintrag_km* k = nullptr;
        for (const auto& e : KmStartZeile->Eintraege) {
          if ((k = dynamic_cast<TFplEintrag_km*>(e.get()))) break;
        }
        if (!k) k = KmEintrag(*KmStartZeile, 0);
        k->km = KmStartWert;
        // The given kilometre is counted back over the stretch: begun at 10.0, counted to 12.0 and
        // given as 52.0, the new kilometre is 52.0 - 2.0 = 50.0. The rows after it are then
        // adjusted, when rising with 52.0 - 12.0 = 40.0.
        k->FplkmNeu = p - (Km - KmStartWert);
        k->FplSprung = true;
        auto it = std::find_if(Zeilen.begin(), Zeilen.end(), [&](const auto& z) { return z.get() == KmStartZeile; });
        if (it != Zeilen.end()) ++it;
        for (; it != Zeilen.end(); ++it) {
          for (const auto& e : (*it)->Eintraege) {
            if (steigend) {
              e->KmVerschieben(false, p - Km);
            } else {
              e->KmVerschieben(true, p + Km);
            }
          }
        }
      } else {
        auto* k = KmEintrag(*zeile, Km);
        k->FplkmNeu = p;
        k->FplSprung = true;
      }
      kmEingetragen = true;
    }
    // Counting goes on from the given value, so differences below the jump bound do not add up.
    Km = p;
    KmStartZeile = nullptr;
    KmStartWert = 0;
  }
  // Km is at the end of the element by now; taking l back gives its beginning, when rising for
  // example 5.2 - 0.2 = 5.0.
  if (kmUnbekannt && KmRichtung != 0) kmUnbekannt->km = Km - static_cast<float>(KmRichtung) * l;

  if (info) EreignisseAuswerten(*element, richtung, *zeile, behalten);

  if (ueberspringen || (zeile->Eintraege.empty() && !behalten)) {
    // The row is destroyed on return, so no pointer to it may remain for a later element.
    if (KmStartZeile == zeile.get()) KmStartZeile = nullptr;
    if (AusstehendeZeile == zeile.get()) AusstehendeZeile = nullptr;
    return;
  }
  if (!kmEingetragen) KmEintrag(*zeile, p);
  if (saegezahl > 0) zeile->Hinzufuegen<TFplEintrag_Saegelinie>()->FplAnzahl = saegezahl;
  Zeilen.push_back(std::move(zeile));
}

// Belongs after the last element: rows are erased here, so the pointers to remembered rows are
// cleared first. A row with nothing but plain kilometres goes; a jump alone is enough to keep it.
void TBuchfahrplan::Abschliessen(const TBuchfahrplankopfDaten& kopf) {
  Kopf = kopf;
  AusstehendeZeile = KmStartZeile = nullptr;
  for (auto it = Zeilen.begin(); it != Zeilen.end();) {
    TBuchfahrplanZeile& z = **it;
    bool sprung = false, inhalt = false, signaltyp = false;
    for (auto e = z.Eintraege.begin(); e != z.Eintraege.end();) {
      if (auto* k = dynamic_cast<TFplEintrag_km*>(e->get())) {
        sprung = sprung || k->FplSprung;
      } else if (auto* s = dynamic_cast<TFplEintrag_Signaltyp*>(e->get())) {
        signaltyp = true;
        // 0 removes the type found on the track, a positive number overwrites it with its low
        // byte, and a negative one leaves it alone.
        if (z.SignaltypVorgabe == 0) {
          e = z.Eintraege.erase(e);
          continue;
        }
        if (z.SignaltypVorgabe > 0) s->FplSignaltypNr = static_cast<uint8_t>(z.SignaltypVorgabe & 0xFF);
        inhalt = true;
      } else {
        inhalt = true;
      }
      ++e;
    }
    if (!signaltyp && z.SignaltypVorgabe > 0) {
      z.Hinzufuegen<TFplEintrag_Signaltyp>()->FplSignaltypNr = static_cast<uint8_t>(z.SignaltypVorgabe & 0xFF);
      inhalt = true;
    }
    if (!inhalt && !sprung) {
      it = Zeilen.erase(it);
      continue;
    }
    if (sprung || z.OhneKm) {
      std::erase_if(z.Eintraege, [](const auto& e) {
        const auto* k = dynamic_cast<const TFplEintrag_km*>(e.get());
        return k && !k->FplSprung;
      });
    }
    ++it;
  }
  std::erase_if(Zeilen, [](const auto& z) { return z->Eintraege.empty(); });
}

// Matches timetable entries to rows by name, both in order. r is the row after the last match, so
// a place passed twice gets its times on its first and then its second row. An entry whose name is
// not found leaves r alone, and the next entry searches from the same row.
void TBuchfahrplan::FahrplanzeitenEinfuegen(const std::vector<std::unique_ptr<TStwFahrplanEintrag>>& fahrplan) {
  size_t r = 0;
  for (size_t i = 0; i < fahrplan.size() && r < Zeilen.size(); ++i) {
    const TStwFahrplanEintrag* e = fahrplan[i].get();
    if ((e->Ank == 0 || e->Abf == 0) && i + 1 < fahrplan.size()) {
      const TStwFahrplanEintrag* n = fahrplan[i + 1].get();
      // Of two neighbouring entries for one place, the first lacking a time and the second having
      // both, only the second is merged. Taken singly, the second would search further down and
      // could land on a later row of the same name.
      if (n->Betrst == e->Betrst && n->Ank != 0 && n->Abf != 0) {
        e = n;
        ++i;
      }
    }
    for (size_t j = r; j < Zeilen.size(); ++j) {
      if (Zeilen[j]->NameText() != e->Betrst) continue;
      if (e->Ank != 0) Zeilen[j]->Hinzufuegen<TFplEintrag_Ank>()->Zeit = e->Ank;
      if (e->Abf != 0) Zeilen[j]->Hinzufuegen<TFplEintrag_Abf>()->Zeit = e->Abf;
      r = j + 1;
      break;
    }
  }
}

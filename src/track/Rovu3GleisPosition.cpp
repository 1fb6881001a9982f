// Successors, switches, the walk, the arc point, the signal and kilometre
// searches along the linked network.
#include "track/Rovu3GleisPosition.h"

#include <cmath>

#include "platform/gfx/Math.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"

namespace {

void Zirkelbezug(const TStreckenelement* e) {
  StreckenMeldung("", "Rovu3Strecke.Zirkel", "Zirkelbezug - Abbruch an StreckenElement %d",
                  {std::to_string(e ? e->Nr : 0)}, 2);
}

// The successor of slot `slot` of `richtung`, without any check of the slot
// against the switch position.
TStreckenelement* Slot(const TStreckenelement* e, bool richtung, int32_t slot, bool& nachRichtung) {
  // Slots count from 1 while the table counts from 0, so slot 1 reads entry 0. A slot outside the
  // table gives null and leaves `nachRichtung` untouched.
  const auto& tabelle = e->Nachfolger(richtung);
  if (slot < 1 || static_cast<size_t>(slot) > tabelle.size()) return nullptr;
  // A set bit means the successor is entered against its normal direction. This is written even
  // when the table entry is null, so a caller that must keep its old value passes a copy, as
  // VorgaengerElement does.
  nachRichtung = !e->AnschlussBit(richtung, slot);
  return tabelle[static_cast<size_t>(slot) - 1];
}

}  // namespace

TStreckenelement* NachfolgerElement(const TStreckenelement* e, bool richtung, bool& nachRichtung) {
  nachRichtung = richtung;
  // The switch position is a one-based slot. 0 means that there is no way on, which is the normal
  // end of track and is not reported; a position outside the table is.
  const int32_t i = richtung ? e->AktivNorm : e->AktivGegen;
  if (i == 0) return nullptr;
  if (i < 0 || static_cast<size_t>(i) > e->Nachfolger(richtung).size()) {
    StreckenMeldung("", "Rovu3StreckenElement.Weiche",
                    "Unlogische Weichenstellung - Nachfolger existiert nicht (Str.-Nr. %d, Weichenstellung %d)",
                    {std::to_string(e->Nr), std::to_string(i)}, 2);
    return nullptr;
  }
  return Slot(e, richtung, i, nachRichtung);
}

TStreckenelement* VorgaengerElement(const TStreckenelement* e, bool richtung, bool& nachRichtung) {
  // Travel in `richtung` enters at the side where travel in the opposite direction would leave, so
  // the predecessor is the active successor of the opposite direction. At a trailing switch this
  // is the branch it is set for, not necessarily the one the caller came from. An unusable
  // position gives null without a message.
  const int32_t i = richtung ? e->AktivGegen : e->AktivNorm;
  bool r = nachRichtung;
  TStreckenelement* v = Slot(e, !richtung, i, r);
  if (v) nachRichtung = r;
  return v;
}

int32_t AnzahlNachfolger(const TStreckenelement* e, bool richtung) {
  return static_cast<int32_t>(e->Nachfolger(richtung).size());
}

bool TStreckenelement::AnschlussBit(bool richtung, int32_t slot) const {
  // Eight bits per direction: successors beyond the eighth have none.
  if (slot < 1 || slot > 8) return false;
  // Bits 0 to 7 belong to the normal direction and bits 8 to 15 to the opposite one: slot 3 is bit
  // 2 or bit 10.
  return (Anschluss >> (richtung ? slot - 1 : slot + 7)) & 1u;
}

void TStreckenelement::AnschlussBitSetzen(bool richtung, int32_t slot, bool gesetzt) {
  // A slot beyond the eighth is silently ignored. AnschlussBit then reads false for it, so such a
  // successor is always entered in its normal direction.
  if (slot < 1 || slot > 8) return;
  const uint16_t bit = static_cast<uint16_t>(1u << (richtung ? slot - 1 : slot + 7));
  Anschluss = gesetzt ? static_cast<uint16_t>(Anschluss | bit) : static_cast<uint16_t>(Anschluss & ~bit);
}

int8_t TStreckenelement::Weichenlage(bool richtung) const {
  return static_cast<int8_t>(richtung ? AktivNorm : AktivGegen);
}

// Sets the position of one direction, then brings a route signal on it and a coupled switch into
// line. Slot 0 is accepted and leaves the direction without a successor. With `ablehnen`, an
// element with fewer than two successors is refused, and a refusal changes nothing.
uint32_t TStreckenelement::WeicheStellen(int32_t slot, int32_t tiefe, bool richtung, bool ablehnen, bool still) {
  const int32_t anzahl = AnzahlNachfolger(this, richtung);
  if ((ablehnen && anzahl <= 1) || slot > anzahl || slot < 0) {
    if (!still) {
      StreckenMeldung("", "Rovu3StreckenElement.Weiche",
                      "Unlogische Weichenstellung - Nachfolger existiert nicht (Str.-Nr. %d, Weichenstellung %d)",
                      {std::to_string(Nr), std::to_string(slot)}, 2);
    }
    return platform::kFail;
  }
  (richtung ? AktivNorm : AktivGegen) = slot;
  TInfoEineRichtung* info = InfoRichtung(richtung, false);
  // The signal's row follows the one-based slot, counted from 0: slot 2 selects row 1.
  if (info && info->Signal && info->Signal->IstHsig(TypFahrwegBit)) info->Signal->ZeileStellen(slot - 1);
  // Only the switch set first passes the position on. The coupled one is called with depth 1 and
  // stops here, so two switches that name each other do not call each other forever.
  if (tiefe == 0 && info && info->KoppelWeicheNr != 0) {
    TStreckenelement* koppel = Strecke ? Strecke->Element(info->KoppelWeicheNr) : nullptr;
    if (koppel) {
      // The result of the coupled switch is dropped: if it refuses, this one stays set and still
      // reports success.
      koppel->WeicheStellen(slot, tiefe + 1, info->KoppelWeicheNorm, ablehnen, still);
    } else if (richtung) {
      StreckenMeldung("", "", "Element %d verweist auf Koppelweiche an Element %d, welches nicht existiert",
                      {std::to_string(Nr), std::to_string(info->KoppelWeicheNr)}, 3);
    }
  }
  return XMLErgebnisOK;
}

// Walks along the current switch positions, starting with this element itself, until one has a
// matching signal in the direction of travel. At the end of the track it returns null;
// `signalRichtung` is then still written, but not when the walk is aborted as a loop.
TStreckenelement* TStreckenelement::NaechstesSignal(bool richtung, int32_t typ, bool& signalRichtung,
                                                    bool& durchgehend) const {
  durchgehend = true;
  const TStreckenelement* aktuell = this;
  bool r = richtung;
  int32_t schritte = 0;
  const uint32_t typen = (typ >= 0 && typ < 32) ? (1u << typ) : 0;
  bool gefunden = false;
  while (aktuell && !gefunden) {
    if (aktuell->HatHsig(r, typen)) {
      gefunden = true;
    } else {
      bool nr = r;
      TStreckenelement* naechstes = NachfolgerElement(aktuell, r, nr);
      if (naechstes) {
        bool vr = !nr;
        // Looks back from the next element: if its own switch leads elsewhere, the way is not set
        // through, for example at a trailing switch lying for the other branch. The walk goes on
        // and only the flag records it.
        if (VorgaengerElement(naechstes, nr, vr) != aktuell) durchgehend = false;
      }
      aktuell = naechstes;
      r = nr;
    }
    // Stops a walk around a ring without a matching signal. Running out of track exactly at the
    // limit is not a loop, hence the test of `aktuell`.
    if (++schritte > MaxSchritteAufStrecke && aktuell) {
      Zirkelbezug(aktuell);
      return nullptr;
    }
  }
  signalRichtung = r;
  return const_cast<TStreckenelement*>(aktuell);
}

TStreckenelement* TStreckenelement::FolgendesSignal(bool richtung, int32_t typ, bool& signalRichtung,
                                                    bool& durchgehend) const {
  // Steps to the successor first, so a signal on this element is not found again. Without a
  // successor, `signalRichtung` keeps the caller's value.
  bool nr = richtung;
  TStreckenelement* naechstes = NachfolgerElement(this, richtung, nr);
  if (!naechstes) {
    durchgehend = false;
    return nullptr;
  }
  return naechstes->NaechstesSignal(nr, typ, signalRichtung, durchgehend);
}

// The stored kilometre holds at the start of the element, and `x` is the way in metres from there.
// With km 12.5 and x = 200 the result is 12.7 where kilometres rise and 12.3 where they fall. A
// stored 0 counts as no kilometre.
float TStreckenelement::Kilometrierung(bool richtung, float x, bool& vorhanden, bool& positiv) const {
  const TInfoEineRichtung* info = InfoRichtung(richtung);
  vorhanden = info && info->km != 0;
  positiv = info && info->pos;
  if (!vorhanden) return 0;
  return info->pos ? info->km + x / 1000.0f : info->km - x / 1000.0f;
}

float TStreckenelement::KilometrierungSuchen(bool richtung, float x, bool& gefunden, bool& positiv) const {
  gefunden = false;
  positiv = false;
  const TStreckenelement* e = this;
  bool r = richtung;
  float vorher = 0;  // lengths of the elements passed
  // A closed loop without any kilometre ends where it began.
  for (int32_t schritte = 0; e && schritte <= MaxSchritteAufStrecke; ++schritte) {
    const TInfoEineRichtung* info = e->InfoRichtung(r);
    if (info && info->km != 0) {
      // The way from the asked point to the start of the element found. With x = 30 and elements
      // of 100 m and 50 m passed, s is 120, so a rising km 5.0 gives 4.88. On the starting element
      // s is -x, which agrees with Kilometrierung.
      const float s = vorher - x;
      gefunden = true;
      positiv = info->pos;
      return info->pos ? info->km - s / 1000.0f : info->km + s / 1000.0f;
    }
    vorher += e->Laenge();
    bool nr = r;
    e = NachfolgerElement(e, r, nr);
    r = nr;
    // Passing the same element in the other direction is not yet a closed loop. A ring that does
    // not lead back to the start is ended by the step limit, without a message.
    if (e == this && r == richtung) break;
  }
  return 0;
}

void TStreckenelement::NachfolgerNrHinzufuegen(bool richtung, int32_t nr, bool gegenNorm) {
  if (!LadeInfo) LadeInfo.emplace();
  TNachfolgerLadeArray& liste = richtung ? LadeInfo->NachNorm : LadeInfo->NachGegen;
  size_t slot = 0;
  while (slot < liste.size() && liste[slot] != nr) ++slot;
  if (slot == liste.size()) liste.push_back(nr);
  if (gegenNorm) AnschlussBitSetzen(richtung, static_cast<int32_t>(slot) + 1, true);
  if (liste.size() > 1 && !FktBit1() && !FktBit2()) {
    StreckenMeldung("", "Rovu3StreckenElement.WeicheAusserhalbBausatz",
                    "Bei Element %d wurde eine Weichenfunktion außerhalb eines Bausatzes identifiziert",
                    {std::to_string(Nr)}, 2);
  }
}

void TStreckenelement::VerknuepfungSetzen(bool richtung, int32_t slot, TStreckenelement* element) {
  if (slot < 1) return;
  auto& tabelle = Nachfolger(richtung);
  if (tabelle.size() < static_cast<size_t>(slot)) tabelle.resize(static_cast<size_t>(slot), nullptr);
  tabelle[static_cast<size_t>(slot) - 1] = element;
  // Linking the first slot makes it the active one; with position 0, walks would end here.
  if (slot == 1) (richtung ? AktivNorm : AktivGegen) = 1;
}

// Uses up the distance element by element, measured along the chords. From 20 m into a 100 m
// element, moving 100 m uses the remaining 80 m and ends 20 m into the next.
TGleisPosition GleisPositionVerschieben(const TGleisPosition& start, bool richtung, float distanz,
                                        bool* streckenende) {
  if (streckenende) *streckenende = false;
  // Also refuses NaN and infinity: neither can be walked.
  if (!(distanz > 0) || !std::isfinite(distanz) || !start.Element) return start;
  TStreckenelement* e = start.Element;
  bool r = richtung;
  platform::gfx::Vector3 punkt = start.Punkt;
  for (int32_t schritte = 0;; ++schritte) {
    const platform::gfx::Vector3& ende = e->EndPunkt(r);
    const float rest = platform::gfx::length(ende - punkt);
    // A distance that ends exactly at the element's end is not settled here but at the start of
    // the successor; without a successor it counts as the end of the track.
    if (rest > distanz && rest > 0) {
      const platform::gfx::Vector3& anfang = e->AnfangsPunkt(r);
      const float l = e->Laenge();
      // The share of the chord counted from its start: with 80 m left of 100 and 30 to go, t = 1 -
      // 50/100 = 0.5. Interpolating between the end points keeps the result on the chord over many
      // small moves.
      const float t = l > 0 ? 1.0f - (rest - distanz) / l : 1.0f;
      return {anfang + (ende - anfang) * t, e, r};
    }
    if (schritte >= MaxSchritteAufStrecke) {
      Zirkelbezug(e);
      if (streckenende) *streckenende = true;
      return start;
    }
    bool nr = r;
    TStreckenelement* naechstes = NachfolgerElement(e, r, nr);
    distanz -= rest;
    if (!naechstes) {
      if (streckenende) *streckenende = true;
      return start;
    }
    e = naechstes;
    r = nr;
    // Goes on from the successor's own start point, so a gap between the two elements costs no
    // distance.
    punkt = e->AnfangsPunkt(r);
  }
}

platform::gfx::Vector3 GleisPositionBogenpunkt(const TGleisPosition& position) {
  const TStreckenelement* e = position.Element;
  if (!e) return position.Punkt;
  const bool d = position.Richtung;
  const platform::gfx::Vector3& a = e->AnfangsPunkt(d);
  const platform::gfx::Vector3& b = e->EndPunkt(d);
  const float l = e->Laenge();
  // An element without length has no arc (and the formula would divide by 0).
  if (l <= 0) return a;
  const float k = e->Kruemmung(d);
  // Straight elements, and curves with a radius of 10 m or less, keep the chord point.
  if (k == 0 || std::fabs(k) >= 0.1f) return position.Punkt;
  const float s = platform::gfx::length(position.Punkt - a);
  const float r = std::fabs(1.0f / k);
  // The height of the arc above the middle of the chord. For k = 0.002 and l = 100, r is 500 and h
  // about 2.5 m.
  const float h = r - r * std::cos(l / r / 2.0f);
  // A half sine stands in for the arc: 0 at both ends, so neighbouring elements still meet, and h
  // in the middle. With h = 2.5 the offset at a quarter of the length is about 1.77 m.
  const float versatz = std::sin(s / l * PiSingle) * h;
  // The sign of the curvature picks the side. As this vector is vertical, the offset is horizontal
  // and the height stays that of the chord.
  const platform::gfx::Vector3 oben{0, 0, k > 0 ? 1.0f : -1.0f};
  const platform::gfx::Vector3 n = platform::gfx::normalize(platform::gfx::cross(b - a, oben));
  return position.Punkt + n * versatz;
}

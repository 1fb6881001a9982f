// Head and tail moving along the track, and what they hand on as they pass:
// track events, signals, the timetable position and the interlocking's
// registers.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "sound/RovuAllgSound.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

// Numbers above the mark belong to the tail: 1000009 waits for the tail, 27 acts at the head, and
// the mark itself fits neither.
constexpr int32_t KeinEndeMarke = 1000000;
constexpr float FahrtAufSichtGeschwindigkeit = 11.111111f;  // 40 km/h

// Which end acts on an event: below the mark the head, above it the tail.
bool FuerEnde(int32_t nr, bool alsSpitze, bool alsSchluss) {
  return (alsSpitze && nr < KeinEndeMarke) || (alsSchluss && nr > KeinEndeMarke);
}

}  // namespace

// Moves one end by s metres, backwards if s is negative; going forward, ElementVerlassen runs for
// each element crossed. Only the head updates Km. If the track ends or the step count runs out,
// position and ergebnis both go back to the start and the result is false.
bool TZug::PositionBewegen(TGleisPosition& position, bool alsSpitze, TGleisPosition& ergebnis, bool alsSchluss,
                           float s) {
  ergebnis = position;
  if (s == 0 || !position.Element || !std::isfinite(s)) return true;
  const TGleisPosition anfang = position;
  const bool rueckwaerts = s < 0;
  float rest = std::fabs(s);
  TGleisPosition& p = position;
  for (int32_t schritte = 0; schritte <= MaxSchritteAufStrecke; ++schritte) {
    TStreckenelement* el = p.Element;
    // This is the direction of walking, while p.Richtung is the way the end faces. Backing up they
    // are opposite, so the facing is derived back from the walk after each element.
    const bool e = rueckwaerts ? !p.Richtung : p.Richtung;
    const platform::gfx::Vector3& a = el->AnfangsPunkt(e);
    const platform::gfx::Vector3& b = el->EndPunkt(e);
    const float d = VektorAbstand(p.Punkt, b);
    if (d > rest) {
      // On an element of 100 m with 60 m left to its end and 20 m to go, t is 1 - 40/100 = 0.6, so
      // the point moves from 40 m to 60 m. A step that lands exactly on the end point passes on to
      // the next element instead.
      const float t = el->Laenge() > 0 ? 1.0f - (d - rest) / el->Laenge() : 1.0f;
      p.Punkt = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
      ergebnis = p;
      if (alsSpitze) {
        bool vorhanden = false, positiv = false;
        const float km =
            el->Kilometrierung(p.Richtung, VektorAbstand(el->AnfangsPunkt(p.Richtung), p.Punkt), vorhanden, positiv);
        if (vorhanden) {
          Km = km;
          KmSteigend = positiv;
        } else {
          // Without kilometrage on the element, Km is counted on from its last value by the whole
          // step. Falling kilometrage counts upwards while backing up, so s = -50 adds 0.05.
          Km += (KmSteigend != rueckwaerts ? 1.0f : -1.0f) * std::fabs(s) / 1000.0f;
        }
      }
      return true;
    }
    if (!rueckwaerts) ElementVerlassen(*el, e, alsSpitze, alsSchluss);
    rest -= d;
    bool neueRichtung = e;
    TStreckenelement* nach = NachfolgerElement(el, e, neueRichtung);
    if (!nach) break;
    p.Element = nach;
    p.Punkt = nach->AnfangsPunkt(neueRichtung);
    p.Richtung = rueckwaerts ? !neueRichtung : neueRichtung;
  }
  // End of the track: the end keeps where it stood at the start of the step.
  position = anfang;
  ergebnis = anfang;
  return false;
}

void TZug::ElementVerlassen(TStreckenelement& el, bool richtung, bool alsSpitze, bool alsSchluss) {
  TInfoEineRichtung* info = el.InfoRichtung(richtung, false);
  if (!info) return;
  // A copy: an event may end the run or change the signal's aspect.
  const TEreignisArray eigene = info->Ereignisse;
  for (const TEreignis& er : eigene) {
    if (FuerEnde(er.Er, alsSpitze, alsSchluss)) EreignisVerarbeiten(er);
  }
  if (alsSpitze && PlanhaltBedient) PlanhaltVerlassen(el, richtung, info->Signal.get());
  if (TSignal* sig = info->Signal.get()) {
    if (alsSpitze && sig->IstHsig(TypZugBit | TypLZBBit)) {
      LetztesHsigBetrst = sig->NameBetriebsstelle;
      // Judged before the signal's own events run further down, as those may change its aspect.
      // Passing a later main signal whose speed is not 0 clears the note again.
      if (sig->Geschwindigkeit() == 0) {
        HaltUeberfahren = sig->Bezeichnung();
      } else {
        HaltUeberfahren.clear();
        HaltVorSignalGemeldet = false;
      }
      if (Fahrtenschreiber) {
        Fahrtenschreiber->EintragHinzufuegen(5, Zustand == ZugSpieler, Geschwindigkeit, StreckenGrenze(),
                                             SignalGrenze(), Zugsicherungsgeschwindigkeit, Weg, sig->Bezeichnung());
      }
      // The on-sight distance starts to count at a main signal. Event 17 among the element's own
      // events has run by now, so counting starts here; one among the signal's events comes after
      // this and waits for the next main signal.
      FahrtAufSichtWarten = false;
    }
    if (alsSchluss) FahrplanWeiterschalten(sig);
    TEreignisArray aktuelle;
    sig->AktuelleEreignisse(aktuelle);
    for (const TEreignis& er : aktuelle) {
      if (FuerEnde(er.Er, alsSpitze, alsSchluss)) EreignisVerarbeiten(er);
    }
  }
  if (TRegister* reg = info->Register) {
    // A register goes from reserved to occupied under the head and from occupied to left under the
    // tail. A tail passing one that is not marked occupied changes nothing.
    if (alsSpitze && reg->Zustand == RegisterReserviert) {
      reg->Zustand = RegisterBefahren;
      reg->Zug = this;
    } else if (alsSchluss && reg->Zustand == RegisterBefahren) {
      reg->Zustand = RegisterVerlassen;
    }
  }
}

float TZug::SignalGrenze() const { return Vorschau ? Vorschau->SignalGrenze : -1; }
float TZug::StreckenGrenze() const { return Vorschau ? Vorschau->StreckenGrenze : -1; }

void TZug::ZugBewegen(float s) {
  // The leading end moves first; when it runs out of track the other one
  // stays too, so the train keeps its length.
  StreckenendeErreicht = false;
  const auto bewegen = [&](std::unique_ptr<TGleisPosition>& ende, bool alsSpitze) {
    if (!ende || StreckenendeErreicht) return;
    TGleisPosition neu;
    if (!PositionBewegen(*ende, alsSpitze, neu, !alsSpitze, s)) StreckenendeErreicht = true;
    *ende = neu;
  };
  // Going forward this moves Spitze, then Schluss; backing up, Schluss, then Spitze. The flag
  // follows the end and not the order, so Spitze acts as the head either way.
  bewegen(s >= 0 ? Spitze : Schluss, s >= 0);
  bewegen(s >= 0 ? Schluss : Spitze, s < 0);
  if (StreckenendeErreicht) {
    // Neither end may go on; the train stands at the end of the track.
    if (!StreckenendeGemeldet) {
      MeldungAusgeben(Dateiname(), "Zug " + Zugname() + " hat das Streckenende erreicht und hält", 2);
      StreckenendeGemeldet = true;
    }
    StreckenendeAngefahren = true;
    Geschwindigkeit = 0;
    Beschleunigung = 0;
    return;
  }
  StreckenendeGemeldet = false;
  Weg += s;
  if (FahrtAufSichtRest > 0) {
    if (!FahrtAufSichtWarten) {
      // The step is signed, so backing up lengthens the remaining distance again. The speed limit
      // below also holds while the train still waits for the main signal, not only while the
      // distance runs down.
      FahrtAufSichtRest -= s;
      if (FahrtAufSichtRest <= 0) {
        FahrtAufSichtRest = -1;
        if (Fahrtenschreiber) Fahrtenschreiber->TextEintragHinzufuegen(7, "");
      }
    }
    if (Vorschau) Vorschau->GeschwindigkeitBegrenzen(FahrtAufSichtGeschw);
  }
  if (Zustand == ZugSpieler || Zustand == ZugNah) FahrzeugePlatzieren(s);
}

void TZug::FahrzeugePlatzieren(float s) {
  (void)s;
  if (!Schluss) return;
  TGleisPosition hinten = *Schluss;
  // Placed from the tail forwards, each vehicle's front being the rear of the one ahead. Lengths
  // of 20 m and 26 m put the last vehicle at 0 to 20 m and the one ahead at 20 to 46 m. An entry
  // without a vehicle takes up no length.
  for (auto it = Zusammenstellung.rbegin(); it != Zusammenstellung.rend(); ++it) {
    TFahrzeug* fz = (*it)->Fahrzeug.get();
    if (!fz) continue;
    const TGleisPosition vorne = GleisPositionVerschieben(hinten, hinten.Richtung, fz->Laenge());
    fz->FahrzeugPositionieren(vorne, hinten, Beschleunigung, Geschwindigkeit);
    fz->AnimationenSetzen();
    hinten = vorne;
  }
}

void TZug::EreignisVerarbeiten(const TEreignis& er) {
  switch (er.Er) {
    case 13:
      if (Vorschau) Vorschau->AnforderungFreigeben(er.Wert);
      return;
    case 15:
      HaltBearbeiten();
      return;
    case 16:
      FahrtBeenden();
      return;
    default:
      break;
  }
  // These events need a steering vehicle and are dropped without one. Event 31 is split by its
  // value: 1 to 3 go to the vehicle here, while 0 is a track sound further down, for the player's
  // train only.
  const bool fuerFuehrerstand = er.Er == 500 || er.Er == 1000 || er.Er == 2000 || er.Er == 1003001 ||
                                er.Er == 3002 || (er.Er >= 3050 && er.Er <= 3054) || er.Er == 27 ||
                                er.Er == 1000027 || er.Er == 17 || (er.Er == 31 && er.Wert >= 1 && er.Wert <= 3) ||
                                er.Er == 32;
  if (fuerFuehrerstand) {
    TFahrzeug* fz = SteuerndesFahrzeug();
    if (!fz) {
      KeinSteuerndesFzgMelden();
      return;
    }
    TZugFuehrerstand* fs = Fuehrerstand();
    switch (er.Er) {
      case 1000:
      case 2000:
        // The event's value is in km/h and the train's speed in m/s: with 90, the cab gets the
        // event only above 25 m/s.
        if (fs && Geschwindigkeit > er.Wert / 3.6f) fs->EreignisVerarbeiten(er);
        break;
      case 27:
      case 1000027:
        BahnuebergangStellen(er);
        break;
      case 17:
        FahrtAufSichtRest = er.Wert;
        FahrtAufSichtGeschw = FahrtAufSichtGeschwindigkeit;
        FahrtAufSichtWarten = true;
        if (Fahrtenschreiber) Fahrtenschreiber->TextEintragHinzufuegen(6, "");
        break;
      case 31: {
        const int w = static_cast<int>(std::lround(er.Wert));
        if (w == 1) fz->Schienenstoss = 1;
        else if (w == 2) fz->Stahlbruecke = 1;
        else if (w == 3) fz->Steinbruecke = 1;
        break;
      }
      case 32:
        if (er.Wert == 0) BefehlErteilen(0, er.Beschr);
        break;
      default:
        if (fs) fs->EreignisVerarbeiten(er);
        break;
    }
    return;
  }
  if (Spielerzug && er.Er == 31 && er.Wert == 0) {
    StreckensoundAbspielen(er.Beschr);
    return;
  }
  if (Spielerzug && er.Er == 33 && Programmfunktion) {
    const int w = static_cast<int>(std::lround(er.Wert));
    if (w == 1 || w == 2) Programmfunktion(w);
    return;
  }
  if (er.Er == 1000009 || er.Er == 1000012) {
    FahrplanWeiterschalten(nullptr);
  } else if (er.Er == 1000002) {
    if (Vorschau) Vorschau->SignalgeschwindigkeitAufheben();
  }
}

void TZug::StreckensoundAbspielen(const std::string& datei) {
  TSoundVerwaltungDienste* v = SoundVerwaltungDienste();
  if (!v || datei.empty()) return;
  TSounddaten d;
  d.Datei.Dateiname = datei;
  d.Lautstaerke = 1.0f;
  // Played once in 2D, and freed by the manager when it has stopped.
  d.FreigabeNachStopp = true;
  const int32_t index = v->SoundErzeugen(d);
  if (index >= 0) v->Abspielen(index);
}

void TZug::BahnuebergangStellen(const TEreignis& er) {
  if (!Strecke || !Strecke->ReferenzVerwaltung) return;
  // The event's text and rounded value name a reference point, which leads to an element and to
  // the signal there. If any link is missing, nothing is set. Event 27 then sets the row
  // ZeileSuchen finds, and 1000027 sets row -1.
  const TReferenzPkt* r =
      Strecke->ReferenzVerwaltung->Suchen(er.Beschr, static_cast<int32_t>(std::lround(er.Wert)));
  if (!r) return;
  TStreckenelement* el = Strecke->Element(r->StrElement);
  TInfoEineRichtung* info = el ? el->InfoRichtung(r->StrNorm, false) : nullptr;
  TSignal* sig = info ? info->Signal.get() : nullptr;
  if (!sig) return;
  if (er.Er == 27) sig->ZeileStellen(sig->ZeileSuchen(1, false, -1, false, ""));
  else sig->ZeileStellen(-1);
}

void TZug::FahrplanWeiterschalten(TSignal* signal) {
  TStwFahrplanEintrag* e = AktuellerFplHalt();
  bool passt = false;
  if (signal) {
    passt = e && e->Betrst == signal->NameBetriebsstelle && e->SignalGehoertDazu(signal->Signalname);
  } else if (Schluss && Schluss->Element) {
    // Without the check for an empty NaechsterHalt, an element with an empty platform name would
    // count as the stop.
    passt = !NaechsterHalt.empty() && Schluss->Element->Bahnsteigname(Schluss->Richtung) == NaechsterHalt;
  }
  if (passt) NaechsterPlanhalt();
}

// ElementVerlassen calls this for the head once the stop has been served, so the timetable moves
// on before the tail has left. When the tail passes the same signal later, it is compared with the
// next stop instead.
void TZug::PlanhaltVerlassen(const TStreckenelement& el, bool richtung, const TSignal* signal) {
  const TStwFahrplanEintrag* e = AktuellerFplHalt();
  const TInfoEineRichtung* info = el.InfoRichtung(richtung);
  const bool bahnsteigende = info && std::any_of(info->Ereignisse.begin(), info->Ereignisse.end(), [](const TEreignis& er) {
    return er.Er == 1000009 || er.Er == 1000012;
  });
  const bool verlassen = (bahnsteigende && !NaechsterHalt.empty() && el.Bahnsteigname(richtung) == NaechsterHalt) ||
                         (signal && e && e->Betrst == signal->NameBetriebsstelle && e->SignalGehoertDazu(signal->Signalname));
  if (!verlassen) return;
  // A dwell left early is over: it belonged to this stop, not to the next.
  Haltezeit = 0;
  NaechsterPlanhalt();
}

// Entries with an Ank of 0 are passes and are skipped: from index 0, with entry 1 a pass and entry
// 2 a stop, HaltIndex becomes 2. If no stop is left, it ends on the last entry and NaechsterHalt
// stays empty.
void TZug::NaechsterPlanhalt() {
  PlanhaltBedient = false;
  NaechsterHalt.clear();
  const int32_t letzter = static_cast<int32_t>(Fahrplan.size()) - 1;
  while (HaltIndex < letzter) {
    ++HaltIndex;
    if (Fahrplan[static_cast<size_t>(HaltIndex)]->Ank != 0) {
      NaechsterHalt = Fahrplan[static_cast<size_t>(HaltIndex)]->Betrst;
      break;
    }
  }
}

platform::gfx::Vector3 TZug::KopfPosition() const { return Spitze ? Spitze->Punkt : platform::gfx::Vector3{}; }

float TZug::KopfRichtung() const {
  if (!Spitze || !Spitze->Element) return 0;
  const float w = Spitze->Element->Richtungswinkel();
  // A head facing against the element gets half a turn added, in radians; the sum is not brought
  // back into a fixed range.
  return Spitze->Richtung ? w : w + std::numbers::pi_v<float>;
}

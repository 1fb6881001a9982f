/*
 * Turns keys, mouse and input events into switch changes, camera moves and cab input for the
 * player's train. Key presses only set flags; once per frame EingabenVerarbeiten hands out the
 * events, turns the outside camera, empties the event list and then lets the flags act. Taking a
 * train releases the former one, fetches the cab, chooses the view and leaves a mark that
 * FuehrerstandInitialisieren works off once. Clock, sound and camera are reached through Zentrale
 * and tested on use, so the switches keep their state without them. Zuruecksetzen has to run
 * before the pause switch has any effect.
 */
#include "run/RovuSpielSteuerung.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuRunden.h"
#include "foundation/SimEinstellungen.h"
#include "platform/gfx/Math.h"
#include "sound/RovuSoundVerwaltung.h"
#include "run/FuehrerstandAnzeige.h"
#include "run/RovuNetzwerkBasis.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/Rovu3StreckenElement.h"
#include "vehicle/RovuFahrzeug.h"

namespace {


// Command groups and values of the input events the game control keeps.
constexpr uint8_t kProgrammsteuerung = 42;
constexpr uint8_t kFuehrerstandsSicht = 44;
constexpr uint8_t kSifa = 16;
constexpr uint8_t kFahrschalter = 1;

// Index of a key in the flag table; -1 for a key without effect.
int TastenIndex(uint16_t taste) {
  if (taste == Taste::Esc) return TSpielSteuerung::TasteBeenden;
  // Relies on the slots for F1 to F9 lying in key order: F3 is 114, so 1 + (114 - 112) gives slot
  // 3, the autopilot. F10 has no slot and ends at -1.
  if (taste >= Taste::F1 && taste <= Taste::F9) return TSpielSteuerung::TasteZeitraffer + (taste - Taste::F1);
  if (taste == Taste::F11) return TSpielSteuerung::TasteAussenansicht;
  if (taste == Taste::F12) return TSpielSteuerung::TasteAussenansichtZwei;
  return -1;
}

}  // namespace

TRovuTimer* TSpielSteuerung::Uhr() const { return Zentrale ? Zentrale->Timer.get() : nullptr; }
TSoundVerwaltungBasis* TSpielSteuerung::Sound() const { return Zentrale ? Zentrale->SoundVerwaltung.get() : nullptr; }

void TSpielSteuerung::KameraSetzen(TRovu3DKamera* kamera) const {
  if (Zentrale) Zentrale->Kamera = kamera;
}

bool TSpielSteuerung::KeineFstGrafik() const {
  const TSimEinstellungen* se = SimEinstellungenJetzt();
  return se && se->KeineFstGrafik;
}

TSpielSteuerung::TSpielSteuerung() = default;

bool TSpielSteuerung::Schalten(bool& wert, uint8_t modus) const {
  if (modus == 255) wert = !wert;
  else if (modus == 0) wert = false;
  else if (modus == 1) wert = true;
  return wert;
}

// Acts on real changes only, so pausing twice stops the clock and the sounds once. In the state
// PauseAnfang neither branch matches, and every mode returns false until Zuruecksetzen has set
// PauseLaeuft.
bool TSpielSteuerung::PauseSchalten(uint8_t modus) {
  if (FPauseZustand == PauseAn && (modus == 255 || modus == 0)) {
    FPauseZustand = PauseLaeuft;
    if (TRovuTimer* t = Uhr()) t->Fortsetzen();
    if (TSoundVerwaltungBasis* s = Sound()) s->AlleFortsetzen();
  } else if (FPauseZustand == PauseLaeuft && (modus == 255 || modus == 1)) {
    FPauseZustand = PauseAn;
    if (TRovuTimer* t = Uhr()) t->Anhalten();
    if (TSoundVerwaltungBasis* s = Sound()) s->AllePausieren();
  }
  return FPauseZustand == PauseAn;
}

bool TSpielSteuerung::ZeitrafferSchalten(uint8_t modus) {
  const bool vorher = Zeitraffer;
  Schalten(Zeitraffer, modus);
  // The clock is touched only when the state changed; a mere query leaves its speed alone.
  if (Zeitraffer != vorher) {
    if (TRovuTimer* t = Uhr()) t->ZeitrafferSetzen(Zeitraffer ? Zeitrafferfaktor : 1);
  }
  return Zeitraffer;
}

bool TSpielSteuerung::ZeitsprungSchalten(uint8_t modus) {
  const bool vorher = Zeitsprung;
  Schalten(Zeitsprung, modus);
  if (Zeitsprung != vorher) {
    if (TSoundVerwaltungBasis* s = Sound()) Zeitsprung ? s->AllePausieren() : s->AlleFortsetzen();
  }
  // Unlike the sounds, the clock is told the state on every call, also when nothing changed.
  if (TRovuTimer* t = Uhr()) t->ZeitsprungSetzen(Zeitsprung);
  return Zeitsprung;
}

bool TSpielSteuerung::SchummelinfoSchalten(uint8_t modus) { return Schalten(Schummelinfo, modus); }

bool TSpielSteuerung::AutopilotSchalten() {
  if (!FSpielerzug) return false;
  const bool an = FSpielerzug->AutopilotSetzen(2);
  if (!an) {
    // With the autopilot off, sounds and inputs start from their basic state. The cast also yields
    // null for a missing sound manager or another implementation, and the reset is then skipped.
    if (auto* s = dynamic_cast<TSoundVerwaltung*>(Sound())) s->AlleZuruecksetzen();
    if (Eingabe) Eingabe->GrundzustandAlle();
  }
  return an;
}

bool TSpielSteuerung::FstAnzeigeSetzen(bool an) {
  FFstAnzeige = an;
  NeuAnordnen = true;
  return true;
}

// Cab and train are only dropped here; unlike in SpielerzugAbgeben, no call goes to the old
// objects. The flags are reset even when there is no clock.
void TSpielSteuerung::Zuruecksetzen(double anfangszeit, bool fortsetzen) {
  FFuehrerstand = nullptr;
  FSpielerzug = nullptr;
  FPauseZustand = PauseLaeuft;
  Beenden = false;
  // Keys typed while no run was going (into the message list) are not acted on.
  Tasten.fill(false);
  if (!fortsetzen) Zeitraffer = false;
  Zeitsprung = false;
  TRovuTimer* t = Uhr();
  if (!t) return;
  t->ZeitrafferSetzen(Zeitraffer ? Zeitrafferfaktor : 1);
  // A continued run restarts the clock at its own simulated time, so that no time is lost or
  // repeated.
  t->Starten(fortsetzen ? t->Simzeit() : anfangszeit);
}

void TSpielSteuerung::BeendenAnfordern() {
  Beenden = true;
  if (TRovuTimer* t = Uhr()) t->Beenden();
}

// The :: selects the free function; the bare name would find this member, which takes no argument.
TFuehrerstandAnzeige* TSpielSteuerung::FuehrerstandAnzeige() const { return ::FuehrerstandAnzeige(FFuehrerstand); }

uint32_t TSpielSteuerung::FuehrerstandFreigeben() {
  if (Zentrale && Zentrale->ObjektListe) Zentrale->ObjektListe->Zuruecksetzen();
  if (FFuehrerstand) {
    // Must come before FFuehrerstand is cleared, because the display is derived from that pointer.
    if (TFuehrerstandAnzeige* a = FuehrerstandAnzeige()) a->Deaktivieren();
    FstInitialisierenOffen = true;
    FFuehrerstand = nullptr;
  }
  KameraSetzen(nullptr);
  return 0;
}

// Can be called without a train or cab, since each step tests its pointer. The display is
// deactivated while FFuehrerstand still leads to it.
void TSpielSteuerung::SpielerzugAbgeben() {
  if (TFuehrerstandAnzeige* a = FuehrerstandAnzeige()) a->Deaktivieren();
  FFuehrerstand = nullptr;
  if (FSpielerzug) FSpielerzug->SpielerAbgabe();
  FSpielerzug = nullptr;
}

// Taking the same train again does not release it first, but fetches its cab anew. Null releases
// the present train and leaves no cab.
void TSpielSteuerung::ZugUebernehmen(TZug* zug) {
  if (zug != FSpielerzug) SpielerzugAbgeben();
  FSpielerzug = zug;
  FFuehrerstand = zug ? zug->SpielerUebernahme() : nullptr;
  if (Netzwerk) Netzwerk->AllesSenden();
  // Mode 0 returns 0 even when only a track point is possible, so the mark is set here each time;
  // it then waits until there is a cab.
  if (StandortSetzen(0, 0, TStandort{}) == 0) FstInitialisierenOffen = true;
}

uint32_t TSpielSteuerung::StandortSetzen(uint8_t modus, int32_t art, const TStandort& standort) {
  uint32_t ergebnis = 0;
  // The track point is the fallback: a branch below replaces it only once it has a camera. The
  // height returns to 4.0 in every mode, while the angle is kept.
  FAnsichtsart = AnsichtGleispunkt;
  Aussenhoehe = 4.0f;
  if (modus == 0) {
    TRovu3DKamera* kamera = FFuehrerstand && FSpielerzug ? FSpielerzug->KameraBerechnen(0, 0, 0, 0) : nullptr;
    if (kamera) {
      KameraSetzen(kamera);
      FAnsichtsart = AnsichtFuehrerstand;
      NeuAnordnen = true;
    } else {
      // No cab view yet: a point over the train's placement, looking along it.
      const TReferenzPkt* ref = FSpielerzug ? FSpielerzug->Aufgleisreferenz.get() : nullptr;
      // The train's own route goes before the one set for the run.
      TStrecke* strecke = FSpielerzug && FSpielerzug->Strecke ? FSpielerzug->Strecke : Strecke;
      TStreckenelement* el = ref && strecke ? strecke->Element(ref->StrElement) : nullptr;
      if (el) {
        float h = el->Richtungswinkel();
        // A train placed against the element's direction looks the other way, hence half a turn.
        if (!ref->StrNorm) h += std::numbers::pi_v<float>;
        const platform::gfx::Vector3 p = el->AnfangsPunkt(ref->StrNorm);
        TStandort s;
        // Eye, target and up are all points, the last one 10 above the eye. With p at (100, 200,
        // 5) and h = 0 the eye is at (100, 200, 15), the target at (110, 200, 15) and up at (100,
        // 200, 25).
        s.p = {p.x, p.y, p.z + 10};
        s.lookat = {p.x + 10 * std::cos(h), p.y + 10 * std::sin(h), p.z + 10};
        s.up = {p.x, p.y, p.z + 20};
        KameraSetzen(strecke->KameraSetzen(s));
      }
    }
  } else if (modus == 1) {
    // A free view point gives up the player's train, even if the route then supplies no camera.
    SpielerzugAbgeben();
    TRovu3DKamera* kamera = Strecke ? Strecke->KameraSetzen(standort) : nullptr;
    KameraSetzen(kamera);
    FAnsichtsart = kamera ? AnsichtStandort : AnsichtGleispunkt;
    FSpielerzug = nullptr;
  } else if (modus == 2 && FSpielerzug) {
    // Angle and height are passed as whole ten-thousandths: the height 4.0 becomes 40000.
    TRovu3DKamera* kamera = FSpielerzug->KameraBerechnen(static_cast<uint8_t>(art), RundenGanz(Aussenwinkel * 10000.0),
                                                          0, RundenGanz(Aussenhoehe * 10000.0));
    KameraSetzen(kamera);
    FAnsichtsart = kamera ? AnsichtAussen : AnsichtGleispunkt;
    Kameraart = art;
  } else {
    // Reached by an unknown mode and by mode 2 without a train; the player's train is given up as
    // well.
    SpielerzugAbgeben();
    ergebnis = platform::kFail;
  }
  if (Zentrale && Zentrale->Kamera) {
    TRovu3DKamera* k = Zentrale->Kamera;
    // Computed at once, so the view fits the camera now in place; a camera without a frame uses
    // the identity matrix.
    k->ViewMatrixBerechnen(k->Frame() ? k->Frame()->WeltMatrix() : platform::gfx::identityMatrix());
  }
  return ergebnis;
}

uint32_t TSpielSteuerung::FuehrerstandInitialisieren() {
  TFuehrerstandAnzeige* a = FuehrerstandAnzeige();
  // Without a cab the mark stays set, so the work is done on a later call.
  if (!FstInitialisierenOffen || !FFuehrerstand) return 0;
  if (a) a->Aktivieren();
  if (FSpielerzug) {
    if (TFahrzeug* fz = FSpielerzug->SteuerndesFahrzeug()) fz->KameraSetzen();
  }
  FstInitialisierenOffen = false;
  if (a) {
    // This size holds when there are no display settings to ask.
    int32_t breite = 1024, hoehe = 768;
    if (Zentrale && Zentrale->Einstellungen) Zentrale->Einstellungen->Bildgroesse(breite, hoehe);
    const std::array<int32_t, 4> bereich = a->Grafikbereich();
    a->Anordnen(SimEinstellungenJetzt() ? SimEinstellungenJetzt()->Skalierungsmodus : 0, breite, hoehe, bereich[2], bereich[3]);
  }
  if (TSimEinstellungen* se = SimEinstellungenJetzt()) se->AutostartStarten();
  return 0;
}

void TSpielSteuerung::PhysikGroessenBerechnen() {
  if (FSpielerzug) FSpielerzug->PhysikGroessenBerechnen(Physik);
}

// Points into Physik, so the values are those of the last PhysikGroessenBerechnen and change with
// the next one.
const float* TSpielSteuerung::PhysikGroessen() const {
  return FSpielerzug && FSpielerzug->SteuerndesFahrzeug() ? Physik.data() : nullptr;
}

// The caller must make sure that there is a player's train; it is not tested here.
void TSpielSteuerung::KameraAussenBerechnen() {
  TRovu3DKamera* kamera = FSpielerzug->KameraBerechnen(static_cast<uint8_t>(Kameraart),
                                                      RundenGanz(Aussenwinkel * 10000.0), 0,
                                                      RundenGanz(Aussenhoehe * 10000.0));
  KameraSetzen(kamera);
  FAnsichtsart = kamera ? AnsichtAussen : AnsichtGleispunkt;
}

void TSpielSteuerung::EingabenVerarbeiten() {
  // Without a cab the events are not looked at, only dropped at the end.
  if (Eingabe && FFuehrerstand) {
    TFuehrerstandAnzeige* a = FuehrerstandAnzeige();
    // A handler may append events (the cab's own); walk by index.
    TZustandEingabe& eingaben = Eingabe->FrameEingaben();
    for (size_t i = 0; i < eingaben.size(); ++i) {
      // Copied, because an event appended by a handler may move the stored ones.
      const TEingabeEreignis e = eingaben[i];
      if (e.Tastaturzuordnung == kProgrammsteuerung) {
        if (e.Wert == 1) BeendenAnfordern();
      } else if (e.Tastaturzuordnung == kFuehrerstandsSicht) {
        TFahrzeug* fz = FSpielerzug ? FSpielerzug->SteuerndesFahrzeug() : nullptr;
        if (!fz) continue;
        if (TFuehrerstandAnzeige* fa = ::FuehrerstandAnzeige(fz->Fuehrerstand.get())) {
          switch (e.TstKommando) {
            case 81: fa->AnsichtWechseln(1); break;
            case 83: fa->AnsichtWechseln(2); break;
            case 85: fa->AnsichtWechseln(3); break;
            case 87: fa->AnsichtWechseln(4); break;
            default: break;
          }
        }
        // Done for every command of this group, also for one that selects no view.
        fz->KameraSetzen();
        NeuAnordnen = true;
      } else if (a) {
        a->EingabeVerteilen(e.Tastaturzuordnung, e.Aktion, e.Wert, e.TstKommando);
      }
    }
  }
  if (DrehungX != 0 || DrehungY != 0) {
    const float dt = Uhr() ? static_cast<float>(Uhr()->Framezeit()) : 0.0f;
    // The drag sets a turning rate, scaled by the frame time: at a frame time of 0.02, rates of
    // 0.5 add 0.001 to the angle and 0.1 to the height. The height stops at 0.
    Aussenwinkel += dt * DrehungX / 10;
    Aussenhoehe = std::max(0.0f, Aussenhoehe + dt * DrehungY * 10);
    if (FAnsichtsart == AnsichtAussen && FSpielerzug) KameraAussenBerechnen();
  }
  // Emptied before the keys act, so events already handled are gone when a view change runs
  // loading frames.
  if (Eingabe) Eingabe->FrameEingaben().clear();
  TastenAuswerten();
}

// A key pressed twice before the next evaluation counts once, since it only sets its flag.
void TSpielSteuerung::TasteGedrueckt(uint16_t taste) {
  const int i = TastenIndex(taste);
  if (i >= 0) Tasten[static_cast<size_t>(i)] = true;
}

void TSpielSteuerung::TastenAuswerten() {
  // The flags are taken before anything acts: a view change runs loading
  // frames, which evaluate the keys again, and must not find its key there.
  const auto tasten = Tasten;
  Tasten.fill(false);
  const bool aufgegleist = FSpielerzug && FSpielerzug->Aufgegleist();
  const auto gedrueckt = [&](TastenPlatz i) { return tasten[i]; };
  if (gedrueckt(TasteBeenden)) {
    // Only Esc empties the file; an end requested by an input event keeps it.
    Zugdatei.clear();
    BeendenAnfordern();
  }
  if (gedrueckt(TasteZeitraffer)) ZeitrafferSchalten(255);
  if (gedrueckt(TastePause)) PauseSchalten(255);
  if (gedrueckt(TasteAutopilot)) AutopilotSchalten();
  if (gedrueckt(TasteZeitsprung)) ZeitsprungSchalten(255);
  if (gedrueckt(TasteFstAnzeige)) FstAnzeigeSetzen(!FFstAnzeige);
  if (gedrueckt(TasteMenue) && Menue) Menue();
  if (gedrueckt(TasteZugdatenfenster) && ZugdatenfensterSchalten) ZugdatenfensterSchalten();
  if (gedrueckt(TasteSchummelinfo)) SchummelinfoSchalten(255);
  // The view keys are tested in the order F9, F11, F12, so with several pressed in one frame the
  // last one decides. They need a train that is placed on the track.
  if (gedrueckt(TasteFuehrerstand) && aufgegleist) {
    if (Standort) Standort(0, 0, FSpielerzug);
    FstAnzeigeSetzen(!KeineFstGrafik());
  }
  if (gedrueckt(TasteAussenansicht) && aufgegleist) {
    if (Standort) Standort(2, 1, FSpielerzug);
    FstAnzeigeSetzen(false);
  }
  if (gedrueckt(TasteAussenansichtZwei) && aufgegleist) {
    if (Standort) Standort(2, 2, FSpielerzug);
    FstAnzeigeSetzen(false);
  }
}

void TSpielSteuerung::Maustaste(uint32_t position, bool links, bool gedrueckt) {
  if (FAnsichtsart == AnsichtFuehrerstand) {
    if (TFuehrerstandAnzeige* a = FuehrerstandAnzeige()) a->MausEingabe(PositionX(position), PositionY(position), links, gedrueckt);
  } else if (FAnsichtsart == AnsichtAussen && links) {
    if (gedrueckt) {
      // A new press stops the turning, which otherwise goes on after the button is released.
      DrehungX = DrehungY = 0;
      ZiehenX = PositionX(position);
      ZiehenY = PositionY(position);
    }
    Ziehen = gedrueckt;
  }
}

void TSpielSteuerung::MausBewegt(uint32_t position) {
  if (!Ziehen) return;
  // A drag of 500 pixels gives the rate 1: from x = 300 to 550 it is 0.5. The y rate is negated
  // because window y grows downwards, so dragging up raises the camera.
  DrehungX = static_cast<float>(PositionX(position) - ZiehenX) / 500.0f;
  DrehungY = -static_cast<float>(PositionY(position) - ZiehenY) / 500.0f;
}

// Press and release each add an event; its group is one that EingabenVerarbeiten passes on to the
// cab.
void TSpielSteuerung::MittlereMaustaste(bool losgelassen) {
  if (!Eingabe) return;
  TEingabeEreignis e;
  e.Tastaturzuordnung = kSifa;
  e.Aktion = losgelassen ? 2 : 1;
  e.TstKommando = losgelassen ? 54 : 53;
  Eingabe->EingabeHinzufuegen(e);
}

void TSpielSteuerung::Mausrad(int16_t drehung) {
  if (!Eingabe) return;
  TEingabeEreignis e;
  e.Tastaturzuordnung = kFahrschalter;
  // Only the sign counts: a turn of 360 gives one step just as 120 does.
  e.Aktion = drehung > 0 ? AktionAuf : AktionAb;
  e.TstKommando = drehung > 0 ? 1 : 3;
  Eingabe->EingabeHinzufuegen(e);
}

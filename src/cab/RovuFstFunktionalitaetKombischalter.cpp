/*
 * Runs a lever whose notches each write a set of functions into the control record. The notches
 * come from the cab file, a copy or a proposal. Keys and mouse buttons only book a time for a move
 * of one notch, and BediendatenSchreiben carries out the due move in the step and then writes the
 * notch reached; axis and state commands set the position directly. Koppeln must first turn the
 * partner names of the notches into pointers, otherwise no coupling acts. Coupled controllers then
 * change each other's position and lock flag.
 */
#include "cab/RovuFstFunktionalitaetKombischalter.h"

#include <algorithm>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuEingabeEreignis.h"
#include "cab/RovuMelderBasis.h"
#include "foundation/RovuKombischalterFunktionen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuXML.h"
#include "foundation/RovuXMLIntern.h"

namespace {

// Command values that bring a lever back to its middle notch.
constexpr uint8_t kFahrschalterNull = 5;
constexpr uint8_t kDynBremseNull = 10;
constexpr uint8_t kAFBNull = 15;
constexpr uint8_t kGangNull = 22;
// The speed-control switch's commands on the same group.
constexpr uint8_t kAFBEinAusDownFstFunktionalitaetKombischalter = 16;
constexpr uint8_t kAFBEinAusUpFstFunktionalitaetKombischalter = 17;

// FstJetzt counts in days while lock times are in seconds: a lock of 2 s is 2/86400 of a day.
constexpr double kSekundeFstFunktionalitaetKombischalter = 1.0 / 86400.0;

// The place in this table is the value of Koppelart, both for reading and writing, so the order
// must match the constants.
constexpr const char* kKoppelarten[] = {"Koppelart_Nichts", "Koppelart_Mitnehmen", "Koppelart_Verriegeln"};

void Melden(const char* schluessel, const char* muster, std::initializer_list<std::string_view> werte,
            uint8_t schwere) {
  MeldungAusgeben("", TextFormatieren(RovuXMLIntern::Text(schluessel, muster), werte), schwere);
}

// A value of the cab file the controller cannot take, and what it takes instead.
void Ablehnen(const char* schluessel, const char* muster, std::string_view wert, const std::string& stattdessen) {
  XMLWertAblehnen(TextFormatieren(RovuXMLIntern::Text(schluessel, muster), {wert}) + "; " + stattdessen);
}

}  // namespace

// ---- assignment ----

bool TKombiSchalterRastenBelegung::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "Funktion") {
      const int32_t code = ReadInteger(item.Wert);
      // The code indexes the 80-row function table: anything else is no code.
      if (code < 0 || code >= static_cast<int32_t>(KombischalterFunktionen.size())) {
        Ablehnen("RovuFstFunktionalitaetKombiRasteBelegung.ParserRastenbelegung",
                 "Unbekannte Kombischalter-Funktion \"%s\"", item.Wert, "es gilt 0");
        Funktion = 0;
      } else {
        Funktion = static_cast<uint8_t>(code);
      }
      return true;
    }
    if (item.Name == "Parameter") {
      Parameter = ReadSingle(item.Wert);
      return true;
    }
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TKombiSchalterRastenBelegung::Schreiben(void* daten) {
  SchreibeInteger("Funktion", Funktion);
  SchreibeSingle("Parameter", Parameter);
  return TRovuXMLObjekt::Schreiben(daten);
}

// ---- notch ----

bool TKombiSchalterRaste::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "Belegung") {
      auto b = std::make_unique<TKombiSchalterRastenBelegung>();
      b->LadenEingebettet(this, daten);
      // Assignments keep the order of the file, and BediendatenSchreiben applies them in that
      // order.
      Belegungen.push_back(std::move(b));
      return true;
    }
    if (item.Name == "Koppelung") {
      KnotenLesen(daten, [this](const TParse& p, void*) {
        if (IstKnoten(p)) return false;
        if (p.Name == "NameGekoppelterSchalter") {
          Koppelung.NameGekoppelterSchalter = p.Wert;
        } else if (p.Name == "RastenNummer") {
          Koppelung.RastenNummer = ReadInteger(p.Wert);
        } else if (p.Name == "Koppelart") {
          // Reset first, so that an unknown text leaves the notch without a coupling rather than
          // with an earlier one.
          Koppelung.Koppelart = KoppelartNichts;
          bool bekannt = false;
          for (uint8_t i = 0; i < 3; ++i) {
            if (p.Wert == kKoppelarten[i]) {
              Koppelung.Koppelart = i;
              bekannt = true;
            }
          }
          if (!bekannt) {
            Ablehnen("RovuFstFunktionalitaetKombiRaste.ParserKoppelFunktion", "Unbekannte Koppelungsfunktion \"%s\"",
                     p.Wert, "es gilt \"Koppelart_Nichts\"");
          }
        } else {
          return false;
        }
        return true;
      });
      return true;
    }
  } else if (item.Name == "SperrZeit") {
    SperrZeit = ReadSingle(item.Wert);
    return true;
  } else if (item.Name == "SperreRauf") {
    SperreRauf = ReadBoolean(item.Wert, SperreRauf);
    return true;
  } else if (item.Name == "SperreRunter") {
    SperreRunter = ReadBoolean(item.Wert, SperreRunter);
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TKombiSchalterRaste::Schreiben(void* daten) {
  SchreibeBoolean("SperreRauf", SperreRauf);
  SchreibeBoolean("SperreRunter", SperreRunter);
  SchreibeSingle("SperrZeit", SperrZeit);
  bool kinder = TRovuXMLObjekt::Schreiben(daten);
  for (const auto& b : Belegungen) {
    b->SpeichernEingebettet("Belegung", this, daten);
    kinder = true;
  }
  // Without a coupling kind nothing is written, so a partner name or notch number entered alone
  // does not reach the file.
  if (Koppelung.Koppelart != KoppelartNichts) {
    KnotenSchreiben("Koppelung", daten, [this](void*) {
      SchreibeString("NameGekoppelterSchalter", Koppelung.NameGekoppelterSchalter);
      SchreibeInteger("RastenNummer", Koppelung.RastenNummer);
      SchreibeString("Koppelart", Koppelung.Koppelart < 3 ? kKoppelarten[Koppelung.Koppelart] : kKoppelarten[0]);
      return false;
    });
    kinder = true;
  }
  return kinder;
}

void TKombiSchalterRaste::BelegungHinzufuegen(uint8_t funktion, float parameter) {
  auto b = std::make_unique<TKombiSchalterRastenBelegung>();
  b->Funktion = funktion;
  b->Parameter = parameter;
  Belegungen.push_back(std::move(b));
}

std::unique_ptr<TKombiSchalterRaste> TKombiSchalterRaste::Kopie() const {
  auto r = std::make_unique<TKombiSchalterRaste>();
  for (const auto& b : Belegungen) r->BelegungHinzufuegen(b->Funktion, b->Parameter);
  // Copies the pointer to the partner as well, without owning it: the copied notch acts on the
  // same controller as the source until Koppeln binds another.
  r->Koppelung = Koppelung;
  r->SperrZeit = SperrZeit;
  r->SperreRauf = SperreRauf;
  r->SperreRunter = SperreRunter;
  return r;
}

// ---- controller ----

TFstFunktionKombischalter::TFstFunktionKombischalter() {
  Name = "Kombischalter";
  Bildindex = 7;
  Anzahl = 0;
}

TFstFunktionKombischalter::~TFstFunktionKombischalter() = default;

void TFstFunktionKombischalter::RasteHinzufuegen(std::unique_ptr<TKombiSchalterRaste> raste) {
  Rasten.push_back(std::move(raste));
  // Anzahl mirrors the number of notches. Code that changes Rasten without this method has to
  // update it itself, as Zuweisen does.
  Anzahl = static_cast<int32_t>(Rasten.size());
}

bool TFstFunktionKombischalter::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "Raste") {
      auto r = std::make_unique<TKombiSchalterRaste>();
      r->LadenEingebettet(this, daten);
      RasteHinzufuegen(std::move(r));
      return true;
    }
  } else if (item.Name == "FedertOben") {
    FedertOben = ReadBoolean(item.Wert, FedertOben);
    return true;
  } else if (item.Name == "FedertUnten") {
    FedertUnten = ReadBoolean(item.Wert, FedertUnten);
    return true;
  } else if (item.Name == "Mittelposition") {
    Mittelposition = ReadInteger(item.Wert);
    return true;
  } else if (item.Name == "Startposition") {
    Startposition = ReadInteger(item.Wert);
    // The notches may not have been read yet, so the value cannot be limited here. Code that
    // indexes Rasten with Position therefore checks GueltigePosition first.
    Position = Startposition;
    return true;
  }
  return TFstFunktionSchalter::Lesen(item, daten);
}

bool TFstFunktionKombischalter::Schreiben(void* daten) {
  SchreibeBoolean("FedertUnten", FedertUnten);
  SchreibeBoolean("FedertOben", FedertOben);
  SchreibeInteger("Startposition", Startposition);
  SchreibeInteger("Mittelposition", Mittelposition);
  bool kinder = TFstFunktionSchalter::Schreiben(daten);
  for (const auto& r : Rasten) {
    r->SpeichernEingebettet("Raste", this, daten);
    kinder = true;
  }
  return kinder;
}

void TFstFunktionKombischalter::Grundstellung() {
  SchalterGrundstellung();
  // Set directly, not notch by notch as in RasteWaehlen. A lock demanded by the start notch is
  // applied by the next BediendatenSchreiben, provided this lever is not locked itself.
  Position = Startposition;
  Anzeigen();
}

// Moves the lever to the lowest notch that carries `funktion`; if notches 2 and 5 both do, 2 is
// the goal. False means no notch carries it. True does not promise arrival, since a locked lever
// stops short.
bool TFstFunktionKombischalter::RasteWaehlen(uint8_t funktion) {
  int32_t ziel = -1;
  for (size_t i = 0; i < Rasten.size() && ziel < 0; ++i) {
    for (const auto& b : Rasten[i]->Belegungen) {
      if (b->Funktion == funktion) ziel = static_cast<int32_t>(i);
    }
  }
  if (ziel < 0) return false;
  // The loop indexes Rasten with Position, so a position out of range is limited first. There is
  // at least one notch here, because the goal was found.
  if (!GueltigePosition()) PositionBegrenztSetzen(Position);
  // Notch by notch as the step moves it, so that every coupling acts as for a
  // driver's move: a controller that the notch left locked is free again, one
  // taken along moves along, and the notch reached locks what it locks. A
  // lever another controller locks stays where it is.
  while (Position != ziel && !Verriegelt) {
    // The coupling of the notch being left, taken before Position changes. The reference stays
    // valid because the list of notches is not altered during the walk.
    const TKoppelung& k = Rasten[static_cast<size_t>(Position)]->Koppelung;
    const bool auf = ziel > Position;
    bool mitnehmen = false;
    if (k.Schalter) {
      k.Schalter->Verriegelt = false;
      // The partner is only taken along while it stands at the notch number named in the coupling;
      // anywhere else it stays.
      mitnehmen = k.Koppelart == KoppelartMitnehmen && k.Schalter->Position == k.RastenNummer;
    }
    // From notch 4 to goal 1 the loop runs three times, and each notch left or reached applies its
    // own coupling.
    Position += auf ? 1 : -1;
    if (mitnehmen && auf) k.Schalter->Auf();
    if (mitnehmen && !auf) k.Schalter->Ab();
    const TKoppelung& neu = Rasten[static_cast<size_t>(Position)]->Koppelung;
    // The notch reached decides the lock both ways: any kind other than Verriegeln also releases
    // its partner.
    if (neu.Schalter) neu.Schalter->Verriegelt = neu.Koppelart == KoppelartVerriegeln;
  }
  Anzeigen();
  return true;
}

void TFstFunktionKombischalter::PositionBegrenztSetzen(int32_t n) {
  // Without notches there is no range to limit to: the lever stays.
  if (Rasten.empty()) return;
  // With five notches, 7 becomes 4 and -1 becomes 0. The lever jumps there, so the couplings of
  // the notches in between do not act.
  Position = std::clamp(n, 0, static_cast<int32_t>(Rasten.size()) - 1);
  Anzeigen();
}

void TFstFunktionKombischalter::Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) {
  if (gruppe != Tastaturzuordnung) return;
  if (kommando == kFahrschalterNull || kommando == kDynBremseNull || kommando == kAFBNull ||
      kommando == kGangNull) {
    // Next to the middle at once; the last notch into it runs through the
    // step like any move, with its coupling and detent sound.
    if (Position > Mittelposition) {
      // With the middle at 4 and the lever at 7, the lever is put on 5 and a downward move is
      // booked for now; the next step takes it to 4. The time is set directly, so a time lock of
      // the notch does not delay it.
      wert = Mittelposition + 1;
      AbZeit = FstJetzt();
    } else if (Position < Mittelposition) {
      wert = Mittelposition - 1;
      AufZeit = FstJetzt();
    } else {
      wert = Mittelposition;
    }
    // Whatever kind came with the command, the switch below now only sets the position.
    aktion = AktionZustand;
  }
  // These commands arrive on the same group but belong to another switch; without this exit their
  // key would also move the lever.
  if (kommando == kAFBEinAusDownFstFunktionalitaetKombischalter || kommando == kAFBEinAusUpFstFunktionalitaetKombischalter) return;
  switch (aktion) {
    case AktionAuf: AufVormerken(); break;
    case AktionAb: AbVormerken(); break;
    // The code following a press kind is its release. Both directions end in the same method,
    // which cancels whichever move is booked.
    case AktionAuf + 1:
    case AktionAb + 1: Loslassen(); break;
    case AktionZustand: PositionBegrenztSetzen(wert); break;
    case AktionAchse: {
      // The axis gives thousandths, and each side of the middle has its own travel. With 9 notches
      // and the middle at 3 there are 5 notches above and 3 below: 600 gives 3 + 3 = 6, and -1000
      // gives 3 - 3 = 0.
      const double anteil = wert / 1000.0;
      const int32_t weg = anteil > 0 ? static_cast<int32_t>(Rasten.size()) - Mittelposition - 1 : Mittelposition;
      PositionBegrenztSetzen(Mittelposition + RundenGanz(anteil * weg));
      break;
    }
    default: break;
  }
}

void TFstFunktionKombischalter::MelderEreignis(TInstrument* element, bool links, bool gedrueckt) {
  // A release counts wherever the pointer is, since it may have left the element while the button
  // was held. Only a press must hit this lever's element.
  if (!gedrueckt) {
    Loslassen();
  } else if (element && element == Element) {
    if (links) {
      AufVormerken();
    } else {
      AbVormerken();
    }
  }
}

void TFstFunktionKombischalter::AufVormerken() {
  // A move already booked keeps its time. Repeated press events would otherwise push a time lock
  // further and further away.
  if (AufZeit > 0 || !GueltigePosition()) return;
  const TKombiSchalterRaste& r = *Rasten[static_cast<size_t>(Position)];
  // The lock of the notch being left counts, not that of the one entered. Without SperreRauf the
  // move is due at once and is made in the next BediendatenSchreiben.
  AufZeit = FstJetzt() + (r.SperreRauf ? r.SperrZeit * kSekundeFstFunktionalitaetKombischalter : 0.0);
}

void TFstFunktionKombischalter::AbVormerken() {
  if (AbZeit > 0 || !GueltigePosition()) return;
  const TKombiSchalterRaste& r = *Rasten[static_cast<size_t>(Position)];
  AbZeit = FstJetzt() + (r.SperreRunter ? r.SperrZeit * kSekundeFstFunktionalitaetKombischalter : 0.0);
}

void TFstFunktionKombischalter::Loslassen() {
  const double jetzt = FstJetzt();
  auto abbrechen = [jetzt](double& zeit) {
    // Only a move whose lock has not yet run out brings the message; a due or missing one is
    // dropped silently.
    if (zeit > 0 && jetzt < zeit) {
      Melden("RovuFstFunktionalitaetKombischalter.Zeitsperre",
             "Diese Raste ist mit einer Zeitsperre versehen, bitte länger drücken", {}, 4);
    }
    zeit = 0;
  };
  abbrechen(AufZeit);
  abbrechen(AbZeit);
  const int32_t letzte = static_cast<int32_t>(Rasten.size()) - 1;
  // The springs act on release at the two ends: FedertUnten at the last notch, FedertOben at notch
  // 0. They book after the cancelling above, because a time still set would make the booking
  // return without effect.
  if (FedertUnten && Position == letzte) AbVormerken();
  if (FedertOben && Position == 0) AufVormerken();
}

void TFstFunktionKombischalter::BediendatenSchreiben(TBediendaten& bd) {
  if (!GueltigePosition()) return;
  const double jetzt = FstJetzt();
  const bool abFaellig = AbZeit > 0 && jetzt >= AbZeit;
  // When both directions are due, down goes first and the upward move stays booked for a later
  // step.
  const bool aufFaellig = !abFaellig && AufZeit > 0 && jetzt >= AufZeit;
  if (!Verriegelt) {
    TKoppelung& k = Rasten[static_cast<size_t>(Position)]->Koppelung;
    bool mitnehmen = false;
    if ((abFaellig || aufFaellig) && k.Schalter) {
      // The partner is freed before the move, and the notch reached then decides anew whether it
      // is locked.
      k.Schalter->Verriegelt = false;
      mitnehmen = k.Koppelart == KoppelartMitnehmen && k.Schalter->Position == k.RastenNummer;
    }
    if (abFaellig) {
      Ab();
      // Clearing the time makes one booking move the lever exactly one notch.
      AbZeit = 0;
      if (mitnehmen) k.Schalter->Ab();
    } else if (aufFaellig) {
      Auf();
      AufZeit = 0;
      if (mitnehmen) k.Schalter->Auf();
    }
    // This runs in steps without a move too, so a position set directly by Eingabe or
    // Grundstellung also gets its lock applied.
    if (GueltigePosition()) {
      const TKoppelung& neu = Rasten[static_cast<size_t>(Position)]->Koppelung;
      if (neu.Schalter) neu.Schalter->Verriegelt = neu.Koppelart == KoppelartVerriegeln;
    }
  } else if (abFaellig || aufFaellig) {
    Melden("RovuFstFunktionalitaetKombischalter.Verriegelt",
           "Dieser Schalter ist momentan durch anderen Schalter verriegelt", {}, 4);
  }
  if (!GueltigePosition()) return;
  // Written after the move, so the record carries the notch reached in the same step. A locked
  // lever goes on writing the notch it stands on.
  for (const auto& b : Rasten[static_cast<size_t>(Position)]->Belegungen) {
    BedienfunktionSchreiben(bd, b->Funktion, b->Parameter);
  }
}

void TFstFunktionKombischalter::Koppeln(TFstFunktionBasis* andere) {
  // A notch names another controller; one coupled to itself would move twice
  // in a step and could walk its notches to and fro without end.
  if (!andere || andere == this) return;
  const std::string name = andere->Anzeigename();
  auto* kombi = dynamic_cast<TFstFunktionKombischalter*>(andere);
  for (const auto& r : Rasten) {
    // Several notches may name the same partner, and each one gets the pointer. A function of that
    // name that is no combined controller is reported and leaves the pointer as it was.
    if (r->Koppelung.NameGekoppelterSchalter != name) continue;
    if (kombi) {
      r->Koppelung.Schalter = kombi;
    } else {
      Melden("RovuFstFunktionalitaetKombischalter.NoKombischalter",
             "Fehler bei Koppelungsfunktion: %s ist kein Kombischalter", {name}, 2);
    }
  }
}

void TFstFunktionKombischalter::Zuweisen(const TFstFunktionBasis& quelle) {
  TFstFunktionSchalter::Zuweisen(quelle);
  const auto* k = dynamic_cast<const TFstFunktionKombischalter*>(&quelle);
  // A source of another kind only hands over what the base class takes; the notches here stay.
  if (!k) return;
  // The own notches go before the others are copied, so the source must be a different controller.
  // Position is not taken over here.
  Rasten.clear();
  for (const auto& r : k->Rasten) Rasten.push_back(r->Kopie());
  // The copies bypass RasteHinzufuegen, so the count is set by hand.
  Anzahl = static_cast<int32_t>(Rasten.size());
  FedertOben = k->FedertOben;
  FedertUnten = k->FedertUnten;
  AufZeit = k->AufZeit;
  AbZeit = k->AbZeit;
  Verriegelt = k->Verriegelt;
  Mittelposition = k->Mittelposition;
  Startposition = k->Startposition;
}

// ---- proposal ----

namespace {
std::unique_ptr<TKombiSchalterRaste> Raste(std::initializer_list<std::pair<uint8_t, float>> belegungen,
                                           uint8_t koppelart, const std::string& koppelschalter) {
  auto r = std::make_unique<TKombiSchalterRaste>();
  for (const auto& [funktion, wert] : belegungen) r->BelegungHinzufuegen(funktion, wert);
  r->Koppelung.Koppelart = koppelart;
  r->Koppelung.NameGekoppelterSchalter = koppelschalter;
  return r;
}
}  // namespace

void KombischalterVorschlagen(const TKombischalterVorschlag& v, TFstFunktionKombischalter& schalter) {
  schalter.Rasten.clear();
  // Negative counts are taken as 0. The loop of that side is then skipped, and with it the
  // division by the count.
  const int32_t l = std::max(v.AnzahlUnten, 0);
  const int32_t h = std::max(v.AnzahlOben, 0);
  for (int32_t i = 0; i < l; ++i) {
    // The strongest value lies at notch 0 and falls towards the middle: 2 notches with a maximum
    // of 100 give 100 and 50. The 0 is left to the middle notch.
    const float wert = v.MaxUnten * (1.0f - static_cast<float>(i) / static_cast<float>(l));
    schalter.RasteHinzufuegen(Raste({{v.FunktionUnten, wert}}, v.KoppelartUnten, v.KoppelschalterUnten));
  }
  auto mitte = Raste({}, KoppelartNichts, "");
  // With this entry the middle writes the function with value 0; without it, this controller
  // writes nothing for that function while it stands there.
  if (l > 0 && v.MitteUntenEintragen) mitte->BelegungHinzufuegen(v.FunktionUnten, 0);
  if (h > 0 && v.MitteObenEintragen) mitte->BelegungHinzufuegen(v.FunktionOben, 0);
  if (v.FunktionMitte != 0) mitte->BelegungHinzufuegen(v.FunktionMitte, 0);
  schalter.RasteHinzufuegen(std::move(mitte));
  for (int32_t j = 0; j < h; ++j) {
    // Rises away from the middle and reaches the maximum at the last notch: 4 notches with a
    // maximum of 200 give 50, 100, 150 and 200.
    const float wert = v.MaxOben * static_cast<float>(j + 1) / static_cast<float>(h);
    schalter.RasteHinzufuegen(Raste({{v.FunktionOben, wert}}, v.KoppelartOben, v.KoppelschalterOben));
  }
  // The middle follows the l lower notches, so its index is l: with 2 below it is notch 2.
  schalter.Mittelposition = l;
  // Only the start position is set here; the lever itself goes there with Grundstellung.
  schalter.Startposition = v.Anfangsposition;
  schalter.FedertOben = v.FedertOben;
  schalter.FedertUnten = v.FedertUnten;
}

/*
 * Turns the state of one game controller into command values and input events. DirectInputSetzen
 * opens the device and builds the object list, the value arrays and one calibration per axis;
 * until it succeeds, nothing is read. Abfragen reads, calibrates the axes in place and reports
 * what differs between WerteAlt and WerteNeu. Capture, board recognition and the calibration view
 * use the same WerteNeu but expect raw values, so a fresh read has to come before them.
 */
#include "input/RovuJoystick.h"

#include <algorithm>
#include <cstdlib>

using platform::input::ObjectKind;

TJoystick::TJoystick(platform::input::ControllerInfo info)
    : TEingabegeraetAchsen(info.productName), GeraeteInfo(std::move(info)) {}

TJoystick::~TJoystick() = default;

std::string TJoystick::Bezeichnung() { return GeraeteInfo.productName.substr(0, 260); }

bool TJoystick::IstAchse(int32_t objekt) const {
  return objekt >= 0 && static_cast<size_t>(objekt) < Objekte.size() &&
         platform::input::isAxis(Objekte[static_cast<size_t>(objekt)].kind);
}

uint32_t TJoystick::DirectInputSetzen(platform::input::InputSystem* system) {
  // The base call drops the old axes with their calibrations, so a layout has to be loaded after
  // the device is opened, not before.
  TEingabegeraetAchsen::DirectInputSetzen(system);
  Unbekannt.clear();
  Geraet.reset();
  Objekte.clear();
  quelle_.clear();
  uint32_t ergebnis = platform::kFail;
  if (system) Geraet = platform::input::GameController::open(*system, GeraeteInfo);
  if (Geraet) {
    const auto& objekte = Geraet->objects();
    rohwerte_.assign(objekte.size(), 0);
    for (size_t i = 0; i < objekte.size(); ++i) {
      if (objekte[i].kind == ObjectKind::Unknown) {
        Unbekannt.push_back(objekte[i].name);
        continue;
      }
      if (platform::input::isAxis(objekte[i].kind)) {
        auto achse = std::make_unique<TKalibrierung>();
        // Taken before the push below, so it is the index this object is about to get. For button,
        // unknown, axis the kept list has two entries, quelle_ is {0, 2} and the axis gets
        // ObjektIndex 1.
        achse->ObjektIndex = static_cast<int32_t>(Objekte.size());
        Achsen.push_back(std::move(achse));
      }
      Objekte.push_back(objekte[i]);
      quelle_.push_back(i);
    }
    WerteNeu.assign(Objekte.size(), 0);
    WerteAlt.assign(Objekte.size(), 0);
    Bereit = true;
    ergebnis = 0;
  }
  Anzeigen();
  return ergebnis;
}

uint32_t TJoystick::ZustandLesen() {
  if (!Bereit || !Geraet) return 0;
  if (!Geraet->read(rohwerte_)) {
    Bereit = false;
    return platform::kFail;
  }
  for (size_t i = 0; i < quelle_.size(); ++i) WerteNeu[i] = rohwerte_[quelle_[i]];
  return 0;
}

void TJoystick::Abfragen(TZustandEingabe& eingaben, const float*) {
  if (!Bereit) return;
  WerteAlt = WerteNeu;
  // A failed read ends this poll: converting the old values again would
  // report lever positions nobody set.
  if (ZustandLesen() != 0) {
    WerteNeu = WerteAlt;
    return;
  }
  // Converted before the comparison, so raw jitter that leaves the command value alone is no
  // change: with a dead zone of 50 round 0, a move from 10 to 30 is 0 both times.
  for (const auto& achse : Achsen) {
    const size_t i = static_cast<size_t>(achse->ObjektIndex);
    WerteNeu[i] = achse->Umrechnen(WerteNeu[i]);
  }
  ZuordnungenAuswerten(
      static_cast<int32_t>(Objekte.size()),
      [this](int32_t t) { return WerteAlt[static_cast<size_t>(t)] != WerteNeu[static_cast<size_t>(t)]; },
      [this, &eingaben](int32_t g, const TTastaturFktFunktion& f) {
        const size_t t = static_cast<size_t>(f.Taste);
        const ObjectKind art = Objekte[t].kind;
        if (art == ObjectKind::Button)
          EingabeAnhaengen(WerteNeu[t] != 0 ? EreignisGedrueckt(g, f) : EreignisLosgelassen(g, f), eingaben);
        else if (platform::input::isAxis(art))
          EingabeAnhaengen(EreignisAchse(g, f, WerteNeu[t]), eingaben);
      });
}

// Does not stop at the first hit: the references of all changed inputs are renewed, and the last
// one found is returned.
int32_t TJoystick::GeaenderterEingang() {
  int32_t gefunden = -1;
  for (size_t i = 0; i < Objekte.size(); ++i) {
    const int32_t wert = WerteNeu[i];
    if (Objekte[i].kind == ObjectKind::Button) {
      if (wert != WerteAlt[i]) {
        gefunden = static_cast<int32_t>(i);
        WerteAlt[i] = wert;
      }
    } else if (platform::input::isAxis(Objekte[i].kind)) {
      int32_t schwelle = 50;
      for (const auto& achse : Achsen) {
        if (achse->ObjektIndex == static_cast<int32_t>(i)) {
          // A tenth of the calibrated span, at least 50: ends of 1000 and -1000 need a move of
          // more than 200, a span of 300 one of more than 50.
          schwelle = std::max(50, std::abs(achse->Unten - achse->Oben) / 10);
          break;
        }
      }
      if (std::abs(wert - WerteAlt[i]) > schwelle) {
        // The first move after opening only sets the reference value.
        if (WerteAlt[i] != 0) gefunden = static_cast<int32_t>(i);
        WerteAlt[i] = wert;
      }
    }
  }
  return gefunden;
}

// Each call renews the references, so a first call discards earlier changes and a later one tells
// what was operated in between.
bool TJoystick::EingangBetaetigt() {
  ZustandLesen();
  return GeaenderterEingang() != -1;
}

void TJoystick::TasteErfassen() {
  if (!Benutzen) return;
  ZustandLesen();
  const int32_t i = GeaenderterEingang();
  if (i != -1) ErfasstenEingangSetzen(i);
}

// With both arrays at 0, a button still held differs at the next poll and counts as newly pressed.
void TJoystick::Grundzustand() {
  std::fill(WerteNeu.begin(), WerteNeu.end(), 0);
  std::fill(WerteAlt.begin(), WerteAlt.end(), 0);
}

void TJoystick::AchsenAktualisieren() {
  if (!Benutzen) return;
  ZustandLesen();
  for (const auto& achse : Achsen) achse->RohwertSetzen(WerteNeu[static_cast<size_t>(achse->ObjektIndex)]);
}

std::vector<std::string> TJoystick::EingaengeAuflisten() {
  std::vector<std::string> namen;
  for (const auto& o : Objekte) namen.push_back(o.name);
  return namen;
}

void TJoystick::Anzeigen() {
  TEingabegeraetAchsen::Anzeigen();
  // A layout written for another controller may name objects this one lacks.
  FunktionszellenFuellen([this](int32_t t) {
    return static_cast<size_t>(t) < Objekte.size() ? Objekte[static_cast<size_t>(t)].name : std::string("?");
  });
}

std::string TJoystick::BelegungAuflisten() const {
  std::string text;
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g)
    for (const TTastaturFktFunktion& f : Zuordnungen[static_cast<size_t>(g)])
      if (f.Taste >= 0) text += TastaturzuordnungText(g) + " " + f.Name + "\r\n";
  return text;
}

bool TJoystick::HatPlatinenzuordnung() const {
  return std::any_of(Achsen.begin(), Achsen.end(), [](const auto& a) { return a->Platinenzuordnung; });
}

// Uses the values of the last read and runs on after a miss, so that each axis gets its value.
// Without a board axis the result is true, so PlatinenPruefen asks HatPlatinenzuordnung first.
bool TJoystick::PlatinenErkannt() {
  bool erkannt = true;
  for (const auto& achse : Achsen) {
    achse->RohwertSetzen(WerteNeu[static_cast<size_t>(achse->ObjektIndex)]);
    if (achse->Platinenzuordnung && !achse->PlatineErkannt()) erkannt = false;
  }
  return erkannt;
}

/*
 * Polls the keyboard into two state arrays and turns the differences between them into pressed and
 * released events for the assigned keys. DirectInputSetzen has to run first, since it creates
 * Geraet and fills TastenNamen. Abfragen then moves ZustandNeu to ZustandAlt before each read and
 * compares the two, while TasteErfassen refreshes ZustandNeu alone to put a held key into the
 * grid. Anzeigen and GruppeAnzeigen turn the assignments into key colours and text, which leave
 * through the TastenSteuerelement and InfoAnzeige callbacks.
 */
#include "input/RovuTastatur.h"


namespace {

constexpr uint32_t kSilber = 0xC0C0C0;

bool GueltigeTaste(int32_t t) { return t >= 0 && t < 256; }

}  // namespace

TTastatur::TTastatur() : TEingabegeraet("Keyboard") {}
TTastatur::~TTastatur() = default;

std::string TTastatur::TastenName(int32_t taste) const {
  return GueltigeTaste(taste) ? TastenNamen[static_cast<size_t>(taste)] : std::string("?");
}

void TTastatur::InfoSetzen(const std::string& text) {
  // The text is kept even when no display is attached; a group list from GruppeAnzeigen replaces
  // the report here too.
  Bericht = text;
  if (InfoAnzeige) InfoAnzeige(text);
}

uint32_t TTastatur::DirectInputSetzen(platform::input::InputSystem* system) {
  TEingabegeraet::DirectInputSetzen(system);
  TastenNamen = {};
  Geraet = std::make_unique<platform::input::Keyboard>();
  TastenNamen = platform::input::Keyboard::keyNames();
  Bereit = true;
  // A refused acquire leaves the device ready; the next read acquires again.
  return Geraet->acquire() ? 0 : platform::kFail;
}

int32_t TTastatur::ZustandLesen() {
  if (!Geraet) return static_cast<int32_t>(platform::kFail);
  if (Geraet->read(ZustandNeu)) return 0;
  // A zero result after this acquire means only that the device is held again; fresh states come
  // with the next read.
  if (!Geraet->acquire()) return static_cast<int32_t>(platform::kFail);
  Bereit = true;
  return 0;
}

void TTastatur::Abfragen(TZustandEingabe& eingaben, const float*) {
  if (!Bereit) {
    // The poll that acquires the device reads nothing, so events start with the following one.
    if (Benutzen && Geraet && Geraet->acquire()) Bereit = true;
    return;
  }
  ZustandAlt = ZustandNeu;
  // A failed read yields no events; the states are taken as they were.
  if (!Geraet || !Geraet->read(ZustandNeu)) {
    // The last good states are put back, so the next successful read is compared with them.
    ZustandNeu = ZustandAlt;
    ZustandLesen();
    return;
  }
  ZuordnungenAuswerten(
      256, [this](int32_t t) { return ZustandAlt[static_cast<size_t>(t)] != ZustandNeu[static_cast<size_t>(t)]; },
      [this, &eingaben](int32_t g, const TTastaturFktFunktion& f) {
        const bool gedrueckt = ZustandNeu[static_cast<size_t>(f.Taste)] != 0;
        EingabeAnhaengen(gedrueckt ? EreignisGedrueckt(g, f) : EreignisLosgelassen(g, f), eingaben);
      });
}

int32_t TTastatur::GedrueckteTaste() const {
  // Counting down makes the highest code win: with 30 and 200 both held, the result is 200.
  for (int32_t t = 255; t >= 0; --t)
    if (ZustandNeu[static_cast<size_t>(t)] != 0) return t;
  return -1;
}

void TTastatur::TasteErfassen() {
  if (!Benutzen || !Tabelle || !Tabelle->Aktiviert() || !Geraet) return;
  ZustandLesen();
  const int32_t taste = GedrueckteTaste();
  if (taste < 0) return;
  ErfasstenEingangSetzen(taste);
}

std::vector<std::string> TTastatur::EingaengeAuflisten() { return {TastenNamen.begin(), TastenNamen.end()}; }

void TTastatur::Anzeigen() {
  TEingabegeraet::Anzeigen();
  if (TastenSteuerelement) {
    // All keys are first reset to silver and not clickable, so a key that lost its assignment does
    // not keep its group colour.
    for (int32_t t = 0; t < 256; ++t)
      if (TTastenSteuerelement* s = TastenSteuerelement(t))
        s->Darstellen(TastenNamen[static_cast<size_t>(t)], TastenNamen[static_cast<size_t>(t)], kSilber, false);
  }
  FunktionszellenFuellen([this](int32_t t) { return TastenName(t); });
  if (!Benutzen) return;
  std::string bericht;
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g) {
    for (const TTastaturFktFunktion& f : Zuordnungen[static_cast<size_t>(g)]) {
      if (!GueltigeTaste(f.Taste)) continue;
      if (TastenSteuerelement) {
        if (TTastenSteuerelement* s = TastenSteuerelement(f.Taste))
          s->Darstellen(TastenName(f.Taste), TastaturzuordnungText(g) + "  " + f.Name, TastaturzuordnungFarbe(g),
                        true);
      }
      for (int32_t g2 = 1; g2 < AnzahlTastaturzuordnungen; ++g2) {
        for (const TTastaturFktFunktion& f2 : Zuordnungen[static_cast<size_t>(g2)]) {
          // Comparing addresses keeps an entry from matching itself, while two entries of the same
          // group still count as a double assignment. Codes below 1 are left out.
          if (&f2 == &f || f2.Taste != f.Taste || f.Taste < 1) continue;
          bericht += TastenName(f.Taste) + " doppelt belegt (" + TastaturzuordnungText(g) + " und " +
                     TastaturzuordnungText(g2) + ")\r\n";
        }
      }
    }
  }
  // An empty report is sent as well, which clears the previous one.
  InfoSetzen(bericht);
}

void TTastatur::GruppeAnzeigen(uint32_t farbe) {
  std::string text;
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g) {
    // Groups that share a colour are listed together.
    if (TastaturzuordnungFarbe(g) != farbe) continue;
    for (const TTastaturFktFunktion& f : Zuordnungen[static_cast<size_t>(g)])
      if (f.Taste >= 0) text += TastaturzuordnungText(g) + ": " + f.Name + ": " + TastenName(f.Taste) + "\r\n";
  }
  InfoSetzen(text);
}

void TTastatur::ZuordnungenLeeren() {
  for (auto& gruppe : Zuordnungen)
    for (TTastaturFktFunktion& f : gruppe) f.Taste = -1;
}

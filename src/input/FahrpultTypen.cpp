/*
 * Holds what the desks share between reading their hardware and producing events. A desk keeps the
 * previous and the current values, converts its levers with HebelUmrechnen and then has
 * EreignisseAnhaengen compare the two sets. The calibration window gets unconverted values through
 * RohwerteUebergeben instead. A failed read ends in Verloren.
 */
#include "input/FahrpultTypen.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"

TFahrpult::TFahrpult(std::string geraeteName)
    : TEingabegeraetAchsen(std::move(geraeteName)),
      Echtzeit([] {
        // A steady clock, so changing the system time cannot stall or hasten polling; only
        // differences between readings mean anything.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }),
      Pausieren([](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

TFahrpult::~TFahrpult() = default;

void TFahrpult::Anzeigen() {
  TEingabegeraetAchsen::Anzeigen();
  // A layout written for another desk may name inputs this one lacks.
  FunktionszellenFuellen([this](int32_t n) {
    return static_cast<size_t>(n) < EingangNamen.size() ? EingangNamen[static_cast<size_t>(n)] : std::string("?");
  });
}

void TFahrpult::EreignisseAnhaengen(TZustandEingabe& eingaben, std::span<const int32_t> alt,
                                    std::span<const int32_t> neu, const std::function<bool(int32_t)>& hebel) {
  // The shorter span limits the inputs, keeping each index valid in both.
  const int32_t anzahl = static_cast<int32_t>(std::min(alt.size(), neu.size()));
  ZuordnungenAuswerten(
      anzahl, [&](int32_t n) { return alt[static_cast<size_t>(n)] != neu[static_cast<size_t>(n)]; },
      [&](int32_t g, const TTastaturFktFunktion& f) {
        const int32_t wert = neu[static_cast<size_t>(f.Taste)];
        if (hebel(f.Taste))
          EingabeAnhaengen(EreignisAchse(g, f, wert), eingaben);
        else
          EingabeAnhaengen(wert != 0 ? EreignisGedrueckt(g, f) : EreignisLosgelassen(g, f), eingaben);
      });
}

// Overwrites in place: the values must be raw on entry, since a second call would calibrate them
// twice.
void TFahrpult::HebelUmrechnen(std::span<int32_t> werte) const {
  for (const auto& k : Achsen)
    if (k->ObjektIndex >= 0 && static_cast<size_t>(k->ObjektIndex) < werte.size())
      werte[static_cast<size_t>(k->ObjektIndex)] = k->Umrechnen(werte[static_cast<size_t>(k->ObjektIndex)]);
}

void TFahrpult::RohwerteUebergeben(std::span<const int32_t> werte) {
  for (const auto& k : Achsen)
    if (k->ObjektIndex >= 0 && static_cast<size_t>(k->ObjektIndex) < werte.size())
      k->RohwertSetzen(werte[static_cast<size_t>(k->ObjektIndex)]);
}

std::vector<std::string> TFahrpult::AchsNamen() const {
  std::vector<std::string> namen;
  for (const auto& k : Achsen) {
    // A negative index becomes huge here and fails the bound; the empty name keeps names and axes
    // in step.
    const size_t i = static_cast<size_t>(k->ObjektIndex);
    namen.push_back(i < EingangNamen.size() ? EingangNamen[i] : std::string());
  }
  return namen;
}

std::string TFahrpult::LayoutDateiMitEndung(const std::string& endung) {
  return "_setup\\input\\" + GeraeteDateiname(Bezeichnung()) + endung;
}

void TFahrpult::Verloren(const std::string& grund) {
  // Cleared before the early return, so a repeated loss also stops polling. Getrennt suppresses
  // further messages until a desk's DirectInputSetzen resets it.
  Bereit = false;
  if (Getrennt) return;
  Getrennt = true;
  MeldungAusgeben(Bezeichnung(), "Das Fahrpult antwortet nicht mehr und wird nicht mehr abgefragt: " + grund, 2);
}

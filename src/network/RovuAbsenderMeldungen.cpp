/*
 * Decides for each report whether it is shown at once or only counted. Warnings and cut-off
 * reasons keep separate counters but share one path: expired timestamps are dropped, then the
 * total and the sender's share are checked. What is held back accumulates until a closing drain
 * finds it a window old, prints one summary and resets the counts.
 */
#include "network/RovuAbsenderMeldungen.h"

#include "foundation/RovuMeldungen.h"

// Timestamps are appended in order, so checking the front suffices. Addresses left without any are
// erased, which keeps the map from growing with every peer seen.
void TAbsenderMeldungen::Vergessen(Zaehler& z) {
  const auto alt = [&](double t) { return jetzt_ - t >= Fenster; };
  while (!z.Gemeldet.empty() && alt(z.Gemeldet.front())) z.Gemeldet.pop_front();
  for (auto it = z.GemeldetVon.begin(); it != z.GemeldetVon.end();) {
    while (!it->second.empty() && alt(it->second.front())) it->second.pop_front();
    it = it->second.empty() ? z.GemeldetVon.erase(it) : std::next(it);
  }
}

void TAbsenderMeldungen::Zaehlen(Zaehler& z, size_t gesamt, size_t einzeln, const std::string& detail,
                                 const std::string& meldung) {
  if (Uhr) jetzt_ = Uhr();
  Vergessen(z);
  const std::string adresse = absender_ ? absender_->Adresse : std::string();
  // Taken only after Vergessen, which may erase this very entry.
  auto& vonHier = z.GemeldetVon[adresse];
  // With limits 16 and 8, two addresses showing 8 lines each use up the total, and a third address
  // is held back from its first line.
  if (z.Gemeldet.size() < gesamt && vonHier.size() < einzeln) {
    z.Gemeldet.push_back(jetzt_);
    vonHier.push_back(jetzt_);
    MeldungAusgeben(absender_ && !absender_->Bezeichnung.empty() ? absender_->Bezeichnung + ": " + detail : detail,
                    meldung, 2);
    return;
  }
  // The lookup above may have created an empty entry.
  if (vonHier.empty()) z.GemeldetVon.erase(adresse);
  if (z.Unterdrueckt == 0) z.SeitUnterdrueckt = jetzt_;
  ++z.Unterdrueckt;
  ++z.Adressen[adresse];
  z.Erste.try_emplace(adresse, absender_);
}

void TAbsenderMeldungen::Melden(const std::string& detail, const std::string& meldung) {
  Zaehlen(warnungen_, static_cast<size_t>(Gesamt), static_cast<size_t>(Einzeln), detail, meldung);
}

void TAbsenderMeldungen::GetrenntMelden(const std::string& detail, const std::string& meldung) {
  // Equal limits let a single address use the whole share.
  Zaehlen(getrennt_, static_cast<size_t>(Getrennt), static_cast<size_t>(Getrennt), detail, meldung);
}

void TAbsenderMeldungen::ZeileAusgeben(Zaehler& z, const std::string& text) {
  if (z.Unterdrueckt > 0 && Uhr) jetzt_ = Uhr();
  // Once a window after the first held back: at most one such line a window.
  if (z.Unterdrueckt == 0 || jetzt_ - z.SeitUnterdrueckt < Fenster) return;
  // The address that gave the most; its connection that reported first.
  const std::string* meiste = nullptr;
  uint64_t anzahl = 0;
  for (const auto& [adresse, n] : z.Adressen)
    if (!meiste || n > anzahl) {
      meiste = &adresse;
      anzahl = n;
    }
  std::string wer;
  if (meiste) {
    const auto erster = z.Erste.find(*meiste);
    if (erster != z.Erste.end() && erster->second) wer = erster->second->Bezeichnung;
    if (!wer.empty() && !meiste->empty()) wer += ", ";
    wer += *meiste;
    if (z.Adressen.size() > 1)
      wer = std::to_string(z.Adressen.size()) + " Adressen, die meisten von " + wer + ": " + std::to_string(anzahl);
  }
  MeldungAusgeben(wer, std::to_string(z.Unterdrueckt) + text, 2);
  z.Unterdrueckt = 0;
  z.Adressen.clear();
  z.Erste.clear();
}

void TAbsenderMeldungen::Abschliessen() {
  absender_.reset();
  ZeileAusgeben(warnungen_, " weitere Meldungen zu TCP-Nachrichten unterdrückt");
  ZeileAusgeben(getrennt_, " weitere getrennte TCP-Clients nicht einzeln gemeldet");
}

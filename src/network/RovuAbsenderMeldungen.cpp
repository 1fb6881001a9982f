#include "network/RovuAbsenderMeldungen.h"

#include "foundation/RovuMeldungen.h"

void TAbsenderMeldungen::Zaehlen(Zaehler& z, int gesamt, int einzeln, const std::string& detail,
                                 const std::string& meldung) {
  if (!offen_) {
    offen_ = true;
    beginn_ = jetzt_;
  }
  const std::string adresse = absender_ ? absender_->Adresse : std::string();
  auto& [gemeldet, unterdrueckt] = z.Adressen[adresse];
  z.Erste.try_emplace(adresse, absender_);
  if (z.Gemeldet < gesamt && gemeldet < einzeln) {
    ++z.Gemeldet;
    ++gemeldet;
    MeldungAusgeben(absender_ && !absender_->Bezeichnung.empty() ? absender_->Bezeichnung + ": " + detail : detail,
                    meldung, 2);
  } else {
    ++z.Unterdrueckt;
    ++unterdrueckt;
  }
}

void TAbsenderMeldungen::Melden(const std::string& detail, const std::string& meldung) {
  Zaehlen(warnungen_, Gesamt, Einzeln, detail, meldung);
}

void TAbsenderMeldungen::GetrenntMelden(const std::string& detail, const std::string& meldung) {
  Zaehlen(getrennt_, Getrennt, Getrennt, detail, meldung);
}

void TAbsenderMeldungen::ZeileAusgeben(const Zaehler& z, const std::string& text) {
  if (z.Unterdrueckt == 0) return;
  // The address that gave the most; its connection that reported first.
  const std::string* meiste = nullptr;
  uint64_t anzahl = 0;
  size_t adressen = 0;
  for (const auto& [adresse, n] : z.Adressen) {
    if (n.second == 0) continue;
    ++adressen;
    if (!meiste || n.second > anzahl) {
      meiste = &adresse;
      anzahl = n.second;
    }
  }
  std::string wer;
  if (meiste) {
    const auto erster = z.Erste.find(*meiste);
    if (erster != z.Erste.end() && erster->second) wer = erster->second->Bezeichnung;
    if (!wer.empty() && !meiste->empty()) wer += ", ";
    wer += *meiste;
    if (adressen > 1) wer = std::to_string(adressen) + " Adressen, die meisten von " + wer + ": " + std::to_string(anzahl);
  }
  MeldungAusgeben(wer, std::to_string(z.Unterdrueckt) + text, 2);
}

void TAbsenderMeldungen::Abschliessen() {
  absender_.reset();
  if (!offen_ || jetzt_ - beginn_ < Fenster) return;
  ZeileAusgeben(warnungen_, " weitere Meldungen zu TCP-Nachrichten unterdrückt");
  ZeileAusgeben(getrennt_, " weitere getrennte TCP-Clients nicht einzeln gemeldet");
  warnungen_ = {};
  getrennt_ = {};
  offen_ = false;
}

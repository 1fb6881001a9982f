#include "network/RovuAbsenderMeldungen.h"

#include "foundation/RovuMeldungen.h"

void TAbsenderMeldungen::Melden(const std::string& detail, const std::string& meldung) {
  Zustand& z = zustaende_[absender_ ? absender_->Adresse : std::string()];
  if (z.Gemeldet == 0 && z.Unterdrueckt == 0) {
    z.Erster = absender_;
    z.Beginn = jetzt_;
  }
  if (z.Gemeldet < Einzeln) {
    ++z.Gemeldet;
    MeldungAusgeben(absender_ && !absender_->Bezeichnung.empty() ? absender_->Bezeichnung + ": " + detail : detail,
                    meldung, 2);
  } else {
    ++z.Unterdrueckt;
  }
}

void TAbsenderMeldungen::Abschliessen() {
  for (auto it = zustaende_.begin(); it != zustaende_.end();) {
    Zustand& z = it->second;
    if (jetzt_ - z.Beginn < Fenster) {
      ++it;
      continue;
    }
    if (z.Unterdrueckt > 0) {
      // The address, since the count may span several connections of it.
      std::string wer;
      if (z.Erster) {
        wer = z.Erster->Bezeichnung;
        if (!wer.empty() && !z.Erster->Adresse.empty()) wer += ", ";
        wer += z.Erster->Adresse;
      }
      MeldungAusgeben(wer, std::to_string(z.Unterdrueckt) + " weitere Meldungen zu TCP-Nachrichten unterdrückt", 2);
    }
    it = zustaende_.erase(it);
  }
  absender_.reset();
}

#include "network/RovuAbsenderMeldungen.h"

#include "foundation/RovuMeldungen.h"

void TAbsenderMeldungen::Melden(const std::string& detail, const std::string& meldung) {
  Zustand& z = zustaende_[absender_.get()];
  if (z.Gemeldet == 0 && z.Unterdrueckt == 0) {
    z.Name = absender_;
    z.Beginn = jetzt_;
  }
  if (z.Gemeldet < Einzeln) {
    ++z.Gemeldet;
    MeldungAusgeben(z.Name ? *z.Name + ": " + detail : detail, meldung, 2);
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
    if (z.Unterdrueckt > 0)
      MeldungAusgeben(z.Name ? *z.Name : std::string(),
                      std::to_string(z.Unterdrueckt) + " weitere Meldungen zu TCP-Nachrichten unterdrückt", 2);
    it = zustaende_.erase(it);
  }
  absender_.reset();
}

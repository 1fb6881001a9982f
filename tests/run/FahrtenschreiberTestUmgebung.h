#pragma once
// A central object whose clock the test sets, so recorder entries get the
// simulated times the test wants.
#include <memory>

#include "Globale.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "run/Fahrtenschreiber.h"

namespace runtest {

inline constexpr double kSekunde = 1.0 / 86400.0;

class SimzeitUmgebung {
 public:
  SimzeitUmgebung() {
    zentral_.Einstellungen = &einstellungen_;
  }
  void Zeit(double tage) { zentral_.Timer->FSimzeit = tage; }
  void Sekunden(double s) { Zeit(45000.0 + s * kSekunde); }

 private:
  TZentralObjekt zentral_;
  TRovuD3DEinstellungen einstellungen_{false};
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
};

// Adds a sample with the given distance and speeds at the given second.
inline void Messung(TFahrtenschreiber& f, SimzeitUmgebung& u, double sekunde, float weg, float v,
                    float strecke = -1, float signal = -1, float zugsicherung = -1, uint8_t typ = 0,
                    const std::string& text = "") {
  u.Sekunden(sekunde);
  f.EintragHinzufuegen(typ, true, v, strecke, signal, zugsicherung, weg, text);
}

}  // namespace runtest

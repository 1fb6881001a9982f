#pragma once
// The warnings that peers' connections and the execution of their messages
// give (a hello refused, an input event refused, a route not found),
// limited per peer address: in each window of time the
// first few of an address are reported one by one and the rest counted, the
// count reported in one line when the window closes. A peer sending bad
// messages without pause thus costs the message list a few lines a second,
// not one a message, however often it connects anew.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "network/RovuTCPPaket.h"

class TAbsenderMeldungen {
 public:
  // Reported one by one per peer address and window.
  int Einzeln = 16;
  // The window, in days of the clock the drain passes.
  double Fenster = 1.0 / 86400.0;

  // A drain begins at `jetzt`; a drain ends with Abschliessen.
  void Beginnen(double jetzt) { jetzt_ = jetzt; }
  // The root executed next came from this peer (none: from no peer).
  void AbsenderSetzen(const std::shared_ptr<const TTCPAbsender>& absender) { absender_ = absender; }
  void Melden(const std::string& detail, const std::string& meldung);
  // Reports the counts of the windows that have closed.
  void Abschliessen();

 private:
  struct Zustand {
    // The connection whose report opened the window, for the count's line.
    std::shared_ptr<const TTCPAbsender> Erster;
    double Beginn = 0;
    int Gemeldet = 0;
    uint64_t Unterdrueckt = 0;
  };
  double jetzt_ = 0;
  std::shared_ptr<const TTCPAbsender> absender_;
  std::unordered_map<std::string, Zustand> zustaende_;
};

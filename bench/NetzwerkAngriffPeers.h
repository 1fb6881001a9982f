#pragma once
// The peers of the network's attack soak against a server on 127.0.0.1:
// honest desks that take their values the whole time, a fresh desk tried
// twice a second, and hostile peers that come and come again, each as fast
// as the link they share takes its bytes: stalled in their hello, stalled in the middle of a 15 MiB
// message, silent after the hello, flooding refused input events and
// connecting anew every few seconds, and desks that ask for everything and
// read nothing.
//
// Three phases: the honest desks alone, the attack, the honest desks alone
// again. The plan's clock starts once every honest desk has had its first
// value. The figures come back as "name value" lines: per phase the values
// each honest desk got per second (the lowest of them), the most bytes one
// got per second, the longest gap, and how late the simulated clock's
// seconds came (median and most, over all honest desks),
// the fresh desks accepted and refused and their time; in the attack also
// the fresh desks tried once every desk that reads nothing had been cut off;
// the hostile connections, those cut off, and when the last desk that reads
// nothing was.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace netzangriff {

struct Zeitplan {
  double vorher = 10, angriff = 20, nachher = 10;
  double AngriffBeginn() const { return vorher; }
  double AngriffEnde() const { return vorher + angriff; }
  double Ende() const { return vorher + angriff + nachher; }
};

struct Aufstellung {
  int ehrlich = 8;
  // What each honest desk asks its system to buffer, in turn (SO_RCVBUF;
  // 0: the system's own choice): small buffers, as a desk's embedded stack
  // or a client that keeps its latency low has them.
  std::vector<int> ehrlichPuffer = {0, 0, 0, 0, 2048, 4096, 8192, 8192};
  // The last honest desk takes its data at this rate (bytes a second; 0: as
  // fast as it comes).
  double ehrlichRate = 16000;
  // Hostile peers of the kinds that come again, in turn (0 stalled in the
  // hello after 50,000 bytes, 1 stalled in a message, 2 silent after the
  // hello, 3 flooding, 5 silent from the start, 6 refused hellos of the
  // wrong version, 7 stalled after the first bytes of a hello).
  int feinde = 256;
  // Desks that read nothing (kind 4), connected once as the attack begins.
  int taube = 128;
  // Only these kinds ("0134"); none: 0 to 4.
  std::string arten;
  // What each desk that reads nothing asks its system to buffer (SO_RCVBUF;
  // 0: the system's own choice, which it grows to megabytes as data comes).
  int taubePuffer = 64 << 10;
  // The loopback addresses the hostile peers connect from in turn, from
  // 127.0.1.1 on (1: all from 127.0.0.1).
  int adressen = 1;
  // Fresh desks wait 0.1 to 0.3 s between connecting and their hello.
  bool langsamesHello = false;
  // The first honest desk starts this train file ("Zugstart") once it is
  // acknowledged; empty: the server runs one already.
  std::string zugStart;
  // The link all hostile peers share, in bytes a second (0: loopback's
  // own): a network gives far less than loopback, whose copying would
  // otherwise take the program's cores. Each peer sends as fast as its share
  // of the link goes; none waits of its own accord.
  double leitung = 125e6;  // 1 Gbit/s
  // How long the first values may take to come (a run to load).
  double bereitSekunden = 120;
  // Called as each phase begins (0, 1, 2) and as the last ends (3).
  std::function<void(int)> Phase;
};

// Runs the peers against the port along the plan; the figures, or an empty
// text when the honest desks could not connect or got no value in time.
std::string PeersAusfuehren(uint16_t port, const Aufstellung& aufstellung, const Zeitplan& plan);

}  // namespace netzangriff

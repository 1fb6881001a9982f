#pragma once
// The warnings that peers' connections and the execution of their messages
// give (a hello refused, an input event refused, a route not found), and
// the reasons clients were cut off, bounded in total: within any window of
// time (a sliding one, not one counted from its first line) a few warnings
// of each peer address and a few of all addresses together are reported
// one by one, and the rest counted in one line once a window has passed
// since the first of them, naming the address that gave the most. The reasons of
// cut-off clients have a share of their own, which no flood of warnings
// takes. Peers sending bad messages without pause, from however many
// addresses and however often they connect anew, thus cost the message
// list a few lines a second and cannot push the reasons out.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "network/RovuTCPPaket.h"

class TAbsenderMeldungen {
 public:
  // Warnings reported one by one per peer address and window, and of all
  // addresses together; reasons of cut-off clients one by one per window.
  // Each count line comes at most once a window.
  int Einzeln = 8;
  int Gesamt = 16;
  int Getrennt = 16;
  // The window, in days of the clock the drain passes.
  double Fenster = 1.0 / 86400.0;
  // The same clock, read as each line is decided and shown: a drain held up
  // on a starved main thread shows its lines later than it began, and the
  // window must count them when they are seen (none: the drain's start).
  std::function<double()> Uhr;

  // A drain begins at `jetzt`; a drain ends with Abschliessen.
  void Beginnen(double jetzt) { jetzt_ = jetzt; }
  // The root executed next came from this peer (none: from no peer).
  void AbsenderSetzen(const std::shared_ptr<const TTCPAbsender>& absender) { absender_ = absender; }
  void Melden(const std::string& detail, const std::string& meldung);
  // Why a client was cut off.
  void GetrenntMelden(const std::string& detail, const std::string& meldung);
  // Reports the counts held back for a window.
  void Abschliessen();

 private:
  // What was reported and held back of one kind.
  struct Zaehler {
    // When each line reported within the last window went out, oldest first.
    std::deque<double> Gemeldet;
    std::unordered_map<std::string, std::deque<double>> GemeldetVon;
    // Held back since `SeitUnterdrueckt`, in all and per address.
    uint64_t Unterdrueckt = 0;
    double SeitUnterdrueckt = 0;
    std::unordered_map<std::string, uint64_t> Adressen;
    // The connection whose report first came from each address, for the line.
    std::unordered_map<std::string, std::shared_ptr<const TTCPAbsender>> Erste;
  };
  void Zaehlen(Zaehler& z, size_t gesamt, size_t einzeln, const std::string& detail, const std::string& meldung);
  // Forgets the lines older than a window.
  void Vergessen(Zaehler& z);
  void ZeileAusgeben(Zaehler& z, const std::string& text);
  double jetzt_ = 0;
  std::shared_ptr<const TTCPAbsender> absender_;
  Zaehler warnungen_, getrennt_;
};

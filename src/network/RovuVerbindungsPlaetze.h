#pragma once
// The server's places for connections, kept apart by client family, so that
// neither one family nor strangers can take the others' places. Connections
// still in their hello have places of their own. A connection has its grace
// to begin its hello; one that has sent nothing past it, or whose hello
// stalled past it, is silent. When all places are taken, a newcomer
// displaces a silent one that has sent nothing, the one silent longest
// first; one whose hello stalled goes only once none is left that has sent
// nothing. While none can go, no connection is taken from the system:
// newcomers wait in its queue, where a desk's hello can come, instead of
// displacing one still in its grace. A flood of silent connections, from however many
// addresses, thus can neither displace a desk that sends its hello within
// its grace nor keep it out. Once the hello names the family, the
// connection needs a place of that family.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace platform::net {
class Stream;
}

struct TPlatzGrenzen {
  size_t Anmeldung = 64;   // connections in their hello
  size_t Fahrpulte = 128;  // client kind 1
  size_t Ausbilder = 32;   // 2
  size_t IFT = 32;         // 3
  // How long a connection may be silent before its hello begins, and stall
  // in it, before a newcomer may displace it.
  std::chrono::milliseconds Gnade{1000};
  size_t Summe() const { return Anmeldung + Fahrpulte + Ausbilder + IFT; }
  size_t Fuer(uint8_t art) const;
};

class TVerbindungsPlaetze {
 public:
  // A hello place; given back when it goes.
  class Anmeldung {
   public:
    ~Anmeldung();
    Anmeldung(const Anmeldung&) = delete;
    Anmeldung& operator=(const Anmeldung&) = delete;
    // A newcomer took the place and cut the connection off.
    bool Verdraengt() const;
    // The hello's first byte has come.
    void Begonnen();

   private:
    friend class TVerbindungsPlaetze;
    Anmeldung(TVerbindungsPlaetze& plaetze, std::shared_ptr<platform::net::Stream> s);
    TVerbindungsPlaetze& plaetze_;
    std::shared_ptr<platform::net::Stream> stream_;
    // Guarded by the places' mutex.
    bool verdraengt_ = false;
    bool begonnen_ = false;
    // Since when it has been silent: its start, then its hello's first byte.
    std::chrono::steady_clock::time_point ruhigSeit_;
  };
  // A family's place; given back when it goes.
  class Platz {
   public:
    ~Platz();
    Platz(const Platz&) = delete;
    Platz& operator=(const Platz&) = delete;

   private:
    friend class TVerbindungsPlaetze;
    Platz(TVerbindungsPlaetze& plaetze, uint8_t art) : plaetze_(plaetze), art_(art) {}
    TVerbindungsPlaetze& plaetze_;
    uint8_t art_;
  };

  // Takes a hello place for the connection, displacing another when all are
  // taken (see above); `vorgemerkt`: it was let in by Vormerken.
  std::unique_ptr<Anmeldung> AnmeldungBeginnen(std::shared_ptr<platform::net::Stream> stream, bool vorgemerkt = false);
  // Lets one newcomer in when it would find a place free or a silent one to
  // displace, beside those let in and not yet here.
  bool Vormerken();
  // One let in did not come after all.
  void VormerkungVerfallen();
  // A place of the family of client kind `art`; none when all are taken.
  std::unique_ptr<Platz> Belegen(uint8_t art);
  size_t Belegt(uint8_t art) const;
  size_t Anmeldungen() const;
  // Hello connections displaced so far.
  uint64_t Verdraengte() const;
  void GrenzenSetzen(const TPlatzGrenzen& grenzen);
  TPlatzGrenzen Grenzen() const;

 private:
  // The silent connection a newcomer displaces now; none when all are in
  // their grace. The mutex is held.
  std::list<Anmeldung*>::iterator Stumm(std::chrono::steady_clock::time_point jetzt);
  TPlatzGrenzen grenzen_;
  mutable std::mutex mutex_;
  std::list<Anmeldung*> anmeldungen_;  // oldest first
  std::array<size_t, 4> belegt_{};
  uint64_t verdraengt_ = 0;
  size_t vorgemerkt_ = 0;
};

// "Fahrpulte", "Ausbilderstationen", "IFT-Clients" for the reports.
std::string FamilienName(uint8_t art);

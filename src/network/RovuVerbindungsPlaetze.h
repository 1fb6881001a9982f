#pragma once
// The server's places for connections, kept apart by client family, so that
// neither one family nor strangers can take the others' places. A
// connection waits without a thread until its hello's first bytes come
// (the server's waiting set, see TcpServer::Waiting); then it takes one of
// the hello places, and once the hello names its family, a place of that
// family. One rule serves wherever all places are held: a newcomer
// displaces the holder silent longest, once silent past its grace, none
// within it. A hello is silent from its first bytes on, so one that stalls
// goes once its grace has passed; an IFT client, which is sent nothing and
// speaks when it likes, is silent since its last message, and goes only
// past a grace of its own. A desk or trainer station is silent while its
// system leaves what the server sends it unanswered (its link is down):
// kept for a while so that a desk whose link returns goes on, it yields to
// a newcomer once unanswered past a grace of its own.
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace platform::net {
class Stream;
}

struct TPlatzGrenzen {
  // Connections taken from the system's queue waiting for their first
  // bytes, each costing a descriptor and no thread.
  size_t Wartend = 1024;
  size_t Anmeldung = 64;   // connections in their hello
  size_t Fahrpulte = 128;  // client kind 1
  size_t Ausbilder = 32;   // 2
  size_t IFT = 32;         // 3
  // How long a connection may wait silent, and a hello stall, before a
  // newcomer may displace it.
  std::chrono::milliseconds Gnade{1000};
  // How long an IFT client may be silent before a newcomer may displace it
  // from a full family.
  std::chrono::milliseconds IFTGnade{30000};
  // How long a desk or trainer station may leave the server unanswered
  // before a newcomer may displace it from a full family.
  std::chrono::milliseconds Unbeantwortet{30000};
  // The places of connections with threads.
  size_t Summe() const { return Anmeldung + Fahrpulte + Ausbilder + IFT; }
  size_t Fuer(uint8_t art) const;
};

class TVerbindungsPlaetze {
 public:
  // A place of the hello or of a family; given back when it goes.
  class Platz {
   public:
    ~Platz();
    Platz(const Platz&) = delete;
    Platz& operator=(const Platz&) = delete;
    // A newcomer took the place and cut the connection off.
    bool Verdraengt() const;
    // The holder has just been heard from: it is silent from now on.
    void Gehoert();
    // For a desk or trainer station: what its send thread calls whenever
    // the peer's system answers; from now on the place is judged by it.
    // The call may outlive the place.
    std::function<void()> Hoerer();

   private:
    friend class TVerbindungsPlaetze;
    Platz(TVerbindungsPlaetze& plaetze, size_t art, std::shared_ptr<platform::net::Stream> s);
    TVerbindungsPlaetze& plaetze_;
    const size_t art_;
    std::shared_ptr<platform::net::Stream> stream_;
    // Guarded by the places' mutex.
    bool verdraengt_ = false;
    bool gehoert_ = false;  // a desk's or station's: judged by its answers
    // Silent since (steady_clock ticks); the send thread sets it.
    std::shared_ptr<std::atomic<std::chrono::steady_clock::rep>> ruhigSeit_;
    std::chrono::steady_clock::time_point RuhigSeit() const;
  };

  // Lets a connection whose hello has come have a hello place, freeing one
  // by the rule when all are held; false while none can be had, and
  // `naechste` says when the first holder's grace runs out (max(): none
  // will before one leaves).
  bool Vormerken(std::chrono::steady_clock::time_point& naechste);
  // One let in did not come after all.
  void VormerkungVerfallen();
  // The hello place of a connection let in by Vormerken; one that was not
  // is let in now if it can be, else its place comes back displaced.
  std::unique_ptr<Platz> AnmeldungBeginnen(std::shared_ptr<platform::net::Stream> stream);
  // A place of the family of client kind `art`; an IFT client may displace
  // another by the rule; none when all are held.
  std::unique_ptr<Platz> Belegen(uint8_t art, std::shared_ptr<platform::net::Stream> stream);
  // Called on any thread whenever a hello place comes free (set before
  // the first place is taken).
  std::function<void()> AnmeldungFrei;
  size_t Belegt(uint8_t art) const;
  size_t Anmeldungen() const;
  // Connections displaced so far.
  uint64_t Verdraengte() const;
  void GrenzenSetzen(const TPlatzGrenzen& grenzen);
  TPlatzGrenzen Grenzen() const;

 private:
  static constexpr size_t kAnmeldung = 0;  // the hello's places; 1..3 the families'
  size_t Grenze(size_t art) const;
  // The rule: frees a place of `art` by displacing the holder silent
  // longest past `gnade`; false when every one is within it. The mutex is
  // held.
  bool Freimachen(size_t art, std::chrono::milliseconds gnade);
  std::unique_ptr<Platz> Nehmen(size_t art, std::shared_ptr<platform::net::Stream> stream);
  TPlatzGrenzen grenzen_;
  mutable std::mutex mutex_;
  std::array<std::list<Platz*>, 4> halter_;
  uint64_t verdraengt_ = 0;
  size_t vorgemerkt_ = 0;
};

// "Fahrpulte", "Ausbilderstationen", "IFT-Clients" for the reports.
std::string FamilienName(uint8_t art);

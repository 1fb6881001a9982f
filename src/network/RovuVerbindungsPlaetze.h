#pragma once
// The server's places for connections, kept apart by client family, so that
// neither one family nor strangers can take the others' places. Connections
// still in their hello have places of their own; when all are taken, a
// newcomer displaces one of the peer address that holds the most of them:
// the one that has waited longest among those that have sent nothing yet,
// or, when each has begun its hello, the one that has waited longest of
// all. Silent sockets can thus lock out neither a desk that sends its hello
// at once, nor one whose hello is under way, nor one of another host that
// takes its time. Once the hello names the family, the connection needs a
// place of that family.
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
    Anmeldung(TVerbindungsPlaetze& plaetze, std::shared_ptr<platform::net::Stream> s, std::string adresse);
    TVerbindungsPlaetze& plaetze_;
    std::shared_ptr<platform::net::Stream> stream_;
    const std::string adresse_;
    // Guarded by the places' mutex.
    bool verdraengt_ = false;
    bool begonnen_ = false;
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

  // Takes a hello place for the connection from the peer address `adresse`,
  // displacing another when all are taken (see above).
  std::unique_ptr<Anmeldung> AnmeldungBeginnen(std::shared_ptr<platform::net::Stream> stream, std::string adresse);
  // A place of the family of client kind `art`; none when all are taken.
  std::unique_ptr<Platz> Belegen(uint8_t art);
  size_t Belegt(uint8_t art) const;
  size_t Anmeldungen() const;
  // Hello connections displaced so far.
  uint64_t Verdraengte() const;
  void GrenzenSetzen(const TPlatzGrenzen& grenzen);
  TPlatzGrenzen Grenzen() const;

 private:
  TPlatzGrenzen grenzen_;
  mutable std::mutex mutex_;
  std::list<Anmeldung*> anmeldungen_;  // oldest first
  std::array<size_t, 4> belegt_{};
  uint64_t verdraengt_ = 0;
};

// "Fahrpulte", "Ausbilderstationen", "IFT-Clients" for the reports.
std::string FamilienName(uint8_t art);

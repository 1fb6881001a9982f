/*
 * Keeps one list of holders for the hello and one for each client family, and decides who gives
 * way when a list is full. A connection passes from Vormerken through AnmeldungBeginnen to
 * Belegen; the caller owns each Platz, the lists hold bare pointers, and destroying a Platz gives
 * its place back. One mutex guards lists, limits, reservations and flags, while the silence stamps
 * are atomic and are written without it. Every Platz refers back to this object, which must
 * therefore outlive them all.
 */
#include "network/RovuVerbindungsPlaetze.h"

#include <algorithm>

#include "network/RovuTCPVerbindung.h"
#include "platform/net/Displacement.h"
#include "platform/net/Stream.h"

size_t TPlatzGrenzen::Fuer(uint8_t art) const {
  switch (art) {
    case ClientFahrpult: return Fahrpulte;
    case ClientAusbilder: return Ausbilder;
    case ClientIFT: return IFT;
    default: return 0;
  }
}

std::string FamilienName(uint8_t art) {
  switch (art) {
    case ClientFahrpult: return "Fahrpulte";
    case ClientAusbilder: return "Ausbilderstationen";
    case ClientIFT: return "IFT-Clients";
    default: return "Clients";
  }
}

// Silence counts from creation, so a new holder starts with its full grace. The stamp is shared
// because the function from Hoerer may outlive the place.
TVerbindungsPlaetze::Platz::Platz(TVerbindungsPlaetze& plaetze, size_t art, std::shared_ptr<platform::net::Stream> s)
    : plaetze_(plaetze),
      art_(art),
      stream_(std::move(s)),
      ruhigSeit_(std::make_shared<std::atomic<std::chrono::steady_clock::rep>>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

TVerbindungsPlaetze::Platz::~Platz() {
  // A displaced one left the list when it was displaced, its place taken.
  bool frei = false;
  {
    // The lock ends with this block, before AnmeldungFrei is called: a callback that went on to
    // Vormerken would otherwise lock the same mutex twice. For a displaced place erase removes
    // nothing, so no free place is announced.
    std::lock_guard lock(plaetze_.mutex_);
    frei = std::erase(plaetze_.halter_[art_], this) > 0 && art_ == kAnmeldung;
  }
  if (frei && plaetze_.AnmeldungFrei) plaetze_.AnmeldungFrei();
}

bool TVerbindungsPlaetze::Platz::Verdraengt() const {
  std::lock_guard lock(plaetze_.mutex_);
  return verdraengt_;
}

void TVerbindungsPlaetze::Platz::Gehoert() { *ruhigSeit_ = std::chrono::steady_clock::now().time_since_epoch().count(); }

std::function<void()> TVerbindungsPlaetze::Platz::Hoerer() {
  // Stamped before gehoert_ is set, so the place is never judged by the old stamp from its
  // creation.
  Gehoert();
  {
    std::lock_guard lock(plaetze_.mutex_);
    gehoert_ = true;
  }
  // Captures the shared stamp and not the place itself.
  return [seit = ruhigSeit_] { *seit = std::chrono::steady_clock::now().time_since_epoch().count(); };
}

// Reads gehoert_, so the caller must hold the mutex.
std::chrono::steady_clock::time_point TVerbindungsPlaetze::Platz::RuhigSeit() const {
  // A desk or station not judged by its answers is never silent.
  if ((art_ == ClientFahrpult || art_ == ClientAusbilder) && !gehoert_) return std::chrono::steady_clock::time_point::max();
  return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ruhigSeit_->load()));
}

size_t TVerbindungsPlaetze::Grenze(size_t art) const {
  // Index 0 is also ClientKeiner, for which Fuer gives 0, so the hello's limit is picked out
  // first.
  return art == kAnmeldung ? grenzen_.Anmeldung : grenzen_.Fuer(static_cast<uint8_t>(art));
}

bool TVerbindungsPlaetze::Freimachen(size_t art, std::chrono::milliseconds gnade) {
  auto& liste = halter_[art];
  const auto opfer = platform::net::silentLongest(liste.begin(), liste.end(), std::chrono::steady_clock::now(), gnade,
                                                  [](const Platz* p) { return p->RuhigSeit(); });
  if (opfer == liste.end()) return false;
  // Copied out because erase invalidates the iterator. The place itself stays alive meanwhile,
  // since its destructor has to wait for the mutex held here.
  Platz* alt = *opfer;
  liste.erase(opfer);
  alt->verdraengt_ = true;
  ++verdraengt_;
  // Its thread sees the read fail and ends; its place is already free.
  // What waits for a desk or station that does not answer is dropped
  // rather than tried on.
  if (art == ClientFahrpult || art == ClientAusbilder) alt->stream_->abort();
  else alt->stream_->shutdown();
  return true;
}

bool TVerbindungsPlaetze::Vormerken(std::chrono::steady_clock::time_point& naechste) {
  std::lock_guard lock(mutex_);
  // Reservations count like holders: with a limit of 64, 60 holders and 4 reservations are full,
  // and one holder must go before a fifth reservation is made.
  if (halter_[kAnmeldung].size() + vorgemerkt_ >= grenzen_.Anmeldung && !Freimachen(kAnmeldung, grenzen_.Gnade)) {
    naechste = std::chrono::steady_clock::time_point::max();
    // Hello places carry a real stamp, never max(), so the sum does not overflow. If reservations
    // alone fill the limit, the list is empty and `naechste` stays max().
    for (const Platz* p : halter_[kAnmeldung]) naechste = std::min(naechste, p->RuhigSeit() + grenzen_.Gnade);
    return false;
  }
  ++vorgemerkt_;
  return true;
}

void TVerbindungsPlaetze::VormerkungVerfallen() {
  {
    std::lock_guard lock(mutex_);
    // With no reservation left nothing came free, so the callback is skipped too.
    if (vorgemerkt_ == 0) return;
    --vorgemerkt_;
  }
  if (AnmeldungFrei) AnmeldungFrei();
}

std::unique_ptr<TVerbindungsPlaetze::Platz> TVerbindungsPlaetze::Nehmen(size_t art,
                                                                        std::shared_ptr<platform::net::Stream> stream) {
  // The constructor is private, which rules out make_unique. The caller holds the mutex.
  std::unique_ptr<Platz> p(new Platz(*this, art, std::move(stream)));
  halter_[art].push_back(p.get());
  return p;
}

std::unique_ptr<TVerbindungsPlaetze::Platz> TVerbindungsPlaetze::AnmeldungBeginnen(
    std::shared_ptr<platform::net::Stream> stream) {
  std::lock_guard lock(mutex_);
  // A reservation is a mere count, not tied to a stream: whichever connection begins next uses it
  // up.
  if (vorgemerkt_ > 0) --vorgemerkt_;
  else if (halter_[kAnmeldung].size() >= grenzen_.Anmeldung) Freimachen(kAnmeldung, grenzen_.Gnade);
  // Checked again even after a reservation, as GrenzenSetzen may have lowered the limit since.
  if (grenzen_.Anmeldung > 0 && halter_[kAnmeldung].size() < grenzen_.Anmeldung) return Nehmen(kAnmeldung, stream);
  // No place to be had: it comes back displaced, holding none.
  std::unique_ptr<Platz> p(new Platz(*this, kAnmeldung, std::move(stream)));
  // It was never put in the list, so its destructor frees and announces nothing.
  p->verdraengt_ = true;
  ++verdraengt_;
  p->stream_->shutdown();
  return p;
}

std::unique_ptr<TVerbindungsPlaetze::Platz> TVerbindungsPlaetze::Belegen(uint8_t art,
                                                                         std::shared_ptr<platform::net::Stream> stream) {
  std::lock_guard lock(mutex_);
  // Keeps the hello's list out of reach and the index within the four lists.
  if (art == kAnmeldung || art >= halter_.size()) return nullptr;
  if (halter_[art].size() >= Grenze(art) &&
      !Freimachen(art, art == ClientIFT ? grenzen_.IFTGnade : grenzen_.Unbeantwortet))
    return nullptr;
  // One displacement may not be enough after the limit was lowered: 32 holders under a new limit
  // of 30 leave 31, so no place is given.
  if (halter_[art].size() >= Grenze(art)) return nullptr;
  return Nehmen(art, std::move(stream));
}

size_t TVerbindungsPlaetze::Belegt(uint8_t art) const {
  std::lock_guard lock(mutex_);
  return art < halter_.size() ? halter_[art].size() : 0;
}

size_t TVerbindungsPlaetze::Anmeldungen() const {
  std::lock_guard lock(mutex_);
  return halter_[kAnmeldung].size();
}

uint64_t TVerbindungsPlaetze::Verdraengte() const {
  std::lock_guard lock(mutex_);
  return verdraengt_;
}

void TVerbindungsPlaetze::GrenzenSetzen(const TPlatzGrenzen& grenzen) {
  std::lock_guard lock(mutex_);
  // Lowering a limit displaces nobody at once; it is applied as newcomers ask for places.
  grenzen_ = grenzen;
}

TPlatzGrenzen TVerbindungsPlaetze::Grenzen() const {
  std::lock_guard lock(mutex_);
  return grenzen_;
}

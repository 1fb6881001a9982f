#include "network/RovuVerbindungsPlaetze.h"

#include <algorithm>

#include "network/RovuTCPVerbindung.h"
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

TVerbindungsPlaetze::Anmeldung::Anmeldung(TVerbindungsPlaetze& plaetze, std::shared_ptr<platform::net::Stream> s)
    : plaetze_(plaetze), stream_(std::move(s)), ruhigSeit_(std::chrono::steady_clock::now()) {}

TVerbindungsPlaetze::Anmeldung::~Anmeldung() {
  std::lock_guard lock(plaetze_.mutex_);
  std::erase(plaetze_.anmeldungen_, this);
}

bool TVerbindungsPlaetze::Anmeldung::Verdraengt() const {
  std::lock_guard lock(plaetze_.mutex_);
  return verdraengt_;
}

void TVerbindungsPlaetze::Anmeldung::Begonnen() {
  std::lock_guard lock(plaetze_.mutex_);
  if (begonnen_) return;
  begonnen_ = true;
  ruhigSeit_ = std::chrono::steady_clock::now();
}

TVerbindungsPlaetze::Platz::~Platz() {
  std::lock_guard lock(plaetze_.mutex_);
  --plaetze_.belegt_[art_];
}

std::list<TVerbindungsPlaetze::Anmeldung*>::iterator TVerbindungsPlaetze::Stumm(
    std::chrono::steady_clock::time_point jetzt) {
  // Bytes the connection's thread has not read yet count as begun now: a
  // thread late to run must not cost a desk its hello.
  for (Anmeldung* x : anmeldungen_)
    if (!x->begonnen_ && x->stream_->inputWaiting()) {
      x->begonnen_ = true;
      x->ruhigSeit_ = jetzt;
    }
  const auto still = [&](const Anmeldung* x) { return jetzt - x->ruhigSeit_ >= grenzen_.Gnade; };
  // Oldest first: the first one that has sent nothing is the one silent
  // longest. A stalled hello goes only once none is left that has sent
  // nothing, not even one still in its grace.
  auto opfer = std::find_if(anmeldungen_.begin(), anmeldungen_.end(),
                            [&](const Anmeldung* x) { return !x->begonnen_ && still(x); });
  if (opfer != anmeldungen_.end() ||
      std::any_of(anmeldungen_.begin(), anmeldungen_.end(), [](const Anmeldung* x) { return !x->begonnen_; }))
    return opfer;
  for (auto it = anmeldungen_.begin(); it != anmeldungen_.end(); ++it)
    if (still(*it) && (opfer == anmeldungen_.end() || (*it)->ruhigSeit_ < (*opfer)->ruhigSeit_)) opfer = it;
  return opfer;
}

bool TVerbindungsPlaetze::Vormerken() {
  std::lock_guard lock(mutex_);
  const auto jetzt = std::chrono::steady_clock::now();
  // As many as can be displaced now: the silent, or the stalled when only
  // they are left.
  size_t stumme = 0;
  if (anmeldungen_.size() + vorgemerkt_ >= grenzen_.Anmeldung) {
    const auto opfer = Stumm(jetzt);
    if (opfer != anmeldungen_.end())
      for (const Anmeldung* x : anmeldungen_)
        stumme += x->begonnen_ == (*opfer)->begonnen_ && jetzt - x->ruhigSeit_ >= grenzen_.Gnade;
  }
  if (anmeldungen_.size() + vorgemerkt_ >= grenzen_.Anmeldung + stumme) return false;
  ++vorgemerkt_;
  return true;
}

void TVerbindungsPlaetze::VormerkungVerfallen() {
  std::lock_guard lock(mutex_);
  if (vorgemerkt_ > 0) --vorgemerkt_;
}

std::unique_ptr<TVerbindungsPlaetze::Anmeldung> TVerbindungsPlaetze::AnmeldungBeginnen(
    std::shared_ptr<platform::net::Stream> stream, bool vorgemerkt) {
  std::unique_ptr<Anmeldung> a(new Anmeldung(*this, std::move(stream)));
  std::lock_guard lock(mutex_);
  if (vorgemerkt && vorgemerkt_ > 0) --vorgemerkt_;
  while (!anmeldungen_.empty() && anmeldungen_.size() >= grenzen_.Anmeldung) {
    const auto jetzt = std::chrono::steady_clock::now();
    auto opfer = Stumm(jetzt);
    // A newcomer let in while another could go, which has gone since: a
    // stalled hello goes, else the newcomer itself, never one in its grace.
    if (opfer == anmeldungen_.end())
      for (auto it = anmeldungen_.begin(); it != anmeldungen_.end(); ++it)
        if ((*it)->begonnen_ && jetzt - (*it)->ruhigSeit_ >= grenzen_.Gnade &&
            (opfer == anmeldungen_.end() || (*it)->ruhigSeit_ < (*opfer)->ruhigSeit_))
          opfer = it;
    if (opfer == anmeldungen_.end()) break;
    Anmeldung* alt = *opfer;
    anmeldungen_.erase(opfer);
    alt->verdraengt_ = true;
    ++verdraengt_;
    // Its thread sees the read fail, ends, and gives nothing back twice:
    // the place left the list here.
    alt->stream_->shutdown();
  }
  if (grenzen_.Anmeldung > 0 && anmeldungen_.size() < grenzen_.Anmeldung) anmeldungen_.push_back(a.get());
  else {
    a->verdraengt_ = true;
    ++verdraengt_;
    a->stream_->shutdown();
  }
  return a;
}

std::unique_ptr<TVerbindungsPlaetze::Platz> TVerbindungsPlaetze::Belegen(uint8_t art) {
  std::lock_guard lock(mutex_);
  if (art >= belegt_.size() || belegt_[art] >= grenzen_.Fuer(art)) return nullptr;
  ++belegt_[art];
  return std::unique_ptr<Platz>(new Platz(*this, art));
}

size_t TVerbindungsPlaetze::Belegt(uint8_t art) const {
  std::lock_guard lock(mutex_);
  return art < belegt_.size() ? belegt_[art] : 0;
}

size_t TVerbindungsPlaetze::Anmeldungen() const {
  std::lock_guard lock(mutex_);
  return anmeldungen_.size();
}

uint64_t TVerbindungsPlaetze::Verdraengte() const {
  std::lock_guard lock(mutex_);
  return verdraengt_;
}

void TVerbindungsPlaetze::GrenzenSetzen(const TPlatzGrenzen& grenzen) {
  std::lock_guard lock(mutex_);
  grenzen_ = grenzen;
}

TPlatzGrenzen TVerbindungsPlaetze::Grenzen() const {
  std::lock_guard lock(mutex_);
  return grenzen_;
}

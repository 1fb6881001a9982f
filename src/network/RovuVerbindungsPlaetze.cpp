#include "network/RovuVerbindungsPlaetze.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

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

TVerbindungsPlaetze::Anmeldung::Anmeldung(TVerbindungsPlaetze& plaetze, std::shared_ptr<platform::net::Stream> s,
                                          std::string adresse)
    : plaetze_(plaetze), stream_(std::move(s)), adresse_(std::move(adresse)) {}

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
  begonnen_ = true;
}

TVerbindungsPlaetze::Platz::~Platz() {
  std::lock_guard lock(plaetze_.mutex_);
  --plaetze_.belegt_[art_];
}

std::unique_ptr<TVerbindungsPlaetze::Anmeldung> TVerbindungsPlaetze::AnmeldungBeginnen(
    std::shared_ptr<platform::net::Stream> stream, std::string adresse) {
  std::unique_ptr<Anmeldung> a(new Anmeldung(*this, std::move(stream), std::move(adresse)));
  std::lock_guard lock(mutex_);
  while (!anmeldungen_.empty() && anmeldungen_.size() >= grenzen_.Anmeldung) {
    // The address that holds the most places gives up one of its own.
    std::unordered_map<std::string_view, size_t> je;
    size_t meiste = 0;
    for (const Anmeldung* x : anmeldungen_) meiste = std::max(meiste, ++je[x->adresse_]);
    const auto vonDort = [&](const Anmeldung* x) { return je[x->adresse_] == meiste; };
    // Bytes the connection's thread has not read yet count as begun: a
    // thread late to run must not cost a desk its hello.
    auto opfer = std::find_if(anmeldungen_.begin(), anmeldungen_.end(), [&](Anmeldung* x) {
      if (!vonDort(x)) return false;
      if (!x->begonnen_ && x->stream_->inputWaiting()) x->begonnen_ = true;
      return !x->begonnen_;
    });
    if (opfer == anmeldungen_.end()) opfer = std::find_if(anmeldungen_.begin(), anmeldungen_.end(), vonDort);
    Anmeldung* alt = *opfer;
    anmeldungen_.erase(opfer);
    alt->verdraengt_ = true;
    ++verdraengt_;
    // Its thread sees the read fail, ends, and gives nothing back twice:
    // the place left the list here.
    alt->stream_->shutdown();
  }
  if (grenzen_.Anmeldung > 0) anmeldungen_.push_back(a.get());
  else {
    a->verdraengt_ = true;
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

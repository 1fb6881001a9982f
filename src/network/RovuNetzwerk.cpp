#include "network/RovuNetzwerk.h"

#include <malloc.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuMeldungen.h"
#include "input/RovuEingabegeraete.h"
#include "network/RovuAusbilderProzess.h"
#include "network/RovuFahrpultProzess.h"
#include "network/RovuIFTProzess.h"
#include "network/RovuTCPVerbindung.h"
#include "network/TCPKennungen.h"
#include "platform/net/Stream.h"
#include "platform/net/Tcp.h"
#include "platform/thread/StartThread.h"
#include "run/RovuSpielSteuerung.h"

namespace {

// What connection threads hand over for the main thread waits in the main
// thread's queue; a flood beyond this between two frames is dropped,
// counted and reported rather than kept.
constexpr size_t HoechstzahlUebergaben = 256;

double SystemEchtzeit() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() / 86400.0;
}

}  // namespace

TRovuNetzwerk::TRovuNetzwerk()
    : server_(std::make_unique<platform::net::TcpServer>()),
      auftraege_(platform::MainThreadQueue::instance(), "Befehle vom Netzwerk", HoechstzahlUebergaben),
      meldungen_(platform::MainThreadQueue::instance(), "Netzwerk-Meldungen", HoechstzahlUebergaben) {
  Kontext.NachDemBild = [this](std::function<void()> auftrag) { Auftrag(std::move(auftrag)); };
  ProzessFabrik = [this](uint8_t art) -> std::unique_ptr<TClientProzess> {
    if (art == ClientFahrpult) return std::make_unique<TFahrpultProzess>(SendeKapazitaet, SendeBytes);
    if (art == ClientAusbilder) return std::make_unique<TAusbilderProzess>(SendeKapazitaet, SendeBytes);
    if (art == ClientIFT) return std::make_unique<TIFTProzess>(SendeKapazitaet, SendeBytes);
    return std::make_unique<TClientProzess>(art, SendeKapazitaet, SendeBytes);
  };
  Echtzeit = SystemEchtzeit;
  AbsenderMeldungen.Uhr = [this] { return Echtzeit(); };
  // A hello waiting for a place has it as soon as one comes free.
  plaetze_.AnmeldungFrei = [server = server_.get()] { server->wake(); };
}

TRovuNetzwerk::~TRovuNetzwerk() {
  ListeGeaendertSetzen(nullptr);
  ServerStoppen();
  {
    std::lock_guard lock(pflegeMutex_);
    pflegeEnde_ = true;
  }
  pflegeSignal_.notify_one();
  if (pfleger_.joinable()) pfleger_.join();
}

void TRovuNetzwerk::ListeGeaendertSetzen(std::function<void()> rueckruf) {
  std::lock_guard lock(rueckrufMutex_);
  listeRueckruf_ = std::move(rueckruf);
}

void TRovuNetzwerk::ListeMelden() {
  std::lock_guard lock(rueckrufMutex_);
  if (listeRueckruf_) listeRueckruf_();
}

void TRovuNetzwerk::FifoErzeugen() {
  Fifo = std::make_unique<TFifo>(FifoKapazitaet, FifoBytes);
  ClientsVorhanden = false;
}

bool TRovuNetzwerk::ServerStarten(const std::vector<std::string>& adressen, uint16_t port) {
  if (!Fifo) FifoErzeugen();
  Fifo->Oeffnen();
  budget_.GrenzeSetzen(NachrichtenBudget);
  plaetze_.GrenzenSetzen(Plaetze);
  // Every place of the families and the hello, and as many again for
  // connections displaced or refused whose threads are still ending.
  server_->setMaxConnections(Plaetze.Summe() + Plaetze.Anmeldung);
  // A connection gets its thread once its hello has begun and a hello place
  // is to be had; until then it waits in the server's set, costing a
  // descriptor, as many as the system lets the program have.
  constexpr size_t eigene = 256;
  const size_t deskriptoren =
      platform::net::raiseDescriptorLimit(Plaetze.Wartend + Plaetze.Summe() + Plaetze.Anmeldung + eigene);
  const size_t belegt = Plaetze.Summe() + Plaetze.Anmeldung + eigene;
  platform::net::TcpServer::Waiting warten;
  warten.places = std::clamp<size_t>(deskriptoren > belegt ? deskriptoren - belegt : 0, 1, Plaetze.Wartend);
  warten.grace = Plaetze.Gnade;
  warten.deadline = AnmeldeFrist;
  warten.dropped = [this](const platform::net::TcpStream& s, const std::string& warum) {
    Melden("Anmeldung (Hello) eines Netzwerk-Teilnehmers fehlgeschlagen", s.peer() + ": " + warum, s.peerAddress());
  };
  // A hello is judged as its bytes come, without a thread or a place: one
  // that is whole gets its thread at once, whatever stalls beside it; one
  // that breaks a bound is refused at once, with the reader's reason.
  TTCPGrenzen hello = Grenzen;
  hello.NachrichtBytes = std::min(Grenzen.NachrichtBytes, HelloBytes);
  warten.needs = [hello](const uint8_t* daten, size_t n) {
    bool gebrochen = false;
    const size_t fehlt = NachrichtFehlt(daten, n, hello, &gebrochen);
    return gebrochen ? SIZE_MAX : fehlt;
  };
  warten.refused = [hello](const uint8_t* daten, size_t n) {
    platform::net::MemoryStream bytes(std::vector<uint8_t>(daten, daten + n));
    TTCPLeser leser(bytes, hello);
    TTCP_0001_Connect wurzel;
    wurzel.Empfangen(leser, TNetzwerkRueckrufe{});
    return leser.Fehler.empty() ? std::string("Hello fehlerhaft") : leser.Fehler;
  };
  warten.readAhead = hello.NachrichtBytes;
  warten.firstMessage = "Hello";
  server_->setWaiting(std::move(warten));
  server_->setAdmission([this](auto& naechste) { return plaetze_.Vormerken(naechste); },
                        [this] { plaetze_.VormerkungVerfallen(); });
  std::string fehler;
  if (!pfleger_.joinable()) {
    pflegeEnde_ = false;
    // Without it the program goes on; the next start of the server tries again.
    pfleger_ = platform::startThread("TCP-Speicher", "der Speicher beendeter Verbindungen wird nicht zurückgegeben",
                                     [this] { Pflegen(); });
  }
  const bool ok = server_->start(adressen, port, [this](const std::shared_ptr<platform::net::TcpStream>& s) {
    Verbinden(s);
    {
      std::lock_guard lock(pflegeMutex_);
      freigabeFaellig_ = true;
    }
    pflegeSignal_.notify_one();
  }, fehler);
  if (!ok) MeldungAusgeben(fehler, "TCP-Server konnte nicht gestartet werden", 2);
  return ok;
}

bool TRovuNetzwerk::ServerStoppen() {
  // Receive threads waiting for room in the queue give up, every client's
  // socket closes; then the connection threads end, each removing its client.
  if (Fifo) Fifo->Aufwecken();
  {
    std::lock_guard lock(listeMutex_);
    for (const auto& p : prozesse_) p->Trennen();
  }
  server_->stop();
  std::vector<std::unique_ptr<TClientProzess>> rest;
  {
    std::lock_guard lock(listeMutex_);
    rest.swap(prozesse_);
  }
  rest.clear();
  if (Fifo) Fifo->Oeffnen();
  listeGeaendert_ = true;
  ListeMelden();
  const bool ok = !server_->active();
  if (!ok) MeldungAusgeben("", "Error stopping server", 2);
  return ok;
}

bool TRovuNetzwerk::ServerAktiv() const { return server_->active(); }
uint16_t TRovuNetzwerk::Port() const { return server_->port(); }
size_t TRovuNetzwerk::Wartende() const { return server_->waitingCount(); }

void TRovuNetzwerk::Melden(const std::string& meldung, const std::string& detail, const std::string& adresse,
                           bool getrennt) {
  // Counted per peer address with the warnings of executed messages: a peer
  // that connects again and again costs the list a few lines a second.
  auto absender = std::make_shared<const TTCPAbsender>(TTCPAbsender{"", adresse});
  meldungen_.post([this, absender = std::move(absender), meldung, detail, getrennt] {
    AbsenderMeldungen.AbsenderSetzen(absender);
    if (getrennt) AbsenderMeldungen.GetrenntMelden(detail, meldung);
    else AbsenderMeldungen.Melden(detail, meldung);
  });
}

void TRovuNetzwerk::Auftrag(std::function<void()> auftrag) { auftraege_.post(std::move(auftrag)); }

TNetzwerkRueckrufe TRovuNetzwerk::Rueckrufe() {
  TNetzwerkRueckrufe r;
  r.Spielsteuerung = Spielsteuerung.load();
  r.Neustart = [this](const std::string& zugdatei) {
    Auftrag([this, zugdatei] {
      // Without a name the train the game control last ran is restarted.
      std::string name = zugdatei;
      if (name.empty())
        if (TSpielSteuerung* s = Spielsteuerung) name = s->Zugdatei;
      if (Neustart) Neustart(name);
    });
  };
  r.SimEnde = [this](uint8_t f) { Auftrag([this, f] { if (SimEnde) SimEnde(f); }); };
  r.ZugStart = [this](const std::string& zugdatei) { Auftrag([this, zugdatei] { if (ZugStart) ZugStart(zugdatei); }); };
  r.FahrplanNeustart = [this] { Auftrag([this] { if (FahrplanNeustart) FahrplanNeustart(); }); };
  r.ZugNeuStart = [this](const std::string& nummer) { Auftrag([this, nummer] { if (ZugNeuStart) ZugNeuStart(nummer); }); };
  r.Pause = [this](uint8_t m) {
    Auftrag([this, m] { if (TSpielSteuerung* s = Spielsteuerung) s->PauseSchalten(m); });
  };
  r.Zeitsprung = [this](uint8_t m) {
    Auftrag([this, m] { if (TSpielSteuerung* s = Spielsteuerung) s->ZeitsprungSchalten(m); });
  };
  r.Zeitraffer = [this](uint8_t m) {
    Auftrag([this, m] { if (TSpielSteuerung* s = Spielsteuerung) s->ZeitrafferSchalten(m); });
  };
  return r;
}

void TRovuNetzwerk::Verbinden(const std::shared_ptr<platform::net::TcpStream>& verbindung) {
  using Uhr = std::chrono::steady_clock;
  platform::net::setThreadName("TCP/IP-Empfangs-Thread");
  TEmpfangsThread thread(verbindung, Grenzen, &budget_);
  TTCPLeser& leser = thread.Leser;
  // A peer that trickles its hello or never sends it is not waited for, nor
  // kept once newcomers need its place.
  const std::string adresse = verbindung->peerAddress();
  auto anmeldung = plaetze_.AnmeldungBeginnen(verbindung);
  leser.Frist = Uhr::now() + AnmeldeFrist;
  leser.FristGrund = "kein Hello binnen " + std::to_string(AnmeldeFrist.count()) + " ms";
  leser.Grenzen.NachrichtBytes = std::min(Grenzen.NachrichtBytes, HelloBytes);
  const bool angemeldet = thread.Anmeldung();
  const bool verdraengt = anmeldung->Verdraengt();
  anmeldung.reset();
  leser.Grenzen = Grenzen;
  for (const std::string& w : thread.Warnungen) Melden(w, "", adresse);
  if (!angemeldet) {
    std::string grund = thread.Fehler;
    if (grund.empty()) grund = leser.Fehler;
    if (grund.empty() && verdraengt)
      grund = "verdrängt, alle " + std::to_string(plaetze_.Grenzen().Anmeldung) + " Plätze für Anmeldungen belegt";
    if (grund.empty()) grund = "Verbindung beendet";
    Melden("Anmeldung (Hello) eines Netzwerk-Teilnehmers fehlgeschlagen", verbindung->peer() + ": " + grund, adresse);
    return;
  }
  // Refused like a bad hello: nothing is written back.
  auto platz = plaetze_.Belegen(thread.ClientArt, verbindung);
  if (!platz) {
    Melden("Netzwerk-Client abgewiesen", thread.ClientName + ": alle " +
                                             std::to_string(plaetze_.Grenzen().Fuer(thread.ClientArt)) + " Plätze für " +
                                             FamilienName(thread.ClientArt) + " belegt",
           adresse);
    return;
  }
  // Desks and trainer stations send their needs next; an IFT client may be
  // silent only so long.
  if (thread.ClientArt == ClientIFT) {
    leser.Frist = Uhr::time_point::max();
    leser.Stille = IFTStille;
    // Silent since its last message: the one silent longest makes room for
    // a newcomer when every IFT place is held.
    leser.ErstesByte = [p = platz.get()] { p->Gehoert(); };
  } else {
    leser.Frist = Uhr::now() + BedarfFrist;
    leser.FristGrund = "kein Bedarf binnen " + std::to_string(BedarfFrist.count()) + " ms nach dem Hello";
  }
  verbindung->setSendBuffer(SendePuffer);
  verbindung->setUnsentLimit(SendeUngesendet);
  // The system itself gives up a little after the server would have.
  if (Wiederholabstand.count() > 0 && SendeUnerreichbar.count() > 0)
    verbindung->setRetryLimits(Wiederholabstand, SendeUnerreichbar + std::chrono::seconds(30));
  if (!TCPQuittung(ProgrammVersion)->Senden(*verbindung)) return;
  std::unique_ptr<TClientProzess> prozess = ProzessFabrik(thread.ClientArt);
  thread.Rueckrufe = Rueckrufe();
  TClientProzess* p = prozess.get();
  if (prozess) {
    prozess->SendeStillstand = SendeStillstand;
    prozess->SendeUhr = SendeUhr;
    prozess->SendeUnerreichbar = SendeUnerreichbar;
    // A desk or station that leaves the server unanswered yields its place
    // to a newcomer once past the grace; judged only where its send thread
    // watches the peer.
    if (thread.ClientArt != ClientIFT && SendeStillstand.count() > 0) prozess->SendeBeantwortet = platz->Hoerer();
  }
  if (!prozess || !prozess->Initialisieren(thread, *Fifo)) {
    std::string grund = thread.ClientName;
    if (!leser.Fehler.empty()) grund += ": " + leser.Fehler;
    Melden("Netzwerk-Client konnte nicht initialisiert werden", grund, adresse);
    return;
  }
  leser.Frist = Uhr::time_point::max();
  thread.Absender = std::make_shared<const TTCPAbsender>(TTCPAbsender{p->Bezeichnung(), adresse});
  // Everyone is sent everything anew; the flags are set in the same hold of
  // the list that shows the newcomer, so no send cycle can fall between its
  // listing and the flags and be followed by a second full send.
  {
    std::lock_guard lock(listeMutex_);
    prozesse_.push_back(std::move(prozess));
    listeGeaendert_ = true;
    for (const auto& q : prozesse_) q->AllesSenden();
  }
  ListeMelden();
  MeldungAusgeben("", "TFormRovuNetzwerk.AllesSenden", 0);

  thread.Empfangsschleife();
  leser.ErstesByte = nullptr;
  // A displaced one's read failed because it was displaced.
  std::string grund = platz->Verdraengt() ? std::string() : leser.Fehler;
  if (grund.empty()) grund = p->Abbruchgrund();
  if (grund.empty() && platz->Verdraengt()) {
    const TPlatzGrenzen g = plaetze_.Grenzen();
    grund = "verdrängt, alle " + std::to_string(g.Fuer(thread.ClientArt)) + " Plätze für " +
            FamilienName(thread.ClientArt) + " belegt, seit mindestens " +
            (thread.ClientArt == ClientIFT ? std::to_string(g.IFTGnade.count()) + " ms still"
                                           : std::to_string(g.Unbeantwortet.count()) + " ms nicht erreichbar");
  }
  if (!grund.empty()) Melden("TCP-Client getrennt", thread.ClientName + ": " + grund, adresse, true);
  // What it sent and is still queued is not carried out once it has gone.
  Fifo->Entfernen(thread.Absender.get());
  // The place goes back before the client leaves the list: whoever sees it
  // gone may take its place at once.
  platz.reset();
  Trennen(p);
}

void TRovuNetzwerk::Trennen(TClientProzess* prozess) {
  std::unique_ptr<TClientProzess> weg;
  {
    std::lock_guard lock(listeMutex_);
    auto it = std::find_if(prozesse_.begin(), prozesse_.end(), [&](const auto& p) { return p.get() == prozess; });
    if (it == prozesse_.end()) return;
    weg = std::move(*it);
    prozesse_.erase(it);
    // Changed now, not once the process is gone: a drain in between must
    // not keep the client counted.
    listeGeaendert_ = true;
  }
  weg.reset();
  ListeMelden();
}

void TRovuNetzwerk::SpielSteuerungSetzen(TSpielSteuerung* steuerung) { Spielsteuerung = steuerung; }

void TRovuNetzwerk::KontextSetzen(TFuehrerstandBasis* fuehrerstand, TZug* zug, TRovu3Grafik* grafik,
                                  TEingabeVerwaltungBasis* eingabe, TStrecke* strecke, TStwFahrplan* fahrplan,
                                  TStwStellwerksVerwaltung* stellwerke) {
  Kontext.Fuehrerstand = fuehrerstand;
  Kontext.Zug = zug;
  Kontext.Grafik = grafik;
  Kontext.Eingabegeraete = eingabe;
  Kontext.Strecke = strecke;
  Kontext.Fahrplan = fahrplan;
  Kontext.Stellwerke = stellwerke;
}

void TRovuNetzwerk::ListeAktualisieren() {
  listeGeaendert_ = false;
  std::lock_guard lock(listeMutex_);
  ClientsVorhanden = !prozesse_.empty();
}

void TRovuNetzwerk::Abgleichen() {
  meldungen_.drain();
  if (listeGeaendert_) ListeAktualisieren();
}

void TRovuNetzwerk::BefehleAusfuehren() { auftraege_.drain(); }

void TRovuNetzwerk::Pflegen() {
  platform::net::setThreadName("TCP-Speicher");
  std::unique_lock lock(pflegeMutex_);
  for (;;) {
    pflegeSignal_.wait(lock, [this] { return freigabeFaellig_ || pflegeEnde_; });
    if (pflegeEnde_) return;
    freigabeFaellig_ = false;
    lock.unlock();
    // What ended connections freed stays with the allocator, in pieces
    // between what is still used: its whole free pages go back.
    malloc_trim(0);
    lock.lock();
    pflegeSignal_.wait_for(lock, std::chrono::seconds(1), [this] { return pflegeEnde_; });
  }
}

void TRovuNetzwerk::MeldungenZeigen() {
  AbsenderMeldungen.Beginnen(Echtzeit());
  Abgleichen();
  AbsenderMeldungen.Abschliessen();
}

void TRovuNetzwerk::PaketeAusfuehren() {
  // The per-peer counts of windows that have closed are reported even once
  // the peers are gone.
  AbsenderMeldungen.Beginnen(Echtzeit());
  Abgleichen();
  if (!ClientsVorhanden || !Fifo) {
    AbsenderMeldungen.Abschliessen();
    return;
  }
  // Only what was there when the drain began: clients sending without pause
  // cannot hold the frame here.
  // Warnings of unknown items are counted over the whole drain.
  TTCPWarnungen warnungen;
  Kontext.Meldungen = &AbsenderMeldungen;
  for (size_t n = Fifo->Anzahl(); n > 0; --n) {
    std::unique_ptr<TTCPPaketKnoten> wurzel = Fifo->EintragLesenNichtBlockierend();
    if (!wurzel) break;
    wurzel->Auswerten(warnungen);
    AbsenderMeldungen.AbsenderSetzen(wurzel->Absender);
    wurzel->Ausfuehren(&Kontext);
  }
  Kontext.Meldungen = nullptr;
  AbsenderMeldungen.Abschliessen();
  warnungen.Abschliessen();
}

void TRovuNetzwerk::ZyklischSenden() {
  auto* eingabe = dynamic_cast<TEingabegeraeteVerwaltung*>(Kontext.Eingabegeraete);
  if (!ClientsVorhanden) {
    if (eingabe) eingabe->EingabenLoeschen();
    return;
  }
  const double jetzt = Echtzeit();
  if (jetzt - LetzteSendezeit < SendeIntervall) return;
  LetzteSendezeit = jetzt;
  {
    std::lock_guard lock(listeMutex_);
    for (const auto& p : prozesse_) p->Senden(Kontext);
  }
  if (auto* fst = dynamic_cast<TFuehrerstand*>(Kontext.Fuehrerstand)) fst->GeaendertZuruecksetzen();
  if (eingabe) eingabe->EingabenLoeschen();
}

bool TRovuNetzwerk::SendenWartet() const {
  std::lock_guard lock(listeMutex_);
  for (const auto& p : prozesse_)
    if (p->HatWartende()) return true;
  return false;
}

void TRovuNetzwerk::AllesSenden() {
  MeldungAusgeben("", "TFormRovuNetzwerk.AllesSenden", 0);
  std::lock_guard lock(listeMutex_);
  for (const auto& p : prozesse_) p->AllesSenden();
}

void TRovuNetzwerk::StreckenwechselMelden() {
  std::lock_guard lock(listeMutex_);
  for (const auto& p : prozesse_) p->Streckenwechsel();
}

uint16_t TRovuNetzwerk::AusbilderMit(uint16_t ausgabe) const {
  // Counted from the list itself, so a station dropped in any way is gone.
  uint16_t n = 0;
  std::lock_guard lock(listeMutex_);
  for (const auto& p : prozesse_)
    if (const auto* a = dynamic_cast<const TAusbilderProzess*>(p.get())) n = static_cast<uint16_t>(n + a->Gewollt(ausgabe));
  return n;
}

uint16_t TRovuNetzwerk::Befehlsausbilder() const { return AusbilderMit(TCPKennung::AusbilderBefehl); }

uint16_t TRovuNetzwerk::Ergebnisausbilder() const { return AusbilderMit(TCPKennung::AusbilderErgebnis); }

uint16_t TRovuNetzwerk::ErgebnisSenden(TZug& zug) {
  uint16_t n = 0;
  std::lock_guard lock(listeMutex_);
  for (const auto& p : prozesse_)
    if (auto* a = dynamic_cast<TAusbilderProzess*>(p.get())) n = static_cast<uint16_t>(n + a->ErgebnisSenden(zug));
  return n;
}

void TRovuNetzwerk::SofortSenden() { LetzteSendezeit = -std::numeric_limits<double>::infinity(); }

std::vector<std::string> TRovuNetzwerk::ClientListe() const {
  std::vector<std::string> liste;
  std::lock_guard lock(listeMutex_);
  for (const auto& p : prozesse_) liste.push_back(p->Bezeichnung());
  return liste;
}

std::string TRovuNetzwerk::AngeforderteDaten(size_t index) const {
  std::lock_guard lock(listeMutex_);
  return index < prozesse_.size() ? prozesse_[index]->AngeforderteDaten() : std::string();
}

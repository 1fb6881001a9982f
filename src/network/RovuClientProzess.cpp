#include "network/RovuClientProzess.h"

#include <algorithm>

#include "platform/net/Stream.h"
#include "platform/net/Tcp.h"
#include "platform/thread/StartThread.h"

// ---- TSendeThread ----

TSendeThread::TSendeThread(std::shared_ptr<platform::net::Stream> verbindung, int32_t kapazitaet, size_t bytes,
                           std::chrono::milliseconds stillstand, std::function<Uhr::time_point()> uhr,
                           std::chrono::milliseconds unerreichbar)
    : Fifo(kapazitaet, bytes),
      Verbindung(std::move(verbindung)),
      stillstand_(stillstand),
      uhr_(uhr ? std::move(uhr) : [] { return Uhr::now(); }),
      unerreichbar_(unerreichbar) {}

TSendeThread::~TSendeThread() { Beenden(); }

bool TSendeThread::Starten() {
  thread_ = platform::startThread("TCP/IP-Sende-Thread", "der Client wird abgewiesen", [this] { Ausfuehren(); });
  return thread_.joinable();
}

void TSendeThread::Beenden() {
  beenden_ = true;
  Fifo.Aufwecken();
  if (thread_.joinable()) thread_.join();
}

std::string TSendeThread::Abbruchgrund() const {
  std::lock_guard lock(grundMutex_);
  return abbruchgrund_;
}

void TSendeThread::Abbrechen(std::string grund, bool stillstand) {
  {
    std::lock_guard lock(grundMutex_);
    abbruchgrund_ = std::move(grund);
  }
  // The receive thread sees the end too and removes the client; a peer
  // that took nothing is not left what could not be sent.
  if (stillstand) Verbindung->abort();
  else Verbindung->shutdown();
}

std::string TSendeThread::Stockt() {
  platform::net::Stream::SendState z;
  const auto jetzt = uhr_();
  // Taken: the acknowledged bytes moved, or nothing waits for the peer.
  // Its window is no measure: a system keeps the window of a small or busy
  // reader below the highest it offered for good, while it takes every byte.
  if (!Verbindung->sendState(z) || z.outstanding == 0 || z.acknowledged != bestaetigt_) {
    bestaetigt_ = z.acknowledged;
    fortschritt_ = erreicht_ = jetzt;
    if (Beantwortet) Beantwortet();
    Verbindung->retryQuickly(true);
    return {};
  }
  // A shut window is probed: often while the probes are answered, so a
  // reader whose word that it has room again was lost goes on within
  // seconds; further apart once they go unanswered, as the system gives
  // them up after their count, so a reader whose link dropped while its
  // window was shut is not given up within half a minute.
  Verbindung->retryQuickly(!(z.windowShut && z.unanswered));
  // Unreachable: whether it reads cannot be told until its system answers
  // again. The stall counts from then on; the limit of the unreachable
  // from the last byte it took, so a peer that answers now and then
  // without ever taking anything (its link dead one way) is no exception.
  if (z.unanswered) {
    fortschritt_ = jetzt;
    if (unerreichbar_.count() > 0 && jetzt - erreicht_ >= unerreichbar_)
      return "seit " + std::to_string(unerreichbar_.count()) + " ms nicht erreichbar";
    return {};
  }
  if (Beantwortet) Beantwortet();
  if (jetzt - fortschritt_ >= stillstand_)
    return "nimmt seit " + std::to_string(stillstand_.count()) + " ms keine gesendeten Daten an";
  return {};
}

void TSendeThread::Ausfuehren() {
  platform::net::setThreadName("TCP/IP-Sende-Thread");
  using namespace std::chrono;
  const bool wachen = stillstand_.count() > 0;
  // Looked at a few times within the limit, at least once a second; a write
  // that waits for the peer's system is looked at as often.
  const milliseconds pruefen = std::clamp(stillstand_ / 8, milliseconds(10), milliseconds(1000));
  if (wachen) Verbindung->setWriteCheck(pruefen, [this] {
    stockGrund_ = Stockt();
    return stockGrund_.empty();
  });
  fortschritt_ = erreicht_ = uhr_();
  while (!beenden_) {
    std::unique_ptr<TTCPPaketKnoten> wurzel = wachen ? Fifo.EintragLesenBlockierend(pruefen) : Fifo.EintragLesenBlockierend();
    // Looked at before each root goes out, and at least every step while
    // the queue is empty or a write waits.
    if (wachen && !(stockGrund_ = Stockt()).empty()) {
      Abbrechen(stockGrund_, true);
      return;
    }
    if (wurzel && !wurzel->Senden(*Verbindung)) {
      const bool gestockt = Verbindung->writeStalled();
      Abbrechen(gestockt ? stockGrund_ : std::string(), gestockt);
      return;
    }
  }
}

// ---- TClientProzess ----

TClientProzess::TClientProzess(uint8_t art, int32_t kapazitaet, size_t bytes)
    : Art(art), kapazitaet_(kapazitaet), bytes_(bytes) {}

TClientProzess::~TClientProzess() {
  // The socket first: a send thread blocked on a peer that stopped reading
  // returns only then.
  if (Verbindung) Verbindung->shutdown();
  if (Empfang) Empfang->Beenden = true;
  std::lock_guard lock(Abschnitt);
  if (Sender) Sender->Beenden();
  Sender.reset();
  Wartend.clear();
}

bool TClientProzess::Initialisieren(TEmpfangsThread& thread, TFifo& fifo) {
  Empfang = &thread;
  EmpfangsFifo = &fifo;
  thread.Fifo = &fifo;
  Verbindung = thread.Verbindung;
  {
    std::lock_guard lock(Abschnitt);
    Sender = std::make_unique<TSendeThread>(Verbindung, kapazitaet_, bytes_, SendeStillstand, SendeUhr,
                                            SendeUnerreichbar);
    Sender->Beantwortet = SendeBeantwortet;
    // Nothing would ever be sent to the client: it is refused.
    if (!Sender->Starten()) {
      Sender.reset();
      return false;
    }
  }
  thread.ClientProzess = this;
  AllesSenden();
  return true;
}

std::string TClientProzess::Bezeichnung() const {
  const std::string name = Empfang ? Empfang->ClientName : "?";
  switch (Art) {
    case ClientFahrpult: return "Fahrpult  " + name;
    case ClientAusbilder: return "Ausbilderstation  " + name;
    case ClientIFT: return "IFT  " + name;
    default: return name;
  }
}

std::string TClientProzess::AngeforderteDaten() const { return Art == ClientIFT ? "IFT" : ""; }

bool TClientProzess::SendeschlangeHalbVoll() const {
  if (!Sender) return false;
  return Sender->Fifo.Anzahl() > static_cast<size_t>(kapazitaet_) / 2 || Sender->Fifo.Bytes() > bytes_ / 2;
}

void TClientProzess::Trennen() {
  getrennt_ = true;
  if (Verbindung) Verbindung->shutdown();
}

void TClientProzess::Verwerfen(const std::string& grund) {
  {
    std::lock_guard lock(grundMutex_);
    if (verwerfGrund_.empty()) verwerfGrund_ = grund;
  }
  getrennt_ = true;
  if (Verbindung) Verbindung->abort();
}

bool TClientProzess::HatWartende() {
  std::lock_guard lock(Abschnitt);
  return !Wartend.empty();
}

std::string TClientProzess::Abbruchgrund() {
  std::string grund;
  {
    std::lock_guard lock(Abschnitt);
    if (Sender) grund = Sender->Abbruchgrund();
  }
  std::lock_guard lock(grundMutex_);
  return grund.empty() ? verwerfGrund_ : grund;
}

bool TClientProzess::ZuerstSenden(std::unique_ptr<TTCPPaketKnoten> wurzel) {
  std::lock_guard lock(Abschnitt);
  if (getrennt_ || !Sender) return false;
  // Nothing else is queued yet: it waits at most for the queue's lock.
  return Sender->Fifo.NeuerEintragBlockierend(std::move(wurzel));
}

std::string TClientProzess::SchlangeVollGrund() const {
  return "Sendeschlange voll (" + std::to_string(kapazitaet_) + " Einträge oder " + std::to_string(bytes_) +
         " Bytes), nimmt die gesendeten Daten nicht schnell genug an";
}

bool TClientProzess::Versenden(std::unique_ptr<TTCPPaketKnoten> wurzel, uint32_t sorte) {
  std::lock_guard lock(Abschnitt);
  if (getrennt_ || !Sender) return false;
  const bool neu = wurzel != nullptr;
  if (wurzel) Wartend.push_back(std::move(wurzel));
  size_t i = 0;
  for (; i < Wartend.size(); ++i) {
    const uint32_t s = neu && i + 1 == Wartend.size() ? sorte : 0;
    const int ergebnis = Sender->Fifo.NeuerEintragNichtBlockierend(Wartend[i], s, [](TTCPPaketKnoten&) { return true; });
    if (ergebnis == TFifo::Belegt) break;
    if (ergebnis == TFifo::Voll) {
      Wartend.clear();
      Verwerfen(SchlangeVollGrund());
      return false;
    }
  }
  Wartend.erase(Wartend.begin(), Wartend.begin() + static_cast<std::ptrdiff_t>(i));
  // A queue busy cycle after cycle must not let the refused roots pile up.
  if (Wartend.size() > static_cast<size_t>(kapazitaet_)) {
    Wartend.clear();
    Verwerfen(SchlangeVollGrund());
    return false;
  }
  return true;
}

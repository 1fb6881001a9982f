#pragma once
// One connected client: its receive thread (the connection's own), a send
// thread with its send queue, and the roots a busy send queue refused, which
// the next cycle offers again. The client families derive from it and say
// what they send.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/RovuFifo.h"
#include "network/RovuNetzwerkKontext.h"
#include "network/RovuTCPVerbindung.h"
#include "platform/net/Stream.h"

// Writes the roots of its queue to the connection, oldest first. A peer
// whose system takes none of what waits for it for the stall limit is cut
// off: the bytes its system acknowledges do not move while bytes wait. A
// peer that takes data keeps its place, however small its buffer, slow its
// link or uneven its reading; one that has nothing waiting for it is not
// judged at all. A peer's program that hangs while its system goes on
// taking is therefore cut only once that system's buffer is full: the
// server cannot tell it from a slow reader without sending what nobody
// asked for, and that would cost the desks that read.
// A peer whose system does not answer at all (its link is down) is not one
// that takes nothing: while the server's own system retransmits unanswered
// the stall limit does not run, so a desk whose link comes back keeps its
// place. One that has taken nothing for the limit of the unreachable,
// counted from the last byte it took, is cut off.
class TSendeThread {
 public:
  using Uhr = std::chrono::steady_clock;
  TSendeThread(std::shared_ptr<platform::net::Stream> verbindung, int32_t kapazitaet, size_t bytes,
               std::chrono::milliseconds stillstand = {}, std::function<Uhr::time_point()> uhr = {},
               std::chrono::milliseconds unerreichbar = {});
  ~TSendeThread();
  TSendeThread(const TSendeThread&) = delete;
  TSendeThread& operator=(const TSendeThread&) = delete;

  // False when the system refused the thread (reported).
  bool Starten();
  // Ends the thread and waits for it; the connection must be shut down
  // first when the peer may have stopped reading.
  void Beenden();

  // Why the thread cut the connection off; empty when it did not.
  std::string Abbruchgrund() const;
  // Called on the send thread whenever a look finds the peer's system
  // answering (set before Starten).
  std::function<void()> Beantwortet;

  TFifo Fifo;
  std::shared_ptr<platform::net::Stream> Verbindung;

 private:
  void Ausfuehren();
  // The peer's system has taken none of what waits for it for the stall
  // limit, or has answered nothing for the limit of the unreachable: why,
  // empty while it may stay.
  std::string Stockt();
  // Ends the connection with this reason; `stillstand`: the peer took
  // nothing, and what it was not sent is dropped.
  void Abbrechen(std::string grund, bool stillstand);
  const std::chrono::milliseconds stillstand_;
  const std::function<Uhr::time_point()> uhr_;
  const std::chrono::milliseconds unerreichbar_;
  // What the peer's system had acknowledged when last looked at, and when
  // it last took something or had nothing waiting.
  uint64_t bestaetigt_ = 0;
  Uhr::time_point fortschritt_;
  // When it last took something or had nothing waiting, not reset while
  // it does not answer.
  Uhr::time_point erreicht_;
  // Why the last look said the peer must go (the send thread's own).
  std::string stockGrund_;
  mutable std::mutex grundMutex_;
  std::string abbruchgrund_;
  std::atomic<bool> beenden_{false};
  std::thread thread_;
};

class TClientProzess {
 public:
  // `kapazitaet` and `bytes` bound the send queue.
  TClientProzess(uint8_t art, int32_t kapazitaet, size_t bytes);
  virtual ~TClientProzess();
  TClientProzess(const TClientProzess&) = delete;
  TClientProzess& operator=(const TClientProzess&) = delete;

  // Runs in the connection's thread: ties the process to its receive thread
  // and the received-packet queue, starts the send thread and marks
  // everything to be sent. Descendants call it first.
  virtual bool Initialisieren(TEmpfangsThread& thread, TFifo& fifo);
  virtual void Streckenwechsel() {}
  // The caption in the client list.
  virtual std::string Bezeichnung() const;
  // What the client asked for, one line each.
  virtual std::string AngeforderteDaten() const;
  // One send cycle.
  virtual void Senden(TNetzwerkKontext& /*kontext*/) {}
  // The next cycle sends everything.
  virtual void AllesSenden() {}

  // Offers the refused roots again, then `wurzel`; a full send queue closes
  // the connection (the receive thread then removes the client). False when
  // the client is being dropped. A `sorte` (not 0) marks a root that holds
  // a whole state: it replaces a root of the same sorte still queued.
  bool Versenden(std::unique_ptr<TTCPPaketKnoten> wurzel, uint32_t sorte = 0);
  // Shuts the connection down: reading and writing end at once.
  void Trennen();
  // The same for a client that takes nothing (`grund` says why): the
  // connection is reset, so what was written to it and not taken is dropped
  // at once.
  void Verwerfen(const std::string& grund = {});
  // Roots wait for the next cycle (any thread).
  bool HatWartende();
  // Why the connection was cut off: by the send thread, or for a full send
  // queue; empty when it was not.
  std::string Abbruchgrund();

  // The send thread's stall limit, taken when it starts (0: none), and the
  // clock it is measured by (none: the system's); how long the peer's
  // system may answer nothing (0: for ever).
  std::chrono::milliseconds SendeStillstand{0};
  std::function<std::chrono::steady_clock::time_point()> SendeUhr;
  std::chrono::milliseconds SendeUnerreichbar{0};
  // Handed to the send thread: called whenever the peer's system answers.
  std::function<void()> SendeBeantwortet;
  const uint8_t Art;
  TEmpfangsThread* Empfang = nullptr;
  TFifo* EmpfangsFifo = nullptr;
  std::shared_ptr<platform::net::Stream> Verbindung;
  // Roots the send queue refused while another thread held it.
  std::vector<std::unique_ptr<TTCPPaketKnoten>> Wartend;

 protected:
  // The connection was shut down (a full queue, a send error, the server).
  bool Getrennt() const { return getrennt_; }
  // The send queue holds more than half its entries or bytes.
  bool SendeschlangeHalbVoll() const;
  // The reason given for a client dropped for its full send queue.
  std::string SchlangeVollGrund() const;
  // Queues a root that must go out before anything the send cycles queue
  // (an acknowledgement): the send thread is the connection's one writer
  // once it runs. False when it could not be queued.
  bool ZuerstSenden(std::unique_ptr<TTCPPaketKnoten> wurzel);
  // Serialises a send cycle with the creation and end of the send thread.
  std::mutex Abschnitt;
  std::unique_ptr<TSendeThread> Sender;

 private:
  friend struct TClientProzessZugriff;  // tests hold the send queue as its thread would
  const int32_t kapazitaet_;
  const size_t bytes_;
  std::atomic<bool> getrennt_{false};
  std::mutex grundMutex_;
  std::string verwerfGrund_;
};

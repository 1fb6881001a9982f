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

// Writes the roots of its queue to the connection, oldest first. A peer that
// takes none of what it is sent for the stall limit is cut off: it would
// hold its place for ever. Its own system may buffer megabytes and
// acknowledge them all, so the peer is judged by the receive window its
// system offers: a program that reads keeps it where it was, one that does
// not lets it shrink by all it leaves unread. Where the system tells no
// window, the peer is judged by the bytes its system acknowledges. One that
// reads but has nothing sent to it stays.
//
// A trickle tells nothing: the peer's system grows its buffer as fast as a
// few kilobytes a second arrive and keeps offering the same window whether
// the program reads or not. So, with `lesepruefung`, once the peer has not
// shown for the stall limit that it reads, the thread asks its client for
// more (LesenPruefen): a reader then takes more than its window within
// seconds and offers it whole again, while the window of one that does not
// read shuts and stays shut, and the limit runs out.
class TSendeThread {
 public:
  using Uhr = std::chrono::steady_clock;
  TSendeThread(std::shared_ptr<platform::net::Stream> verbindung, int32_t kapazitaet, size_t bytes,
               std::chrono::milliseconds stillstand = {}, std::function<Uhr::time_point()> uhr = {},
               bool lesepruefung = false);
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
  // The peer is to be sent more than its window takes, at about
  // LesepruefungBytesJeSekunde, to show whether it reads (any thread).
  bool LesenPruefen() const { return pruefen_; }
  // Sent on top of the window before a peer counts as reading.
  static constexpr uint64_t LesepruefungNachschub = 128 * 1024;
  static constexpr double LesepruefungBytesJeSekunde = 64 * 1024;
  // A newcomer is checked this soon after it joins, not only once the stall
  // limit has passed: one that reads nothing then loses its place about the
  // limit after it came, not twice that.
  static constexpr std::chrono::seconds LesepruefungErste{5};

  TFifo Fifo;
  std::shared_ptr<platform::net::Stream> Verbindung;

 private:
  void Ausfuehren();
  // The peer has taken none of what it was sent for the stall limit.
  bool Stockt();
  // Follows the reading check with what the system has just told.
  void LesenVerfolgen(const platform::net::Stream::SendState& z, Uhr::time_point jetzt);
  // Ends the connection with this reason; `stillstand`: the peer took
  // nothing, and what it was not sent is dropped.
  void Abbrechen(std::string grund, bool stillstand);
  const std::chrono::milliseconds stillstand_;
  const std::function<Uhr::time_point()> uhr_;
  uint64_t bestaetigt_ = 0;
  // The largest window the peer has offered.
  int64_t fenster_ = -1;
  Uhr::time_point fortschritt_;
  const bool lesepruefung_;
  // When the peer last showed that it reads; its window fell to half its
  // high mark since; the check under way: since when, and what had been
  // acknowledged and offered then.
  Uhr::time_point gelesen_;
  bool gedrueckt_ = false;
  std::atomic<bool> pruefen_{false};
  Uhr::time_point pruefBeginn_;
  uint64_t pruefBestaetigt_ = 0;
  int64_t pruefFenster_ = 0;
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
  // the client is being dropped.
  bool Versenden(std::unique_ptr<TTCPPaketKnoten> wurzel);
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
  // clock it is measured by (none: the system's).
  std::chrono::milliseconds SendeStillstand{0};
  std::function<std::chrono::steady_clock::time_point()> SendeUhr;
  // The send thread asks for the reading check (the client sends more
  // while Sender->LesenPruefen() says so).
  bool Lesepruefung = false;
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

#pragma once
// The simulator's side of the network: the TCP server, the client processes
// in order of connection and the one queue of received messages. The main
// thread drives it twice per frame (executing what was received, then the
// periodic send) and, outside a run, once per second from the main window's
// timer. Connections are handled in their own threads; everything they ask
// of the simulator (commands, reports, the client list) is carried out on
// the main thread when it next executes the received messages.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "network/RovuClientProzess.h"
#include "network/RovuFifo.h"
#include "network/RovuAbsenderMeldungen.h"
#include "network/RovuNetzwerkKontext.h"
#include "network/RovuTCPBudget.h"
#include "network/RovuTCPPaket.h"
#include "network/RovuVerbindungsPlaetze.h"
#include "platform/thread/MainThreadQueue.h"
#include "run/RovuNetzwerkBasis.h"

namespace platform::net {
class TcpServer;
class TcpStream;
}  // namespace platform::net

class TRovuNetzwerk : public TRovuNetzwerkBasis {
 public:
  TRovuNetzwerk();
  ~TRovuNetzwerk() override;
  TRovuNetzwerk(const TRovuNetzwerk&) = delete;
  TRovuNetzwerk& operator=(const TRovuNetzwerk&) = delete;

  // Creates the received-packet queue with the capacity set below.
  void FifoErzeugen();
  // Listens on `port` of each address; a failure is reported and nothing
  // listens.
  bool ServerStarten(const std::vector<std::string>& adressen, uint16_t port);
  // Drops every client and stops listening; true when the server is
  // inactive afterwards.
  bool ServerStoppen();
  bool ServerAktiv() const;
  // The port listened on (the system's choice when 0 was asked for).
  uint16_t Port() const;

  void SpielSteuerungSetzen(TSpielSteuerung* steuerung) override;
  void KontextSetzen(TFuehrerstandBasis* fuehrerstand, TZug* zug, TRovu3Grafik* grafik,
                     TEingabeVerwaltungBasis* eingabe, TStrecke* strecke, TStwFahrplan* fahrplan,
                     TStwStellwerksVerwaltung* stellwerke = nullptr) override;
  // Main thread: reports what the connections reported, then, while clients
  // are present, executes the messages queued when it began. The commands
  // they carry wait for BefehleAusfuehren.
  void PaketeAusfuehren() override;
  // Main thread: shows what the connections reported (clients cut off or
  // refused) without executing any message, so the reports come as they
  // happen also while messages must wait (a modal dialog is open).
  void MeldungenZeigen();
  void ZyklischSenden() override;
  void BefehleAusfuehren() override;
  void AllesSenden() override;
  void StreckenwechselMelden() override;
  uint16_t Befehlsausbilder() const override;
  uint16_t Ergebnisausbilder() const override;
  uint16_t ErgebnisSenden(TZug& zug) override;
  void SofortSenden() override;

  // The client list as shown: one caption per process, in order.
  std::vector<std::string> ClientListe() const;
  std::string AngeforderteDaten(size_t index) const;
  // True while a client still holds roots its busy queue refused; the next
  // cycle sends them first.
  bool SendenWartet() const;
  // Main thread: takes the list's state over (clients present).
  void ListeAktualisieren();

  // ---- settings, read when the queue or a process is made ----
  int32_t FifoKapazitaet = 1000;
  size_t FifoBytes = 64u << 20;
  // What the server queues for one client: its send queue, and what the
  // system holds for it beyond that.
  int32_t SendeKapazitaet = 1000;
  size_t SendeBytes = 2u << 20;
  size_t SendePuffer = 256u << 10;
  double SendeIntervall = 1.0 / 86400.0;  // days
  TTCPGrenzen Grenzen;
  // A hello is small (its texts hold at most 255 bytes each): a bigger one
  // is refused. A connection's bytes are read up to this many before it has
  // a thread, so every hello is judged whole or refused without one.
  size_t HelloBytes = 4096;
  // Memory for all messages still being read, of all connections together.
  size_t NachrichtenBudget = 64u << 20;
  // A client that has not finished its hello by then is dropped.
  std::chrono::milliseconds AnmeldeFrist{30000};
  // A desk or trainer station that has not sent its needs by then after
  // its hello is dropped.
  std::chrono::milliseconds BedarfFrist{30000};
  // An IFT client that sends nothing for this long is dropped (0: never).
  std::chrono::milliseconds IFTStille{300000};
  // A client that takes nothing of what is sent to it for this long is
  // dropped (0: never).
  std::chrono::milliseconds SendeStillstand{30000};
  // The clock the stall is measured by (none: the system's).
  std::function<std::chrono::steady_clock::time_point()> SendeUhr;
  // A client whose system has answered nothing the server's system sent it
  // (its link is down) for this long is dropped (0: never); until then the
  // stall above does not count.
  std::chrono::milliseconds SendeUnerreichbar{120000};
  // How long the server's system waits at most between its tries to reach
  // a client that does not answer, so that one whose link is back gets its
  // values again within seconds (where the system allows it; 0: its own
  // back-off, to 2 minutes between tries).
  std::chrono::milliseconds Wiederholabstand{2000};
  // What the server's system holds for a client beyond what is on its way:
  // the rest waits in the send queue, where newer values replace older
  // ones, so a client that reads slowly is not fed a backlog of minutes.
  size_t SendeUngesendet = 1024;
  // The places for connections in their hello and for each client family.
  TPlatzGrenzen Plaetze;
  // The program's version text for the acknowledgement, " a.b.c.d".
  std::string ProgrammVersion = " 1.0.0.0";

  // ---- what the program connects ----
  // The main window's commands; the network hands the clients wrappers that
  // carry each out on the main thread.
  std::function<void(const std::string&)> Neustart;
  std::function<void(uint8_t)> SimEnde;
  std::function<void(const std::string&)> ZugStart;
  std::function<void()> FahrplanNeustart;
  std::function<void(const std::string&)> ZugNeuStart;
  // Makes the process of a client kind (ClientFahrpult ...); the client
  // families plug in here. The default is the bare process.
  std::function<std::unique_ptr<TClientProzess>(uint8_t art)> ProzessFabrik;
  // Called on any thread when a client came or went; the window refreshes
  // its list on the main thread. A call in progress holds the callback's
  // lock, so once it is replaced or cleared no call of the old one runs on.
  void ListeGeaendertSetzen(std::function<void()> rueckruf);
  // Wall-clock time in days for the send interval and the window of the
  // per-peer warnings.
  std::function<double()> Echtzeit;
  // The warnings of executed messages and connections, bounded per peer
  // and in total.
  TAbsenderMeldungen AbsenderMeldungen;
  // Memory of the messages being read now, and the hello places taken.
  size_t BudgetBelegt() const { return budget_.Belegt(); }
  size_t Anmeldungen() const { return plaetze_.Anmeldungen(); }
  // Connections waiting for their hello to begin.
  size_t Wartende() const;

  TNetzwerkKontext Kontext;
  // Set on the main thread, read by connection threads as they start.
  std::atomic<TSpielSteuerung*> Spielsteuerung{nullptr};
  double LetzteSendezeit = 0;
  bool ClientsVorhanden = false;
  std::unique_ptr<TFifo> Fifo;

 private:
  // The connected trainer stations that want the output `ausgabe`.
  uint16_t AusbilderMit(uint16_t ausgabe) const;
  void Verbinden(const std::shared_ptr<platform::net::TcpStream>& verbindung);
  void Trennen(TClientProzess* prozess);
  // `getrennt`: why a client was cut off, which has a share of its own.
  void Melden(const std::string& meldung, const std::string& detail, const std::string& adresse,
              bool getrennt = false);
  void ListeMelden();
  void Auftrag(std::function<void()> auftrag);
  TNetzwerkRueckrufe Rueckrufe();
  void Abgleichen();
  void Pflegen();

  TTCPBudget budget_;
  TVerbindungsPlaetze plaetze_;
  std::unique_ptr<platform::net::TcpServer> server_;
  mutable std::mutex listeMutex_;
  std::vector<std::unique_ptr<TClientProzess>> prozesse_;
  std::atomic<bool> listeGeaendert_{false};
  std::mutex rueckrufMutex_;
  std::function<void()> listeRueckruf_;
  // What the connections hand to the main thread: commands wait for
  // BefehleAusfuehren, reports for PaketeAusfuehren.
  platform::MainThreadQueue::Lane auftraege_;
  platform::MainThreadQueue::Lane meldungen_;
  // Hands what ended connections freed back to the system, at most once a
  // second, on a thread of its own: the allocator's walk over its memory
  // must not hold up a frame.
  std::thread pfleger_;
  std::mutex pflegeMutex_;
  std::condition_variable pflegeSignal_;
  bool freigabeFaellig_ = false, pflegeEnde_ = false;
};

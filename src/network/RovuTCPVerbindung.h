#pragma once
// The start of every connection: the client's hello (root 0001 with a hello
// node 0001), the simulator's acknowledgement (root 0001 with node 0002),
// and the receive thread that reads the client's messages one by one into
// the received-packet queue.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/RovuNetzwerkKontext.h"
#include "network/RovuTCPPaket.h"
#include "network/TCPKennungen.h"

namespace platform::net {
class Stream;
}
class TClientProzess;
class TFifo;

class TTCP_0001_0001_HelloKnoten : public TTCPPaketKnoten {
 public:
  TTCP_0001_0001_HelloKnoten() : TTCPPaketKnoten(TCPKennung::Hello) {}
  bool AttributAuswerten(const TTCPPaketAttribut& attribut) override;

  uint16_t ProtokollVersion = 0;
  uint16_t ClientTyp = 0;
  std::string Name;
  std::string Text;
};

class TTCP_0001_Connect : public TTCPPaketKnoten {
 public:
  TTCP_0001_Connect() : TTCPPaketKnoten(TCPKennung::Connect) {}
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung) override;
  bool KnotenAuswerten(TTCPPaketKnoten& knoten) override;

  // The values of the first child when it is a hello node; 0 or empty else.
  uint16_t ProtokollVersion() const;
  uint16_t ClientTyp() const;
  std::string Name() const;
  std::string Text() const;

 private:
  const TTCP_0001_0001_HelloKnoten* Hello() const;
};

// The acknowledgement of an accepted hello, with the program's version text.
std::unique_ptr<TTCPPaketKnoten> TCPQuittung(const std::string& programmVersion);

// Client kinds.
enum : uint8_t { ClientKeiner = 0, ClientFahrpult = 1, ClientAusbilder = 2, ClientIFT = 3 };

// One connection's reading side. It lives in the connection's own thread,
// which the server runs; it hands the main thread nothing but queued roots.
class TEmpfangsThread {
 public:
  TEmpfangsThread(std::shared_ptr<platform::net::Stream> verbindung, const TTCPGrenzen& grenzen = {},
                  TTCPBudget* budget = nullptr);
  virtual ~TEmpfangsThread() = default;

  // Reads and checks the hello. False: refused (`Fehler` says why, empty
  // when the peer went away or broke a bound, see `Leser.Fehler`).
  virtual bool Anmeldung();
  // Reads messages of the root class into the queue until the connection
  // ends, a message breaks a bound, or the thread is told to stop.
  virtual void Empfangsschleife();
  void Anhalten();

  std::shared_ptr<platform::net::Stream> Verbindung;
  TTCPLeser Leser;
  uint8_t ClientArt = ClientKeiner;
  std::string ClientName = "?";
  // Makes the root of every message read on this connection.
  std::function<std::unique_ptr<TTCPPaketKnoten>()> WurzelKlasse;
  // Given to every root queued, for the reports its execution gives.
  std::shared_ptr<const TTCPAbsender> Absender;
  TFifo* Fifo = nullptr;
  TClientProzess* ClientProzess = nullptr;
  TNetzwerkRueckrufe Rueckrufe;
  // Why the hello was refused.
  std::string Fehler;
  // The hello's warnings, for the main thread to report.
  std::vector<std::string> Warnungen;
  std::atomic<bool> Beenden{false};
};

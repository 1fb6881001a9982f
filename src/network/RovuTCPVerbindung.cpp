/*
 * Takes a client from its first message to a steady flow of queued roots. Anmeldung reads one
 * hello, checks it and fills ClientArt and ClientName; Empfangsschleife then reads root after root
 * through the same Leser, so it has to come second. Anhalten ends that loop through the Beenden
 * flag and by shutting the stream down.
 */
#include "network/RovuTCPVerbindung.h"
#include "network/TCPAttribute.h"

#include "network/RovuFifo.h"
#include "platform/net/Stream.h"

// An attribute sent twice leaves the later value, and a payload too short for a word leaves 0.
bool TTCP_0001_0001_HelloKnoten::AttributAuswerten(const TTCPPaketAttribut& attribut) {
  switch (attribut.Kennung) {
    case TCPAttribut::Hello::ProtokollVersion: ProtokollVersion = attribut.WordLesen(); return true;
    case TCPAttribut::Hello::ClientTyp: ClientTyp = attribut.WordLesen(); return true;
    case TCPAttribut::Hello::Name: Name = attribut.StringLesen(); return true;
    case TCPAttribut::Hello::Text: Text = attribut.StringLesen(); return true;
    default: return false;
  }
}

std::unique_ptr<TTCPPaketKnoten> TTCP_0001_Connect::KnotenKlasse(uint16_t kennung) {
  if (kennung == TCPKennung::Hello) return std::make_unique<TTCP_0001_0001_HelloKnoten>();
  return TTCPPaketKnoten::KnotenKlasse(kennung);
}

bool TTCP_0001_Connect::KnotenAuswerten(TTCPPaketKnoten& knoten) {
  return dynamic_cast<TTCP_0001_0001_HelloKnoten*>(&knoten) != nullptr;
}

// Only the first child counts: a hello node behind another child passes KnotenAuswerten without a
// warning but reads as absent here, so the version becomes 0.
const TTCP_0001_0001_HelloKnoten* TTCP_0001_Connect::Hello() const {
  return Knoten.empty() ? nullptr : dynamic_cast<const TTCP_0001_0001_HelloKnoten*>(Knoten.front().get());
}

uint16_t TTCP_0001_Connect::ProtokollVersion() const { return Hello() ? Hello()->ProtokollVersion : 0; }
uint16_t TTCP_0001_Connect::ClientTyp() const { return Hello() ? Hello()->ClientTyp : 0; }
std::string TTCP_0001_Connect::Name() const { return Hello() ? Hello()->Name : std::string(); }
std::string TTCP_0001_Connect::Text() const { return Hello() ? Hello()->Text : std::string(); }

std::unique_ptr<TTCPPaketKnoten> TCPQuittung(const std::string& programmVersion) {
  auto wurzel = std::make_unique<TTCPPaketKnoten>(TCPKennung::Connect);
  TTCPPaketKnoten& quittung = wurzel->KnotenHinzufuegen(TCPAttribut::KnotenHelloQuittung);
  quittung.AttributHinzufuegen(TCPAttribut::HelloQuittung::ProgrammVersion).StringSetzen(programmVersion);
  quittung.AttributHinzufuegen(TCPAttribut::HelloQuittung::Status).StringSetzen("0");
  // The typed zero picks the overload; a plain 0 would be ambiguous between uint8_t, int8_t and
  // bool.
  quittung.AttributHinzufuegen(TCPAttribut::HelloQuittung::Fehler).ByteSetzen(uint8_t{0});
  return wurzel;
}

// Leser keeps a reference to the stream, so it is built from the member Verbindung, which is
// declared before it, and not from the moved-from parameter.
TEmpfangsThread::TEmpfangsThread(std::shared_ptr<platform::net::Stream> verbindung, const TTCPGrenzen& grenzen,
                                 TTCPBudget* budget)
    : Verbindung(std::move(verbindung)), Leser(*Verbindung, grenzen, budget) {
  WurzelKlasse = [] { return std::make_unique<TTCPPaketKnoten>(); };
}

bool TEmpfangsThread::Anmeldung() {
  TTCP_0001_Connect hello;
  if (!hello.Empfangen(Leser, Rueckrufe)) return false;
  TTCPWarnungen warnungen;
  // This runs in the connection's thread, so the texts are collected here for the main thread.
  warnungen.Ausgabe = [this](const std::string& text) { Warnungen.push_back(text); };
  hello.Auswerten(warnungen);
  warnungen.Abschliessen();
  // A root without a leading hello node gives version 0 and is refused here as well.
  if (hello.ProtokollVersion() != TCPKennung::ProtokollVersion) {
    Fehler = "Protokoll-Version 2 erwartet";
    return false;
  }
  switch (hello.ClientTyp()) {
    case TCPKennung::ClientTypFahrpult: ClientArt = ClientFahrpult; break;
    case TCPKennung::ClientTypAusbilder: ClientArt = ClientAusbilder; break;
    case TCPKennung::ClientTypIFT: ClientArt = ClientIFT; break;
    default: Fehler = "Unbekannter Clienttyp"; return false;
  }
  ClientName = hello.Name() + " (" + hello.Text() + ")";
  return true;
}

void TEmpfangsThread::Empfangsschleife() {
  while (!Beenden) {
    std::unique_ptr<TTCPPaketKnoten> wurzel = WurzelKlasse();
    if (!wurzel->Empfangen(Leser, Rueckrufe)) {
      // Abgebrochen means nothing more can be read; without it the stream is still usable and the
      // next root is tried.
      if (Leser.Abgebrochen) return;
      continue;  // a root its class refused
    }
    // Must be set before the root is moved into the queue, where it is out of this thread's hands.
    wurzel->Absender = Absender;
    // A peer that goes while the queue has no room is not waited for: its
    // place goes back at once.
    const bool eingereiht =
        Fifo && Fifo->NeuerEintragBlockierend(std::move(wurzel), [this] { return Beenden || Verbindung->peerClosed(); });
    // Queued, the message counts against the queue's bound, no longer the budget's.
    Leser.Abgeben();
    // Tested only after Abgeben, so a root that found no queue or no room also returns its budget
    // share.
    if (!eingereiht) return;
  }
}

void TEmpfangsThread::Anhalten() {
  // Set before the shutdown, so that a reader woken by it already finds the flag.
  Beenden = true;
  Verbindung->shutdown();
}

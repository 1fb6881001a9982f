#pragma once
// The packet tree every message between the simulator and a TCP client is
// made of: nodes holding attributes and child nodes, written to a stream
// little-endian and unpadded, read back, interpreted into the classes' own
// fields and carried out on the simulation.
//
// On the wire a node is int32 0, its 16-bit id, its attributes, its children
// and int32 -1; an attribute is int32 (payload length + 2), its id and the
// payload. A message is exactly one root node.
//
// Peers are not trusted: the reader bounds the size of a message, the length
// of an attribute, the nesting depth and the number of items per node and per
// message before it allocates anything, reads payloads as their bytes arrive
// rather than from the length a peer claims, walks the tree without
// recursion, gives every message a deadline once its first byte came, and
// takes memory beyond a small allowance only from the server's budget.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/RovuTCPBudget.h"
#include "network/TCPNutzlast.h"

namespace platform::net {
class Stream;
}
struct TNetzwerkKontext;
struct TNetzwerkRueckrufe;

// The bounds of one message read from a peer.
struct TTCPGrenzen {
  size_t NachrichtBytes = 16u << 20;
  size_t AttributBytes = 16u << 20;  // payload of one attribute
  uint32_t Tiefe = 32;               // the root is depth 1
  uint32_t AttributeJeKnoten = 4096;
  uint32_t KinderJeKnoten = 4096;
  uint32_t EintraegeJeNachricht = 65536;  // nodes and attributes
  // A message must be whole this long after its first byte (0: no limit).
  std::chrono::milliseconds NachrichtFrist{30000};
  // What a message may hold before it reserves from the budget, and what
  // each node or attribute counts beyond its bytes.
  size_t OhneBudget = 64 * 1024;
  size_t EintragKosten = 128;
};

// Reads one message from a stream and keeps what went wrong.
class TTCPLeser {
 public:
  using Uhr = std::chrono::steady_clock;

  // With a budget, what a message holds beyond `grenzen.OhneBudget` is
  // reserved from it first.
  explicit TTCPLeser(platform::net::Stream& stream, const TTCPGrenzen& grenzen = {}, TTCPBudget* budget = nullptr);
  // A new message begins: its byte and item counts start at 0, the share of
  // the one before goes back to the budget, and the wait for its first byte
  // ends at `Frist` or after `Stille`.
  void NachrichtBeginnen();
  // Reads exactly `n` bytes counted against the message's bound; the first
  // byte of a message starts its deadline.
  bool Lesen(void* daten, size_t n);
  bool Int32Lesen(int32_t& wert);
  bool WordLesen(uint16_t& wert);
  // Makes sure the budget covers what the message holds and `mehr` bytes
  // besides; false (and the message breaks) when it cannot.
  bool Vormerken(size_t mehr);
  // The message was queued or dropped: its share goes back to the budget.
  void Abgeben();
  // Marks the message as breaking a bound; returns false.
  bool Verletzt(const std::string& was);

  platform::net::Stream& Stream;
  TTCPGrenzen Grenzen;
  // Empty when the stream simply ended; else why the message was refused.
  std::string Fehler;
  // The stream failed or a bound was broken: nothing more is read from it.
  bool Abgebrochen = false;
  size_t Bytes = 0;
  uint32_t Eintraege = 0;
  // The stage's deadline (a hello, the needs after it): a message not begun
  // by then, or not whole, fails with `FristGrund`.
  Uhr::time_point Frist = Uhr::time_point::max();
  std::string FristGrund;
  // How long the peer may send nothing between messages (0: for ever).
  std::chrono::milliseconds Stille{0};
  // Called as the first byte of a message has come, in the reading thread.
  std::function<void()> ErstesByte;
  TTCPBudgetAnteil Anteil;

 private:
  bool Abbruch();
  void FristSetzen(Uhr::time_point frist, std::string grund);
  bool begonnen_ = false;
  size_t reserviert_ = 0;
  Uhr::time_point frist_ = Uhr::time_point::max();
  std::string fristGrund_;
};

// How many bytes the message at the start of `daten` needs at least before
// a reader under `grenzen` takes it whole: 0 when it lies whole within the
// `n` bytes, or breaks a bound there so that reading it ends within them
// (then `gebrochen` is set); else more than `n`. Only the items' heads are
// looked at (a payload is passed by its length), so a connection's first
// bytes can be judged as they come, without a thread to read them.
size_t NachrichtFehlt(const uint8_t* daten, size_t n, const TTCPGrenzen& grenzen, bool* gebrochen = nullptr);

// Who sent a root: the connection's caption, which the reports of its
// execution carry, and the peer's address without the port, under which
// they are counted, so that a peer connecting anew does not start afresh.
// One record per connection: its roots share it.
struct TTCPAbsender {
  std::string Bezeichnung;
  std::string Adresse;
};

// The warnings of unknown items over one or more messages: the first few
// are reported one by one, the rest counted and reported once, so a peer
// cannot flood the message list or the frame with them.
struct TTCPWarnungen {
  int Einzeln = 16;
  int Anzahl = 0;
  // Where the warnings go instead of the message output (a connection's
  // thread hands them to the main thread).
  std::function<void(const std::string&)> Ausgabe;
  void Melden(const char* art, uint16_t kennung);
  // Reports the count of those not reported one by one.
  void Abschliessen();
};

class TTCPPaketBasis {
 public:
  virtual ~TTCPPaketBasis() = default;
  // Appends the item's bytes (the base: the two id bytes).
  virtual void Schreiben(std::vector<uint8_t>& puffer) const;
  // Writes the item to the stream in one piece.
  bool Senden(platform::net::Stream& stream) const;
  // "(L=%d)  Kennung=%d"; packet classes append their own values.
  virtual std::string Beschreibung() const;

  int32_t L = 0;
  uint16_t Kennung = 0;
};

class TTCPPaketAttribut : public TTCPPaketBasis {
 public:
  explicit TTCPPaketAttribut(uint16_t kennung = 0);
  void Schreiben(std::vector<uint8_t>& puffer) const override;
  // Reads `laenge` payload bytes as they arrive.
  bool Empfangen(TTCPLeser& leser, size_t laenge);

  // Each setter replaces the whole payload.
  void ByteSetzen(uint8_t wert);
  void ByteSetzen(int8_t wert);
  void ByteSetzen(bool wert);
  void WordSetzen(uint16_t wert);
  void WordSetzen(int16_t wert);
  void IntegerSetzen(int32_t wert);
  void SingleSetzen(float wert);
  // At most 255 bytes go out; a longer text is cut at the last whole
  // character that fits.
  void StringSetzen(const std::string& text);
  // The whole content of the file; one that cannot be read leaves the payload.
  void DateiSetzen(const std::string& pfad);

  // A payload shorter than the type gives 0 (false, empty).
  uint8_t ByteLesen() const;
  bool BoolLesen() const;
  uint16_t WordLesen() const;
  int16_t SmallintLesen() const;
  int32_t IntegerLesen() const;
  int64_t Int64Lesen() const;
  float SingleLesen() const;
  // Every payload byte as one character, zero bytes included.
  std::string StringLesen() const;
  // Writes the payload to the file, creating its folders; false on failure.
  bool DateiSpeichern(const std::string& pfad) const;

  // A new attribute holds one zero byte.
  TTCPNutzlast Daten{0};

 private:
  template <class T>
  T Lesen() const;
  void Setzen(const void* p, size_t n);
};

class TTCPPaketKnoten : public TTCPPaketBasis {
 public:
  explicit TTCPPaketKnoten(uint16_t kennung = 0);
  ~TTCPPaketKnoten() override;
  TTCPPaketKnoten(const TTCPPaketKnoten&) = delete;
  TTCPPaketKnoten& operator=(const TTCPPaketKnoten&) = delete;

  void Schreiben(std::vector<uint8_t>& puffer) const override;
  // Reads a whole message with this node as its root: its leading word into
  // L (unchecked), its id, then its content. False when the stream ended or
  // the message broke a bound (`leser.Fehler` says which); what was read is
  // then incomplete.
  virtual bool Empfangen(TTCPLeser& leser, const TNetzwerkRueckrufe& rueckrufe);
  // Reads attributes and children up to this node's end mark, the whole
  // subtree in one loop.
  bool InhaltEmpfangen(TTCPLeser& leser, const TNetzwerkRueckrufe& rueckrufe);

  // Takes one received attribute into the class's fields; false: unknown.
  virtual bool AttributAuswerten(const TTCPPaketAttribut& attribut);
  // Accepts one received child; false: unknown.
  virtual bool KnotenAuswerten(TTCPPaketKnoten& knoten);
  // A new child of the class for this id (a plain node for ids the class
  // does not know, so the framing stays intact).
  virtual std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t kennung);
  // Called on each node as its end mark is read, in the reading thread.
  virtual void EmpfangBeendet(const TNetzwerkRueckrufe& /*rueckrufe*/) {}
  // Carries the message out; the base carries out every child in order.
  virtual void Ausfuehren(TNetzwerkKontext* kontext);

  TTCPPaketAttribut& AttributHinzufuegen(uint16_t kennung);
  TTCPPaketKnoten& KnotenHinzufuegen(uint16_t kennung);
  TTCPPaketKnoten& KnotenAnhaengen(std::unique_ptr<TTCPPaketKnoten> knoten);
  // Interprets every attribute and child, the children's own content too,
  // and warns of what no class knows.
  void Auswerten();
  void Auswerten(TTCPWarnungen& warnungen);
  // The bytes the tree takes on the wire.
  virtual size_t Umfang() const;

  std::vector<std::unique_ptr<TTCPPaketAttribut>> Attribute;
  std::vector<std::unique_ptr<TTCPPaketKnoten>> Knoten;
  // A root read from a peer: who sent it, for the reports of its execution.
  std::shared_ptr<const TTCPAbsender> Absender;
};


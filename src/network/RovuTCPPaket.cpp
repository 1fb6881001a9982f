/*
 * Writes and reads messages as trees of nodes, each with attributes and child nodes, numbers low
 * byte first. Reading runs through TTCPLeser, which counts bytes and entries, keeps the deadlines
 * and asks the shared budget before memory is taken; the node loop builds the tree from it.
 * NachrichtFehlt walks the same format in a buffer without building anything, so its checks and
 * those of InhaltEmpfangen must change together. Once a tree is read, Auswerten offers its entries
 * to the handlers and Ausfuehren passes the context down.
 */
#include "network/RovuTCPPaket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/RovuMeldungen.h"
#include "platform/net/Stream.h"

namespace {

// Shifting the unsigned value gives the same bytes on any host: 300 becomes 2C 01 00 00, and -1
// becomes four bytes FF.
void Int32Anhaengen(std::vector<uint8_t>& puffer, int32_t wert) {
  const auto u = static_cast<uint32_t>(wert);
  for (int i = 0; i < 4; ++i) puffer.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void WordAnhaengen(std::vector<uint8_t>& puffer, uint16_t wert) {
  puffer.push_back(static_cast<uint8_t>(wert));
  puffer.push_back(static_cast<uint8_t>(wert >> 8));
}

std::string Hex4(uint16_t kennung) {
  char text[8];
  std::snprintf(text, sizeof text, "%.4x", kennung);
  return text;
}

// Payloads are read in pieces of this size, so memory follows the bytes
// that arrive, never the length a peer claims.
constexpr size_t LeseStueck = 64 * 1024;

}  // namespace

// ---- TTCPLeser ----

TTCPLeser::TTCPLeser(platform::net::Stream& stream, const TTCPGrenzen& grenzen, TTCPBudget* budget)
    : Stream(stream), Grenzen(grenzen) {
  Anteil.Budget = budget;
  // Cutting the stream off ends a read in progress; the reader then finds
  // its share taken back.
  Anteil.Trennen = [this] { Stream.shutdown(); };
}

// Deadline and reason are stored together, so that Abbruch can name the one that ran out.
void TTCPLeser::FristSetzen(Uhr::time_point frist, std::string grund) {
  frist_ = frist;
  fristGrund_ = std::move(grund);
  Stream.setReadDeadline(frist);
}

// Must run before each message: it returns the last message's share and clears its counters. The
// silence limit applies only when it ends before the overall deadline; otherwise that deadline is
// set anew, replacing the one left from the previous message.
void TTCPLeser::NachrichtBeginnen() {
  Abgeben();
  Bytes = 0;
  Eintraege = 0;
  Fehler.clear();
  begonnen_ = false;
  if (Stille.count() > 0 && Uhr::now() + Stille < Frist)
    FristSetzen(Uhr::now() + Stille, "binnen " + std::to_string(Stille.count()) + " ms nichts gesendet");
  else FristSetzen(Frist, FristGrund);
}

// Returns false so that callers can hand it straight on. A taken-back share is checked first,
// because its cut-off also ends the read. If neither that nor a deadline explains the failure,
// Fehler stays empty; a reason already noted is kept.
bool TTCPLeser::Abbruch() {
  Abgebrochen = true;
  if (Fehler.empty()) {
    if (Anteil.Entzogen())
      Fehler = "getrennt, um Platz im Speicherbudget für unvollständige Nachrichten zu schaffen";
    else if (frist_ != Uhr::time_point::max() && Uhr::now() >= frist_)
      Fehler = fristGrund_;
  }
  return false;
}

bool TTCPLeser::Lesen(void* daten, size_t n) {
  // Comparing with the room left avoids an overflowing sum: with a limit of 100 and 90 read, a
  // request for 20 is held against 10 and refused before a byte is taken.
  if (n > Grenzen.NachrichtBytes - std::min(Bytes, Grenzen.NachrichtBytes))
    return Verletzt("Nachricht größer als " + std::to_string(Grenzen.NachrichtBytes) + " Bytes");
  if (n == 0) return true;
  auto* p = static_cast<uint8_t*>(daten);
  if (!begonnen_) {
    // Waiting for a message is not bounded by its deadline; from its first
    // byte on, it must be whole in time.
    if (!Stream.readExact(p, 1)) return Abbruch();
    // The first byte is read alone, so a length of four bytes comes as one and then three. That
    // moment ends the waiting, fires ErstesByte once per message and swaps the silence limit for
    // the message's own deadline.
    begonnen_ = true;
    if (ErstesByte) ErstesByte();
    ++Bytes;
    ++p;
    --n;
    if (Grenzen.NachrichtFrist.count() > 0 && Uhr::now() + Grenzen.NachrichtFrist < Frist)
      FristSetzen(Uhr::now() + Grenzen.NachrichtFrist,
                  "Nachricht nicht binnen " + std::to_string(Grenzen.NachrichtFrist.count()) + " ms vollständig");
    else FristSetzen(Frist, FristGrund);
  }
  // A request for a single byte may already be met by the first read, leaving n at zero.
  if (n > 0 && !Stream.readExact(p, n)) return Abbruch();
  Bytes += n;
  return true;
}

// Makes sure the budget covers what was read, a fixed cost per entry and `mehr` bytes to come. The
// first OhneBudget bytes are free. If that were 1000 and nothing reserved, a cost of 1500 lacks
// 500 but reserves 65536, so later calls pass without asking until the cost exceeds 66536.
bool TTCPLeser::Vormerken(size_t mehr) {
  if (!Anteil.Budget) return true;
  const size_t kosten = Bytes + size_t{Eintraege} * Grenzen.EintragKosten + mehr;
  if (kosten <= Grenzen.OhneBudget + reserviert_) return true;
  // In steps, so the budget is asked once per piece of a payload, not per item.
  const size_t schritt = std::max(kosten - Grenzen.OhneBudget - reserviert_, LeseStueck);
  if (!Anteil.Reservieren(schritt)) {
    // Both cases end the message, but the reason differs: cut off in favour of another connection,
    // or itself too big for the room left.
    if (Anteil.Entzogen()) return Abbruch();
    return Verletzt("Nachricht passt nicht mehr in das Speicherbudget von " +
                    std::to_string(Anteil.Budget->Grenze()) + " Bytes für unvollständige Nachrichten");
  }
  reserviert_ += schritt;
  return true;
}

// Calling it again is harmless. After the budget took the share back, the release finds zero bytes
// and only the local count is reset.
void TTCPLeser::Abgeben() {
  if (reserviert_ == 0) return;
  Anteil.Freigeben();
  reserviert_ = 0;
}

bool TTCPLeser::Int32Lesen(int32_t& wert) {
  uint8_t b[4];
  if (!Lesen(b, 4)) return false;
  // Each byte is widened to unsigned before its shift, so a set top bit never lands in a signed
  // int.
  wert = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
  return true;
}

bool TTCPLeser::WordLesen(uint16_t& wert) {
  uint8_t b[2];
  if (!Lesen(b, 2)) return false;
  wert = static_cast<uint16_t>(b[0] | b[1] << 8);
  return true;
}

// The first fault stands; later ones do not overwrite it.
bool TTCPLeser::Verletzt(const std::string& was) {
  Abgebrochen = true;
  if (Fehler.empty()) Fehler = was;
  return false;
}

// Returns how many bytes, counted from the start, must be there before the walk can go on, or 0
// when the message is whole or broken; `gebrochen` tells those two apart. For a root without
// content the answers are 4, then 6, then 10, and 0 once ten bytes are there. The walk begins anew
// at each call.
size_t NachrichtFehlt(const uint8_t* daten, size_t n, const TTCPGrenzen& g, bool* gebrochen) {
  // As TTCPPaketKnoten::Empfangen reads: every read is held against the
  // message's bound before its bytes are needed.
  size_t pos = 0;
  const auto passt = [&](size_t k) { return k <= g.NachrichtBytes - std::min(pos, g.NachrichtBytes); };
  const auto bruch = [&] {
    if (gebrochen) *gebrochen = true;
    return size_t{0};
  };
  const auto int32 = [&](size_t at) {
    return static_cast<int32_t>(uint32_t{daten[at]} | uint32_t{daten[at + 1]} << 8 | uint32_t{daten[at + 2]} << 16 |
                                uint32_t{daten[at + 3]} << 24);
  };
  if (gebrochen) *gebrochen = false;
  if (!passt(4)) return bruch();
  if (n < 4) return 4;
  pos = 4;
  if (!passt(2)) return bruch();
  if (n < 6) return 6;
  pos = 6;
  // Attributes and children of each open node, innermost last.
  struct Offen {
    uint32_t attribute = 0, kinder = 0;
  };
  std::vector<Offen> offen(1);
  uint32_t eintraege = 0;
  while (!offen.empty()) {
    if (!passt(4)) return bruch();
    // pos never exceeds n here, so the difference cannot wrap.
    if (n - pos < 4) return pos + 4;
    const int32_t v = int32(pos);
    pos += 4;
    if (v == -1) {
      offen.pop_back();
      continue;
    }
    if (!passt(2)) return bruch();
    if (n - pos < 2) return pos + 2;
    pos += 2;
    if (++eintraege > g.EintraegeJeNachricht) return bruch();
    Offen& knoten = offen.back();
    if (v == 0) {
      // The root counts as a level, so a Tiefe of 1 allows no child at all. The child is counted
      // before emplace_back, which may move the vector and leave `knoten` dangling.
      if (offen.size() >= g.Tiefe || knoten.kinder >= g.KinderJeKnoten) return bruch();
      ++knoten.kinder;
      offen.emplace_back();
      continue;
    }
    if (v < 2) return bruch();
    const auto laenge = static_cast<size_t>(v) - 2;
    // The limits are judged from the length alone, so an oversized claim is refused before its
    // payload arrives.
    if (laenge > g.AttributBytes || !passt(laenge) || knoten.attribute >= g.AttributeJeKnoten) return bruch();
    ++knoten.attribute;
    if (n - pos < laenge) return pos + laenge;
    pos += laenge;
  }
  return 0;
}

// ---- TTCPPaketBasis ----

void TTCPPaketBasis::Schreiben(std::vector<uint8_t>& puffer) const { WordAnhaengen(puffer, Kennung); }

// The whole message is built first and handed over in one write.
bool TTCPPaketBasis::Senden(platform::net::Stream& stream) const {
  std::vector<uint8_t> puffer;
  Schreiben(puffer);
  return stream.writeAll(puffer.data(), puffer.size());
}

std::string TTCPPaketBasis::Beschreibung() const {
  return "(L=" + std::to_string(L) + ")  Kennung=" + std::to_string(Kennung);
}

// ---- TTCPPaketAttribut ----

TTCPPaketAttribut::TTCPPaketAttribut(uint16_t kennung) {
  Kennung = kennung;
  L = 3;
}

// The length includes the two bytes of Kennung, so three bytes of data are sent as 5 and an empty
// attribute as 2. That keeps 0 free to open a node and -1 to close one.
void TTCPPaketAttribut::Schreiben(std::vector<uint8_t>& puffer) const {
  Int32Anhaengen(puffer, static_cast<int32_t>(Daten.size() + 2));
  WordAnhaengen(puffer, Kennung);
  puffer.insert(puffer.end(), Daten.begin(), Daten.end());
}

bool TTCPPaketAttribut::Empfangen(TTCPLeser& leser, size_t laenge) {
  Daten.clear();
  L = static_cast<int32_t>(laenge + 2);
  // Memory follows the bytes that arrive, never the length claimed, and the
  // budget is asked before each piece.
  if (laenge <= LeseStueck) {
    if (!leser.Vormerken(laenge)) return false;
    Daten.resize(laenge);
    return laenge == 0 || leser.Lesen(Daten.data(), laenge);
  }
  // A large payload comes in blocks, each mapped whole but touched only as
  // its bytes arrive, and is joined once complete: one buffer grown as it
  // comes would be copied at every doubling, old and new held at once.
  std::vector<TTCPNutzlast> bloecke;
  for (size_t gelesen = 0; gelesen < laenge;) {
    // A block is extended only up to its capacity, so resize does not move bytes already read.
    if (bloecke.empty() || bloecke.back().size() == bloecke.back().capacity())
      bloecke.emplace_back().reserve(tcpnutzlast::Block);
    TTCPNutzlast& block = bloecke.back();
    const size_t alt = block.size();
    const size_t stueck = std::min({LeseStueck, block.capacity() - alt, laenge - gelesen});
    if (!leser.Vormerken(stueck)) return false;
    block.resize(alt + stueck);
    if (!leser.Lesen(block.data() + alt, stueck)) return false;
    gelesen += stueck;
  }
  Daten.reserve(laenge);
  for (TTCPNutzlast& block : bloecke) {
    Daten.insert(Daten.end(), block.begin(), block.end());
    // Swapping with an empty vector frees the block at once, where clear would keep its memory
    // until the loop is over.
    TTCPNutzlast().swap(block);
  }
  return true;
}

void TTCPPaketAttribut::Setzen(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  Daten.assign(b, b + n);
  L = static_cast<int32_t>(n + 2);
}

void TTCPPaketAttribut::ByteSetzen(uint8_t wert) { Setzen(&wert, 1); }
void TTCPPaketAttribut::ByteSetzen(int8_t wert) { Setzen(&wert, 1); }
void TTCPPaketAttribut::ByteSetzen(bool wert) { ByteSetzen(static_cast<uint8_t>(wert ? 1 : 0)); }

void TTCPPaketAttribut::WordSetzen(uint16_t wert) {
  const uint8_t b[2] = {static_cast<uint8_t>(wert), static_cast<uint8_t>(wert >> 8)};
  Setzen(b, 2);
}
void TTCPPaketAttribut::WordSetzen(int16_t wert) { WordSetzen(static_cast<uint16_t>(wert)); }

void TTCPPaketAttribut::IntegerSetzen(int32_t wert) {
  std::vector<uint8_t> b;
  Int32Anhaengen(b, wert);
  Setzen(b.data(), 4);
}

// Sends the float's bit pattern unchanged: 1.0 goes out as 00 00 80 3F.
void TTCPPaketAttribut::SingleSetzen(float wert) {
  uint32_t u;
  std::memcpy(&u, &wert, 4);
  IntegerSetzen(static_cast<int32_t>(u));
}

// Keeps at most 255 bytes. If a two-byte character starts at index 254, the byte at 255 is its
// second half, so the cut moves back to 254 and drops the character whole.
void TTCPPaketAttribut::StringSetzen(const std::string& text) {
  size_t n = std::min<size_t>(text.size(), 255);
  // Never half a UTF-8 character at the cut.
  if (n < text.size())
    while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
  Setzen(text.data(), n);
}

// If the file cannot be opened or read, the attribute keeps its former data.
void TTCPPaketAttribut::DateiSetzen(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) return;
  std::vector<uint8_t> inhalt((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
  if (datei.bad()) return;
  Setzen(inhalt.data(), inhalt.size());
}

// Data shorter than the type gives zero, not a partial value: one byte 05 read as a word is 0.
// Surplus bytes are ignored.
template <class T>
T TTCPPaketAttribut::Lesen() const {
  if (Daten.size() < sizeof(T)) return T{};
  uint64_t u = 0;
  for (size_t i = 0; i < sizeof(T); ++i) u |= uint64_t{Daten[i]} << (8 * i);
  T wert;
  if constexpr (sizeof(T) == 8) {
    std::memcpy(&wert, &u, 8);
  } else {
    const auto klein = static_cast<uint32_t>(u);
    std::memcpy(&wert, &klein, sizeof(T));  // little-endian host
  }
  return wert;
}

uint8_t TTCPPaketAttribut::ByteLesen() const { return Lesen<uint8_t>(); }
bool TTCPPaketAttribut::BoolLesen() const { return ByteLesen() != 0; }
uint16_t TTCPPaketAttribut::WordLesen() const { return Lesen<uint16_t>(); }
int16_t TTCPPaketAttribut::SmallintLesen() const { return Lesen<int16_t>(); }
int32_t TTCPPaketAttribut::IntegerLesen() const { return Lesen<int32_t>(); }
int64_t TTCPPaketAttribut::Int64Lesen() const { return Lesen<int64_t>(); }
float TTCPPaketAttribut::SingleLesen() const { return Lesen<float>(); }

std::string TTCPPaketAttribut::StringLesen() const { return std::string(Daten.begin(), Daten.end()); }

// An error while creating directories is not reported itself; opening the file then fails and
// gives false. An existing file is overwritten.
bool TTCPPaketAttribut::DateiSpeichern(const std::string& pfad) const {
  std::error_code fehler;
  const std::filesystem::path ziel(pfad);
  if (ziel.has_parent_path()) std::filesystem::create_directories(ziel.parent_path(), fehler);
  std::ofstream datei(ziel, std::ios::binary | std::ios::trunc);
  if (!datei) return false;
  datei.write(reinterpret_cast<const char*>(Daten.data()), static_cast<std::streamsize>(Daten.size()));
  return static_cast<bool>(datei);
}

// ---- TTCPPaketKnoten ----

TTCPPaketKnoten::TTCPPaketKnoten(uint16_t kennung) { Kennung = kennung; }

TTCPPaketKnoten::~TTCPPaketKnoten() {
  while (!Knoten.empty()) Knoten.pop_back();
  while (!Attribute.empty()) Attribute.pop_back();
}

// Attributes go before children, and -1 closes the node. For the root, the leading 0 is what
// Empfangen reads into L.
void TTCPPaketKnoten::Schreiben(std::vector<uint8_t>& puffer) const {
  Int32Anhaengen(puffer, 0);
  WordAnhaengen(puffer, Kennung);
  for (const auto& a : Attribute) a->Schreiben(puffer);
  for (const auto& k : Knoten) k->Schreiben(puffer);
  Int32Anhaengen(puffer, -1);
}

// Must match Schreiben: 4 + 2 + 4 bytes frame a node and 4 + 2 precede each attribute's data. A
// node with one attribute of three bytes takes 19, and 29 with an empty child added.
size_t TTCPPaketKnoten::Umfang() const {
  size_t n = 10;
  for (const auto& a : Attribute) n += 6 + a->Daten.size();
  for (const auto& k : Knoten) n += k->Umfang();
  return n;
}

// The root's first number is stored in L without a check; its content follows as for any node. On
// false, the part read so far stays in the tree.
bool TTCPPaketKnoten::Empfangen(TTCPLeser& leser, const TNetzwerkRueckrufe& rueckrufe) {
  leser.NachrichtBeginnen();
  if (!leser.Int32Lesen(L) || !leser.WordLesen(Kennung)) return false;
  return InhaltEmpfangen(leser, rueckrufe);
}

// Uses its own stack instead of recursion, so the nesting a peer sends does not deepen the call
// stack.
bool TTCPPaketKnoten::InhaltEmpfangen(TTCPLeser& leser, const TNetzwerkRueckrufe& rueckrufe) {
  const TTCPGrenzen& g = leser.Grenzen;
  // The nodes being read, innermost last; the tree owns them all.
  std::vector<TTCPPaketKnoten*> offen{this};
  while (!offen.empty()) {
    TTCPPaketKnoten& knoten = *offen.back();
    int32_t v;
    if (!leser.Int32Lesen(v)) return false;
    if (v == -1) {
      // Inner nodes close first, so a child's call comes before its parent's, and also before the
      // rest of the message has arrived, which may still fail.
      knoten.EmpfangBeendet(rueckrufe);
      offen.pop_back();
      continue;
    }
    uint16_t kennung;
    if (!leser.WordLesen(kennung)) return false;
    if (++leser.Eintraege > g.EintraegeJeNachricht)
      return leser.Verletzt("mehr als " + std::to_string(g.EintraegeJeNachricht) + " Einträge in einer Nachricht");
    // Books the entry's fixed cost before its object is made; payload bytes are booked later,
    // piece by piece.
    if (!leser.Vormerken(0)) return false;
    if (v == 0) {
      if (offen.size() >= g.Tiefe) return leser.Verletzt("Knoten tiefer als " + std::to_string(g.Tiefe) + " Ebenen");
      if (knoten.Knoten.size() >= g.KinderJeKnoten)
        return leser.Verletzt("mehr als " + std::to_string(g.KinderJeKnoten) + " Kindknoten in einem Knoten");
      // The parent chooses the child's class. Without a choice a plain node takes the content, so
      // the reading stays in step.
      std::unique_ptr<TTCPPaketKnoten> kind = knoten.KnotenKlasse(kennung);
      if (!kind) kind = std::make_unique<TTCPPaketKnoten>();
      kind->Kennung = kennung;
      offen.push_back(&knoten.KnotenAnhaengen(std::move(kind)));
      continue;
    }
    if (v < 2) return leser.Verletzt("Attributlänge " + std::to_string(v));
    const auto laenge = static_cast<size_t>(v) - 2;
    if (laenge > g.AttributBytes)
      return leser.Verletzt("Attribut mit " + std::to_string(laenge) + " Bytes (höchstens " +
                            std::to_string(g.AttributBytes) + ")");
    if (laenge > g.NachrichtBytes - std::min(leser.Bytes, g.NachrichtBytes))
      return leser.Verletzt("Nachricht größer als " + std::to_string(g.NachrichtBytes) + " Bytes");
    if (knoten.Attribute.size() >= g.AttributeJeKnoten)
      return leser.Verletzt("mehr als " + std::to_string(g.AttributeJeKnoten) + " Attribute in einem Knoten");
    auto attribut = std::make_unique<TTCPPaketAttribut>(kennung);
    TTCPPaketAttribut& a = *knoten.Attribute.emplace_back(std::move(attribut));
    if (!a.Empfangen(leser, laenge)) return false;
  }
  return true;
}

// The base class knows no entries, so whatever a derived class does not handle is reported as
// unknown.
bool TTCPPaketKnoten::AttributAuswerten(const TTCPPaketAttribut& /*attribut*/) { return false; }
bool TTCPPaketKnoten::KnotenAuswerten(TTCPPaketKnoten& /*knoten*/) { return false; }

std::unique_ptr<TTCPPaketKnoten> TTCPPaketKnoten::KnotenKlasse(uint16_t kennung) {
  return std::make_unique<TTCPPaketKnoten>(kennung);
}

void TTCPPaketKnoten::Ausfuehren(TNetzwerkKontext* kontext) {
  for (const auto& k : Knoten) k->Ausfuehren(kontext);
}

// The reference stays valid when more attributes are added, since the vector moves only the
// pointers.
TTCPPaketAttribut& TTCPPaketKnoten::AttributHinzufuegen(uint16_t kennung) {
  return *Attribute.emplace_back(std::make_unique<TTCPPaketAttribut>(kennung));
}

TTCPPaketKnoten& TTCPPaketKnoten::KnotenHinzufuegen(uint16_t kennung) {
  return KnotenAnhaengen(std::make_unique<TTCPPaketKnoten>(kennung));
}

TTCPPaketKnoten& TTCPPaketKnoten::KnotenAnhaengen(std::unique_ptr<TTCPPaketKnoten> knoten) {
  return *Knoten.emplace_back(std::move(knoten));
}

// Counting goes on past the limit for the closing line: with Einzeln at 3, ten unknown entries
// give three warnings and then one naming 7 more.
void TTCPWarnungen::Melden(const char* art, uint16_t kennung) {
  if (++Anzahl > Einzeln) return;
  const std::string text = std::string(art) + " (Kennung x" + Hex4(kennung) + ")";
  if (Ausgabe) Ausgabe(text);
  else MeldungAusgeben("", text, 2);
}

void TTCPWarnungen::Abschliessen() {
  if (Anzahl > Einzeln) {
    const std::string text = std::to_string(Anzahl - Einzeln) + " weitere unbekannte TCP-Einträge";
    if (Ausgabe) Ausgabe(text);
    else MeldungAusgeben("", text, 2);
  }
  // Back to zero, so the same object can serve another message.
  Anzahl = 0;
}

void TTCPPaketKnoten::Auswerten() {
  TTCPWarnungen warnungen;
  Auswerten(warnungen);
  warnungen.Abschliessen();
}

// One counter serves the whole tree, so the limit holds per message, not per node. Each child is
// offered to its parent before its own content is evaluated, and an unknown child is still
// descended into.
void TTCPPaketKnoten::Auswerten(TTCPWarnungen& warnungen) {
  for (const auto& a : Attribute)
    if (!AttributAuswerten(*a)) warnungen.Melden("Unbekanntes TCP-Attribut", a->Kennung);
  for (const auto& k : Knoten) {
    if (!KnotenAuswerten(*k)) warnungen.Melden("Unbekannter TCP-Knoten", k->Kennung);
    k->Auswerten(warnungen);
  }
}

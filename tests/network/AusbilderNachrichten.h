#pragma once
// What a test trainer station sends, written out byte by byte: a message is
// built as nested nodes with typed attributes, and the station connects with
// its needs and reads the acknowledgement.
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "TestClient.h"
#include "platform/net/Tcp.h"

namespace testclient {

// Builds one message: Knoten opens a node, Ende closes the innermost one.
class Nachricht {
 public:
  Nachricht& Knoten(uint16_t kennung) {
    Int32(b, 0);
    Word(b, kennung);
    ++offen_;
    return *this;
  }
  Nachricht& Ende() {
    Int32(b, -1);
    --offen_;
    return *this;
  }
  Nachricht& Byte(uint16_t kennung, uint8_t v) { return Roh(kennung, &v, 1); }
  Nachricht& Wort(uint16_t kennung, uint16_t v) { return Roh(kennung, &v, 2); }
  Nachricht& Smallint(uint16_t kennung, int16_t v) { return Roh(kennung, &v, 2); }
  Nachricht& Integer(uint16_t kennung, int32_t v) { return Roh(kennung, &v, 4); }
  Nachricht& Int64(uint16_t kennung, int64_t v) { return Roh(kennung, &v, 8); }
  Nachricht& Single(uint16_t kennung, float v) { return Roh(kennung, &v, 4); }
  Nachricht& String(uint16_t kennung, const std::string& t) { return Roh(kennung, t.data(), t.size()); }
  // The bytes with every open node closed.
  Bytes Fertig() {
    while (offen_ > 0) Ende();
    return b;
  }

  Bytes b;

 private:
  // Payloads are little-endian, as on every machine these tests run on.
  Nachricht& Roh(uint16_t kennung, const void* p, size_t n) {
    Int32(b, static_cast<int32_t>(n + 2));
    Word(b, kennung);
    const auto* q = static_cast<const uint8_t*>(p);
    b.insert(b.end(), q, q + n);
    return *this;
  }
  int offen_ = 0;
};

// root 0003 { 010B { node kennung { attribute 1 = text, when given } } }
inline Bytes Programmsteuerung(uint16_t kennung, const std::string* text = nullptr) {
  Nachricht n;
  n.Knoten(3).Knoten(0x010B).Knoten(kennung);
  if (text) n.String(1, *text);
  return n.Fertig();
}

// Connects a station named `name` that wants the outputs `ausgaben`, and
// reads the hello's and the needs' acknowledgements; none on failure.
inline std::unique_ptr<platform::net::TcpStream> AusbilderVerbinden(uint16_t port, const std::string& name,
                                                                    std::initializer_list<uint16_t> ausgaben,
                                                                    std::string& fehler) {
  auto s = platform::net::TcpStream::connect("127.0.0.1", port, fehler);
  if (!s) return nullptr;
  s->setReceiveTimeout(std::chrono::milliseconds(10000));
  Bytes b = Hello(2, 3, name, "Ausbilder");
  Nachricht bedarf;
  bedarf.Knoten(3).Knoten(3);
  for (uint16_t a : ausgaben) bedarf.Wort(1, a);
  const Bytes n = bedarf.Fertig();
  b.insert(b.end(), n.begin(), n.end());
  if (!s->writeAll(b.data(), b.size())) return nullptr;
  // The hello's acknowledgement, then root 0003 { 0004 { 1 = byte 0 } }.
  Bytes q(Quittung(" 1.0.0.0").size() + 27);
  if (!s->readExact(q.data(), q.size())) {
    fehler = "keine Quittung";
    return nullptr;
  }
  return s;
}

}  // namespace testclient

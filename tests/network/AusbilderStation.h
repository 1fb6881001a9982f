#pragma once
// A test trainer station on a loopback connection: it says which outputs it
// wants, reads the acknowledgement, and then collects every output the
// simulator sends on a thread of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestClient.h"
#include "Warten.h"
#include "network/RovuNetzwerkKontext.h"
#include "network/RovuTCPPaket.h"
#include "platform/net/Tcp.h"

namespace testclient {

// One received output: its id, each attribute's payload by id, its children.
struct Ausgabe {
  uint16_t Kennung = 0;
  std::map<uint16_t, std::vector<uint8_t>> Attribute;
  size_t Kinder = 0;
  std::string Text(uint16_t id) const {
    auto it = Attribute.find(id);
    return it == Attribute.end() ? std::string() : std::string(it->second.begin(), it->second.end());
  }
  float Single(uint16_t id) const {
    float f = 0;
    auto it = Attribute.find(id);
    if (it != Attribute.end() && it->second.size() == 4) std::memcpy(&f, it->second.data(), 4);
    return f;
  }
};

// A trainer station's hello followed by its needs.
inline Bytes AusbilderAnmeldung(const std::string& name, const std::vector<uint16_t>& wuensche) {
  Bytes b = Hello(2, 3, name, "Ausbilder");
  for (int i = 0; i < 2; ++i) {
    Int32(b, 0);
    Word(b, 3);
  }
  for (uint16_t id : wuensche) {
    Int32(b, 4);
    Word(b, 1);
    Word(b, id);
  }
  Int32(b, -1);
  Int32(b, -1);
  return b;
}

class AusbilderStation {
 public:
  // `stille`: how long the station waits for the next output before it
  // stops reading; a station that wants only what a run sends at its end
  // waits for the whole run.
  AusbilderStation(uint16_t port, const std::string& name, const std::vector<uint16_t>& wuensche,
                   std::chrono::milliseconds stille = std::chrono::milliseconds(20000)) {
    std::string fehler;
    s_ = platform::net::TcpStream::connect("127.0.0.1", port, fehler);
    if (!s_) {
      ADD_FAILURE() << fehler;
      return;
    }
    s_->setReceiveTimeout(stille);
    const Bytes b = AusbilderAnmeldung(name, wuensche);
    EXPECT_TRUE(s_->writeAll(b.data(), b.size()));
    // The hello's and the needs' acknowledgements.
    Bytes q(Quittung(" 1.0.0.0").size() + 27);
    EXPECT_TRUE(s_->readExact(q.data(), q.size()));
    leser_ = std::thread([this] {
      TTCPLeser l(*s_);
      for (;;) {
        TTCPPaketKnoten w;
        if (!w.Empfangen(l, TNetzwerkRueckrufe{})) return;
        std::lock_guard lock(mutex_);
        if (w.Knoten.size() != 1) ++Fremde;
        for (const auto& k : w.Knoten) {
          Ausgabe a;
          a.Kennung = k->Kennung;
          for (const auto& at : k->Attribute) a.Attribute[at->Kennung].assign(at->Daten.begin(), at->Daten.end());
          a.Kinder = k->Knoten.size();
          ausgaben_.push_back(std::move(a));
        }
      }
    });
  }
  ~AusbilderStation() { Schliessen(); }

  void Schliessen() {
    if (s_) s_->shutdown();
    if (leser_.joinable()) leser_.join();
  }
  std::vector<Ausgabe> Alle(uint16_t kennung) const {
    std::lock_guard lock(mutex_);
    std::vector<Ausgabe> r;
    for (const Ausgabe& a : ausgaben_)
      if (a.Kennung == kennung) r.push_back(a);
    return r;
  }
  size_t Anzahl(uint16_t kennung) const { return Alle(kennung).size(); }
  bool WartenAuf(uint16_t kennung, size_t anzahl) const {
    return testsupport::Warten([&] { return Anzahl(kennung) >= anzahl; }, std::chrono::milliseconds(20000));
  }

  std::atomic<int> Fremde{0};  // roots that held other than one output

 private:
  std::shared_ptr<platform::net::TcpStream> s_;
  std::thread leser_;
  mutable std::mutex mutex_;
  std::vector<Ausgabe> ausgaben_;
};

}  // namespace testclient

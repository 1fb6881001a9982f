// The bounded queue between the network threads and the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "FifoZugriff.h"
#include "network/RovuFifo.h"

namespace {

std::unique_ptr<TTCPPaketKnoten> Wurzel(uint16_t kennung, size_t nutzlast = 0) {
  auto w = std::make_unique<TTCPPaketKnoten>(kennung);
  if (nutzlast) w->AttributHinzufuegen(1).Daten.assign(nutzlast, 7);
  return w;
}

TEST(Fifo, BoundsEntriesAndBytesAndTellsBusyFromFull) {
  TFifo eins(0);  // below 1 counts as 1
  auto a = Wurzel(1), b = Wurzel(2);
  EXPECT_EQ(eins.NeuerEintragNichtBlockierend(a), TFifo::Eingereiht);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(eins.NeuerEintragNichtBlockierend(b), TFifo::Voll);
  ASSERT_NE(b, nullptr) << "the caller keeps a refused root";

  TFifo bytes(100, 1000);
  auto gross = Wurzel(1, 600), noch = Wurzel(2, 600), klein = Wurzel(3, 10);
  EXPECT_EQ(bytes.NeuerEintragNichtBlockierend(gross), TFifo::Eingereiht);
  EXPECT_EQ(bytes.NeuerEintragNichtBlockierend(noch), TFifo::Voll);
  EXPECT_EQ(bytes.NeuerEintragNichtBlockierend(klein), TFifo::Eingereiht);
  EXPECT_EQ(bytes.Bytes(), 616u + 26u);

  std::unique_lock halten(TFifoZugriff::Mutex(bytes));
  std::thread([&] {
    auto c = Wurzel(4);
    EXPECT_EQ(bytes.NeuerEintragNichtBlockierend(c), TFifo::Belegt);
    EXPECT_EQ(bytes.EintragLesenNichtBlockierend(), nullptr);
  }).join();
  halten.unlock();
  EXPECT_EQ(bytes.Anzahl(), 2u);

  TFifo leer(5);
  EXPECT_EQ(leer.EintragLesenNichtBlockierend(), nullptr);
}

TEST(Fifo, KeepsOrderAcrossThreadsAndWakesBlockedThreads) {
  TFifo f(8);
  constexpr int Je = 500;
  std::vector<std::thread> schreiber;
  for (uint16_t t = 0; t < 4; ++t)
    schreiber.emplace_back([&f, t] {
      for (int i = 0; i < Je; ++i) f.NeuerEintragBlockierend(Wurzel(static_cast<uint16_t>(t * 1000 + i)));
    });
  std::vector<int> zuletzt(4, -1);
  for (int n = 0; n < 4 * Je; ++n) {
    auto w = f.EintragLesenBlockierend();
    ASSERT_NE(w, nullptr);
    const int t = w->Kennung / 1000, i = w->Kennung % 1000;
    EXPECT_GT(i, zuletzt[static_cast<size_t>(t)]) << "each thread's entries in order";
    zuletzt[static_cast<size_t>(t)] = i;
  }
  for (auto& s : schreiber) s.join();

  // A get waiting on an empty queue and a put waiting on a full one return.
  std::atomic<int> zurueck{0};
  std::thread leser([&] {
    EXPECT_EQ(f.EintragLesenBlockierend(), nullptr);
    ++zurueck;
  });
  TFifo voll(1);
  voll.NeuerEintragBlockierend(Wurzel(1));
  std::thread schreiber2([&] {
    EXPECT_FALSE(voll.NeuerEintragBlockierend(Wurzel(2)));
    ++zurueck;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(zurueck, 0);
  f.Aufwecken();
  voll.Aufwecken();
  leser.join();
  schreiber2.join();
  EXPECT_EQ(zurueck, 2);
  EXPECT_EQ(voll.Anzahl(), 1u) << "what was queued stays";
  voll.Oeffnen();
  EXPECT_NE(voll.EintragLesenNichtBlockierend(), nullptr);
}

// A root that supersedes: the queued roots of its kind lose what it
// replaces, and leave once nothing is left of them, freeing their room; a
// root of another kind stays whole, and the order of what is left holds.
TEST(Fifo, ANewerRootReplacesWhatItSupersedesInTheQueuedRootsOfItsKind) {
  const auto werte = [](std::initializer_list<uint16_t> ids) {
    auto w = std::make_unique<TTCPPaketKnoten>(2);
    for (uint16_t id : ids) w->AttributHinzufuegen(id).Daten.assign(4, static_cast<uint8_t>(id));
    return w;
  };
  // Removes the attributes the new root holds.
  const auto ersetzt = [](const TTCPPaketKnoten& neu) {
    std::vector<uint16_t> ids;
    for (const auto& a : neu.Attribute) ids.push_back(a->Kennung);
    return [ids](TTCPPaketKnoten& alt) {
      std::erase_if(alt.Attribute, [&](const auto& a) { return std::find(ids.begin(), ids.end(), a->Kennung) != ids.end(); });
      return alt.Attribute.empty();
    };
  };
  TFifo f(3, 1000);
  auto a = werte({1, 2}), befehl = Wurzel(9, 4), b = werte({2, 3});
  EXPECT_EQ(f.NeuerEintragNichtBlockierend(a, 1, ersetzt(*a)), TFifo::Eingereiht);
  EXPECT_EQ(f.NeuerEintragNichtBlockierend(befehl), TFifo::Eingereiht);
  EXPECT_EQ(f.NeuerEintragNichtBlockierend(b, 1, ersetzt(*b)), TFifo::Eingereiht);
  // Full by its count, yet the newest values take the room of those they replace.
  auto c = werte({1, 2, 3});
  EXPECT_EQ(f.NeuerEintragNichtBlockierend(c, 1, ersetzt(*c)), TFifo::Eingereiht);
  ASSERT_EQ(f.Anzahl(), 2u);
  auto d = werte({3});
  EXPECT_EQ(f.NeuerEintragNichtBlockierend(d, 1, ersetzt(*d)), TFifo::Eingereiht);
  std::vector<std::vector<uint16_t>> heraus;
  size_t bytes = 0;
  const size_t gezaehlt = f.Bytes();
  while (auto w = f.EintragLesenNichtBlockierend()) {
    bytes += w->Umfang();
    heraus.emplace_back();
    for (const auto& at : w->Attribute) heraus.back().push_back(at->Kennung);
  }
  EXPECT_EQ(heraus, (std::vector<std::vector<uint16_t>>{{1}, {1, 2}, {3}}))
      << "the command, then each value once, newest last";
  EXPECT_EQ(gezaehlt, bytes) << "the bytes counted are those left";
  EXPECT_EQ(f.Bytes(), 0u);
}

}  // namespace

#pragma once
// One budget of memory for all messages still being read, shared by every
// connection of a server. A connection reserves its share before it takes
// more memory for an unfinished message and gives it back once the message
// is queued or thrown away. When a reservation would go past the budget,
// the connection that holds the most is cut off and its share taken back;
// when that is the asking connection itself, its reservation fails.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class TTCPBudget;

// One connection's share.
class TTCPBudgetAnteil {
 public:
  TTCPBudgetAnteil() = default;
  ~TTCPBudgetAnteil();
  TTCPBudgetAnteil(const TTCPBudgetAnteil&) = delete;
  TTCPBudgetAnteil& operator=(const TTCPBudgetAnteil&) = delete;

  // Reserves `bytes` more; false when the budget has no room for them, or
  // this share was taken back to make room for another.
  bool Reservieren(size_t bytes);
  // Gives the whole share back.
  void Freigeben();
  size_t Bytes() const;
  // The share was taken back and its connection cut off.
  bool Entzogen() const { return entzogen_; }

  TTCPBudget* Budget = nullptr;
  // Cuts the connection off; called with the budget held, from any thread.
  std::function<void()> Trennen;

 private:
  friend class TTCPBudget;
  size_t bytes_ = 0;  // guarded by the budget's mutex
  std::atomic<bool> entzogen_{false};
};

class TTCPBudget {
 public:
  explicit TTCPBudget(size_t grenze = 64u << 20) : grenze_(grenze) {}

  void GrenzeSetzen(size_t grenze);
  size_t Grenze() const;
  size_t Belegt() const;
  // Connections cut off to make room so far.
  uint64_t Entzogen() const;

 private:
  friend class TTCPBudgetAnteil;
  bool Reservieren(TTCPBudgetAnteil& anteil, size_t bytes);
  void Freigeben(TTCPBudgetAnteil& anteil);
  void Entfernen(TTCPBudgetAnteil& anteil);

  mutable std::mutex mutex_;
  size_t grenze_;
  size_t belegt_ = 0;
  uint64_t entzogen_ = 0;
  // The shares that hold bytes now.
  std::vector<TTCPBudgetAnteil*> halter_;
};

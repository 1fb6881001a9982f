#pragma once
// Uniform pseudo-random numbers for the simulation's random decisions (the
// composition's choice of members, the signal boxes' refusals and delays).
// Tests and fuzz drivers hand in a seeded source so that a run repeats.
#include <cstdint>
#include <random>

class TZufallsquelle {
 public:
  virtual ~TZufallsquelle() = default;
  // A number in [0, 1).
  virtual double Gleichverteilt() = 0;
};

class TStandardZufall : public TZufallsquelle {
 public:
  explicit TStandardZufall(uint64_t saat) : FGenerator(saat) {}
  double Gleichverteilt() override { return std::uniform_real_distribution<double>(0.0, 1.0)(FGenerator); }

 private:
  std::mt19937_64 FGenerator;
};

#pragma once

#include <cstdint>
#include <random>

namespace lullet {

// Single-precision random numbers in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float Rnd() = 0;
};

// Seeded once per run from the system's entropy, so random choices differ from run to run; a
// fixed seed gives a reproducible sequence.
class SeededRandom final : public RandomSource {
 public:
  SeededRandom() : engine_(std::random_device{}()) {}
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

  float Rnd() override {
    // 24 random bits fill a float's mantissa exactly, so the result is never 1.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace lullet

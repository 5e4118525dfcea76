#pragma once
// The one shared random generator of a world. Seeded from the command line, so a run with the same seed
// and the same input is the same run.
#include <cstdint>
#include <random>
#include <string>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void seed(std::uint32_t s) { engine_.seed(s); }

  /// A float uniform in [0, 1]; both 0 and 1 are possible.
  float value();
  /// A whole number from a to b, both ends included (a and b may come in either order).
  int range(int a, int b);
  /// A whole number in [a, b): b itself is never drawn; a when b ≤ a.
  int rangeExclusive(int a, int b);
  /// A float uniform in [a, b], both ends possible.
  float range(float a, float b);
  /// An angle in degrees uniform in [0, 360].
  float unitAngle();

  std::mt19937& generator() { return engine_; }

  /// The generator's whole state as text: restoring it makes every later draw the same again.
  std::string saveState() const;
  /// False (and the generator unchanged) when `state` is not a state saveState() wrote.
  bool restoreState(const std::string& state);

 private:
  std::mt19937 engine_;
};

}  // namespace engine

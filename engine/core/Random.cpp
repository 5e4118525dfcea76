/*
 * Every draw comes from one Mersenne Twister engine, so the sequence of results depends on its
 * state and on the order and kind of calls. The float helpers scale value(), while the integer
 * ranges use their own distributions.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {
// 2^24 steps keeps every value exactly representable as a float, 0 and 1 included.
constexpr std::uint32_t kSteps = 1u << 24;
}  // namespace

float Random::value() {
  std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
  return static_cast<float>(d(engine_)) / static_cast<float>(kSteps);
}

int Random::range(int a, int b) {
  // The distribution requires its lower bound to come first.
  if (a > b) std::swap(a, b);
  std::uniform_int_distribution<int> d(a, b);
  return d(engine_);
}

int Random::rangeExclusive(int a, int b) {
  // An empty range returns without drawing, so later results are not shifted.
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(engine_);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

std::string Random::saveState() const {
  std::ostringstream out;
  out << engine_;
  return out.str();
}

bool Random::restoreState(const std::string& state) {
  std::istringstream in(state);
  // Parsing goes into a temporary, so a failure leaves engine_ untouched.
  std::mt19937 restored;
  in >> restored;
  if (in.fail()) return false;
  in >> std::ws;
  if (!in.eof()) return false;
  engine_ = restored;
  return true;
}

float Random::unitAngle() { return value() * 360.0f; }

}  // namespace engine

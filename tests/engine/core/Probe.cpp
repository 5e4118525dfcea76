/*
 * Holds the journal shared by the tests and describes Probe's fields to the global type registry,
 * behind a flag so that repeated calls register it once.
 */
#include "Probe.h"

#include "engine/core/TypeRegistry.h"

namespace testing_support {

// The values are not consecutive: angry is 3.
constexpr auto enumEntries(Mood) { return std::array{std::pair{"calm", Mood::calm}, std::pair{"angry", Mood::angry}}; }

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

void registerProbe() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::global()
      .add<Probe>("Probe")
      .field("label", &Probe::label)
      .field("buddy", &Probe::buddy)
      .field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("mood", &Probe::mood)
      .field("numbers", &Probe::numbers);
}

}  // namespace testing_support

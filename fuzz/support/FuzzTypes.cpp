#include "fuzz/support/FuzzTypes.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace fuzzing {

// The parameter only selects the overload by type. Names are paired with values outright, so the
// gap in the enum does no harm: "angry" gives 3, not its position 1.
constexpr auto enumEntries(Mood) { return std::array{std::pair{"calm", Mood::calm}, std::pair{"angry", Mood::angry}}; }

}  // namespace fuzzing

namespace engine {

// The fuzz programs link this in place of the engine's registration of every module.
void registerEngineTypes(TypeRegistry& registry) {
  registerCoreTypes(registry);
  using fuzzing::Holder;
  using fuzzing::Probe;
  // Only limited and rate carry a range; the other numbers are bound without one.
  registry.add<Probe>("Probe")
      .field("label", &Probe::label)
      .field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("weight", &Probe::weight)
      .field("flag", &Probe::flag)
      .field("small", &Probe::small)
      .field("mood", &Probe::mood)
      .field("offset", &Probe::offset)
      .field("point", &Probe::point)
      .field("plane", &Probe::plane)
      .field("tint", &Probe::tint)
      .field("numbers", &Probe::numbers)
      .field("flags", &Probe::flags)
      .field("names", &Probe::names)
      .field("triple", &Probe::triple)
      .field("limited", &Probe::limited, FieldRange{0, 1000})
      .field("rate", &Probe::rate, FieldRange{0, 10000})
      .field("buddy", &Probe::buddy)
      .field("other", &Probe::other)
      .field("prefab", &Probe::prefab);
  registry.add<Holder>("Holder")
      .field("targets", &Holder::targets)
      .field("route", &Holder::route)
      .field("palette", &Holder::palette);
}

}  // namespace engine

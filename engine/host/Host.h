#pragma once
// The application around the game: on a phone the publisher's activity that runs the engine, on the
// desktop a stand-in, in tests a recording double. The game reaches it only by method and field name,
// through the world's HostBridge; the host answers by posting calls to named scene objects.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class HostBridge;
class World;

/// A host call or field read that could not be carried out; the bridge catches it.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Host {
 public:
  virtual ~Host() = default;

  /// Called once, when the host is installed in `bridge` of `world`.
  virtual void attach(HostBridge& bridge, World& world) {
    (void)bridge;
    (void)world;
  }
  /// Invokes the void method `method` of the activity with text arguments. Throws on any failure.
  virtual void callVoid(const std::string& method, const std::vector<std::string>& arguments) = 0;
  /// The static text field `field` of the activity's class. Throws when it cannot be read.
  virtual std::string staticString(const std::string& field) = 0;
  /// The bool instance field `field` of the activity. Throws when it cannot be read.
  virtual bool instanceBool(const std::string& field) = 0;
  /// At the start of every frame, after the calls posted to the game were delivered (timers, panels).
  virtual void beginFrame(World& world) { (void)world; }
};

}  // namespace engine

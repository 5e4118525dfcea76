#pragma once
// The bridge between a world and its host application (see Host.h). The game calls void methods of the
// host by name with text arguments and reads two kinds of field; the host calls back by method name,
// with at most one text argument, on a scene object named by the call. Those calls are queued (from any
// thread) and delivered on the main thread at the start of the next frame, in the order they came.
//
// Every failure is swallowed here: a call to a host that lacks the method, a field that cannot be read,
// a callback for an object or method that does not exist. Without an installed host every call fails.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/host/Host.h"

namespace engine {

/// The value of a host field, or why it could not be read.
template <class T>
struct HostAnswer {
  std::optional<T> value;
  /// Empty when the value was read.
  std::string failure;

  explicit operator bool() const { return value.has_value(); }
};

/// A call from the host to the game.
struct HostMessage {
  std::string objectName;
  std::string method;
  std::optional<std::string> argument;
};

class HostBridge final : public System {
 public:
  /// The world's bridge, made (with no host) on first use.
  static HostBridge& of(World& world);
  explicit HostBridge(World& world) : world_(world) {}

  /// Makes `host` the one the world talks to (replacing any earlier one); null removes it.
  void install(std::shared_ptr<Host> host);
  Host* host() const { return host_.get(); }
  /// A host is installed: the game runs inside an application that answers (device, stand-in, test).
  bool connected() const { return host_ != nullptr; }

  /// Calls `method` of the host; false when there is no host or the call failed. Never throws.
  bool callVoid(std::string_view method, const std::vector<std::string>& arguments = {});
  /// Reads the host's static text field `field`. Never throws.
  HostAnswer<std::string> staticString(std::string_view field);
  /// Reads the host's bool instance field `field`. Never throws.
  HostAnswer<bool> instanceBool(std::string_view field);

  /// Queues a call of `method` on the active scene object named `objectName` (a name or a path of
  /// names) for the start of the next frame. Safe from any thread.
  void post(std::string objectName, std::string method, std::optional<std::string> argument = std::nullopt);
  /// Calls queued and not yet delivered.
  std::size_t pendingCount() const;

  /// Delivers the calls queued before this frame, then lets the host do its own frame work.
  void beginFrame(World& world) override;

 private:
  void deliver(World& world, const HostMessage& message);

  World& world_;
  std::shared_ptr<Host> host_;
  mutable std::mutex queueMutex_;
  std::vector<HostMessage> queue_;
};

}  // namespace engine

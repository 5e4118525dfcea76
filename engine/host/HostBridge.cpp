/*
 * Carries calls both ways between the world and the installed host. Calls from the game run on the
 * host at once, and a failure comes back as false or as a HostAnswer without a value. Calls from
 * the host wait in a queue guarded by queueMutex_; beginFrame passes them to HostReceivers by
 * object and method name, then runs the host's own frame step.
 */
#include "engine/host/HostBridge.h"

#include "engine/core/Log.h"
#include "engine/host/HostReceivers.h"

namespace engine {

HostBridge& HostBridge::of(World& world) {
  if (auto* bridge = world.system<HostBridge>()) return *bridge;
  return world.addSystem<HostBridge>(world);
}

void HostBridge::install(std::shared_ptr<Host> host) {
  host_ = std::move(host);
  // Attached only after being stored, so a host that uses the bridge from attach already finds
  // itself installed.
  if (host_) host_->attach(*this, world_);
}

bool HostBridge::callVoid(std::string_view method, const std::vector<std::string>& arguments) {
  if (!host_) return false;
  try {
    host_->callVoid(std::string(method), arguments);
    return true;
  } catch (...) {
    return false;
  }
}

namespace {

template <class T, class Read>
HostAnswer<T> readField(Host* host, std::string_view field, Read read) {
  HostAnswer<T> answer;
  // Tested before read runs, because the callers' lambdas dereference host_ unchecked.
  if (!host) {
    answer.failure = "no host application to read the field \"" + std::string(field) + "\" from";
    return answer;
  }
  try {
    answer.value = read(std::string(field));
  } catch (const std::exception& e) {
    answer.failure = e.what();
  } catch (...) {
    answer.failure = "reading the host field \"" + std::string(field) + "\" failed";
  }
  return answer;
}

}  // namespace

HostAnswer<std::string> HostBridge::staticString(std::string_view field) {
  return readField<std::string>(host_.get(), field, [this](const std::string& f) { return host_->staticString(f); });
}

HostAnswer<bool> HostBridge::instanceBool(std::string_view field) {
  return readField<bool>(host_.get(), field, [this](const std::string& f) { return host_->instanceBool(f); });
}

void HostBridge::post(std::string objectName, std::string method, std::optional<std::string> argument) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

std::size_t HostBridge::pendingCount() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size();
}

void HostBridge::beginFrame(World& world) {
  std::vector<HostMessage> due;
  {
    std::lock_guard lock(queueMutex_);
    // Taking the whole queue keeps the lock short. A receiver may then call post during delivery
    // without deadlocking or disturbing the loop; its message waits for the next frame.
    due.swap(queue_);
  }
  for (const auto& message : due) deliver(world, message);
  if (host_) {
    try {
      host_->beginFrame(world);
    } catch (const std::exception& e) {
      log::warning(std::string("host application: its frame step failed: ") + e.what());
    }
  }
}

void HostBridge::deliver(World& world, const HostMessage& message) {
  const std::string what = "host call " + message.method + " for \"" + message.objectName + "\"";
  GameObject* object = world.find(message.objectName);
  if (!object) {
    log::warning(what + ": no active scene object has that name; the call is dropped");
    return;
  }
  // Caught per message, so one failing receiver does not hold back the messages after it.
  try {
    if (HostReceivers::deliver(*object, message.method, message.argument) == 0)
      log::warning(what + ": no component of that object receives " + message.method + "; the call is dropped");
  } catch (const std::exception& e) {
    log::warning(what + " failed: " + e.what());
  } catch (...) {
    log::warning(what + " failed");
  }
}

}  // namespace engine

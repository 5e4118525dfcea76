#pragma once
// A host for tests: records every call and field read in order and answers as the test tells it.
//
//   auto host = std::make_shared<engine::RecordingHost>();
//   host->staticStrings["platformName"] = "OPPO";
//   engine::HostBridge::of(world).install(host);
//   ...
//   EXPECT_EQ(host->calls, (std::vector<engine::RecordingHost::Call>{{"ADShowNative", {}}}));
//   host->answer("AdEmpty", "ReceiveRewardFromAndroid", "Reward");   // delivered next frame
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace engine {

class RecordingHost final : public Host {
 public:
  struct Call {
    std::string method;
    std::vector<std::string> arguments;
    bool operator==(const Call&) const = default;
  };

  /// Void method calls, in order (failed ones included).
  std::vector<Call> calls;
  /// Names of the fields read, in order.
  std::vector<std::string> fieldReads;

  /// Values of the static text fields; a field not listed cannot be read.
  std::map<std::string, std::string> staticStrings;
  /// Values of the bool instance fields; a field not listed cannot be read.
  std::map<std::string, bool> instanceBools;
  /// Methods the host does not have: calling them fails (after being recorded).
  std::set<std::string> failingMethods;
  /// Run after each recorded call that did not fail (to answer it, for instance).
  std::function<void(RecordingHost& host, const Call& call)> onCall;

  /// Posts a call to the game, delivered at the start of the next frame. Needs the host installed.
  void answer(std::string objectName, std::string method, std::optional<std::string> argument = std::nullopt);
  /// The method names of `calls`, in order.
  std::vector<std::string> methods() const;
  /// Calls of one method name, in order.
  std::vector<Call> callsOf(const std::string& method) const;

  void attach(HostBridge& bridge, World& world) override;
  void callVoid(const std::string& method, const std::vector<std::string>& arguments) override;
  std::string staticString(const std::string& field) override;
  bool instanceBool(const std::string& field) override;

 private:
  HostBridge* bridge_ = nullptr;
};

/// "ADShowReward(宝箱激励)", for test messages.
std::ostream& operator<<(std::ostream& out, const RecordingHost::Call& call);

}  // namespace engine

/*
 * Keeps a log of what the game asks of its host and replies from tables the test fills in. Calls
 * and field reads are logged before the tables are consulted, so a refused request still appears
 * in the log. Messages to the game go the other way, through the bridge remembered in attach.
 */
#include "engine/host/RecordingHost.h"

#include "engine/host/HostBridge.h"

namespace engine {

void RecordingHost::attach(HostBridge& bridge, World&) { bridge_ = &bridge; }

void RecordingHost::answer(std::string objectName, std::string method, std::optional<std::string> argument) {
  if (!bridge_) throw HostError("the recording host answers only once it is installed in a world's bridge");
  bridge_->post(std::move(objectName), std::move(method), std::move(argument));
}

std::vector<std::string> RecordingHost::methods() const {
  std::vector<std::string> names;
  for (const auto& call : calls) names.push_back(call.method);
  return names;
}

std::vector<RecordingHost::Call> RecordingHost::callsOf(const std::string& method) const {
  std::vector<Call> out;
  for (const auto& call : calls)
    if (call.method == method) out.push_back(call);
  return out;
}

void RecordingHost::callVoid(const std::string& method, const std::vector<std::string>& arguments) {
  calls.push_back({method, arguments});
  // Thrown after the call is logged and before the hook, so onCall doesn't see a refused call.
  if (failingMethods.count(method)) throw HostError("the host has no method " + method);
  if (onCall) {
    // A copy, because the hook may cause another call on this host, and growth of `calls` would
    // leave a reference dangling.
    const Call call = calls.back();
    onCall(*this, call);
  }
}

std::string RecordingHost::staticString(const std::string& field) {
  fieldReads.push_back(field);
  auto it = staticStrings.find(field);
  if (it == staticStrings.end()) throw HostError("the host has no static text field " + field);
  return it->second;
}

bool RecordingHost::instanceBool(const std::string& field) {
  fieldReads.push_back(field);
  auto it = instanceBools.find(field);
  if (it == instanceBools.end()) throw HostError("the host has no bool field " + field);
  return it->second;
}

std::ostream& operator<<(std::ostream& out, const RecordingHost::Call& call) {
  out << call.method << "(";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) out << (i ? ", " : "") << call.arguments[i];
  return out << ")";
}

}  // namespace engine

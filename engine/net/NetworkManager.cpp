/*
 * Carries the scene's networking values into the world's NetworkSystem and starts or stops a role
 * there. Settings are copied on waking and again before each role starts, so fields changed in
 * between take effect. A launch request from the system can override the port and address and pick
 * the role to start.
 */
#include "engine/net/NetworkManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"

namespace engine {

namespace {
bool validPort(int port) { return port >= 0 && port <= 65535; }
}  // namespace

NetworkSystem& NetworkManager::net() const { return NetworkSystem::of(world()); }

void NetworkManager::awake() { applySettings(); }

void NetworkManager::applySettings() {
  // A reference, so the assignments below change the system's own settings.
  NetSettings& s = net().settings();
  s.bindAddress = serverBindAddress;
  s.maxConnections = std::clamp(maxConnections, 1, 16);
  // Zero or a negative interval falls back to 0.1 seconds.
  s.syncInterval = syncInterval > 0.0f ? syncInterval : 0.1f;
  s.maxSyncBytesPerSecond = std::max(1000, maxSyncBytesPerSecond);
  s.keepObjectsWhenStopped = keepObjectsWhenStopped;
  s.playerTemplate = playerPrefab;
  // This method runs more than once; without the clear, each start position would be listed again.
  s.startPositions.clear();
  for (auto* start : world().findObjectsOfType<NetworkStartPosition>())
    s.startPositions.emplace_back(&start->gameObject());
  if (playerPrefab) net().registerTemplate(playerPrefab);
  for (auto& t : spawnPrefabs) net().registerTemplate(t);
}

void NetworkManager::start() {
  NetLaunch launch = net().takeLaunch();
  // A negative port or an empty address means the launch gave none, and the level's value stays.
  if (launch.port >= 0) networkPort = launch.port;
  if (!launch.address.empty()) networkAddress = launch.address;
  switch (launch.role) {
    case NetRole::Host: startHost(); break;
    case NetRole::Server: startServer(); break;
    case NetRole::Client: startClient(); break;
    case NetRole::None: break;
  }
}

void NetworkManager::onDestroy() {
  if (inWorld()) net().stop();
}

bool NetworkManager::startHost() {
  // Port 0 passes for a host or server, but startClient refuses it, since a client needs a
  // definite port to join.
  if (!validPort(networkPort)) {
    log::error("Network manager: port " + std::to_string(networkPort) + " is not between 0 and 65535");
    return false;
  }
  // Runs before the start call so that the system opens with the current limits, templates and
  // start positions.
  applySettings();
  return net().startHost(static_cast<std::uint16_t>(networkPort));
}

bool NetworkManager::startServer() {
  if (!validPort(networkPort)) {
    log::error("Network manager: port " + std::to_string(networkPort) + " is not between 0 and 65535");
    return false;
  }
  applySettings();
  return net().startServer(static_cast<std::uint16_t>(networkPort));
}

bool NetworkManager::startClient() {
  if (!validPort(networkPort) || networkPort == 0) {
    log::error("Network manager: port " + std::to_string(networkPort) + " is not between 1 and 65535");
    return false;
  }
  applySettings();
  return net().startClient(networkAddress, static_cast<std::uint16_t>(networkPort));
}

void NetworkManager::stop() { net().stop(); }

}  // namespace engine

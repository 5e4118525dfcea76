#pragma once
// The scene's network manager: the level data of networking (port, player template, spawnable
// templates, sync interval) and the buttons' way to start and stop a role. The state itself lives in
// the world's NetworkSystem.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"

namespace engine {

class NetworkSystem;

class NetworkManager : public Behaviour {
 public:
  /// The port a server listens on and a client joins.
  int networkPort = 7777;
  /// The address a client joins.
  std::string networkAddress = "127.0.0.1";
  /// Where a server listens; empty: every address of the machine.
  std::string serverBindAddress;
  /// Players in a match, the host's own included.
  int maxConnections = 2;
  /// Seconds between two sends of replicated state.
  float syncInterval = 0.1f;
  /// Replicated state per client and second, bytes.
  int maxSyncBytesPerSecond = 100000;
  /// The last match's objects stay on the field when the role stops (until the scene changes).
  bool keepObjectsWhenStopped = false;
  /// Every connection's player object.
  TemplateRef playerPrefab;
  /// The other templates the server may spawn.
  std::vector<TemplateRef> spawnPrefabs;

  void awake() override;
  void start() override;
  void onDestroy() override;

  bool startHost();
  bool startServer();
  bool startClient();
  void stop();
  NetworkSystem& net() const;

 private:
  void applySettings();
};

/// Marks where player objects appear, in the order of the scene.
class NetworkStartPosition : public Component {};

}  // namespace engine

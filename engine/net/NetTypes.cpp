// Level-data names of the networking components.
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransform.h"

namespace engine {

void registerNetTypes(TypeRegistry& registry) {
  registry.add<NetworkIdentity>("NetworkIdentity").field("assetId", &NetworkIdentity::assetId);
  registry.add<NetworkStartPosition>("NetworkStartPosition");
  registry.add<NetworkManager>("NetworkManager")
      .field("networkPort", &NetworkManager::networkPort)
      .field("networkAddress", &NetworkManager::networkAddress)
      .field("serverBindAddress", &NetworkManager::serverBindAddress)
      .field("maxConnections", &NetworkManager::maxConnections)
      .field("syncInterval", &NetworkManager::syncInterval)
      .field("maxSyncBytesPerSecond", &NetworkManager::maxSyncBytesPerSecond)
      .field("playerPrefab", &NetworkManager::playerPrefab)
      .field("spawnPrefabs", &NetworkManager::spawnPrefabs);
  registry.add<NetworkTransform>("NetworkTransform")
      .field("positionThreshold", &NetworkTransform::positionThreshold)
      .field("rotationThreshold", &NetworkTransform::rotationThreshold);
}

}  // namespace engine

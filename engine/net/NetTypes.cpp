// Level-data names of the networking components.
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/ConnectionScreen.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransform.h"

namespace engine {

// Ties each component type and its listed fields to the strings that level data uses. The strings
// are separate from the C++ identifiers, so a member can be renamed in code while its string
// stays; changing a string changes the name that level data must use.
void registerNetTypes(TypeRegistry& registry) {
  // Only the template id is level data. The network id, owner and roles belong to a running match
  // and are left out.
  registry.add<NetworkIdentity>("NetworkIdentity").field("assetId", &NetworkIdentity::assetId);
  // A marker without fields: the network manager finds these components by type and uses the
  // objects that carry them.
  registry.add<NetworkStartPosition>("NetworkStartPosition");
  // Values arrive here without range checks; NetworkManager::applySettings limits several of them
  // when it copies them to the network system, so a maxConnections of 40 ends up as 16.
  registry.add<NetworkManager>("NetworkManager")
      .field("networkPort", &NetworkManager::networkPort)
      .field("networkAddress", &NetworkManager::networkAddress)
      .field("serverBindAddress", &NetworkManager::serverBindAddress)
      .field("maxConnections", &NetworkManager::maxConnections)
      .field("syncInterval", &NetworkManager::syncInterval)
      .field("maxSyncBytesPerSecond", &NetworkManager::maxSyncBytesPerSecond)
      .field("keepObjectsWhenStopped", &NetworkManager::keepObjectsWhenStopped)
      .field("playerPrefab", &NetworkManager::playerPrefab)
      .field("spawnPrefabs", &NetworkManager::spawnPrefabs);
  registry.add<ConnectionScreen>("ConnectionScreen")
      .field("showGUI", &ConnectionScreen::showGUI)
      .field("offsetX", &ConnectionScreen::offsetX)
      .field("offsetY", &ConnectionScreen::offsetY)
      .field("roomName", &ConnectionScreen::roomName)
      .field("discoveryAddress", &ConnectionScreen::discoveryAddress)
      .field("discoveryListenAddress", &ConnectionScreen::discoveryListenAddress)
      .field("discoveryPort", &ConnectionScreen::discoveryPort)
      .field("roomTimeout", &ConnectionScreen::roomTimeout)
      .field("demoScene", &ConnectionScreen::demoScene)
      .field("levelSelectScene", &ConnectionScreen::levelSelectScene)
      .field("panelStyle", &ConnectionScreen::panelStyle)
      .field("buttonStyle", &ConnectionScreen::buttonStyle)
      .field("labelStyle", &ConnectionScreen::labelStyle);
  registry.add<NetworkTransform>("NetworkTransform")
      .field("positionThreshold", &NetworkTransform::positionThreshold)
      .field("rotationThreshold", &NetworkTransform::rotationThreshold);
}

}  // namespace engine

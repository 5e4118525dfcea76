#pragma once
// The connection screen of a networked scene (immediate-mode, with the scene's own pictures through
// its styles): host a match, run a server without a player, join by address, make a named room on the
// local network or join one heard there, stop, reload the demo scene, go to level selection. The match
// code switches it off and on through showGUI.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/net/RoomDiscovery.h"
#include "engine/ui/GuiStyle.h"

namespace engine {

class NetworkManager;

class ConnectionScreen : public Behaviour {
 public:
  /// The show switch: the screen is drawn while it is on.
  bool showGUI = true;
  /// Top left corner of the screen's column, pixels from the top left.
  int offsetX = 10;
  int offsetY = 40;
  /// The name a new room is announced with.
  std::string roomName = "Garrison match";
  /// Where rooms are announced and heard (a broadcast address for the local network; loopback in tests).
  std::string discoveryAddress = "255.255.255.255";
  /// The address the screen listens for rooms on; empty: every address of the machine.
  std::string discoveryListenAddress;
  int discoveryPort = 47778;
  /// Rooms not heard for this long (seconds) leave the list.
  float roomTimeout = 3.0f;
  std::string demoScene = "Multiplayer demo";
  std::string levelSelectScene = "levelselect";
  GuiStyle panelStyle = GuiStyle::box();
  GuiStyle buttonStyle = GuiStyle::button();
  GuiStyle labelStyle = GuiStyle::label();

  void awake() override;
  void update() override;
  void onGUI() override;
  void onDestroy() override;

  // What the buttons do.
  void host();
  void serverOnly();
  void join();
  /// Starts or ends typing the address to join (letters, digits and "."; return or escape ends it).
  void editAddress(bool on) { editingAddress_ = on; }
  bool editingAddress() const { return editingAddress_; }
  /// Hosts and announces the room under roomName.
  void createRoom();
  void joinRoom(const RoomInfo& room);
  void stop();
  void reloadDemo();
  void loadLevelSelect();
  /// Rooms heard within roomTimeout.
  std::vector<RoomInfo> rooms() const;
  NetworkManager* manager() const;

 private:
  void typeAddress();

  RoomDiscovery discovery_;
  bool listenTried_ = false;
  bool editingAddress_ = false;
  std::string shownReason_;
  bool shownForWait_ = false;
};

}  // namespace engine

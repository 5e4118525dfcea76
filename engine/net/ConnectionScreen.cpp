/*
 * Draws a column of buttons for starting, finding and leaving a network match, and carries out
 * what they ask. The buttons act through the scene's NetworkManager, looked up at each use, and
 * through the world's NetworkSystem. update() does the upkeep between draws: it keeps room
 * discovery going, takes typed address characters and opens the screen when the match has
 * something to say. showGUI is shared with outside code, so update() changes it only on particular
 * events rather than setting it every frame.
 */
#include "engine/net/ConnectionScreen.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkSystem.h"
#include "engine/ui/Gui.h"

namespace engine {

namespace {
constexpr float kRowHeight = 30.0f;
constexpr float kGap = 4.0f;
constexpr float kWidth = 260.0f;
constexpr std::size_t kMaxAddressLength = 64;

// The port is an int in level data but is narrowed to 16 bits when used; unchecked, 70000 would
// silently become 4464.
bool validPort(int port) { return port > 0 && port <= 65535; }
}  // namespace

// Null when the scene has no manager, so each caller checks before using it.
NetworkManager* ConnectionScreen::manager() const { return world().findObjectOfType<NetworkManager>(); }

void ConnectionScreen::awake() {
  if (!validPort(discoveryPort)) {
    log::error("Connection screen: discovery port " + std::to_string(discoveryPort) + " is not between 1 and 65535");
    discoveryPort = 47778;
  }
}

void ConnectionScreen::update() {
  // Rooms are heard while the screen could show them.
  if (!listenTried_) {
    // Set before the attempt, so a listen that fails is not repeated every frame.
    listenTried_ = true;
    discovery_.listen(discoveryListenAddress, static_cast<std::uint16_t>(discoveryPort));
  }
  // Covers a server that ended by some way other than stop(), which would otherwise leave its room
  // announced.
  if (discovery_.announcing() && !NetworkSystem::of(world()).isServer()) discovery_.stopAnnouncing();
  // A match that ended without a result (a player who did not come back) says why on this screen.
  const std::string& reason = NetworkSystem::of(world()).matchEndReason();
  // Only a change of reason opens the screen. If other code hides it while the same reason stands,
  // it stays hidden.
  if (!reason.empty() && reason != shownReason_) showGUI = true;
  shownReason_ = reason;
  // While a dropped player is awaited (on the host) or this program tries to come back, the screen says
  // so, with its way out; it goes again when the match goes on.
  NetworkSystem& net = NetworkSystem::of(world());
  const bool waiting = net.awayCount() > 0 || net.rejoining();
  // shownForWait_ is set only when the wait itself opened the screen; one that was already open is
  // left open afterwards.
  if (waiting && !showGUI) {
    showGUI = true;
    shownForWait_ = true;
  } else if (!waiting && shownForWait_) {
    shownForWait_ = false;
    // With a reason to show, the wait ended because the match did, so the screen stays up.
    if (reason.empty()) showGUI = false;
  }
  if (editingAddress_) typeAddress();
  discovery_.poll(time().realtimeSinceStartup());
}

// Edits the manager's networkAddress in place, so the Join button shows and uses each keystroke at
// once. Escape therefore ends typing without restoring the earlier address.
void ConnectionScreen::typeAddress() {
  auto* m = manager();
  if (!m) return;
  Input& keys = input();
  std::string& address = m->networkAddress;
  if (keys.getKeyDown("return") || keys.getKeyDown("escape")) {
    editingAddress_ = false;
    return;
  }
  if (keys.getKeyDown("backspace") && !address.empty()) address.pop_back();
  auto type = [&](char c) {
    if (address.size() < kMaxAddressLength) address.push_back(c);
  };
  for (char c = '0'; c <= '9'; ++c)
    if (keys.getKeyDown(std::string(1, c))) type(c);
  for (char c = 'a'; c <= 'z'; ++c)
    if (keys.getKeyDown(std::string(1, c))) type(c);
  if (keys.getKeyDown("period")) type('.');
}

void ConnectionScreen::onDestroy() {
  discovery_.stopAnnouncing();
  discovery_.stopListening();
}

void ConnectionScreen::host() {
  if (auto* m = manager()) m->startHost();
}

void ConnectionScreen::serverOnly() {
  if (auto* m = manager()) m->startServer();
}

void ConnectionScreen::join() {
  if (auto* m = manager()) m->startClient();
}

void ConnectionScreen::createRoom() {
  auto* m = manager();
  // Hosting comes first: the announcement carries the running session's port, and a host that
  // failed to start must not be advertised.
  if (!m || !m->startHost()) return;
  discovery_.announce(roomName, NetworkSystem::of(world()).port(), discoveryAddress,
                      static_cast<std::uint16_t>(discoveryPort));
}

// startClient() takes no target, so the room's address and port are stored in the manager. They
// stay there, and the plain Join button then points at the same room.
void ConnectionScreen::joinRoom(const RoomInfo& room) {
  auto* m = manager();
  if (!m) return;
  m->networkAddress = room.address;
  m->networkPort = room.port;
  m->startClient();
}

void ConnectionScreen::stop() {
  discovery_.stopAnnouncing();
  NetworkSystem::of(world()).stop();
}

void ConnectionScreen::reloadDemo() {
  stop();
  scenes().loadScene(demoScene);
}

void ConnectionScreen::loadLevelSelect() {
  stop();
  scenes().loadScene(levelSelectScene);
}

std::vector<RoomInfo> ConnectionScreen::rooms() const {
  return discovery_.rooms(time().realtimeSinceStartup(), roomTimeout);
}

void ConnectionScreen::onGUI() {
  if (!showGUI) return;
  World& w = world();
  NetworkSystem& net = NetworkSystem::of(w);
  float y = static_cast<float>(offsetY);
  const float x = static_cast<float>(offsetX);
  // Hands out the next slot and moves y down by 34 pixels, so the order of calls is the order on
  // screen: with offsetY 40, rows start at 40, 74, 108.
  auto row = [&] {
    Rect r{x, y, kWidth, kRowHeight};
    y += kRowHeight + kGap;
    return r;
  };
  // Fetched once per draw, so the panel's height and the room buttons come from the same list.
  const auto roomList = rooms();
  const int rows = net.active() ? 4 : 8 + static_cast<int>(roomList.size());
  gui::box(w, Rect{x - kGap, y - kGap, kWidth + 2 * kGap, rows * (kRowHeight + kGap) + kGap}, {}, panelStyle);
  if (!net.active()) {
    if (gui::button(w, row(), "Host (server + player)", buttonStyle)) host();
    if (gui::button(w, row(), "Server only", buttonStyle)) serverOnly();
    auto* m = manager();
    const std::string address = m ? m->networkAddress : "?";
    if (gui::button(w, row(), "Address: " + address + (editingAddress_ ? "_" : ""), buttonStyle))
      editingAddress_ = !editingAddress_;
    const std::string port = m ? std::to_string(m->networkPort) : "?";
    if (gui::button(w, row(), "Join " + address + ":" + port, buttonStyle)) {
      // Ends typing, so later key presses no longer alter the address being joined.
      editingAddress_ = false;
      join();
    }
    if (gui::button(w, row(), "Create room \"" + roomName + "\"", buttonStyle)) createRoom();
    gui::label(w, row(), roomList.empty() ? "No rooms on this network" : "Rooms on this network:", labelStyle);
    for (const auto& room : roomList)
      if (gui::button(w, row(), "Join " + room.name + " (" + room.address + ")", buttonStyle)) {
        joinRoom(room);
        // One join per draw is enough; the remaining room buttons are skipped this time.
        break;
      }
    if (!net.statusText().empty()) gui::label(w, row(), net.statusText(), labelStyle);
  } else {
    std::string status = net.statusText();
    if (net.isServer()) status += " - players: " + std::to_string(net.readyConnectionCount());
    gui::label(w, row(), status, labelStyle);
    if (gui::button(w, row(), net.role() == NetRole::Client ? "Leave" : "Stop", buttonStyle)) stop();
  }
  if (gui::button(w, row(), "Reload " + demoScene, buttonStyle)) reloadDemo();
  if (gui::button(w, row(), "Level selection", buttonStyle)) loadLevelSelect();
}

}  // namespace engine

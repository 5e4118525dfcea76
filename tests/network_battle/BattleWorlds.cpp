/*
 * Sets up a host world and a client world that can play a networked match inside one test process.
 * The constructor builds the soldier, kill notice and player templates in code, registers the
 * networked ones in both worlds and creates the interface objects the match looks up. After that
 * the order is fixed: startHost opens a port, join connects the client to it, and frames must be
 * stepped for anything to cross between the worlds. The lookup helpers then return one world's own
 * copy of a player or soldier, so a test can compare both sides.
 */
#include "BattleWorlds.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/NetworkTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Registration.h"
#include "game/field_battle/Castle.h"

namespace battle_test {

namespace {

// The string must name the same type as the template argument; nothing here checks that the two
// agree.
template <class T>
T& add(engine::GameObject& object, const char* type) {
  T& c = object.addComponent<T>();
  engine::setTypeName(c, type);
  return c;
}

// The callback runs at once and fills a flat list that owns each node, children included; parent
// links are made separately through the transforms. The builders here put the root first. The
// finished template is const, so later changes to a test's settings do not reach it.
engine::TemplateRef makeTemplate(const std::string& path,
                                 const std::function<void(std::vector<std::unique_ptr<engine::GameObject>>&)>& build) {
  std::vector<std::unique_ptr<engine::GameObject>> nodes;
  build(nodes);
  return std::make_shared<const engine::Template>(path, std::move(nodes));
}

void addText(engine::World& w, const char* name, engine::Transform* parent = nullptr) {
  add<engine::Text>(w.createObject(name, parent), "Text");
}

}  // namespace

// Order matters: the player's builder copies the soldier and kill notice references as it runs, so
// both must be made before it or the player would hold empty ones.
BattleWorlds::BattleWorlds() {
  game::registerGameTypes();
  soldier = makeTemplate("templates/test/mp_soldier.json", [](auto& nodes) {
    nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "Soldier"));
    auto& root = *nodes.front();
    add<engine::NetworkIdentity>(root, "NetworkIdentity");
    add<engine::NetworkTransform>(root, "NetworkTransform");
    auto& c = add<game::CharacterMultiplayer>(root, "CharacterMultiplayer");
    c.lives = 50.0f;
    c.damage = 10.0f;
    c.minAttackDistance = 8.0f;
    c.castleStoppingDistance = 1.0f;
    c.unitType = "Knight";
  });
  killLabel = makeTemplate("templates/test/mp_kill.json", [](auto& nodes) {
    nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "Kill notice"));
    add<engine::Text>(*nodes.front(), "Text");
  });
  player = makeTemplate("templates/test/mp_player.json", [this](auto& nodes) {
    nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "Player"));
    // This reference stays valid while more nodes are added, because the list holds pointers and
    // only those move when it grows.
    auto& root = *nodes.front();
    add<engine::NetworkIdentity>(root, "NetworkIdentity");
    auto& m = add<game::CharacterManagerMultiplayer>(root, "CharacterManagerMultiplayer");
    m.maxGold = 100.0f;
    m.addGold = 30;
    m.addGoldTime = 1.0f;
    m.ownHalfOnly = true;
    m.killLabel = killLabel;
    m.BombRange = 10.0f;
    m.bombLoadingSpeed = 0.5f;
    game::Troop troop;
    troop.deployableTroops = soldier;
    troop.troopCosts = 20;
    m.troops.push_back(troop);
    auto& g = add<game::GameManagerMultiplayer>(root, "GameManagerMultiplayer");
    g.fadespeed = 4.0f;
    nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "Camera"));
    auto& cam = *nodes.back();
    cam.transform().setParent(&root.transform(), false);
    add<engine::Camera>(cam, "Camera");
    cam.setTag("MainCamera");
    // Each world ends up with a copy of both players, and so with two of these cameras. They start
    // inactive so that neither is in use merely because a player appeared.
    cam.setActive(false);
    g.cam = &cam;
    nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "0"));
    auto& castle = *nodes.back();
    castle.transform().setParent(&root.transform(), false);
    auto& c = add<game::Castle>(castle, "Castle");
    // Read while the constructor runs, so it is the default of 100; assigning castleLives on a
    // finished BattleWorlds does not change the castles.
    c.lives = castleLives;
    c.size = 2.0f;
  });

  // Both worlds get the same templates and interface, since the client builds its own copies of
  // what the host spawns.
  for (engine::World* w : {&host, &client}) {
    auto& net = engine::NetworkSystem::of(*w);
    net.settings().bindAddress = "127.0.0.1";
    net.settings().playerTemplate = player;
    net.registerTemplate(player);
    net.registerTemplate(soldier);
    // The interface the match logic and the manager look up.
    auto& connection = w->createObject("Connection");
    add<engine::CanvasGroup>(connection, "CanvasGroup");
    auto& result = w->createObject("Battle result");
    add<engine::Image>(result, "Image");
    add<engine::CanvasGroup>(result, "CanvasGroup");
    addText(*w, "result title", &result.transform());
    addText(*w, "duration", &result.transform());
    addText(*w, "killed enemies", &result.transform());
    addText(*w, "killed allies", &result.transform());
    w->createObject("Kills list");
    w->createObject("Unit deploy warning 1");
    w->createObject("Unit deploy warning 2");
    addText(*w, "Gold text");
    add<engine::Image>(w->createObject("Gold bar"), "Image");
    addText(*w, "Left castle strength text");
    addText(*w, "Right castle strength text");
  }
  // Only the host gets start positions because it is the one that places players: first at x =
  // -10, then at x = 10.
  for (glm::vec3 at : {glm::vec3(-10, 0, 0), glm::vec3(10, 0, 0)}) {
    auto& start = host.createObject("start");
    start.transform().setPosition(at);
    engine::NetworkSystem::of(host).settings().startPositions.emplace_back(&start);
  }
}

// The condition is tested before each frame, so one that already holds costs no frames, and once
// more after the last. The default of 600 frames is ten seconds of game time.
bool BattleWorlds::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}

// Port 0 lets the system pick a free one, so parallel tests do not collide; join reads the real
// number back. One frame is stepped before the host's own player is looked up.
bool BattleWorlds::startHost() {
  if (!engine::NetworkSystem::of(host).startHost(0)) return false;
  host.frame(1.0 / 60.0);
  return match(host, true) != nullptr;
}

// Needs a running host. Counting two players is not enough for the tests that follow, so it also
// waits until both match objects exist on the client and the remote one on the host; startHost has
// already checked the host's own.
bool BattleWorlds::join() {
  auto& net = engine::NetworkSystem::of(client);
  if (!net.startClient("127.0.0.1", engine::NetworkSystem::of(host).port())) return false;
  return stepUntil([&] {
    return game::matchPlayerCount(host) == 2 && game::matchPlayerCount(client) == 2 && match(client, true) &&
           match(client, false) && match(host, false);
  });
}

// With two players in a match, "not local" picks out exactly one. The result is null until that
// player has appeared in this world.
game::GameManagerMultiplayer* BattleWorlds::match(engine::World& world, bool own) {
  for (auto* g : world.findObjectsOfType<game::GameManagerMultiplayer>())
    if (g->isLocalPlayer() == own) return g;
  return nullptr;
}

game::CharacterManagerMultiplayer* BattleWorlds::manager(engine::World& world, bool own) {
  auto* g = match(world, own);
  return g ? g->gameObject().getComponent<game::CharacterManagerMultiplayer>() : nullptr;
}

// The id is shared between the programs while the objects are not, so a soldier spawned on the
// host is found on the client by the same number, or null before it arrives.
game::CharacterMultiplayer* BattleWorlds::soldierIn(engine::World& world, std::uint32_t netId) {
  auto* identity = engine::NetworkSystem::of(world).findObject(netId);
  return identity ? identity->gameObject().getComponent<game::CharacterMultiplayer>() : nullptr;
}

// Side 1 belongs to connection 0, the host, and side 2 to connection 1, the client. Side 2
// therefore needs a completed join, because the tags are sent through that player's manager.
game::CharacterMultiplayer* BattleWorlds::spawnSoldier(int side, const glm::vec3& at) {
  auto& net = engine::NetworkSystem::of(host);
  engine::GameObject* object = net.spawnTemplate(soldier, at, glm::quat(1, 0, 0, 0), side == 1 ? 0 : 1);
  if (!object) return nullptr;
  auto* m = manager(host, side == 1);
  // The tags are the unit's own, then the enemy unit and enemy castle it should look for; side 2
  // gets the mirror image.
  if (side == 1)
    m->CallRpcAddTags(game::refOf(object), "Player 1 unit", "Player 2 unit", "Player 2 castle", engine::Color(1, 0, 0, 1));
  else
    m->CallRpcAddTags(game::refOf(object), "Player 2 unit", "Player 1 unit", "Player 1 castle", engine::Color(0, 0, 1, 1));
  return object->getComponent<game::CharacterMultiplayer>();
}

std::string BattleWorlds::text(engine::World& world, const char* name) {
  engine::GameObject* object = world.find(name);
  auto* t = object ? object->getComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string("<none>");
}

}  // namespace battle_test

/*
 * Checks a loaded campaign level against what the battlefield needs and collects every problem
 * found as a sentence, rather than stopping at the first. One LevelCheck is made per scene, and
 * its steps share the list of bases, the index of bases by node number and the convoys' arrival
 * radius. The bases are gathered first, and the index and radius must be ready before the routes
 * are followed. A scene without the object "___SceneGraph" is not examined and gives no problems.
 */
#include "game/campaign/CampaignSceneCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <glm/glm.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/campaign/FloatText.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/campaign/battlefield/pathManager.h"
#include "game/campaign/battlefield/troopMover.h"
#include "game/campaign/opponents/enemyMastermind.h"
#include "game/campaign/opponents/outlanderMastermind.h"

namespace game {

namespace {

// The height a ground convoy drives at; arrival at a waypoint is measured from there.
constexpr float kGroundHeight = 0.21f;
// The narrowest screen the game is laid out for; a wider one only shows more at the sides.
constexpr float kNarrowestAspect = 4.0f / 3.0f;
// A capacity may equal this, but a starting garrison must stay below it. The messages spell out
// 1000000 and 999999, so they have to change along with it.
constexpr int kLargestCapacity = 1000000;

// Rounds to two decimals before the shortest form is written, so 0.2149 prints as 0.21 and 3.0 as
// 3.
std::string text(float value) { return floatText(std::round(value * 100.0f) / 100.0f); }

// Gives x and z only, the position on the ground plane; height is left out.
std::string where(const engine::GameObject& base) {
  const glm::vec3 p = base.transform().position();
  std::string out = "(";
  out.append(text(p.x)).append(", ").append(text(p.z)).append(")");
  return out;
}

// Holds the state of one check. The scene name and the world are kept by reference and must
// outlive it, and run() serves for a single call because it moves the problem list out.
class LevelCheck {
 public:
  LevelCheck(const std::string& sceneName, engine::World& world) : scene_(sceneName), world_(world) {}

  std::vector<std::string> run() {
    objectsTheBattlefieldNeeds();
    bases_ = world_.findGameObjectsWithTag("Base");
    if (bases_.empty()) problem("no object tagged \"Base\"");
    nodesAndNumbers();
    // routes() measures against this radius and looks its targets up in nodes_, so both are filled
    // before it runs.
    radius_ = convoyArrivalRadius();
    routes();
    inView();
    waves();
    return std::move(problems_);
  }

 private:
  void problem(const std::string& what) { problems_.push_back("campaign level \"" + scene_ + "\": " + what); }

  void objectsTheBattlefieldNeeds() {
    if (!engine::Camera::main(world_)) problem("no camera tagged \"MainCamera\"");
    if (!world_.findWithTag("Deactivator")) problem("no background tagged \"Deactivator\"");
    engine::GameObject* touch = world_.findWithTag("GlobalTouchManager");
    auto* orders = touch ? touch->getComponent<globalTouchManager>() : nullptr;
    // A missing manager is reported once; its field is looked at only when the manager is there.
    if (!orders) problem("no object tagged \"GlobalTouchManager\" with a globalTouchManager");
    else if (!orders->selectionCircle) problem("the globalTouchManager has no selectionCircle");
    auto* status = world_.findObjectOfType<gameManager>();
    if (!status) problem("no gameManager");
    else if (!status->GUIClockText) problem("the gameManager has no GUIClockText");
    if (!world_.findObjectOfType<enemyMastermind>()) problem("no enemyMastermind");
  }

  // Indexes the bases by node number and checks their values. A base without a baseManager is
  // reported here, and the later steps pass over it in silence.
  void nodesAndNumbers() {
    std::map<int, engine::GameObject*> first;
    for (engine::GameObject* object : bases_) {
      baseManager* base = baseManager::of(object);
      if (!base) {
        problem("base \"" + object->name() + "\" has no baseManager");
        continue;
      }
      const std::string node = std::to_string(base->nodeID);
      // emplace leaves an existing entry alone, so the first base keeps the number and each later
      // one with the same number is reported against that first base.
      if (auto [it, added] = first.emplace(base->nodeID, object); !added)
        problem("node " + node + " is used by two bases, at " + where(*it->second) + " and at " + where(*object));
      const std::string name = "base node " + node + " at " + where(*object);
      if (!base->populationCounter) problem(name + " has no populationCounter");
      if (base->baseCapacity < 1 || base->baseCapacity > kLargestCapacity)
        problem(name + ": capacity " + std::to_string(base->baseCapacity) + " is outside 1 to 1000000");
      if (base->baseStartingPopulation < 0 || base->baseStartingPopulation >= kLargestCapacity)
        problem(name + ": starting garrison " + std::to_string(base->baseStartingPopulation) +
                " is outside 0 to 999999");
      if (base->baseFortification < 1 || base->baseFortification > 3)
        problem(name + ": fortification " + std::to_string(base->baseFortification) + " is not 1, 2 or 3");
      if (base->baseProductionSpeed < 0.0f)
        problem(name + ": production speed " + text(base->baseProductionSpeed) + " is negative");
    }
    nodes_ = std::move(first);
  }

  // The smallest arrival distance of the convoys that may drive this level's routes.
  float convoyArrivalRadius() {
    // A set, so that a template shared by several bases is examined and reported once.
    std::set<const engine::Template*> templates;
    for (engine::GameObject* object : bases_)
      if (baseManager* base = baseManager::of(object); base && base->troops) templates.insert(base->troops.get());
    if (auto* enemy = world_.findObjectOfType<enemyMastermind>(); enemy && enemy->troops)
      templates.insert(enemy->troops.get());
    if (auto* outlanders = world_.findObjectOfType<outlanderMastermind>(); outlanders && outlanders->troops)
      templates.insert(outlanders->troops.get());
    // Negative means that no usable convoy has been seen yet. The smallest radius is the
    // strictest: with 0.5 and 0.3 the routes are held to 0.3, which also suits the wider one.
    float radius = -1.0f;
    for (const engine::Template* convoy : templates) {
      const troopMover* mover = convoy->root().getComponent<troopMover>();
      if (!mover) {
        problem("the convoy template " + convoy->path() + " has no troopMover");
        continue;
      }
      radius = radius < 0.0f ? mover->waypointRadius : std::min(radius, mover->waypointRadius);
    }
    // With no usable convoy the default radius of a fresh troopMover stands in, so the routes are
    // still checked.
    return radius < 0.0f ? troopMover().waypointRadius : radius;
  }

  // Follows each move a ground base lists in nodesInReach: the target node must exist, a route
  // must join the two in that direction, and its waypoints must be reachable. Other bases are
  // skipped, as they need no route here.
  void routes() {
    for (engine::GameObject* object : bases_) {
      baseManager* base = baseManager::of(object);
      if (!base || base->baseAppliance != baseManager::baseType::ground) continue;
      const std::string from = "ground base node " + std::to_string(base->nodeID);
      for (int node : base->nodesInReach) {
        auto target = nodes_.find(node);
        if (target == nodes_.end()) {
          problem(from + " reaches node " + std::to_string(node) + ", which no base has");
          continue;
        }
        // The lookups take the last matching route, so that is the one to check.
        engine::GameObject* route = nullptr;
        for (const auto& path : base->pathsToNodesInReach) {
          // An empty entry or an object without a pathManager counts as no match, not as a problem
          // of its own.
          const pathManager* p = path ? path->getComponent<pathManager>() : nullptr;
          if (p && p->fromNodeID == base->nodeID && p->toNodeID == node) route = path.get();
        }
        if (!route) {
          problem(from + " has no route to node " + std::to_string(node));
          continue;
        }
        waypoints(from + ": the route to node " + std::to_string(node), *route, *target->second);
      }
    }
  }

  // The waypoints are the children of the route object, in their order; the pathManager's own
  // waypoints field is not consulted.
  void waypoints(const std::string& route, engine::GameObject& object, engine::GameObject& target) {
    const auto& points = object.transform().children();
    if (points.empty()) {
      problem(route + " has no waypoints");
      return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Height alone can put a waypoint out of reach. One at 0.81 stands 0.6 from the driving
      // height, so a convoy with a radius of 0.5 would never count as arrived, however close it
      // drove.
      const float off = std::abs(points[i]->position().y - kGroundHeight);
      if (off > radius_)
        problem(route + ": waypoint " + std::to_string(i + 1) + " stands " + text(off) +
                " from the driving height, more than the waypointRadius " + text(radius_));
    }
    glm::vec3 last = points.back()->position();
    // The convoy arrives at driving height, so the last point is moved there before the gap is
    // measured. The base keeps its own height, which therefore counts in the distance.
    last.y = kGroundHeight;
    const float gap = glm::length(last - target.transform().position());
    if (gap > radius_)
      problem(route + " ends " + text(gap) + " from that base at " + where(target) + ", more than the waypointRadius " +
              text(radius_));
  }

  // Tests each base's disc against the camera's view, in the camera's own space. A missing camera
  // was reported earlier, so this step just ends.
  void inView() {
    engine::Camera* camera = engine::Camera::main(world_);
    if (!camera) return;
    const engine::Transform& eye = camera->transform();
    const glm::quat toCamera = glm::inverse(eye.rotation());
    for (engine::GameObject* object : bases_) {
      baseManager* base = baseManager::of(object);
      if (!base) continue;
      float disc = 0.0f, counter = 0.0f;
      // When no size band fits the capacity, the object's own x scale is used as the disc's width.
      if (!baseManager::sizeBand(base->baseCapacity, disc, counter)) disc = object->transform().localScale().x;
      // Half the width, with the sign of the correction dropped: a disc of 2 and a correction of
      // -1.5 give a radius of 1.5.
      const float radius = 0.5f * disc * std::abs(base->baseScaleCorrection);
      const glm::vec3 local = toCamera * (object->transform().position() - eye.position());
      const bool fitted = camera->orthographic && camera->fitSize.x > 0.0f && camera->fitSize.y > 0.0f;
      // A fitted camera uses its fixed size and a plain orthographic one its half height. In
      // perspective the half height grows with depth: a 60 degree view at depth 10 reaches about
      // 5.77 either way.
      const float halfHeight = fitted                 ? camera->fitSize.y * 0.5f
                               : camera->orthographic ? camera->orthographicSize
                                                      : local.z * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
      // Unless the size is fitted, the width follows from the narrowest screen: a half height of 6
      // gives a half width of 8.
      const float halfWidth = fitted ? camera->fitSize.x * 0.5f : halfHeight * kNarrowestAspect;
      // Depth is tested at the base's centre, while the sides must leave room for the whole
      // radius.
      const bool seen = local.z >= camera->nearClipPlane && local.z <= camera->farClipPlane &&
                        std::abs(local.x) + radius <= halfWidth && std::abs(local.y) + radius <= halfHeight;
      if (!seen)
        problem("base node " + std::to_string(base->nodeID) + " at " + where(*object) +
                " is not wholly inside the camera's view on every screen shape");
    }
  }

  // Applies only when useNewWave is set. The three wave fields must then agree: three powers need
  // three flags, all false, and numberOfWaves 3.
  void waves() {
    auto* enemy = world_.findObjectOfType<enemyMastermind>();
    if (!enemy || !enemy->useNewWave) return;
    const std::size_t count = enemy->wavesPower.size();
    if (count == 0) problem("the enemyMastermind calls backup waves but has no wavesPower");
    if (enemy->wavesSendFlag.size() != count)
      problem("the enemyMastermind has " + std::to_string(count) + " wavesPower but " +
              std::to_string(enemy->wavesSendFlag.size()) + " wavesSendFlag");
    if (std::count(enemy->wavesSendFlag.begin(), enemy->wavesSendFlag.end(), true) > 0)
      problem("the enemyMastermind starts with a backup wave already sent");
    if (enemy->numberOfWaves != static_cast<int>(count))
      problem("the enemyMastermind counts " + std::to_string(enemy->numberOfWaves) + " numberOfWaves for " +
              std::to_string(count) + " wavesPower");
  }

  const std::string& scene_;
  engine::World& world_;
  std::vector<std::string> problems_;
  // May hold objects without a baseManager, so each step that uses the list tests for one.
  std::vector<engine::GameObject*> bases_;
  // The first base found for each node number.
  std::map<int, engine::GameObject*> nodes_;
  float radius_ = 0.0f;
};

}  // namespace

std::vector<std::string> checkCampaignScene(const std::string& sceneName, engine::World& world) {
  // This object marks a campaign level, which lets the check be registered for scenes in general
  // without complaints about menus.
  if (!world.find("___SceneGraph")) return {};
  return LevelCheck(sceneName, world).run();
}

void registerCampaignSceneCheck() { engine::SceneManager::addSceneCheck(checkCampaignScene); }

}  // namespace game

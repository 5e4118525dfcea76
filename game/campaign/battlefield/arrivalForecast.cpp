#include "game/campaign/battlefield/arrivalForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/battlefield/arrivalRules.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/campaign/battlefield/troopMover.h"

namespace game {

namespace {

using Side = baseManager::baseSide;

// The arrival distance of the game's convoy templates, and the heights they drive and fly at.
constexpr float kArrivalRadius = 0.4f;
constexpr float kGroundHeight = 0.21f;
constexpr float kAerialHeight = 0.25f;
constexpr float kStep = 0.02f;
// A new convoy waits this long after its first frame before it moves.
constexpr float kActivation = 0.05f;
// Longer than any convoy of a campaign map drives.
constexpr int kMaxSteps = 100000;

// Physics steps a convoy at `position` needs to pass `points` in order (the last one is the base).
int stepsAlong(glm::vec3 position, const std::vector<glm::vec3>& points, std::size_t from, float speed, float height) {
  int steps = 0;
  for (std::size_t i = from; i < points.size(); ++i) {
    while (steps < kMaxSteps) {
      position += convoyStep(position, points[i], kStep, speed);
      position.y = height;
      ++steps;
      if (glm::length(points[i] - position) <= kArrivalRadius) break;
    }
  }
  return steps;
}

std::vector<glm::vec3> routePoints(const engine::Transform* route, const baseManager& target) {
  std::vector<glm::vec3> points;
  if (route)
    for (engine::Transform* child : route->children()) points.push_back(child->position());
  if (points.empty()) points.push_back(target.transform().position());
  return points;
}

struct Arrival {
  float at;  // game seconds from now
  Side side;
  bool sameKind;
  int power;
  bool ours;
};

bool garrisonVisible(const baseManager& base) {
  return base.baseAlliance == Side::neutral || base.baseAlliance == Side::captured || base.showPopulationAfterAttack;
}

}  // namespace

bool arrivalForecast::enabled(engine::World& world) { return world.prefs().getInt("arrivalForecasts", 1) != 0; }

ForecastResult arrivalForecast::forecast(engine::World& world, const baseManager& source, const baseManager& target,
                                         int troops, float frameSeconds) {
  ForecastResult result;
  if (!garrisonVisible(target)) {
    result.hidden = true;
    return result;
  }
  const float dt = frameSeconds > 0.0f ? frameSeconds : 1.0f / 60.0f;
  const bool aerial = source.baseAppliance == baseManager::baseType::aerial;
  const float height = aerial ? kAerialHeight : kGroundHeight;
  const engine::Transform* route = aerial ? nullptr : source.getPath(&target.gameObject(), &source.gameObject());
  const int steps = stepsAlong(source.transform().position(), routePoints(route, target), 0, aerial ? 2.0f : 1.0f,
                               height);
  // The order lands in the next frame, the convoy starts in the one after and waits before it moves.
  const float waitFrames = std::ceil(kActivation / dt - 1e-4f);
  const float ourArrival = (2.0f + waitFrames) * dt + static_cast<float>(steps) * kStep;
  result.travelSeconds = ourArrival;

  std::vector<Arrival> arrivals;
  for (troopMover* convoy : world.findObjectsOfType<troopMover>()) {
    if (!convoy->destination || &convoy->destination->gameObject() != &target.gameObject()) continue;
    if (convoy->troopPower <= 0) continue;
    const bool convoyAerial = convoy->troopAppliance == troopMover::troopType::aerial;
    const std::vector<glm::vec3> points = routePoints(convoyAerial ? nullptr : convoy->pathToFollow.get(), target);
    const std::size_t next = convoyAerial ? 0 : static_cast<std::size_t>(std::max(0, convoy->targetwaypoint));
    float at = static_cast<float>(stepsAlong(convoy->transform().position(), points, next, convoy->speed,
                                             convoyAerial ? kAerialHeight : kGroundHeight)) *
               kStep;
    if (!convoy->activeToMove) at += kActivation + convoy->startDelay;
    if (at >= ourArrival) continue;
    arrivals.push_back({at, troopMover::baseSideOf(convoy->troopAlliance),
                        static_cast<int>(convoy->troopAppliance) == static_cast<int>(target.baseAppliance),
                        convoy->troopPower, false});
  }
  std::stable_sort(arrivals.begin(), arrivals.end(), [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
  arrivals.push_back({ourArrival, Side::captured, aerial == (target.baseAppliance == baseManager::baseType::aerial),
                      troops, true});

  Side side = target.baseAlliance;
  int garrison = target.baseCurrentPopulation;
  float breed = target.breedFactor;
  const bool finished = CampaignState::of(world).GameIsFinished;
  auto grow = [&](int frames) {
    if (side == Side::neutral || finished) return;
    for (int i = 0; i < frames; ++i) growOneFrame(breed, garrison, target.baseCapacity, target.baseProductionSpeed, dt);
  };
  // A convoy arrives in a physics step, before the bases grow in that frame: the frames before it count.
  int grown = 0;
  for (const Arrival& a : arrivals) {
    const int arrivalFrame = std::max(1, static_cast<int>(std::ceil(a.at / dt - 1e-3f)));
    grow(arrivalFrame - 1 - grown);
    grown = std::max(grown, arrivalFrame - 1);
    const ArrivalOutcome o = resolveArrival(side, garrison, target.baseFortification, a.side, a.sameKind, a.power,
                                            false);
    if (a.ours) result.captures = o.taken;
    side = o.side;
    garrison = o.garrison;
  }
  // The counter the player reads after the arrival: the base grows on in the frame the convoy comes in.
  grow(1);
  result.side = side;
  result.garrison = garrison;
  return result;
}

std::string arrivalForecast::label(const ForecastResult& r) {
  if (r.hidden) return "?";
  if (r.side == Side::captured) return "+" + std::to_string(r.garrison) + (r.captures ? " \u2713" : "");
  return "\u2212" + std::to_string(r.garrison);
}

std::string arrivalForecast::shownOver(const baseManager& base) const {
  for (const Label& l : labels_)
    if (l.base.get() == &base.gameObject() && l.text && l.text->activeSelf())
      if (auto* text = l.text->getComponent<engine::TextMesh>()) return text->text;
  return "";
}

engine::GameObject* arrivalForecast::labelOf(baseManager& base) {
  for (const Label& l : labels_)
    if (l.base.get() == &base.gameObject() && l.text) return l.text.get();
  // A scene object of its own (a base's disc is flattened by its scale), above the disc toward the top of
  // the screen; bases stand still for the whole level.
  engine::GameObject& object = world().createObject("ArrivalForecast");
  object.transform().setPosition(base.transform().position() + glm::vec3(0.0f, 0.6f, 1.1f));
  object.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto& text = object.addComponent<engine::TextMesh>();
  text.characterSize = 0.55f;
  text.fontSize = 10;
  text.bold = true;
  auto& renderer = object.addComponent<engine::MeshRenderer>();
  renderer.sortingOrder = 60;
  if (auto material = world().assets().load<engine::Material>("materials/menus/text_gold.json"))
    renderer.setSharedMaterial(material);
  labels_.push_back({&base.gameObject(), &object});
  return &object;
}

void arrivalForecast::hideAll() {
  for (const Label& l : labels_)
    if (l.text && l.text->activeSelf()) l.text->setActive(false);
}

void arrivalForecast::lateUpdate() {
  const TouchState& touch = TouchState::of(world());
  baseManager* source = baseManager::of(touch.selectedBase);
  if (!enabled(world()) || !source || touch.selectionLevel == 0 || source->baseAlliance != Side::captured ||
      CampaignState::of(world()).GameIsFinished) {
    hideAll();
    return;
  }
  const int troops = std::min(source->totalSelectedUnit, source->baseCurrentPopulation);
  // The frames a running battle has: the real frame at the speed it plays at, also while paused.
  const float dt = time().unscaledDeltaTime() * std::max(1.0f, time().timeScale());
  std::vector<engine::GameObject*> shown;
  for (const auto& handle : touch.baseObjects) {
    baseManager* target = baseManager::of(handle);
    if (!target || target == source) continue;
    if (std::find(source->nodesInReach.begin(), source->nodesInReach.end(), target->nodeID) ==
        source->nodesInReach.end())
      continue;
    engine::GameObject* text = labelOf(*target);
    if (!text->activeSelf()) text->setActive(true);
    text->getComponent<engine::TextMesh>()->text = label(forecast(world(), *source, *target, troops, dt));
    shown.push_back(text);
  }
  for (const Label& l : labels_)
    if (l.text && l.text->activeSelf() && std::find(shown.begin(), shown.end(), l.text.get()) == shown.end())
      l.text->setActive(false);
}

}  // namespace game

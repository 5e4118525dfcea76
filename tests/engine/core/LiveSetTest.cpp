// The world's live sets of component types: what searches and systems read instead of walking every
// object. They must give what a walk over the objects gives, in the same order, at every moment.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"

namespace engine {
namespace {

// What a search found by walking every object: active objects in creation order, components in order.
std::vector<Light*> walk(const World& world) {
  std::vector<Light*> out;
  for (auto* obj : world.objects())
    if (obj->activeInHierarchy())
      for (auto* light : obj->getComponents<Light>()) out.push_back(light);
  return out;
}

std::vector<std::string> names(const std::vector<Light*>& lights) {
  std::vector<std::string> out;
  for (auto* l : lights) out.push_back(l->gameObject().name());
  return out;
}

TEST(LiveSetTest, FollowsCreationOrderOfObjectsNotOfComponents) {
  World world;
  auto& a = world.createObject("a");
  auto& b = world.createObject("b");
  b.addComponent<Light>();
  auto& c = world.createObject("c");
  c.addComponent<Light>();
  world.findObjectsOfType<Light>();  // the set exists from here on
  a.addComponent<Light>();           // added last, but to the oldest object
  b.addComponent<Light>();
  EXPECT_EQ(names(world.findObjectsOfType<Light>()), (std::vector<std::string>{"a", "b", "b", "c"}));
  EXPECT_EQ(world.findObjectsOfType<Light>(), walk(world));
  EXPECT_EQ(world.findObjectOfType<Light>(), a.getComponent<Light>());
}

// Switches things on and off and removes them from inside a frame, and checks the sets right after.
class Meddler final : public Behaviour {
 public:
  std::function<void()> onUpdate;
  void update() override {
    if (onUpdate) onUpdate();
  }
};

TEST(LiveSetTest, IsRightAfterEnableDisableAndRemovalInTheMiddleOfAFrame) {
  World world;
  auto& parent = world.createObject("parent");
  auto& child = world.createObject("child", &parent.transform());
  Light& childLight = child.addComponent<Light>();
  auto& other = world.createObject("other");
  Light& otherLight = other.addComponent<Light>();
  auto& gone = world.createObject("gone");
  gone.addComponent<Light>();
  const ComponentSet& set = world.componentSet<Light>();
  ASSERT_EQ(set.size(), 3u);

  std::vector<std::string> seen;
  auto& meddler = world.createObject("meddler").addComponent<Meddler>();
  meddler.onUpdate = [&] {
    parent.setActive(false);  // takes the child's light out at once
    seen.push_back("off: " + std::to_string(set.size()));
    otherLight.setEnabled(false);  // still found, as a walk finds it; systems skip it by enabled()
    seen.push_back("disabled: " + std::to_string(world.findObjectsOfType<Light>().size()));
    world.destroy(gone);  // stays until the end of the frame
    seen.push_back("destroyed: " + std::to_string(set.size()));
    parent.setActive(true);
    seen.push_back("on again: " + names(world.findObjectsOfType<Light>()).front());
    EXPECT_EQ(world.findObjectsOfType<Light>(), walk(world));
    meddler.onUpdate = nullptr;
  };
  world.frame(0.02);
  EXPECT_EQ(seen, (std::vector<std::string>{"off: 2", "disabled: 2", "destroyed: 2", "on again: child"}));
  EXPECT_EQ(names(world.findObjectsOfType<Light>()), (std::vector<std::string>{"child", "other"}));
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(world.findObjectOfType<Light>(), &childLight);

  world.destroy(childLight);
  world.frame(0.02);
  EXPECT_EQ(names(world.findObjectsOfType<Light>()), (std::vector<std::string>{"other"}));
}

// The objects made so far that are not on their way out.
std::vector<GameObject*> notRemoved(const std::vector<Handle<GameObject>>& made) {
  std::vector<GameObject*> live;
  for (auto& h : made)
    if (h && !h->removalPending()) live.push_back(h.get());
  return live;
}

GameObject* pickFrom(const std::vector<GameObject*>& live, Random& random) {
  return live.empty() ? nullptr : live[static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(live.size())))];
}

// Random creation, components, switching, re-parenting and removal: after every step the set is what a
// walk over every object finds.
TEST(LiveSetTest, AgreesWithAWalkOverEveryObjectThroughRandomChanges) {
  World world;
  Random random(7);
  world.findObjectsOfType<Light>();
  std::vector<Handle<GameObject>> made;
  for (int step = 0; step < 600; ++step) {
    const std::vector<GameObject*> live = notRemoved(made);
    auto pick = [&] { return pickFrom(live, random); };
    GameObject* target = pick();
    switch (random.rangeExclusive(0, 7)) {
      case 0:
      case 1: {
        GameObject* parent = random.rangeExclusive(0, 2) == 0 ? pick() : nullptr;
        auto& obj = world.createObject("o" + std::to_string(step), parent ? &parent->transform() : nullptr);
        if (random.rangeExclusive(0, 3) > 0) obj.addComponent<Light>();
        made.emplace_back(&obj);
        break;
      }
      case 2: if (target) target->addComponent<Light>(); break;
      case 3: if (target) target->setActive(!target->activeSelf()); break;
      case 4:
        if (GameObject* parent = pick(); target && parent) target->transform().setParent(&parent->transform());
        break;
      case 5:
        if (target) {
          if (auto* light = target->getComponent<Light>(); light && random.rangeExclusive(0, 2) == 0) world.destroy(*light);
          else world.destroy(*target);
        }
        break;
      default: world.frame(0.02); break;
    }
    ASSERT_EQ(world.findObjectsOfType<Light>(), walk(world)) << "after step " << step;
  }
}

// find as a walk over every object: the first active one of the name, or of the path's first name.
GameObject* findByWalk(const World& world, std::string_view path) {
  const bool rootOnly = !path.empty() && path.front() == '/';
  if (rootOnly) path.remove_prefix(1);
  const auto slash = path.find('/');
  for (auto* obj : world.objects()) {
    if (obj->name() != path.substr(0, slash)) continue;
    if ((rootOnly || slash != std::string_view::npos) && obj->transform().parent()) continue;
    if (slash == std::string_view::npos) {
      if (obj->activeInHierarchy()) return obj;
      continue;
    }
    if (Transform* t = obj->transform().find(path.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
      return &t->gameObject();
  }
  return nullptr;
}

TEST(LiveSetTest, FindByNameAgreesWithAWalkThroughRenamesAndRemovals) {
  World world;
  Random random(11);
  const char* const pool[] = {"a", "b", "c"};
  auto name = [&] { return std::string(pool[random.rangeExclusive(0, 3)]); };
  std::vector<Handle<GameObject>> made;
  for (int step = 0; step < 600; ++step) {
    const std::vector<GameObject*> live = notRemoved(made);
    auto pick = [&] { return pickFrom(live, random); };
    GameObject* target = pick();
    switch (random.rangeExclusive(0, 7)) {
      case 0:
      case 1: {
        GameObject* parent = random.rangeExclusive(0, 2) == 0 ? pick() : nullptr;
        made.emplace_back(&world.createObject(name(), parent ? &parent->transform() : nullptr));
        break;
      }
      case 2: if (target) target->setName(name()); break;
      case 3: if (target) target->setActive(!target->activeSelf()); break;
      case 4:
        if (GameObject* parent = pick(); target && parent && random.rangeExclusive(0, 2) == 0) target->transform().setParent(&parent->transform());
        else if (target) target->transform().setParent(nullptr);
        break;
      case 5: if (target) world.destroy(*target); break;
      default: world.frame(0.02); break;
    }
    for (const char* path : {"a", "b", "c", "/a", "a/b", "/b/c", "c/a/b", "d"})
      ASSERT_EQ(world.find(path), findByWalk(world, path)) << path << " after step " << step;
  }
}

}  // namespace
}  // namespace engine

// The frame order, creation, activation and removal rules of the object model.
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

using testing_support::journal;
using testing_support::Probe;

namespace {

// The journal is one static list shared by the whole process, so it is cleared before each test.
// The world needs no such step, because gtest builds a fresh fixture for every test.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::registerProbe();
    journal().clear();
  }
  engine::World world;
};

// Records when its routine resumes relative to update and lateUpdate.
class RoutineProbe : public Probe {
 public:
  void start() override {
    Probe::start();
    tick();
  }
  // Called from start, this runs at once up to the co_await, so the first frame notes nothing from
  // it. "routine" appears one frame later, between update and lateUpdate.
  engine::Routine tick() {
    co_await engine::nextFrame();
    note("routine");
  }
};

TEST_F(LifecycleTest, FrameRunsHooksInTheContractOrder) {
  auto& obj = world.createObject("probe");
  auto& probe = obj.addComponent<RoutineProbe>();
  probe.label = "p";
  // awake and onEnable ran inside addComponent, before the label was set.
  EXPECT_EQ(journal(), (std::vector<std::string>{"probe:awake", "probe:onEnable"}));
  journal().clear();

  world.frame(0.02);  // exactly one physics step
  EXPECT_EQ(journal(), (std::vector<std::string>{"p:start", "p:fixedUpdate", "p:update", "p:lateUpdate", "p:onGUI"}));
  journal().clear();

  // The second frame shows two differences: start is not repeated, and the routine suspended in
  // the first frame now resumes.
  world.frame(0.02);
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"p:fixedUpdate", "p:update", "p:routine", "p:lateUpdate", "p:onGUI"}));
}

// Instantiates a copy of `original` in its first update and notes what it sees.
class Spawner : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> original;
  engine::Handle<engine::GameObject> copy;
  void update() override {
    // Makes one copy only: later updates stop here while `copy` is live, and nothing happens until
    // `original` has been set.
    if (copy || !original) return;
    copy = &world().instantiate(*original);
    journal().push_back("instantiate returned");
    // The label changes after instantiate has returned, so awake is noted under the copied label
    // "copy", while a later start is noted as "filled:start".
    copy->getComponent<Probe>()->label = "filled";
  }
};

TEST_F(LifecycleTest, AwakeRunsInsideInstantiateAndStartOnTheNextFrame) {
  auto& original = world.createObject("original");
  original.addComponent<Probe>().label = "copy";
  world.frame(0.01);
  journal().clear();

  auto& spawner = world.createObject("spawner").addComponent<Spawner>();
  spawner.original = &original;
  world.frame(0.01);  // spawner starts; its update makes the copy
  // Taken by value, since journal() returns a reference to the list that is cleared below.
  const auto firstFrame = journal();
  // An entry that is absent gives the list's size, so a missing "copy:awake" cannot pass the
  // comparison below.
  auto at = [&](const std::string& s) { return std::find(firstFrame.begin(), firstFrame.end(), s) - firstFrame.begin(); };
  EXPECT_LT(at("copy:awake"), at("instantiate returned"));
  EXPECT_EQ(std::count(firstFrame.begin(), firstFrame.end(), "filled:start"), 0);
  journal().clear();

  world.frame(0.01);
  EXPECT_NE(std::find(journal().begin(), journal().end(), "filled:start"), journal().end());
}

TEST_F(LifecycleTest, ObjectCreatedSwitchedOffWakesWhenFirstSwitchedOn) {
  auto& obj = world.createObject("sleeper");
  // Switched off before the component is added, so awake is held back. That also lets the label be
  // set first, and the hooks read "s:" instead of "probe:".
  obj.setActive(false);
  obj.addComponent<Probe>().label = "s";
  world.frame(0.01);
  EXPECT_TRUE(journal().empty());

  obj.setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"s:awake", "s:onEnable"}));
  journal().clear();
  obj.setActive(false);
  EXPECT_EQ(journal(), (std::vector<std::string>{"s:onDisable"}));
  journal().clear();
  obj.setActive(true);  // awake only once
  EXPECT_EQ(journal(), (std::vector<std::string>{"s:onEnable"}));
}

TEST_F(LifecycleTest, RemovalHappensAtFrameEndAndHandlesThenReadNone) {
  auto& parent = world.createObject("parent");
  auto& child = world.createObject("child", &parent.transform());
  child.addComponent<Probe>().label = "c";
  engine::Handle<engine::GameObject> parentHandle(parent);
  engine::Handle<Probe> probeHandle(child.getComponent<Probe>());
  world.frame(0.01);
  journal().clear();

  // Only the parent is destroyed; the child, its component and the name search must follow from
  // that.
  world.destroy(parent);
  EXPECT_TRUE(parentHandle);  // still there until the frame ends
  world.frame(0.01);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(probeHandle);
  EXPECT_EQ(probeHandle.get(), nullptr);
  EXPECT_EQ(world.find("child"), nullptr);
  // The journal is searched, not compared whole, because the frame's ordinary hooks are noted
  // there too.
  EXPECT_NE(std::find(journal().begin(), journal().end(), "c:onDestroy"), journal().end());
}

TEST_F(LifecycleTest, DelayedRemovalWaitsGameTime) {
  auto& obj = world.createObject("later");
  engine::Handle<engine::GameObject> h(obj);
  world.destroy(obj, 0.5f);
  // Four frames make 0.4 s, short of the 0.5 s delay; the fifth reaches it and the object goes at
  // the end of that frame.
  for (int i = 0; i < 4; ++i) world.frame(0.1);
  EXPECT_TRUE(h);
  world.frame(0.1);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, TagSearchFollowsCreationOrderAndSkipsInactive) {
  std::vector<engine::GameObject*> made;
  for (int i = 0; i < 6; ++i) {
    auto& o = world.createObject("o" + std::to_string(i));
    // Tags o0, o2 and o4 "Base" and the odd ones "Troop". With o2 switched off and o1 retagged
    // below, o0, o1 and o4 remain.
    o.setTag(i % 2 == 0 ? "Base" : "Troop");
    made.push_back(&o);
  }
  made[2]->setActive(false);
  made[1]->setTag("Base");  // joins in its creation place, not at the end
  const auto found = world.findGameObjectsWithTag("Base");
  std::vector<std::string> names;
  for (auto* o : found) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"o0", "o1", "o4"}));
  EXPECT_EQ(world.findWithTag("Base"), made[0]);
  EXPECT_EQ(world.findWithTag("Nothing"), nullptr);
}

TEST_F(LifecycleTest, SearchByNameAndPath) {
  auto& canvas = world.createObject("Canvas");
  auto& panel = world.createObject("Panel", &canvas.transform());
  auto& button = world.createObject("Button", &panel.transform());
  EXPECT_EQ(world.find("Button"), &button);
  EXPECT_EQ(world.find("Canvas/Panel/Button"), &button);
  EXPECT_EQ(world.find("Panel/Button"), nullptr);  // a path starts at a root
  // The button's own switch stays on; it drops out of both searches because an ancestor is off.
  panel.setActive(false);
  EXPECT_EQ(world.find("Button"), nullptr);
  EXPECT_EQ(world.find("Canvas/Panel/Button"), nullptr);
}

// A routine that ends early when its object is switched off.
class Waiter : public engine::Behaviour {
 public:
  int steps = 0;
  void start() override { run(); }
  // The endless loop is harmless because every turn suspends. Only start launches it, so a routine
  // that has ended is not begun again by switching the object back on.
  engine::Routine run() {
    for (;;) {
      co_await engine::waitSeconds(0.1);
      ++steps;
    }
  }
};

TEST_F(LifecycleTest, RoutineEndsWhenItsObjectIsSwitchedOff) {
  auto& obj = world.createObject("waiter");
  auto& w = obj.addComponent<Waiter>();
  for (int i = 0; i < 5; ++i) world.frame(0.1);
  const int before = w.steps;
  // A lower bound is enough: the first frame goes to starting the routine, and what matters is
  // that some steps were counted before the switch-off.
  EXPECT_GE(before, 3);
  obj.setActive(false);
  for (int i = 0; i < 5; ++i) world.frame(0.1);
  obj.setActive(true);
  for (int i = 0; i < 5; ++i) world.frame(0.1);
  EXPECT_EQ(w.steps, before);
}

TEST_F(LifecycleTest, InvokeRepeatingCallsOnItsPeriod) {
  auto& b = world.createObject("caller").addComponent<Waiter>();
  int calls = 0;
  // The lambda holds a reference to the local `calls`, so that variable must outlive every repeat.
  b.invokeRepeating([&] { ++calls; }, 0.5f, 1.0f);
  for (int i = 0; i < 30; ++i) world.frame(0.1);  // 3 seconds: at 0.5, 1.5, 2.5
  EXPECT_EQ(calls, 3);
  b.cancelInvoke();
  // Two more seconds would have brought calls at 3.5 and 4.5 had the repeat not been cancelled.
  for (int i = 0; i < 20; ++i) world.frame(0.1);
  EXPECT_EQ(calls, 3);
}

}  // namespace

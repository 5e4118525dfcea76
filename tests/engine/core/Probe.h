#pragma once
// A behaviour that writes every hook it receives into a shared journal, for lifecycle tests.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace testing_support {

enum class Mood { calm = 0, angry = 3 };

std::vector<std::string>& journal();

class Probe : public engine::Behaviour {
 public:
  std::string label = "probe";
  engine::Handle<engine::GameObject> buddy;
  int count = 0;
  float speed = 1.5f;
  Mood mood = Mood::calm;
  std::vector<int> numbers;

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onGUI() override { note("onGUI"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  void note(const std::string& hook) { journal().push_back(label + ":" + hook); }
};

/// Registers Probe with the global registry once.
void registerProbe();

}  // namespace testing_support

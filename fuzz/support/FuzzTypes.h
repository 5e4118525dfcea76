#pragma once
// Stand-in component types for the level-data fuzzer: between them they declare a field of every kind
// the loader reads (numbers in and out of ranges, enums, vectors, colours, arrays, references, templates).
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace fuzzing {

enum class Mood { calm = 0, angry = 3 };

class Probe : public engine::Behaviour {
 public:
  std::string label;
  int count = 0;
  float speed = 0;
  double weight = 0;
  bool flag = false;
  unsigned char small = 0;
  Mood mood = Mood::calm;
  glm::vec2 offset{0};
  glm::vec3 point{0};
  glm::vec4 plane{0};
  engine::Color tint;
  std::vector<int> numbers;
  std::vector<bool> flags;
  std::vector<std::string> names;
  std::array<float, 3> triple{};
  int limited = 0;
  float rate = 0;
  engine::Handle<engine::GameObject> buddy;
  engine::Handle<Probe> other;
  engine::TemplateRef prefab;
};

class Holder : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::GameObject>> targets;
  std::vector<glm::vec3> route;
  std::vector<engine::Color> palette;
};

}  // namespace fuzzing

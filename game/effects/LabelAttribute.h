#pragma once
// A display label for a field in the level editor. It only carries the text; nothing reads it while
// the game runs.
#include <string>

#include "engine/core/Component.h"

namespace game {

class LabelAttribute final : public engine::Component {
 public:
  LabelAttribute() = default;
  explicit LabelAttribute(std::string label) : name(std::move(label)) {}

  std::string name;

  const std::string& Name() const { return name; }
};

}  // namespace game

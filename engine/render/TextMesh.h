#pragma once
// Text drawn in the world, lying in the object's XY plane (a campaign camera looking down sees it when the
// object is turned 90° about x). Drawn with the object's renderer material colour when it has one.
#include <array>
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

// Level-data names of the anchors and alignments (shared with the interface's texts).
constexpr auto enumEntries(TextAnchor) {
  return std::array{std::pair{"upperLeft", TextAnchor::UpperLeft},     std::pair{"upperCenter", TextAnchor::UpperCenter},
                    std::pair{"upperRight", TextAnchor::UpperRight},   std::pair{"middleLeft", TextAnchor::MiddleLeft},
                    std::pair{"middleCenter", TextAnchor::MiddleCenter}, std::pair{"middleRight", TextAnchor::MiddleRight},
                    std::pair{"lowerLeft", TextAnchor::LowerLeft},     std::pair{"lowerCenter", TextAnchor::LowerCenter},
                    std::pair{"lowerRight", TextAnchor::LowerRight}};
}
constexpr auto enumEntries(TextAlignment) {
  return std::array{std::pair{"left", TextAlignment::Left}, std::pair{"center", TextAlignment::Center},
                    std::pair{"right", TextAlignment::Right}};
}

class TextMesh final : public Component {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  std::string text;
  /// World units per line at scale 1 is characterSize × fontSize / 10.
  float characterSize = 1.0f;
  int fontSize = 10;
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  float lineSpacing = 1.0f;
  bool bold = false;
};

}  // namespace engine

#pragma once
// A watch-a-video unlock button: it hides the content behind it until a rewarded video has been watched,
// and remembers the unlock in the saved settings under its key (1 = unlocked), where it hides itself.
#include <array>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"

namespace game {

/// Where an unlock button's key comes from.
enum class AdKeyType {
  /// A fresh GUID each time the button is created: the unlock holds for that button only.
  Guid = 0,
  /// The name of the button's parent object.
  ParentName = 1,
  /// The key given in the level data.
  Input = 2,
};

constexpr auto enumEntries(AdKeyType) {
  return std::array{std::pair{"Guid", AdKeyType::Guid}, std::pair{"ParentName", AdKeyType::ParentName},
                    std::pair{"Input", AdKeyType::Input}};
}

class ADButton final : public engine::Behaviour {
 public:
  // Level data.
  std::string key;
  AdKeyType adKeyType = AdKeyType::Guid;

  void awake() override;
  void update() override;

  /// The button's click: a rewarded video whose reward unlocks the key.
  void UnlockRewardAD();
};

}  // namespace game

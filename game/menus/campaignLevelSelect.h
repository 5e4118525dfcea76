#pragma once
// The campaign level selection ("levelSelection-c#"): a page of ten level buttons per campaign with tabs
// between them. A tap on an open level button writes "previousLevel" and loads that level.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
struct AudioClip;
}

namespace game {

class campaignLevelButton;

class campaignLevelSelect final : public engine::Behaviour {
 public:
  // Level data.
  engine::Handle<engine::GameObject> campaignOnePage;
  engine::Handle<engine::GameObject> campaignTwoPage;
  /// Tabs named "campaignOneTab" and "campaignTwoTab"; the shown one is drawn in the selected colour.
  engine::Handle<engine::GameObject> campaignOneTab;
  engine::Handle<engine::GameObject> campaignTwoTab;
  std::shared_ptr<const engine::AudioClip> menuTapSfx;

  void awake() override;
  void update() override;

  void showCampaign(int campaign);
  /// Acts on a tapped 3D object: a tab, or an open level button.
  void press(engine::GameObject& tapped);

 private:
  bool leaving_ = false;
};

}  // namespace game

#pragma once
// The difficulty row of the campaign menu: three buttons ("easyButton", "normalButton", "hardButton"),
// the chosen one drawn with chosenMaterial, and a line under them ("difficultyHint") saying what it means.
// A tap chooses and saves at once.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {
struct AudioClip;
}  // namespace engine

namespace game {

class difficultyChoice final : public engine::Behaviour {
 public:
  // Level data.
  std::shared_ptr<const engine::Material> chosenMaterial;
  std::shared_ptr<const engine::Material> otherMaterial;
  std::shared_ptr<const engine::AudioClip> menuTapSfx;

  void start() override;
  void update() override;

  /// Chooses by button name; false for any other name.
  bool press(const std::string& buttonName);

 private:
  void show();
};

}  // namespace game

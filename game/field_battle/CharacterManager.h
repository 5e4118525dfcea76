#pragma once
// The player's side of the field battle: gold and its income, the unit buttons, soldiers placed where the
// player taps the ground, the rechargeable bomb, and the selection of soldiers (drag box, space key) for
// move orders.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/SoundEffect.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"
#include "game/field_battle/Troop.h"

namespace game {

class CharacterManager final : public engine::Behaviour {
 public:
  // Level data.
  int startGold = 0;
  /// The soldier kinds, in button order.
  std::vector<Troop> troops;
  /// The unit buttons, entry i for troops[i].
  std::vector<engine::Handle<engine::Button>> troopButtons;
  bool highlightSelectedButton = false;
  engine::Color buttonHighlight = engine::Color::white();
  /// Button template (the networked battle builds its buttons from it).
  engine::TemplateRef button;
  /// Style of the selection box.
  engine::GuiStyle rectangleStyle = engine::GuiStyle::box();
  /// Effect made where a soldier is placed.
  engine::TemplateRef newUnitEffect;
  /// Pointer pictures in deploy mode and in selection mode.
  std::shared_ptr<const engine::Texture> cursorTexture;
  std::shared_ptr<const engine::Texture> cursorTexture1;
  /// Charge gained per second; full charge is 1.
  float bombLoadingSpeed = 0.0f;
  /// Diameter of the bomb's effect, and the spot angle of its range light.
  float BombRange = 0.0f;
  engine::TemplateRef bombExplosion;
  engine::SoundEffect bombSound;
  /// Heard with each gold income.
  engine::SoundEffect goldSound;
  /// Shown after the video reward.
  engine::Handle<engine::GameObject> addedGold500Text;

  // Runtime.
  /// Screen points (origin bottom left) where the selection drag began and where it is now.
  glm::vec2 mouseDownPos{0.0f};
  glm::vec2 mouseLastPos{0.0f};
  /// The selection box is drawn.
  bool visible = false;
  /// A selection drag is under way.
  bool isDown = false;
  /// Every soldier tagged "Knight", taken afresh every frame.
  std::vector<engine::Handle<engine::GameObject>> knights;
  /// Index into troops of the kind to deploy.
  int selectedUnit = 0;
  engine::Handle<engine::GameObject> goldText;
  engine::Handle<engine::GameObject> goldWarning;
  engine::Handle<engine::GameObject> addedGoldText;
  engine::Handle<engine::GameObject> characterList;
  engine::Handle<engine::GameObject> characterParent;
  engine::Handle<engine::GameObject> selectButton;
  engine::Handle<engine::GameObject> bombLoadingBar;
  engine::Handle<engine::GameObject> bombButton;
  engine::Handle<engine::GameObject> bombRange;
  /// Bomb charge, 0 to 1.
  float bombProgress = 0.0f;
  bool isPlacingBomb = false;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onGUI() override;

  void selectUnit(int unit);
  void selectCharacters();
  void placeBomb();
  void AddGold();
  void AddGold500();
  engine::Routine GoldWarning();
  /// Something of the interface lies under the pointer (the interface's own ray cast).
  bool IsPointerOverUIObject();

  /// The selection box of the drag, in immediate-mode coordinates (origin top left).
  engine::Rect selectionRect() const;

 private:
  engine::Routine showFor(engine::Handle<engine::GameObject> object, float seconds);
  void deploy(const glm::vec3& point, const glm::vec3& normal);
  void detonate(const glm::vec3& point);
  bool mobileLayout() const;
  /// The pointer picture of the current mode (deploying or selecting), none with the touch layout.
  void showPointer();
};

}  // namespace game

#pragma once
// A player's side of the two-player battle, on each player object: gold and its income, the unit buttons
// (built from a template), soldiers placed on the player's own half, the bomb, the selection of soldiers,
// and the kill counts with their notices. Only the local player's copy reads input and spends gold; the
// server makes every soldier (player 2 asks for its own with a command).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/render/Texture.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"
#include "game/field_battle/Troop.h"
#include "game/network_battle/NetworkCalls.h"

namespace game {

class CharacterManagerMultiplayer final : public engine::NetworkBehaviour {
 public:
  // Level data.
  std::vector<Troop> troops;
  bool highlightSelectedButton = false;
  engine::Color buttonHighlight = engine::Color::white();
  engine::TemplateRef button;
  engine::GuiStyle rectangleStyle = engine::GuiStyle::box();
  engine::TemplateRef newUnitEffect;
  std::shared_ptr<const engine::Texture> cursorTexture;
  std::shared_ptr<const engine::Texture> cursorTexture1;
  float bombLoadingSpeed = 0.0f;
  float BombRange = 0.0f;
  engine::TemplateRef bombExplosion;
  float maxGold = 100.0f;
  int addGold = 10;
  float addGoldTime = 5.0f;
  bool ownHalfOnly = true;
  engine::TemplateRef killLabel;

  // Runtime.
  float gold = 0.0f;
  engine::Handle<engine::GameObject> killList;
  engine::Handle<engine::GameObject> goldBar;
  engine::Handle<engine::GameObject> goldText;
  engine::Handle<engine::GameObject> deployWarning1;
  engine::Handle<engine::GameObject> deployWarning2;
  std::vector<engine::Handle<engine::GameObject>> allies;
  bool host = false;
  int player1kills = 0;
  int player2kills = 0;
  int selectedUnit = 0;
  glm::vec2 mouseDownPos{0.0f};
  glm::vec2 mouseLastPos{0.0f};
  bool visible = false;
  bool isDown = false;
  engine::Handle<engine::GameObject> goldWarning;
  engine::Handle<engine::GameObject> characterList;
  engine::Handle<engine::GameObject> selectButton;
  engine::Handle<engine::GameObject> bombLoadingBar;
  engine::Handle<engine::GameObject> bombButton;
  engine::Handle<engine::GameObject> bombRange;
  float bombProgress = 0.0f;
  bool isPlacingBomb = false;

  void start() override;
  void update() override;
  void onGUI() override;
  void onDestroy() override;

  void selectUnit(int unit);
  void selectCharacters();
  void placeBomb();
  void AddGold();
  engine::Routine GoldWarning();
  engine::Routine deployWrongSideWarning(int half);
  void enemyKilled(const std::string& unitType);
  void enemyUnitKilled(const std::string& tag, const std::string& unitType);

  /// A primary press whose ray hit `point` (on the battle ground when `onGround`): the gold warning, the
  /// deployment with the side rule and its warnings, and the bomb. What a tap does, without the ray.
  void tapAt(const glm::vec3& point, bool onGround, bool overInterface);
  /// Both players are present (exactly two match objects in the world).
  bool bothPlayersPresent() const;

  // Senders and bodies.
  void CallCmdSpawnUnit(const glm::vec3& position, int unit);
  void CallCmdEnemyUnitKilled(const std::string& tag, const std::string& unitType);
  void CallCmdSpawnExplosion(const glm::vec3& position);
  void CallRpcAddTags(NetObjectRef newTroop, const std::string& tag, const std::string& attackTag,
                      const std::string& attackCastleTag, const engine::Color& color);
  void CallRpcEnemyUnitKilled(const std::string& tag, const std::string& unitType);
  void CmdSpawnUnit(const glm::vec3& position, int unit);
  void CmdEnemyUnitKilled(const std::string& tag, const std::string& unitType);
  void CmdSpawnExplosion(const glm::vec3& position);
  void RpcAddTags(NetObjectRef newTroop, const std::string& tag, const std::string& attackTag,
                  const std::string& attackCastleTag, const engine::Color& color);
  void RpcEnemyUnitKilled(const std::string& tag, const std::string& unitType);

  void receive(const MessageEntry& entry, const std::vector<NetArg>& args);
  static void registerMessages();

  // The owner tells the server its gold, so that a player who drops gets it back when it rejoins,
  // with the kill counts the server's copy holds.
  void onSerializeOwnerState(engine::NetWriter& out) override;
  void onDeserializeOwnerState(engine::NetReader& in) override;
  void onSerializeCatchUp(engine::NetWriter& out) override;
  void onDeserializeCatchUp(engine::NetReader& in) override;

 private:
  void buildButtons();
  void refreshDisplay();
  void explode(const glm::vec3& point, const char* victims);
  bool mobileDeployAllowed() const;
  // What start() hooked into the scene's interface, undone when the player object goes.
  std::uint64_t bombListener_ = 0, selectListener_ = 0;
  std::vector<engine::Handle<engine::GameObject>> builtButtons_;
};

struct NetworkBattleState;
/// Places the kill notices under `list` one under the other, oldest on top.
void stackKillNotices(engine::GameObject& list, NetworkBattleState& state);

/// The text a float shows by default in the interface ("30", "2.5").
std::string defaultFloatText(float value);

}  // namespace game

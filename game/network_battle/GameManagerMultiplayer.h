#pragma once
// The match logic on each player object: which player is player 1 (the host) and player 2, the castles'
// side tags and the flags' colours, the freeze until both players are present, the connection panel's
// fade, both castle strengths from the local player's point of view, the end of the battle (decided by
// the host) and the result panel.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/network_battle/NetworkCalls.h"

namespace engine {
class Text;
}

namespace game {

class Castle;
class CharacterManagerMultiplayer;

class GameManagerMultiplayer final : public engine::NetworkBehaviour {
 public:
  // Level data.
  float fadespeed = 1.0f;
  engine::Handle<engine::GameObject> cam;

  // Runtime.
  engine::Handle<engine::GameObject> leftCastleStrengthText, rightCastleStrengthText;
  engine::Handle<engine::GameObject> leftCastleStrengthBar, rightCastleStrengthBar;
  float player1CastleStrength = 0.0f, player2CastleStrength = 0.0f;
  float player1CastleStrengthStart = 0.0f, player2CastleStrengthStart = 0.0f;
  bool fading = false;
  float alpha = 1.0f;
  engine::Handle<engine::GameObject> battleResultPanel;
  engine::Handle<engine::GameObject> battleResultTitle;
  engine::Handle<engine::Text> battleResultDuration, battleResultKilledEnemies, battleResultKilledAllies;
  float battleDuration = 0.0f;

  void onStartLocalPlayer() override;
  void start() override;
  void update() override;

  void GetCastleStrength();
  void endBattle(float player1Castle, float player2Castle, float duration, int player1kills, int player2kills);
  void backToMenu();

  void CallRpcEndBattle(float player1Castle, float player2Castle, float duration, int player1kills, int player2kills);
  void RpcEndBattle(float player1Castle, float player2Castle, float duration, int player1kills, int player2kills);

  void receive(const MessageEntry& entry, const std::vector<NetArg>& args);
  static void registerMessages();

  // A program that joins mid-match gets the castles' lives as the server has them.
  void onSerializeCatchUp(engine::NetWriter& out) override;
  void onDeserializeCatchUp(engine::NetReader& in) override;

  /// The result panel's duration: one decimal and "s" (83.44 → "83.4s").
  static std::string durationText(float seconds);

 private:
  CharacterManagerMultiplayer* manager() const;
  void tagSide(const char* castleTag, bool red);
  void resultFade();
  std::vector<Castle*> ownCastles() const;
  // From the host when this program joined: the castle strength the match started with (0: none).
  float strengthReference_ = 0.0f;
  // Real seconds since the freeze at the end, while the host waits to stop (-1: not waiting).
  float stopClock_ = -1.0f;
  static constexpr float kStopDelay = 0.4f;
};

/// The match objects of the world whose players are present (a dropped player awaited by the server
/// has its object still, but is not present).
std::size_t matchPlayerCount(engine::World& world);
/// The result panel's way back: the connection screen shown again and the running scene loaded afresh.
void returnToMenu(engine::World& world);

}  // namespace game

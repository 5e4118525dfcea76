/*
 * Runs the two-player match: it tags castles by side, adds up their lives, shows the strengths and
 * brings the battle to its result. The onStartLocalPlayer and start methods prepare the objects;
 * after that only the local player's object works in update, which freezes the game while a player
 * is missing and otherwise plays it. When a side has no lives left, the host sends the end call,
 * and RpcEndBattle hands it to the receiving program's local object. Setting battleEnded in the
 * world's NetworkBattleState then lets resultFade show the panel, freeze time and stop the host.
 * Castles must be tagged before GetCastleStrength can count them.
 */
#include "game/network_battle/GameManagerMultiplayer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/ConnectionScreen.h"
#include "engine/net/NetBuffer.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/NetHandlers.h"
#include "game/network_battle/NetworkBattleState.h"
#include "game/network_battle/autoplay/NetBattleRun.h"

namespace game {

namespace {
const engine::Color kRed(1, 0, 0, 1);
const engine::Color kBlue(0, 0, 1, 1);

engine::CanvasGroup* groupOf(engine::GameObject* object) {
  return object ? object->getComponent<engine::CanvasGroup>() : nullptr;
}
void setText(engine::GameObject* object, const std::string& value) {
  if (!object) return;
  if (auto* text = object->getComponent<engine::Text>()) text->text = value;
}
void setBar(engine::GameObject* object, float fill, const engine::Color& color) {
  if (!object) return;
  if (auto* image = object->getComponent<engine::Image>()) {
    image->fillAmount = fill;
    image->color = color;
  }
}
engine::Text* textOf(engine::World& w, const char* name) {
  engine::GameObject* object = w.find(name);
  return object ? object->getComponent<engine::Text>() : nullptr;
}
// The cast cuts toward zero, so 99.9 reads "99". A side with 0.4 lives left reads "0" while the
// battle goes on, because the end test uses the float.
std::string wholeNumber(float value) { return std::to_string(static_cast<long long>(value)); }
}  // namespace

// Only the server asks whether an owner's connection is away; a client counts every match object
// that has an id. A host whose opponent dropped gets 1 here, and update freezes on any count but
// 2.
std::size_t matchPlayerCount(engine::World& world) {
  // A stopped match's objects stay on the field without an id, and a dropped player awaited by the
  // server keeps its object: neither is a player present.
  const auto& net = engine::NetworkSystem::of(world);
  std::size_t present = 0;
  for (auto* match : world.findObjectsOfType<GameManagerMultiplayer>()) {
    const engine::NetworkIdentity* identity = match->identity();
    if (match->netId() == 0) continue;
    if (!(net.isServer() && identity && net.connectionAway(identity->ownerConnection()))) ++present;
  }
  return present;
}

void returnToMenu(engine::World& w) {
  for (auto* screen : w.findObjectsOfType<engine::ConnectionScreen>()) screen->showGUI = true;
  w.scenes().loadScene(w.scenes().activeScene().buildIndex);
}

// Looks at direct children only and keeps their order. The catch-up data names no castles, so both
// programs depend on this order being the same, as it is for objects made from one template.
std::vector<Castle*> GameManagerMultiplayer::ownCastles() const {
  std::vector<Castle*> castles;
  for (engine::Transform* child : transform().children())
    if (auto* castle = child->gameObject().getComponent<Castle>()) castles.push_back(castle);
  return castles;
}

// The layout is a packed count, one float per castle, then the reference, and onDeserializeCatchUp
// must read it in that order. Two castles at 80 and 35 give 2, 80, 35 and the reference.
void GameManagerMultiplayer::onSerializeCatchUp(engine::NetWriter& out) {
  const auto castles = ownCastles();
  out.writePacked(static_cast<std::uint32_t>(castles.size()));
  for (Castle* castle : castles) out.writeFloat(castle->lives);
  // The strength the bars measure against, as the host's own match logic took it at the start (0 on a
  // server without a player: the joining program takes its own).
  float reference = 0.0f;
  for (auto* match : world().findObjectsOfType<GameManagerMultiplayer>())
    if (match->isLocalPlayer()) reference = match->player1CastleStrengthStart;
  out.writeFloat(reference);
}

void GameManagerMultiplayer::onDeserializeCatchUp(engine::NetReader& in) {
  const std::uint32_t count = in.readPacked();
  std::vector<float> lives;
  // The cap bounds the loop whatever count arrives. A count of 100 stops at 64 values, and the
  // mismatch below then fails the read before any castle has changed.
  for (std::uint32_t i = 0; in.ok() && i < count && i < 64; ++i) lives.push_back(in.readFloat());
  if (!in.ok() || count != lives.size()) {
    in.fail("a castle count that does not fit");
    return;
  }
  const float reference = in.readFloat();
  if (!in.ok()) return;
  const auto castles = ownCastles();
  // Castles beyond the received list keep the lives they have. A NaN or infinite value is skipped,
  // since one such castle would spoil every strength sum it enters.
  for (std::size_t i = 0; i < castles.size() && i < lives.size(); ++i)
    if (std::isfinite(lives[i])) castles[i]->lives = lives[i];
  // A reference of 0 leaves strengthReference_ unset, and start then falls back to the sum it
  // measures itself.
  if (std::isfinite(reference) && reference > 0.0f) strengthReference_ = reference;
}

std::string GameManagerMultiplayer::durationText(float seconds) {
  // The largest float takes 39 digits before the point, so 48 bytes hold it with sign, decimal,
  // "s" and terminator. Seconds are not split into minutes, and 59.96 rounds to "60.0s".
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.1fs", static_cast<double>(seconds));
  return buffer;
}

CharacterManagerMultiplayer* GameManagerMultiplayer::manager() const {
  return gameObject().getComponent<CharacterManagerMultiplayer>();
}

void GameManagerMultiplayer::tagSide(const char* castleTag, bool red) {
  engine::Transform& self = transform();
  // Both programs make both player objects from one template: the local player's keeps the name the
  // touch strip looks for, the other is named for its side.
  if (isLocalPlayer()) gameObject().setName("GameManagerMultiplayer");
  else gameObject().setName(red ? "Player 1 (opponent)" : "Player 2 (opponent)");
  for (engine::Transform* child : self.children())
    if (!child->gameObject().getComponent<engine::Camera>()) child->gameObject().setTag(castleTag);
  const float x = self.position().x;
  for (engine::GameObject* flag : world().findGameObjectsWithTag("Flag")) {
    const float fx = flag->transform().position().x;
    // A flag belongs to the side whose x has the same sign: a player at -20 colours a flag at -5
    // but not one at 5. With either x at exactly 0 the flag keeps its colour.
    if ((fx < 0.0f && x < 0.0f) || (fx > 0.0f && x > 0.0f))
      if (auto* renderer = flag->getComponentInChildren<engine::Renderer>())
        renderer->material().setColor(red ? kRed : kBlue);
  }
  noteTaggedObjectMade(world());
}

// The count includes this object, so a program alone on the field gets 1 and becomes player 1 and
// host. One that already has the other player's object gets 2 and becomes player 2.
void GameManagerMultiplayer::onStartLocalPlayer() {
  if (matchPlayerCount(world()) == 2) {
    tagSide("Player 2 castle", false);
  } else {
    tagSide("Player 1 castle", true);
    if (auto* m = manager()) m->host = true;
  }
  if (cam) cam->setActive(true);
}

void GameManagerMultiplayer::start() {
  engine::World& w = world();
  transform().setLocalEulerAngles(transform().position().x < 0.0f ? glm::vec3(0, 180, 0) : glm::vec3(0, 0, 0));
  if (!isLocalPlayer()) {
    // The opponent takes the side that is still free. On the host the local castles already carry
    // the player 1 tag, so the other object becomes player 2; on the joining program no such tag
    // exists yet and it becomes player 1.
    if (!w.findGameObjectsWithTag("Player 1 castle").empty())
      tagSide("Player 2 castle", false);
    else
      tagSide("Player 1 castle", true);
    return;
  }
  NetworkBattleState& state = NetworkBattleState::of(w);
  leftCastleStrengthText = w.find("Left castle strength text");
  rightCastleStrengthText = w.find("Right castle strength text");
  leftCastleStrengthBar = w.find("Left castle strength bar");
  rightCastleStrengthBar = w.find("Right castle strength bar");
  state.connectionPanel = w.find("Connection");
  battleResultPanel = w.find("Battle result");
  battleResultTitle = w.find("result title");
  battleResultDuration = textOf(w, "duration");
  battleResultKilledEnemies = textOf(w, "killed enemies");
  battleResultKilledAllies = textOf(w, "killed allies");
  if (battleResultPanel) {
    // The listener count check keeps a second match in the same scene from adding the handler
    // twice, which would load the scene twice on one click.
    if (engine::Transform* back = battleResultPanel->transform().find("Back"))
      if (auto* b = back->gameObject().getComponent<engine::Button>(); b && b->onClick.listenerCount() == 0)
        // The player objects may be gone by the time it is clicked; the world is not.
        b->onClick.addListener([&w] { returnToMenu(w); });
    battleResultPanel->setActive(false);
  }
  // The fade starts from the opacity the panel has in the scene; without a group, alpha keeps its
  // default of 1.
  if (auto* group = groupOf(state.connectionPanel.get())) alpha = group->alpha;
  // This state belongs to the world and outlasts the player objects, so a flag left from an
  // earlier match would make the new one start as already ended.
  state.battleEnded = false;
  state.toldWhyStopped = false;
  // Must run before the start values below are taken from it. Both sides share player 1's sum as
  // their start, so player 2's castles need not be here yet, but this holds only while both sides
  // begin equally strong.
  GetCastleStrength();
  // A program that joined mid-match measures against the strength the match started with, not what is left.
  player1CastleStrengthStart = player2CastleStrengthStart =
      strengthReference_ > 0.0f ? strengthReference_ : player1CastleStrength;
}

// Sums from zero on each call and skips castles at or below zero, so damage beyond a castle's last
// life takes nothing from the others: 100 and -20 give 100, not 80.
void GameManagerMultiplayer::GetCastleStrength() {
  player1CastleStrength = player2CastleStrength = 0.0f;
  engine::World& w = world();
  for (engine::GameObject* c : w.findGameObjectsWithTag("Player 2 castle"))
    if (auto* castle = c->getComponent<Castle>(); castle && castle->lives > 0.0f) player2CastleStrength += castle->lives;
  for (engine::GameObject* c : w.findGameObjectsWithTag("Player 1 castle"))
    if (auto* castle = c->getComponent<Castle>(); castle && castle->lives > 0.0f) player1CastleStrength += castle->lives;
}

void GameManagerMultiplayer::update() {
  // The time scale, panels and texts are shared by the whole program, so just one match object may
  // drive them.
  if (!isLocalPlayer()) return;
  engine::World& w = world();
  NetworkBattleState& state = NetworkBattleState::of(w);
  const float dt = time().deltaTime();
  if (matchPlayerCount(w) != 2) {
    time().setTimeScale(0.0f);
    state.waitingForPlayer = true;
    // The match stopped under this program before it had a result (the host ended it, or this program
    // could not come back): the connection screen says why, with the ways out.
    const auto& net = engine::NetworkSystem::of(w);
    // An id of 0 alone is not enough: the screen must stay hidden while a rejoin is under way or a
    // result is showing. The toldWhyStopped flag makes this happen once instead of on each frame.
    if (netId() == 0 && !state.battleEnded && !net.active() && !net.rejoining() && !state.toldWhyStopped) {
      state.toldWhyStopped = true;
      for (auto* screen : w.findObjectsOfType<engine::ConnectionScreen>()) screen->showGUI = true;
    }
  } else {
    // Back from the waiting room of a dropped player: the match goes on.
    if (state.waitingForPlayer && !state.battleEnded) time().setTimeScale(1.0f);
    state.waitingForPlayer = false;
    // Time spent waiting for a missing player is left out of the duration, as this branch needs
    // both present.
    if (!state.battleEnded) battleDuration += dt;
    engine::GameObject* panel = state.connectionPanel.get();
    // Time must run again before the fade, which counts scaled time. The fading flag keeps this
    // block from starting over on the next frame while the panel is still active.
    if (panel && panel->activeSelf() && !fading) {
      time().setTimeScale(1.0f);
      fading = true;
      for (auto* screen : w.findObjectsOfType<engine::ConnectionScreen>()) screen->showGUI = false;
    }
    if (!panel && !fading) time().setTimeScale(1.0f);
    if (fading) {
      if (alpha > 0.0f) {
        alpha -= dt * fadespeed;
        if (auto* group = groupOf(panel)) group->alpha = alpha;
      }
      if (alpha <= 0.0f) {
        fading = false;
        // Switching the panel off also ends the cycle; left active with fading false, it would
        // start another fade on the next frame.
        if (panel) panel->setActive(false);
      }
    }

    GetCastleStrength();
    CharacterManagerMultiplayer* m = manager();
    const bool host = m && m->host;
    // A start of 0 gives an empty bar instead of a division by zero. With 300 left of 400 the bar
    // is filled to 0.75.
    auto fill = [](float now, float start) { return start > 0.0f ? now / start : 0.0f; };
    const float p1 = fill(player1CastleStrength, player1CastleStrengthStart);
    const float p2 = fill(player2CastleStrength, player2CastleStrengthStart);
    // Each program shows its own castles on the left. Colours stay with the player, so the host
    // has red on the left and the other program blue.
    if (host) {
      setText(leftCastleStrengthText.get(), wholeNumber(player1CastleStrength));
      setText(rightCastleStrengthText.get(), wholeNumber(player2CastleStrength));
      setBar(rightCastleStrengthBar.get(), p2, kBlue);
      setBar(leftCastleStrengthBar.get(), p1, kRed);
    } else {
      setText(leftCastleStrengthText.get(), wholeNumber(player2CastleStrength));
      setText(rightCastleStrengthText.get(), wholeNumber(player1CastleStrength));
      setBar(leftCastleStrengthBar.get(), p2, kBlue);
      setBar(rightCastleStrengthBar.get(), p1, kRed);
    }
    // Nothing here stops the host from sending this on several frames; endBattle takes the first
    // call and ignores the rest through battleEnded.
    if (host && (player1CastleStrength <= 0.0f || player2CastleStrength <= 0.0f))
      CallRpcEndBattle(player1CastleStrength, player2CastleStrength, battleDuration, m->player1kills, m->player2kills);
  }
  resultFade();
}

// Called whether or not both players are present, so the panel still finishes its fade when the
// opponent leaves after the result.
void GameManagerMultiplayer::resultFade() {
  NetworkBattleState& state = NetworkBattleState::of(world());
  if (!state.battleEnded || !battleResultPanel) return;
  auto* group = groupOf(battleResultPanel.get());
  if (group && group->alpha < 1.0f) {
    // Real time is used because the game may already be frozen. The clamp makes alpha land on
    // exactly 1, which ends this step and lets the freeze below begin.
    group->alpha = std::min(1.0f, group->alpha + time().unscaledDeltaTime() * fadespeed);
    return;
  }
  auto& net = engine::NetworkSystem::of(world());
  if (time().timeScale() != 0.0f) {
    time().setTimeScale(0.0f);
    stopClock_ = 0.0f;
  }
  // The host stops a moment after the freeze, so that the frozen field reaches the other program first.
  if (net.isServer() && stopClock_ >= 0.0f) {
    // Counting starts on the freezing frame itself: with frames of 0.25 s the clock reads 0.25,
    // then 0.5, and passes the 0.4 s delay on the second. It is set to -1 before the stop so that
    // the stop runs once.
    stopClock_ += time().unscaledDeltaTime();
    if (stopClock_ >= kStopDelay) {
      stopClock_ = -1.0f;
      noteMatchStopping(world());
      net.stop();
    }
  }
}

void GameManagerMultiplayer::endBattle(float player1Castle, float player2Castle, float duration, int player1kills,
                                       int player2kills) {
  NetworkBattleState& state = NetworkBattleState::of(world());
  if (state.battleEnded || !isLocalPlayer()) return;
  // The panel waits unseen and untouchable in the scene until a match has a result.
  if (auto* group = groupOf(battleResultPanel.get())) {
    group->alpha = 0.0f;
    group->blocksRaycasts = true;
  }
  CharacterManagerMultiplayer* m = manager();
  const bool host = m && m->host;
  auto* image = battleResultPanel ? battleResultPanel->getComponent<engine::Image>() : nullptr;
  // Defeat is tested first, so if both sums are zero each program shows a defeat. If neither side
  // is at zero, the title and state.result stay as they were.
  if ((host && player1Castle <= 0.0f) || (!host && player2Castle <= 0.0f)) {
    if (image) image->color = engine::Color(0.9f, 0.2f, 0.2f, 0.95f);
    setText(battleResultTitle.get(), "失败");
    state.result = "失败";
  } else if ((host && player2Castle <= 0.0f) || (!host && player1Castle <= 0.0f)) {
    if (image) image->color = engine::Color(0.0f, 0.7f, 0.8f, 0.95f);
    setText(battleResultTitle.get(), "胜利");
    state.result = "胜利";
  }
  // Kills are counted by player and turned to this program's view: with 7 for player 1 and 4 for
  // player 2, the host shows 7 enemies and 4 allies, the other program 4 and 7.
  state.killedEnemies = host ? player1kills : player2kills;
  state.killedAllies = host ? player2kills : player1kills;
  if (battleResultKilledEnemies) battleResultKilledEnemies->text = std::to_string(state.killedEnemies);
  if (battleResultKilledAllies) battleResultKilledAllies->text = std::to_string(state.killedAllies);
  state.duration = durationText(duration);
  if (battleResultDuration) battleResultDuration->text = state.duration;
  if (battleResultPanel) battleResultPanel->setActive(true);
  // Set last, this hands over to resultFade, which raises the panel from the zero alpha given
  // above.
  state.battleEnded = true;
}

void GameManagerMultiplayer::backToMenu() { returnToMenu(world()); }

void GameManagerMultiplayer::CallRpcEndBattle(float player1Castle, float player2Castle, float duration,
                                              int player1kills, int player2kills) {
  sendRpc(*this, msg::RpcEndBattle, {player1Castle, player2Castle, duration, player1kills, player2kills});
}

// On the joining program the call arrives at the host's object, which is not the local one and
// would be turned away by endBattle. The local object is therefore looked up, first from the main
// camera's root, then among all match objects.
void GameManagerMultiplayer::RpcEndBattle(float player1Castle, float player2Castle, float duration, int player1kills,
                                          int player2kills) {
  engine::World& w = world();
  GameManagerMultiplayer* local = nullptr;
  if (engine::Camera* camera = engine::Camera::main(w))
    local = camera->transform().root().gameObject().getComponent<GameManagerMultiplayer>();
  if (!local)
    for (auto* candidate : w.findObjectsOfType<GameManagerMultiplayer>())
      if (candidate->isLocalPlayer()) local = candidate;
  if (local) local->endBattle(player1Castle, player2Castle, duration, player1kills, player2kills);
}

void GameManagerMultiplayer::receive(const MessageEntry& e, const std::vector<NetArg>& a) {
  // Entries are compared by address. The indexes and types must match what CallRpcEndBattle sends,
  // because argAt throws on a missing argument or another type.
  if (&e == &msg::RpcEndBattle)
    RpcEndBattle(argAt<float>(a, 0), argAt<float>(a, 1), argAt<float>(a, 2), argAt<std::int32_t>(a, 3),
                 argAt<std::int32_t>(a, 4));
}

void GameManagerMultiplayer::registerMessages() {
  // The game:: prefix is needed, since the member of the same name hides the free template.
  game::registerMessages<GameManagerMultiplayer, msg::RpcEndBattle>();
}

}  // namespace game

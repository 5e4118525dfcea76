/*
 * Runs one player's part in the two-player battle: pointer input, interface and gold on the local
 * copy, units and bombs through the network. start() hooks up the interface, update() hands taps
 * to tapAt(), and there the host spawns or explodes directly while the other player sends a
 * command for the server to carry out. Rpcs then spread tags, colours and kill counts. The owner's
 * copy counts the gold and reports it to the server. update() also rebuilds the allies list, which
 * onGUI() and the selection code read.
 */
#include "game/network_battle/CharacterManagerMultiplayer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/NetBuffer.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/field_battle/FieldInput.h"
#include "game/network_battle/CharacterMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"
#include "game/network_battle/NetHandlers.h"
#include "game/network_battle/NetworkBattleState.h"

namespace game {

namespace {
// Red marks player 1's units, but also the bomb bar while it loads and the selection button while
// it is on, so a new value changes all three.
const engine::Color kRed(1, 0, 0, 1);
const engine::Color kBlue(0, 0, 1, 1);
const engine::Color kGrey(0.7f, 0.7f, 0.7f, 1);

void setImageColor(engine::GameObject* object, const engine::Color& color) {
  if (!object) return;
  if (auto* image = object->getComponent<engine::Image>()) image->color = color;
}
// Gives null when the scene has no such object, so the handles filled from it are tested at each
// use.
engine::GameObject* findHidden(engine::World& w, const char* name) {
  engine::GameObject* object = w.find(name);
  if (!object) return nullptr;
  object->setActive(false);
  // The scene keeps it unseen until a match's player has it; from now on showing it shows it.
  if (auto* group = object->getComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
  return object;
}
}  // namespace

std::string defaultFloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Income, bomb loading and taps all wait for this, so a player alone in the match gains nothing.
bool CharacterManagerMultiplayer::bothPlayersPresent() const { return matchPlayerCount(world()) == 2; }

// Only the owner's copy writes, because gold on other copies is just a report of it. The reader
// takes exactly one float, so both functions must change together.
void CharacterManagerMultiplayer::onSerializeOwnerState(engine::NetWriter& out) {
  if (isLocalPlayer()) out.writeFloat(gold);
}
void CharacterManagerMultiplayer::onDeserializeOwnerState(engine::NetReader& in) {
  // Finiteness is tested because NaN passes through clamp unchanged. With a maxGold of 100 a
  // reported 250 becomes 100; a negative maxGold is lifted to 0, since clamp needs its bounds in
  // order.
  const float told = in.readFloat();
  // The server keeps what the owner says within what the owner could have.
  if (in.ok() && std::isfinite(told) && !isLocalPlayer()) gold = std::clamp(told, 0.0f, std::max(maxGold, 0.0f));
}
// The order gold, player 1 kills, player 2 kills must match the reads in onDeserializeCatchUp().
void CharacterManagerMultiplayer::onSerializeCatchUp(engine::NetWriter& out) {
  out.writeFloat(gold);
  out.writeInt(player1kills);
  out.writeInt(player2kills);
}
void CharacterManagerMultiplayer::onDeserializeCatchUp(engine::NetReader& in) {
  const float serverGold = in.readFloat();
  const std::int32_t kills1 = in.readInt(), kills2 = in.readInt();
  // Everything is read before anything is stored, so a message that is too short changes nothing.
  if (!in.ok()) return;
  // Only the owner's copy takes the server's gold; from then on its own count is the one reported
  // back.
  if (isLocalPlayer() && std::isfinite(serverGold)) gold = std::clamp(serverGold, 0.0f, std::max(maxGold, 0.0f));
  if (kills1 >= 0 && kills2 >= 0) {
    player1kills = kills1;
    player2kills = kills2;
  }
}

void CharacterManagerMultiplayer::start() {
  engine::World& w = world();
  // Looked up on every copy, before the local test, because a kill rpc can reach a copy that is
  // not the local player and still has to show a notice.
  killList = w.find("Kills list");
  if (!isLocalPlayer()) return;
  NetworkBattleState& state = NetworkBattleState::of(w);
  selectButton = w.find("Character selection button");
  state.target = findHidden(w, "target");
  characterList = w.find("Character buttons");
  // Needs characterList, so it must come after that lookup.
  buildButtons();
  goldWarning = findHidden(w, "gold warning");
  // The timer can start at once, since AddGold() itself pays nothing until both players are
  // present.
  invokeRepeating([this] { AddGold(); }, 1.0f, addGoldTime);
  bombLoadingBar = w.find("Loading bar");
  bombButton = w.find("Bomb button");
  bombRange = findHidden(w, "Bomb range");
  isPlacingBomb = false;
  goldBar = w.find("Gold bar");
  goldText = w.find("Gold text");
  deployWarning1 = findHidden(w, "Unit deploy warning 1");
  deployWarning2 = findHidden(w, "Unit deploy warning 2");
  if (bombButton)
    if (auto* b = bombButton->getComponent<engine::Button>()) bombListener_ = b->onClick.addListener([this] { placeBomb(); });
  if (selectButton)
    if (auto* b = selectButton->getComponent<engine::Button>())
      selectListener_ = b->onClick.addListener([this] { selectCharacters(); });
}

void CharacterManagerMultiplayer::onDestroy() {
  // The interface outlives this player object (a rejoin brings a new one into the same scene): what it
  // hooked there goes with it.
  auto unhook = [](engine::GameObject* object, std::uint64_t id) {
    // An id of 0 means that nothing was hooked, as on copies that are not the local player.
    if (auto* b = object ? object->getComponent<engine::Button>() : nullptr; b && id != 0) b->onClick.removeListener(id);
  };
  unhook(bombButton.get(), bombListener_);
  unhook(selectButton.get(), selectListener_);
  if (!inWorld()) return;
  // The listeners of the troop buttons capture this player too; they go when their buttons are
  // destroyed.
  for (auto& built : builtButtons_)
    if (built) world().destroy(*built);
  builtButtons_.clear();
}

// Makes one button per troop under the character list. Without a template or a list no buttons
// appear, and the rest of the class copes with empty button entries.
void CharacterManagerMultiplayer::buildButtons() {
  if (!button || !characterList) return;
  engine::World& w = world();
  for (std::size_t i = 0; i < troops.size(); ++i) {
    Troop& troop = troops[i];
    engine::GameObject& copy = w.instantiate(*button, &characterList->transform());
    builtButtons_.emplace_back(&copy);
    if (auto* outline = copy.getComponent<engine::Outline>()) {
      outline->effectColor = buttonHighlight;
      outline->setEnabled(i == 0 && highlightSelectedButton);
    }
    if (auto* image = copy.getComponent<engine::Image>()) image->texture = troop.buttonImage;
    // The name carries the troop's index; the click listener below reads it back, so renaming a
    // button changes what it selects.
    copy.setName(std::to_string(i));
    // The template gives the first button's place; the others follow it to the right.
    if (auto* place = copy.getComponent<engine::RectTransform>())
      place->anchoredPosition.x += static_cast<float>(i) * (place->sizeDelta.x + 8.0f);
    // Stay 0 on the label when the troop has no template or the template has no soldier.
    float damage = 0.0f, lives = 0.0f;
    if (troop.deployableTroops)
      if (const auto* soldier = troop.deployableTroops->root().getComponentInChildren<CharacterMultiplayer>()) {
        damage = soldier->damage;
        lives = soldier->lives;
      }
    if (auto* text = copy.getComponentInChildren<engine::Text>())
      text->text = "Price: " + std::to_string(troop.troopCosts) + "\n Damage: " + defaultFloatText(damage) +
                   "\n Lives: " + defaultFloatText(lives);
    if (auto* b = copy.getComponent<engine::Button>()) {
      // Held as a handle, so the listener can tell when the button is gone.
      engine::Handle<engine::GameObject> self(&copy);
      b->onClick.addListener([this, self] {
        if (!self) return;
        const std::string& name = self->name();
        int unit = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), unit).ec == std::errc()) selectUnit(unit);
      });
      // refreshDisplay() and selectUnit() reach the button through this entry.
      troop.button = b;
    }
  }
}

void CharacterManagerMultiplayer::update() {
  if (!isLocalPlayer()) return;
  // Notices that have gone leave their places to the ones still up.
  if (killList && killList->transform().children().size() != NetworkBattleState::of(world()).stackedKillNotices)
    stackKillNotices(*killList, NetworkBattleState::of(world()));
  // Restacking the notices comes before this test, so the list still closes up when the other
  // player has gone.
  if (!bothPlayersPresent()) return;
  engine::World& w = world();
  NetworkBattleState& state = NetworkBattleState::of(w);
  const engine::Input& in = input();

  // Progress runs from 0 to 1 in 1 / bombLoadingSpeed seconds, so a speed of 0.1 takes 10 seconds.
  // The button is usable only from the frame after 1 is reached, when the other branch runs.
  if (bombProgress < 1.0f) {
    bombProgress += time().deltaTime() * bombLoadingSpeed;
    setImageColor(bombLoadingBar.get(), kRed);
    if (bombButton)
      if (auto* b = bombButton->getComponent<engine::Button>()) b->interactable = false;
  } else {
    bombProgress = 1.0f;
    setImageColor(bombLoadingBar.get(), engine::Color(0, 1, 1, 1));
    if (bombButton)
      if (auto* b = bombButton->getComponent<engine::Button>()) b->interactable = true;
  }
  if (bombLoadingBar)
    if (auto* image = bombLoadingBar->getComponent<engine::Image>()) image->fillAmount = bombProgress;

  engine::RaycastHit hit;
  const bool hitSomething = rayFromPointer(w, hit);
  const bool over = pointerOverInterface(w);
  // Whether the pointer is over the interface is passed on instead of filtering here, because such
  // a tap cancels a bomb being placed.
  if (hitSomething && primaryPressedThisFrame(in))
    tapAt(hit.point, hit.gameObject()->compareTag("Battle ground"), over);
  // Runs after tapAt(): a tap that drops the bomb has cleared isPlacingBomb by now, so the range
  // is not shown again in the same frame.
  if (hitSomething && isPlacingBomb && !over && bombRange) {
    bombRange->transform().setPosition(glm::vec3(hit.point.x, 75.0f, hit.point.z));
    // BombRange is the light's angle here but a diameter in explode(), so a change affects both
    // the display and the damage.
    if (auto* light = bombRange->getComponent<engine::Light>()) light->spotAngle = BombRange;
    bombRange->setActive(true);
  }

  // An object with this name in the scene is what switches on the mobile rules.
  const bool mobile = w.find("Mobile multiplayer") != nullptr;
  if (primaryPressedThisFrame(in) && state.selectionMode && !isPlacingBomb && (!mobile || !state.selectionModeMove)) {
    mouseDownPos = pointerPosition(in);
    visible = true;
    isDown = true;
  }
  // Also runs in the frame of the press, so the box starts with no size instead of stretching to
  // the end of the last drag. Release needs no final selection, since onGUI() selects while the
  // box is up.
  if (isDown) {
    mouseLastPos = pointerPosition(in);
    if (!primaryHeld(in)) visible = isDown = false;
  }

  // Rebuilt every frame, so lost units drop out. A new unit is found only once RpcAddTags() has
  // given it its tag.
  allies.clear();
  for (engine::GameObject* ally : w.findGameObjectsWithTag(host ? "Player 1 unit" : "Player 2 unit"))
    allies.emplace_back(ally);
  if (in.getKey("x"))
    for (auto& ally : allies)
      if (auto* c = ally->getComponent<CharacterMultiplayer>()) c->selected = false;
  if (in.getKeyDown("space")) selectCharacters();

  refreshDisplay();
}

void CharacterManagerMultiplayer::refreshDisplay() {
  // 30 gold of 120 fills a quarter of the bar; a maximum of 0 gives an empty bar instead of a
  // division by zero.
  if (goldBar)
    if (auto* image = goldBar->getComponent<engine::Image>()) image->fillAmount = maxGold > 0 ? gold / maxGold : 0.0f;
  if (goldText)
    if (auto* text = goldText->getComponent<engine::Text>()) text->text = defaultFloatText(gold);
  // The colour is only a hint; the price is tested in tapAt().
  for (const Troop& troop : troops)
    if (troop.button) setImageColor(&troop.button->gameObject(), gold >= troop.troopCosts ? engine::Color::white() : kGrey);
}

// Without the mobile object deploying is open at all times; with it, deployMode decides.
bool CharacterManagerMultiplayer::mobileDeployAllowed() const {
  engine::World& w = world();
  return w.find("Mobile multiplayer") == nullptr || NetworkBattleState::of(w).deployMode;
}

// Decides what one tap means: deploy the selected unit, warn about gold or the wrong side, drop
// the bomb, or cancel placing it. Deploying requires isPlacingBomb to be false, so one tap cannot
// both deploy and bomb.
void CharacterManagerMultiplayer::tapAt(const glm::vec3& point, bool onGround, bool overInterface) {
  engine::World& w = world();
  NetworkBattleState& state = NetworkBattleState::of(w);
  // An index outside the list counts as no choice; its price of 0 is harmless because every later
  // use also tests known.
  const bool known = selectedUnit >= 0 && selectedUnit < static_cast<int>(troops.size());
  const float price = known ? static_cast<float>(troops[static_cast<std::size_t>(selectedUnit)].troopCosts) : 0.0f;
  if (known && gold < price && !overInterface) GoldWarning();

  const bool base = onGround && !state.selectionMode && !isPlacingBomb && !overInterface;
  const float x = transform().position().x;
  // The sign of the player object's x tells its half, and a strip of 2 units on each side of the
  // middle is closed to both. For a player at x = -40 a tap at -5 is accepted and one at -1 is
  // refused.
  const bool sideOk = !ownHalfOnly || (x < 0.0f && point.x < -2.0f) || (x > 0.0f && point.x > 2.0f);
  const bool able = known && base && gold >= price && mobileDeployAllowed();
  if (able && sideOk) {
    const Troop& troop = troops[static_cast<std::size_t>(selectedUnit)];
    if (host) {
      auto& net = engine::NetworkSystem::of(w);
      if (troop.deployableTroops) {
        // Keeps the rotation the template was built with instead of replacing it with none.
        const glm::quat own = troop.deployableTroops->root().transform().localRotation();
        engine::GameObject* soldier = net.spawnTemplate(troop.deployableTroops, point, own, net.localConnectionId());
        // The order is own tag, enemy tag, enemy castle. CmdSpawnUnit() holds the mirrored values
        // for player 2, so the two calls must be changed together.
        CallRpcAddTags(refOf(soldier), "Player 1 unit", "Player 2 unit", "Player 2 castle", kRed);
      }
      if (newUnitEffect) net.spawnTemplate(newUnitEffect, point, glm::quat(1, 0, 0, 0));
    } else {
      // Only the index travels and the server looks it up in its own list, so both programs need
      // the troops in the same order.
      CallCmdSpawnUnit(point, selectedUnit);
    }
    // Gold is counted on the owner's copy, so the price is taken here for both the direct spawn
    // and the command.
    gold -= price;
  } else if (able && ownHalfOnly) {
    // Reached only when the side was the one obstacle. The number names the half that was wrongly
    // tapped: 2 when a player on the left taps at x = 5.
    if (x < 0.0f && point.x > -2.0f) deployWrongSideWarning(2);
    else if (x > 0.0f && point.x < 2.0f) deployWrongSideWarning(1);
  }

  if (isPlacingBomb && !overInterface) {
    if (host) explode(point, "Player 2 unit");
    else CallCmdSpawnExplosion(point);
    // Starts the reload; update() disables the button again on the next frame.
    bombProgress = 0.0f;
    isPlacingBomb = false;
    if (bombRange) bombRange->setActive(false);
  } else if (onGround && isPlacingBomb && overInterface) {
    // A tap on the interface calls the bomb off. bombProgress is left alone, so the bomb stays
    // loaded.
    isPlacingBomb = false;
    if (bombRange) bombRange->setActive(false);
  }
}

// Called on the host directly or through CmdSpawnExplosion(). Only units with the victims' tag are
// hit, so the bomber's own units are spared.
void CharacterManagerMultiplayer::explode(const glm::vec3& point, const char* victims) {
  engine::World& w = world();
  if (bombExplosion) engine::NetworkSystem::of(w).spawnTemplate(bombExplosion, point, glm::quat(1, 0, 0, 0));
  // BombRange is a diameter: 30 reaches 15 units from the point, the edge included. The distance
  // is measured in 3D, so height counts too.
  const float reach = BombRange * 0.5f;
  for (engine::GameObject* unit : w.findGameObjectsWithTag(victims))
    if (glm::distance(unit->transform().position(), point) <= reach)
      if (auto* c = unit->getComponent<CharacterMultiplayer>()) c->lives = 0.0f;
}

// Pointer y grows upwards and interface y downwards, so the top edge comes from the larger y. On a
// screen 1080 high, a drag between y 800 and 500 gives a top of 280 and a height of 300. The
// minimum and absolute values allow a drag in any direction.
engine::Rect CharacterManagerMultiplayer_selection(const CharacterManagerMultiplayer& m, float screenHeight) {
  return engine::Rect(std::min(m.mouseDownPos.x, m.mouseLastPos.x),
                      screenHeight - std::max(m.mouseDownPos.y, m.mouseLastPos.y),
                      std::abs(m.mouseDownPos.x - m.mouseLastPos.x), std::abs(m.mouseDownPos.y - m.mouseLastPos.y));
}

void CharacterManagerMultiplayer::onGUI() {
  if (!visible || !isLocalPlayer()) return;
  engine::World& w = world();
  const float screenHeight = input().screenSize().y;
  const engine::Rect box = CharacterManagerMultiplayer_selection(*this, screenHeight);
  engine::gui::box(w, box, "", rectangleStyle);
  engine::Camera* camera = engine::Camera::main(w);
  if (!camera) return;
  for (auto& ally : allies) {
    // A unit may have been destroyed since update() filled the list.
    if (!ally) continue;
    const glm::vec3 screen = camera->worldToScreenPoint(ally->transform().position());
    // The unit's y is flipped in the same way as the box, or the test would compare different
    // axes. Units are only ever added here, so one that the box has touched stays selected when
    // the box shrinks.
    if (box.contains(glm::vec2(screen.x, screenHeight - screen.y)))
      if (auto* c = ally->getComponent<CharacterMultiplayer>()) c->selected = true;
  }
}

void CharacterManagerMultiplayer::selectUnit(int unit) {
  if (highlightSelectedButton) {
    for (auto& troop : troops)
      if (troop.button)
        if (auto* outline = troop.button->gameObject().getComponent<engine::Outline>()) outline->setEnabled(false);
    // The highlight follows the interface's selected object, not the index, so it matches the unit
    // only when the call comes from a click on that button.
    if (engine::GameObject* pressed = engine::UiSystem::of(world()).selectedObject())
      if (auto* outline = pressed->getComponent<engine::Outline>()) outline->setEnabled(true);
  }
  selectedUnit = unit;
}

// Toggles selection mode, from the button or the space key. Leaving it deselects every ally and
// hides the target marker.
void CharacterManagerMultiplayer::selectCharacters() {
  engine::World& w = world();
  NetworkBattleState& state = NetworkBattleState::of(w);
  state.selectionMode = !state.selectionMode;
  const bool mobile = w.find("Mobile multiplayer") != nullptr;
  if (state.selectionMode) {
    setImageColor(selectButton.get(), kRed);
    if (mobile) {
      // A drag has to draw the selection box now, so deploying and the camera are switched off.
      // Leaving the mode gives back only the camera.
      state.deployMode = false;
      state.camEnabled = false;
    }
  } else {
    setImageColor(selectButton.get(), engine::Color::white());
    for (auto& ally : allies)
      if (ally)
        if (auto* c = ally->getComponent<CharacterMultiplayer>()) c->selected = false;
    if (state.target) state.target->setActive(false);
    if (mobile) state.camEnabled = true;
  }
}

// Does not check the loading itself; update() keeps the button disabled until the bomb is ready.
void CharacterManagerMultiplayer::placeBomb() {
  if (isLocalPlayer()) isPlacingBomb = true;
}

void CharacterManagerMultiplayer::AddGold() {
  if (!isLocalPlayer() || !bothPlayersPresent()) return;
  // The last payment is cut to fit: 95 gold plus 10 with a maximum of 100 gives 100.
  if (gold < maxGold) gold = std::min(gold + static_cast<float>(addGold), maxGold);
}

engine::Routine CharacterManagerMultiplayer::GoldWarning() {
  // The visible warning doubles as the mark of a running timer, so repeated taps do not start a
  // second one.
  if (!goldWarning || goldWarning->activeSelf()) co_return;
  goldWarning->setActive(true);
  co_await engine::waitSeconds(2.0);
  // Tested again because the object may have gone during the wait.
  if (goldWarning) goldWarning->setActive(false);
}

engine::Routine CharacterManagerMultiplayer::deployWrongSideWarning(int half) {
  // Any number other than 1 or 2 gives an empty handle, and the routine ends at once.
  engine::Handle<engine::GameObject> warning = half == 2 ? deployWarning2 : half == 1 ? deployWarning1 : nullptr;
  if (!warning) co_return;
  warning->setActive(true);
  co_await engine::waitSeconds(1.0);
  if (warning) warning->setActive(false);
}

void CharacterManagerMultiplayer::enemyKilled(const std::string& unitType) {
  if (!killLabel || !killList) return;
  engine::GameObject& notice = world().instantiate(*killLabel, &killList->transform());
  std::string upper = unitType;
  // The unsigned char matters: toupper is undefined for negative char values other than EOF.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (auto* text = notice.getComponentInChildren<engine::Text>()) text->text = "ENEMY " + upper + " KILLED";
  NetworkBattleState& state = NetworkBattleState::of(world());
  // Measured on the first notice, before stacking moves it, and then kept in the shared state. A
  // step of 0 means not yet measured; a notice 20 high gives a step of 24.
  if (state.killNoticeStep <= 0.0f)
    if (const auto* placed = notice.getComponent<engine::RectTransform>()) {
      state.killNoticeOrigin = placed->anchoredPosition;
      state.killNoticeStep = placed->sizeDelta.y + 4.0f;
    }
  stackKillNotices(*killList, state);
}

void stackKillNotices(engine::GameObject& list, NetworkBattleState& state) {
  // The notices still up stand one under the other, oldest on top, from where the template puts one.
  const auto& notices = list.transform().children();
  // Stored even when the step is still unknown, because update() compares this count and would
  // otherwise restack every frame.
  state.stackedKillNotices = notices.size();
  if (state.killNoticeStep <= 0.0f) return;
  // Only active notices take a slot, so no gap is left for hidden ones. With a step of 24 the
  // third notice stands 48 below the origin.
  float slot = 0.0f;
  for (engine::Transform* child : notices)
    if (child->gameObject().activeSelf())
      if (auto* rect = child->gameObject().getComponent<engine::RectTransform>())
        rect->anchoredPosition = state.killNoticeOrigin - glm::vec2(0.0f, state.killNoticeStep * slot++);
}

// The tag is that of the unit that died. The host can send the rpc itself; the other program goes
// through a command that makes the server send it.
void CharacterManagerMultiplayer::enemyUnitKilled(const std::string& tag, const std::string& unitType) {
  if (host) CallRpcEnemyUnitKilled(tag, unitType);
  else CallCmdEnemyUnitKilled(tag, unitType);
}

// A lost unit counts for the opposite player, so a "Player 1 unit" raises player2kills. Both
// counters are kept in each program, but the notice appears only on the side that did not lose the
// unit. Other tags change nothing.
void CharacterManagerMultiplayer::RpcEnemyUnitKilled(const std::string& tag, const std::string& unitType) {
  if (tag == "Player 1 unit") {
    if (!host) enemyKilled(unitType);
    ++player2kills;
  } else if (tag == "Player 2 unit") {
    if (host) enemyKilled(unitType);
    ++player1kills;
  }
}

void CharacterManagerMultiplayer::CmdSpawnUnit(const glm::vec3& position, int unit) {
  // The index comes from another program, so it is checked before it is used on this list.
  if (unit < 0 || unit >= static_cast<int>(troops.size())) {
    engine::log::warning("CmdSpawnUnit: no unit " +
                         std::to_string(unit) + " in a list of " + std::to_string(troops.size()));
    return;
  }
  const Troop& troop = troops[static_cast<std::size_t>(unit)];
  auto& net = engine::NetworkSystem::of(world());
  if (troop.deployableTroops) {
    const glm::quat own = troop.deployableTroops->root().transform().localRotation();
    // The soldier goes to the connection that owns this player object, so that player can command
    // it; without an identity the owner is -1.
    const int owner = identity() ? identity()->ownerConnection() : -1;
    engine::GameObject* soldier = net.spawnTemplate(troop.deployableTroops, position, own, owner);
    CallRpcAddTags(refOf(soldier), "Player 2 unit", "Player 1 unit", "Player 1 castle", kBlue);
  }
  if (newUnitEffect) net.spawnTemplate(newUnitEffect, position, glm::quat(1, 0, 0, 0));
}

void CharacterManagerMultiplayer::CmdEnemyUnitKilled(const std::string& tag, const std::string& unitType) {
  CallRpcEnemyUnitKilled(tag, unitType);
}

// This command is sent by the player who is not the host, so the victims are player 1's units.
void CharacterManagerMultiplayer::CmdSpawnExplosion(const glm::vec3& position) { explode(position, "Player 1 unit"); }

// Gives a spawned soldier its side: whom it belongs to, whom it attacks and its colours. Until
// this has run, searches by unit tag do not find it as either player's.
void CharacterManagerMultiplayer::RpcAddTags(NetObjectRef newTroop, const std::string& tag, const std::string& attackTag,
                                             const std::string& attackCastleTag, const engine::Color& color) {
  engine::GameObject* troop = objectOf(world(), newTroop);
  if (!troop) {
    engine::log::warning("RpcAddTags for object " + std::to_string(newTroop.netId) + ", which is not here");
    return;
  }
  troop->setTag(tag);
  if (auto* soldier = troop->getComponent<CharacterMultiplayer>()) {
    soldier->attackTag = attackTag;
    soldier->attackCastleTag = attackCastleTag;
    // The fill is an interface image, or a quad of the soldier's 3D health bar.
    if (engine::GameObject* fill = soldier->healthBarFill.get()) {
      if (fill->getComponent<engine::Image>()) setImageColor(fill, color);
      else if (auto* quad = fill->getComponent<engine::Renderer>()) quad->material().setColor(color);
    }
    // Both sides wear the same kinds: the mark under the feet tells them apart at a glance.
    if (engine::GameObject* mark = soldier->sideMark.get())
      if (auto* disc = mark->getComponent<engine::Renderer>()) {
        // The side colours are opaque, so the alpha the mark was drawn with is read first and
        // kept. A mark at alpha 0.5 becomes red or blue at 0.5.
        const engine::Color drawn = disc->sharedMaterial() ? disc->sharedMaterial()->color() : engine::Color::white();
        disc->material().setColor(engine::Color(color.r, color.g, color.b, drawn.a));
      }
  }
}

// As in the other CallCmd functions, the command's body runs directly when sendCommand() answers
// RunHere; on the other routes it is left to receive(). The arguments must keep the order and
// types that receive() reads by index.
void CharacterManagerMultiplayer::CallCmdSpawnUnit(const glm::vec3& position, int unit) {
  if (sendCommand(*this, msg::CmdSpawnUnit, {position, unit}) == SendRoute::RunHere) CmdSpawnUnit(position, unit);
}
void CharacterManagerMultiplayer::CallCmdEnemyUnitKilled(const std::string& tag, const std::string& unitType) {
  if (sendCommand(*this, msg::CmdEnemyUnitKilled, {tag, unitType}) == SendRoute::RunHere)
    CmdEnemyUnitKilled(tag, unitType);
}
void CharacterManagerMultiplayer::CallCmdSpawnExplosion(const glm::vec3& position) {
  if (sendCommand(*this, msg::CmdSpawnExplosion, {position}) == SendRoute::RunHere) CmdSpawnExplosion(position);
}
void CharacterManagerMultiplayer::CallRpcAddTags(NetObjectRef newTroop, const std::string& tag,
                                                 const std::string& attackTag, const std::string& attackCastleTag,
                                                 const engine::Color& color) {
  sendRpc(*this, msg::RpcAddTags, {newTroop, tag, attackTag, attackCastleTag, color});
}
void CharacterManagerMultiplayer::CallRpcEnemyUnitKilled(const std::string& tag, const std::string& unitType) {
  sendRpc(*this, msg::RpcEnemyUnitKilled, {tag, unitType});
}

// Matches entries by address and unpacks the arguments by position. A new message needs a branch
// here as well as a place in registerMessages().
void CharacterManagerMultiplayer::receive(const MessageEntry& e, const std::vector<NetArg>& a) {
  if (&e == &msg::CmdSpawnUnit) CmdSpawnUnit(argAt<glm::vec3>(a, 0), argAt<std::int32_t>(a, 1));
  else if (&e == &msg::CmdEnemyUnitKilled) CmdEnemyUnitKilled(argAt<std::string>(a, 0), argAt<std::string>(a, 1));
  else if (&e == &msg::CmdSpawnExplosion) CmdSpawnExplosion(argAt<glm::vec3>(a, 0));
  else if (&e == &msg::RpcAddTags)
    RpcAddTags(argAt<NetObjectRef>(a, 0), argAt<std::string>(a, 1), argAt<std::string>(a, 2),
               argAt<std::string>(a, 3), argAt<engine::Color>(a, 4));
  else if (&e == &msg::RpcEnemyUnitKilled) RpcEnemyUnitKilled(argAt<std::string>(a, 0), argAt<std::string>(a, 1));
}

void CharacterManagerMultiplayer::registerMessages() {
  game::registerMessages<CharacterManagerMultiplayer, msg::CmdSpawnUnit, msg::CmdEnemyUnitKilled,
                         msg::CmdSpawnExplosion, msg::RpcAddTags, msg::RpcEnemyUnitKilled>();
}

}  // namespace game

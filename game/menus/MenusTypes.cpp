/*
 * Makes the menu classes reachable by name. registerMenusTypes() first fills the global type
 * registry with class and field names bound to member pointers, then gives UiActions the methods
 * the interface may call, and last installs the run hooks: world setup, a stop condition and a
 * reporter. The compiler checks the member pointers but not the strings beside them, so a renamed
 * member does not change the name that data uses. The one piece of state declared here is the
 * scene road, which a scene listener extends and the reporter prints.
 */
#include "game/menus/MenusTypes.h"

#include <ostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldState.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiActions.h"
#include "game/menus/BACKTOMENU.h"
#include "game/menus/LockLevel.h"
#include "game/menus/LockUnlockButton.h"
#include "game/menus/MenuLevelLock.h"
#include "game/menus/SensitiveJoystick.h"
#include "game/menus/autoplay/MenuAutoplayer.h"
#include "game/menus/backToButton.h"
#include "game/menus/buttonStats.h"
#include "game/menus/camrotate.h"
#include "game/menus/campaignLevelButton.h"
#include "game/menus/campaignLevelSelect.h"
#include "game/menus/campaignMenu.h"
#include "game/menus/difficultyChoice.h"
#include "game/menus/endlessManager.h"
#include "game/menus/hudManagaer.h"
#include "game/menus/levelmenu.h"
#include "game/menus/levelselectmanager.h"
#include "game/menus/menuManager.h"
#include "game/menus/musicPlayer.h"
#include "game/menus/nowLoading.h"
#include "game/menus/playerRecord.h"
#include "game/menus/quitmenu.h"
#include "game/menus/sceneButton.h"
#include "game/menus/sceneReturn.h"
#include "game/menus/screenBackdrop.h"
#include "game/menus/startMenu.h"

namespace game {

namespace {

// Covers the HUD, the pause menu and the menus that move between scenes. Each chain binds a string
// to a member of the class given to add(), so a new data field needs a line here as well as a
// member in its class.
void registerHudAndFlow(engine::TypeRegistry& registry) {
  using H = hudManagaer;
  // Whether sound is on is not among these fields: it is kept in MenusState::soundEnable, which
  // outlasts the scene, while the fields here belong to one HUD object.
  registry.add<H>("hudManagaer")
      .field("soundButton", &H::soundButton)
      .field("soundBtnTextures", &H::soundBtnTextures)
      .field("pausePlane", &H::pausePlane)
      .field("pauseHolder", &H::pauseHolder)
      .field("pauseButton", &H::pauseButton)
      .field("speedButton", &H::speedButton)
      .field("forecastSwitch", &H::forecastSwitch)
      .field("currentPage", &H::currentPage);
  // leveltoload and leveltoRELOAD are two separate members with nearly the same name, so each
  // string has to stay beside its own pointer.
  registry.add<levelmenu>("levelmenu")
      .field("pausemenu", &levelmenu::pausemenu)
      .field("leveltoload", &levelmenu::leveltoload)
      .field("leveltoRELOAD", &levelmenu::leveltoRELOAD);
  registry.add<menuManager>("menuManager").field("menuTapSfx", &menuManager::menuTapSfx);
  using L = levelselectmanager;
  // L and levelselectmanager are the same class, so the two spellings in this chain bind members
  // of one type.
  registry.add<L>("levelselectmanager")
      .field("menuTapSfx", &L::menuTapSfx)
      .field("LoadingBar", &L::LoadingBar)
      .field("LevelSlider", &L::LevelSlider)
      .field("battleNote", &levelselectmanager::battleNote)
      .field("chestCoolDown", &levelselectmanager::chestCoolDown)
      .field("progressText", &L::progressText);
  registry.add<quitmenu>("quitmenu").field("menuTapSfx", &quitmenu::menuTapSfx).field("storeLinks", &quitmenu::storeLinks);
  registry.add<backToButton>("backToButton")
      .field("backTo", &backToButton::backTo)
      .field("menuClickSfx", &backToButton::menuClickSfx);
  registry.add<BACKTOMENU>("BACKTOMENU").field("menuTapSfx", &BACKTOMENU::menuTapSfx);
  // A type without fields is registered too, so that level data can name it. The flag it works
  // with, canFade, is in MenusState.
  registry.add<nowLoading>("nowLoading");
}

// Locks come in two kinds here: buttons that judge themselves from a saved list, and a menu that
// holds its overlays as numbered fields.
void registerLocks(engine::TypeRegistry& registry) {
  // The button's level number is not a field, because it is taken from the object's name; copying
  // a button therefore means renaming the copy.
  registry.add<LockUnlockButton>("LockUnlockButton").field("companentLists", &LockUnlockButton::companentLists);
  // The result of add() is kept in a variable so that the loop below can go on adding fields to
  // the same type.
  auto locks = registry.add<MenuLevelLock>("MenuLevelLock");
  // Field names start at 2 because level 1 has no overlay: n = 0 gives "level2Unlocked" and n = 14
  // gives "level16Unlocked". The names are right only while overlayFields() keeps that order. The
  // levelReached fields are left out, since start() fills them from the saved values.
  for (std::size_t n = 0; n < 15; ++n) locks.field("level" + std::to_string(n + 2) + "Unlocked", MenuLevelLock::overlayFields()[n]);
  // No fields: the size of its lock table comes from worlds and levels in MenusState.
  registry.add<LockLevel>("LockLevel");
  // The count of waves still to come is not set from level data; it is held in
  // MenusState::remainingWave.
  registry.add<endlessManager>("endlessManager")
      .field("enemyAI", &endlessManager::enemyAI)
      .field("wave3dText", &endlessManager::wave3dText);
}

void registerSound(engine::TypeRegistry& registry) {
  registry.add<musicPlayer>("musicPlayer");
  // Only the object is level data. Whether the music has already been created is remembered in
  // MenusState::initFirstInstance, because a field of this object would start afresh with each
  // scene.
  registry.add<musicPlayerAlwaysAlive>("musicPlayerAlwaysAlive")
      .field("musicPlayerObject", &musicPlayerAlwaysAlive::musicPlayerObject);
  registry.add<bgAudioManager>("bgAudioManager").field("bgMusicArray", &bgAudioManager::bgMusicArray);
  registry.add<FxSoundPlayer>("FxSoundPlayer").field("sfx", &FxSoundPlayer::sfx);
  registry.add<buttonStats>("buttonStats");
  registry.add<camrotate>("camrotate");
  using J = SensitiveJoystick;
  // horizontal and vertical are left out because they are results, rewritten by each pointer
  // event. Points given for responseCurve must be sorted by input, as evaluate() walks them in
  // order.
  registry.add<J>("SensitiveJoystick")
      .field("handle", &J::handle)
      .field("handleRange", &J::handleRange)
      .field("deadZone", &J::deadZone)
      .field("responseCurve", &J::responseCurve);
}

void registerCampaignMenus(engine::TypeRegistry& registry) {
  registry.add<screenBackdrop>("screenBackdrop").field("coveredSize", &screenBackdrop::coveredSize);
  using S = startMenu;
  registry.add<S>("startMenu")
      .field("campaignScene", &S::campaignScene)
      .field("fieldBattleScene", &S::fieldBattleScene)
      .field("twoPlayersScene", &S::twoPlayersScene)
      .field("resetScene", &S::resetScene)
      .field("twoPlayersButton", &S::twoPlayersButton)
      .field("twoPlayersNote", &S::twoPlayersNote)
      .field("confirmPanel", &S::confirmPanel)
      .field("menuTapSfx", &S::menuTapSfx)
      .field("disabledColor", &S::disabledColor);
  registry.add<campaignMenu>("campaignMenu")
      .field("levelSelectionScene", &campaignMenu::levelSelectionScene)
      .field("endlessScene", &campaignMenu::endlessScene)
      .field("menuTapSfx", &campaignMenu::menuTapSfx);
  registry.add<difficultyChoice>("difficultyChoice")
      .field("chosenMaterial", &difficultyChoice::chosenMaterial)
      .field("otherMaterial", &difficultyChoice::otherMaterial)
      .field("menuTapSfx", &difficultyChoice::menuTapSfx);
  using R = playerRecord;
  registry.add<R>("playerRecord")
      .field("rankTitleText", &R::rankTitleText)
      .field("experienceText", &R::experienceText)
      .field("moneyText", &R::moneyText)
      .field("unitDestroyedText", &R::unitDestroyedText)
      .field("unitLostText", &R::unitLostText)
      .field("capturedBaseText", &R::capturedBaseText)
      .field("lostBaseText", &R::lostBaseText)
      .field("retreatText", &R::retreatText)
      .field("playTimeText", &R::playTimeText)
      .field("rankEmblem", &R::rankEmblem)
      .field("rankTextures", &R::rankTextures);
  using C = campaignLevelSelect;
  // The page on show is not a field: it is MenusState::shownCampaign, so it survives while a level
  // is played.
  registry.add<C>("campaignLevelSelect")
      .field("campaignOnePage", &C::campaignOnePage)
      .field("campaignTwoPage", &C::campaignTwoPage)
      .field("campaignOneTab", &C::campaignOneTab)
      .field("campaignTwoTab", &C::campaignTwoTab)
      .field("menuTapSfx", &C::menuTapSfx);
  using B = campaignLevelButton;
  // campaign and level identify the button. MenuAutoplayer compares both to find the highest open
  // level, so a wrong number in the data also changes which level it taps.
  registry.add<B>("campaignLevelButton")
      .field("campaign", &B::campaign)
      .field("level", &B::level)
      .field("lockIcon", &B::lockIcon)
      .field("numberText", &B::numberText)
      .field("recordText", &B::recordText)
      .field("lockedColor", &B::lockedColor);
  registry.add<sceneButton>("sceneButton")
      .field("sceneToLoad", &sceneButton::sceneToLoad)
      .field("menuTapSfx", &sceneButton::menuTapSfx);
  registry.add<sceneReturn>("sceneReturn").field("sceneToLoad", &sceneReturn::sceneToLoad).field("delay", &sceneReturn::delay);
}

// Each entry ties a class name and a method name to a member function. The class string should
// equal the one passed to the registry for that type, and a method called from the interface needs
// its own entry here.
void registerInterfaceCalls() {
  using engine::UiActions;
  UiActions::add("menuManager", "StartLevels", &menuManager::StartLevels);
  UiActions::add("menuManager", "BackToQuit", &menuManager::BackToQuit);
  UiActions::add("menuManager", "quitGame", &menuManager::quitGame);
  UiActions::add("levelselectmanager", "StarGame", &levelselectmanager::StarGame);
  UiActions::add("sceneButton", "go", &sceneButton::go);
  UiActions::add("levelselectmanager", "home", &levelselectmanager::home);
  UiActions::add("quitmenu", "Quit", &quitmenu::Quit);
  UiActions::add("quitmenu", "NoButton", &quitmenu::NoButton);
  UiActions::add("quitmenu", "RateUs", &quitmenu::RateUs);
  UiActions::add("quitmenu", "Ad1", &quitmenu::Ad1);
  UiActions::add("quitmenu", "Ad2", &quitmenu::Ad2);
  UiActions::add("quitmenu", "Ad3", &quitmenu::Ad3);
  UiActions::add("quitmenu", "Ad4", &quitmenu::Ad4);
  UiActions::add("levelmenu", "ShowPause", &levelmenu::ShowPause);
  UiActions::add("levelmenu", "PauseGame", &levelmenu::PauseGame);
  UiActions::add("levelmenu", "gameContinue", &levelmenu::gameContinue);
  UiActions::add("levelmenu", "home", &levelmenu::home);
  UiActions::add("levelmenu", "replay", &levelmenu::replay);
  UiActions::add("levelmenu", "nextlevel", &levelmenu::nextlevel);
  // The lock is normally judged once in start(); this entry lets the interface ask for it again
  // without reloading the scene.
  UiActions::add("LockUnlockButton", "UpdateLock", &LockUnlockButton::UpdateLock);
  UiActions::add("camrotate", "camrotation", &camrotate::camrotation);
  UiActions::add("bgAudioManager", "playSfx", &bgAudioManager::playSfx);
}

// The scenes a run went through, in order, for its report.
struct SceneRoadState : engine::WorldState {
  // The state is fetched through the world, so the listener and the reporter share one road
  // without a global variable.
  static SceneRoadState& of(engine::World& world) { return world.state<SceneRoadState>(); }
  std::string road;
};

// Hooks are only stored here; their bodies run later, when the application calls them with a
// world.
void registerRunHooks() {
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    // The autoplayer sends touches into the world's input, so it is added only when the run asks
    // for it.
    if (options.autoplay) world.addSystem<MenuAutoplayer>(world);
    // The listener outlives this hook's call. It therefore captures just the world, whose own
    // scene manager holds it, and not the options reference.
    world.scenes().addSceneLoadedListener([&world](const engine::SceneInfo& scene) {
      std::string& road = SceneRoadState::of(world).road;
      // The separator is written before every name but the first: loading A, B and A again gives
      // "A>B>A". Repeated scenes are kept.
      road += (road.empty() ? "" : ">") + scene.name;
    });
  });
  engine::Application::addStopCondition([](engine::World& world) {
    // A world may have no quality settings system; the pointer test then makes the condition false
    // and the run goes on.
    const auto* settings = world.system<engine::QualitySettings>();
    return settings && settings->quitRequested();
  });
  engine::Application::addReporter([](engine::World& world, std::ostream& out) {
    const engine::Prefs& store = world.prefs();
    // A key that was never saved prints no line, which keeps "not set" apart from a saved 0.
    for (const char* key : {"userMoney", "userExperience", "rankIndex", "playerLevelForCampaign_1",
                            "playerLevelForCampaign_2"})
      if (store.hasKey(key)) out << "report: " << key << "=" << store.getInt(key) << "\n";
    // These two values are stored as text, so they are read with getString() and cannot join the
    // integer loop above.
    if (store.hasKey("VexUnlockedLevel")) out << "report: VexUnlockedLevel=" << store.getString("VexUnlockedLevel") << "\n";
    if (store.hasKey("VexCurrentLevel")) out << "report: VexCurrentLevel=" << store.getString("VexCurrentLevel") << "\n";
    // Printed even when no scene was loaded; the line then ends after the equals sign.
    out << "report: scenes=" << SceneRoadState::of(world).road << "\n";
  });
}

}  // namespace

// Meant to run once. A second call would add the hooks again, and two listeners writing to the
// same road would record each scene twice.
void registerMenusTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::global();
  registerHudAndFlow(registry);
  registerLocks(registry);
  registerSound(registry);
  registerCampaignMenus(registry);
  registerInterfaceCalls();
  registerRunHooks();
}

}  // namespace game

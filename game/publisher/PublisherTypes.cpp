/*
 * Makes the publisher layer known to the engine by name: the component fields that level data can
 * set, the methods that buttons can call, the methods that the host can call, and the hooks that
 * need a world. The texts are the contract with scenes and host, so a C++ member can be renamed
 * freely while the text beside it stays. Registration needs no world; the run hook later installs
 * the platform host, whose answers come back through the host entry points to the scene objects of
 * fixed name.
 */
#include "game/publisher/PublisherTypes.h"

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostReceivers.h"
#include "engine/host/PlatformHost.h"
#include "engine/ui/UiActions.h"
#include "game/publisher/ADButton.h"
#include "game/publisher/AdEmpty.h"
#include "game/publisher/AdModuleManager.h"
#include "game/publisher/ChestPanel.h"
#include "game/publisher/ExtraInfoModule.h"
#include "game/publisher/PublisherShowcase.h"
#include "game/publisher/ReklamScript.h"

namespace engine {

// The unnamed parameter only selects the overload by its type. The function stands in the enum's
// own namespace so that argument-dependent lookup can find it from generic code. The texts are the
// spellings for level data, so changing one breaks scenes that use it.
constexpr auto enumEntries(ScreenOrientation) {
  return std::array{std::pair{"unknown", ScreenOrientation::Unknown}, std::pair{"portrait", ScreenOrientation::Portrait},
                    std::pair{"portraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                    std::pair{"landscapeLeft", ScreenOrientation::LandscapeLeft},
                    std::pair{"landscapeRight", ScreenOrientation::LandscapeRight},
                    std::pair{"autoRotation", ScreenOrientation::AutoRotation}};
}

}  // namespace engine

namespace game {

namespace {

using Orvo::AdModule::AdModuleManager;
using Orvo::AdModule::ChestPanel;

// Shared by the component registration and the button calls, so that the two cannot drift apart.
// The text is dotted and does not follow the C++ namespace spelling.
constexpr const char* kManagerType = "Orvo.AdModule.AdModuleManager";
constexpr const char* kChestPanelType = "Orvo.AdModule.ChestPanel";
// The desktop stand-in has no store page of its own; this name is reserved and never resolves.
constexpr const char* kMoreGamesUrl = "https://garrison.invalid/more-games";

void registerComponents(engine::TypeRegistry& registry) {
  // A field is reachable from level data only if it is listed here; a member added to the class
  // alone stays at its C++ default.
  registry.add<AdEmpty>("AdEmpty")
      .field("deleteSavedSettings", &AdEmpty::deleteSavedSettings)
      .field("testPlatform", &AdEmpty::testPlatform)
      .field("Loading1", &AdEmpty::Loading1)
      .field("Loading2", &AdEmpty::Loading2)
      .field("delayShowTime", &AdEmpty::delayShowTime)
      .field("loopShowTime", &AdEmpty::loopShowTime);
  // These fields are listed although the component does not read them, so that scenes which carry
  // them still find a matching name.
  registry.add<ReklamScript>("ReklamScript")
      .field("androidGameId", &ReklamScript::androidGameId)
      .field("iosGameId", &ReklamScript::iosGameId)
      .field("testMode", &ReklamScript::testMode)
      .field("bannerId", &ReklamScript::bannerId)
      .field("interstitialId", &ReklamScript::interstitialId);
  // Only the scene references are listed. The bar's target, the tap timer and the flags are
  // runtime state, and the reward action and its text come from the manager, so none of these
  // belongs in level data.
  registry.add<ChestPanel>(kChestPanelType)
      .field("chestAnim", &ChestPanel::chestAnim)
      .field("openChestButton", &ChestPanel::openChestButton)
      .field("okButton", &ChestPanel::okButton)
      .field("progressBar", &ChestPanel::progressBar)
      .field("TipRewardPanel", &ChestPanel::TipRewardPanel);
  registry.add<AdModuleManager>(kManagerType)
      .field("showChestOnGameStart", &AdModuleManager::showChestOnGameStart)
      .field("showChestOnlyOnce", &AdModuleManager::showChestOnlyOnce)
      .field("showChestHaveCD", &AdModuleManager::showChestHaveCD)
      .field("showChestCD", &AdModuleManager::showChestCD)
      .field("activeByEnableAD", &AdModuleManager::activeByEnableAD)
      .field("chestPanel_H", &AdModuleManager::chestPanel_H)
      .field("chestPanel_V", &AdModuleManager::chestPanel_V)
      .field("debugAdTag", &AdModuleManager::debugAdTag)
      .field("debugScreenOrientation", &AdModuleManager::debugScreenOrientation);
  registry.add<ADButton>("ADButton").field("key", &ADButton::key).field("adKeyType", &ADButton::adKeyType);
  // The two page objects are left out because awake finds them by child name. The close buttons,
  // the text and the scrollbar have no such search and must be set in the level.
  registry.add<ExtraInfoModule>("ExtraInfoModule")
      .field("btnCloseExtraInfoPanel", &ExtraInfoModule::btnCloseExtraInfoPanel)
      .field("btnCloseShowInfoPanel", &ExtraInfoModule::btnCloseShowInfoPanel)
      .field("txtContent", &ExtraInfoModule::txtContent)
      .field("sbContentScrollbar", &ExtraInfoModule::sbContentScrollbar);
  registry.add<PublisherShowcase>("PublisherShowcase")
      .field("unlockRow", &PublisherShowcase::unlockRow)
      .field("rewardText", &PublisherShowcase::rewardText);
}

// What buttons in level data may call.
void registerInterfaceCalls() {
  using engine::UiActions;
  // This is the type name of the component, the same text as in its registration. It also equals
  // the name of the scene object the host addresses, but the two serve different lookups.
  const char* bridge = "AdEmpty";
  UiActions::add(bridge, "ShowLoopDialog", &AdEmpty::ShowLoopDialog);
  // The cast fixes which signature is registered, here the one taking a string.
  UiActions::add(bridge, "ShowRewardPanel", static_cast<void (AdEmpty::*)(const std::string&)>(&AdEmpty::ShowRewardPanel));
  UiActions::add(bridge, "ADShowKaiPing", &AdEmpty::ADShowKaiPing);
  UiActions::add(bridge, "ADShowBanner", &AdEmpty::ADShowBanner);
  UiActions::add(bridge, "ADShowReward", &AdEmpty::ADShowReward);
  UiActions::add(bridge, "ADShowNative", &AdEmpty::ADShowNative);
  UiActions::add(bridge, "ADShowNative_IntervalTime", &AdEmpty::ADShowNative_IntervalTime);
  UiActions::add(bridge, "ADShowNative_IntervalNumber", &AdEmpty::ADShowNative_IntervalNumber);
  UiActions::add(bridge, "ADShowChaPing", &AdEmpty::ADShowChaPing);
  UiActions::add(bridge, "ADShowQuit", &AdEmpty::ADShowQuit);
  UiActions::add(bridge, "ADShowMoreExciting", &AdEmpty::ADShowMoreExciting);
  UiActions::add(bridge, "ADShowMobileType", &AdEmpty::ADShowMobileType);
  UiActions::add(bridge, "YinSiZhengCe", &AdEmpty::YinSiZhengCe);
  UiActions::add(bridge, "OpenAD", &AdEmpty::OpenAD);
  UiActions::add(bridge, "CloseAD", &AdEmpty::CloseAD);
  UiActions::add(bridge, "SignoutOnlyAccount", &AdEmpty::SignoutOnlyAccount);
  UiActions::add(bridge, "Btn_EnableShowBanner", &AdEmpty::Btn_EnableShowBanner);
  UiActions::add(bridge, "Btn_DisableShowBanner", &AdEmpty::Btn_DisableShowBanner);
  UiActions::add(bridge, "Btn_CloseNativeAd", &AdEmpty::Btn_CloseNativeAd);
  UiActions::add(bridge, "Btn_Yes", &AdEmpty::Btn_Yes);
  UiActions::add(bridge, "Btn_No", &AdEmpty::Btn_No);
  UiActions::add(bridge, "Btn_YesLoop", &AdEmpty::Btn_YesLoop);
  UiActions::add(bridge, "Btn_NoLoop", &AdEmpty::Btn_NoLoop);
  // The name in level data differs from the method: a button that asks for "Loading" reaches
  // LoadingNamed.
  UiActions::add(bridge, "Loading", &AdEmpty::LoadingNamed);

  // ShowChestPanel is overloaded, so its bare address would be ambiguous. Both forms are added
  // under one name, one without an argument and one with a float, and each needs its own cast.
  UiActions::add(kManagerType, "ShowChestPanel", static_cast<void (AdModuleManager::*)()>(&AdModuleManager::ShowChestPanel));
  UiActions::add(kManagerType, "ShowChestPanel",
                 static_cast<void (AdModuleManager::*)(float)>(&AdModuleManager::ShowChestPanel));
  UiActions::add(kManagerType, "HideChestPanel", &AdModuleManager::HideChestPanel);
  UiActions::add(kManagerType, "SetEnableAD", &AdModuleManager::SetEnableAD);
  UiActions::add(kChestPanelType, "OpenChest", &ChestPanel::OpenChest);
  UiActions::add(kChestPanelType, "ClosePanel", &ChestPanel::ClosePanel);

  UiActions::add("ADButton", "UnlockRewardAD", &ADButton::UnlockRewardAD);

  UiActions::add("ExtraInfoModule", "ShowExtraInfoPanel", &ExtraInfoModule::ShowExtraInfoPanel);
  UiActions::add("ExtraInfoModule", "CloseExtraInfoPanel", &ExtraInfoModule::CloseExtraInfoPanel);
  UiActions::add("ExtraInfoModule", "OpenShowInfoPanel", &ExtraInfoModule::OpenShowInfoPanel);
  UiActions::add("ExtraInfoModule", "CloseShowInfoPanel", &ExtraInfoModule::CloseShowInfoPanel);
  UiActions::add("ExtraInfoModule", "SetContentString", &ExtraInfoModule::SetContentString);
}

// What the host may call on scene objects.
void registerHostEntryPoints() {
  using engine::HostReceivers;
  // Here the component type comes from the method pointer alone, as no type name is given.
  // ShowLoopDialog, SetEnableAD, HideChestPanel and ShowExtraInfoPanel are also button calls, so a
  // change to one of them affects both the scenes and the host.
  HostReceivers::add("ReceiveRewardFromAndroid", &AdEmpty::ReceiveRewardFromAndroid);
  HostReceivers::add("SetAdTagToTrue", &AdEmpty::SetAdTagToTrue);
  HostReceivers::add("ShowLoopDialog", &AdEmpty::ShowLoopDialog);
  HostReceivers::add("SetEnableAD", &AdModuleManager::SetEnableAD);
  HostReceivers::add("HideChestPanel", &AdModuleManager::HideChestPanel);
  HostReceivers::add("ShowExtraInfoPanel", &ExtraInfoModule::ShowExtraInfoPanel);
}

void registerRunHooks() {
  // The hook captures nothing and takes the platform and advert switch from the options of the
  // run, so each world gets the settings it was started with.
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    engine::HostOptions host;
    host.platformName = options.hostPlatform;
    host.adsEnabled = options.hostAds;
    host.bridgeObject = kBridgeObjectName;
    host.privacyObject = kPrivacyObjectName;
    // This must stay equal to the name registered with HostReceivers above; the compiler does not
    // check one text against the other.
    host.privacyMethod = "ShowExtraInfoPanel";
    host.moreGamesUrl = kMoreGamesUrl;
    engine::installPlatformHost(world, host);
  });
  // Prints the number of host calls first and then one line for each in log order: two calls give
  // "host_calls=2" followed by two "host_call" lines.
  engine::Application::addReporter([](engine::World& world, std::ostream& out) {
    auto* bridge = world.system<engine::HostBridge>();
    // A missing bridge, a bridge without a host and a host of another kind all end as a null
    // pointer here, and the report is then left out without an error.
    auto* desktop = bridge ? dynamic_cast<engine::DesktopHost*>(bridge->host()) : nullptr;
    if (!desktop) return;
    out << "report: host_calls=" << desktop->callLog().size() << "\n";
    for (const auto& call : desktop->callLog()) out << "report: host_call=" << call << "\n";
  });
}

// The host answers reward videos and switches by calling methods on the scene object of a fixed name: a
// bridge under any other name would never hear them.
std::vector<std::string> checkBridgeName(const std::string& sceneName, engine::World& world) {
  // One line is added for each misnamed bridge, so two wrong objects give two problems. A scene
  // with no bridge at all gives an empty list and passes.
  std::vector<std::string> problems;
  for (engine::GameObject* object : world.objects())
    if (object->getComponent<AdEmpty>() && object->name() != kBridgeObjectName)
      problems.push_back("scene \"" + sceneName + "\": the ad bridge object is named \"" + object->name() +
                         "\", but the host calls \"" + kBridgeObjectName + "\"");
  return problems;
}

}  // namespace

// Must run before scenes that use these names are loaded. The steps do not use each other's
// results, so their order is free.
void registerPublisherTypes() {
  registerComponents(engine::TypeRegistry::global());
  registerInterfaceCalls();
  registerHostEntryPoints();
  registerRunHooks();
  // Only the function is stored here; the check itself runs later, with a scene's name and world.
  engine::SceneManager::addSceneCheck(checkBridgeName);
}

}  // namespace game

/*
 * Makes the result components known to the type registry under fixed names, and passes the run's
 * developer option to the result board. The types go into one global registry, while the option is
 * copied by a hook into the state of a world, because the board looks for it there.
 */
#include "game/campaign/results/ResultsTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/campaign/results/levelGoldTime.h"
#include "game/campaign/results/rankManager.h"
#include "game/campaign/results/winPlane.h"
#include "game/campaign/results/xpBarScaler.h"

namespace game {

void registerResultsTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::global();
  using W = winPlane;
  // Each string names a field for level data and the member pointer says where its value goes. A
  // member can be renamed freely, but a changed string no longer matches data written with the old
  // one.
  registry.add<W>("winPlane")
      .field("campaignMenuToLoad", &W::campaignMenuToLoad)
      .field("tapOpen", &W::tapOpen)
      .field("scanLine", &W::scanLine)
      .field("holder", &W::holder)
      .field("xpBar", &W::xpBar)
      .field("winLoseText", &W::winLoseText)
      .field("unitDestroyedText", &W::unitDestroyedText)
      .field("unitLostText", &W::unitLostText)
      .field("baseConqueredText", &W::baseConqueredText)
      .field("baseLostText", &W::baseLostText)
      .field("successfullRetreatText", &W::successfullRetreatText)
      .field("moneyCollectedText", &W::moneyCollectedText)
      .field("experienceGainedText", &W::experienceGainedText)
      .field("goldBadge", &W::goldBadge)
      .field("battleDuration", &W::battleDuration)
      .field("currentRankText", &W::currentRankText)
      .field("experienceIntText", &W::experienceIntText)
      .field("rankIcon", &W::rankIcon)
      .field("nextButton", &W::nextButton)
      .field("reloadButton", &W::reloadButton)
      .field("rankTextures", &W::rankTextures)
      .field("particleFx", &W::particleFx)
      .field("boomFx", &W::boomFx);
  // Registered without fields, so level data can place it but set nothing on it here.
  registry.add<rankManager>("rankManager");
  registry.add<xpBarScaler>("xpBarScaler").field("xp", &xpBarScaler::xp).field("arrowObject", &xpBarScaler::arrowObject);
  registry.add<levelGoldTime>("levelGoldTime").field("goldTime", &levelGoldTime::goldTime);

  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    ResultBoardState::of(world).developerShortcuts = options.dev;
  });
}

}  // namespace game

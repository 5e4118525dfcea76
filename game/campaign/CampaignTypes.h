#pragma once
// Registration of the campaign's component types for level data, and of its headless run hooks.

namespace game {

/// Registers every campaign behaviour and its level-data fields, the autoplayer, stop condition and report
/// lines of campaign runs, and the check --check-assets makes of campaign levels.
void registerCampaignTypes();

}  // namespace game

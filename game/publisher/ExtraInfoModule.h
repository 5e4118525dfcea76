#pragma once
// The privacy information panel: a first page with three buttons, one per privacy document, and a
// document page that shows the chosen text in a scrolling area. The documents are text resources of the
// game, loaded when their button is pressed. The panel survives scene loads; a later copy removes itself.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace game {

class ExtraInfoModule final : public engine::Behaviour {
 public:
  /// The live panel of `world`, or nullptr.
  static ExtraInfoModule* Instance(engine::World& world);

  // Level data.
  /// Closes the first page.
  engine::Handle<engine::Button> btnCloseExtraInfoPanel;
  /// Returns from the document page to the first page.
  engine::Handle<engine::Button> btnCloseShowInfoPanel;
  /// The document text.
  engine::Handle<engine::Text> txtContent;
  engine::Handle<engine::Scrollbar> sbContentScrollbar;

  // Found when created: the children "ExtraInfoPanel" (first page) and "ShowInfoPanel" (document page).
  engine::Handle<engine::GameObject> extraInfoPanel;
  engine::Handle<engine::GameObject> showInfoPanel;

  void awake() override;

  /// Shows the first page of the live panel.
  void ShowExtraInfoPanel();
  void CloseExtraInfoPanel();
  /// Shows the document of the first page's button `buttonName` on the document page.
  void OpenShowInfoPanel(const std::string& buttonName);
  void CloseShowInfoPanel();
  /// Puts any text into the document area.
  void SetContentString(const std::string& content);

  /// The text resource of a first-page button, or nothing for another name.
  static const char* documentFor(const std::string& buttonName);
  /// Where a text resource lies under the assets folder.
  static std::string resourceFile(const std::string& resourcePath);
};

/// The world's live privacy panel.
struct ExtraInfoModuleState : engine::WorldState {
  static ExtraInfoModuleState& of(engine::World& world) { return world.state<ExtraInfoModuleState>(); }

  engine::Handle<ExtraInfoModule> instance;
};

}  // namespace game

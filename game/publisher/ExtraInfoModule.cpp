/*
 * Runs the two privacy pages. Waking claims the world's one slot and wires the buttons; a document
 * button then swaps the first page for the text, and the back button swaps them again and empties
 * the text. Handles are looked up at each use, so a missing page, button or label is passed over.
 */
#include "game/publisher/ExtraInfoModule.h"

#include <array>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {

// First-page button → text resource.
constexpr std::array<std::pair<const char*, const char*>, 3> kDocuments{{
    {"btnPermissionList", "隐私政策清单文本/权限清单"},
    {"btnPersonalInfo", "隐私政策清单文本/个人信息收集"},
    {"btnInfoList", "隐私政策清单文本/第三方共享个人信息清单"},
}};

void show(const engine::Handle<engine::GameObject>& page, bool on) {
  if (engine::GameObject* object = page.get()) object->setActive(on);
}

}  // namespace

ExtraInfoModule* ExtraInfoModule::Instance(engine::World& world) { return ExtraInfoModuleState::of(world).instance.get(); }

// Compares the whole name with the three table rows, so "btnInfoList" gives the third resource and
// an unlisted name gives nullptr, which the caller has to test for.
const char* ExtraInfoModule::documentFor(const std::string& buttonName) {
  for (const auto& [button, resource] : kDocuments)
    if (buttonName == button) return resource;
  return nullptr;
}

std::string ExtraInfoModule::resourceFile(const std::string& resourcePath) { return "text/" + resourcePath + ".txt"; }

void ExtraInfoModule::awake() {
  engine::Handle<ExtraInfoModule>& instance = ExtraInfoModuleState::of(world()).instance;
  // A second panel removes its whole object and returns before it touches the slot or adds a
  // listener.
  if (instance && instance.get() != this) {
    world().destroy(gameObject());
    return;
  }
  instance = engine::Handle<ExtraInfoModule>(this);
  world().dontDestroyOnLoad(gameObject());

  if (engine::Transform* first = transform().find("ExtraInfoPanel")) extraInfoPanel = &first->gameObject();
  if (engine::Transform* second = transform().find("ShowInfoPanel")) showInfoPanel = &second->gameObject();

  // The listeners hold a handle instead of a bare pointer, so a click after the panel is gone does
  // nothing.
  const engine::Handle<ExtraInfoModule> self(this);
  if (engine::GameObject* first = extraInfoPanel.get()) {
    for (const auto& [name, resource] : kDocuments) {
      engine::Transform* child = first->transform().find(name);
      auto* button = child ? child->gameObject().getComponent<engine::Button>() : nullptr;
      if (!button) continue;
      // The lambda outlives this loop, so it keeps its own copy of the name.
      button->onClick.addListener([self, buttonName = std::string(name)] {
        if (self) self->OpenShowInfoPanel(buttonName);
      });
    }
  }
  if (engine::Button* close = btnCloseExtraInfoPanel.get())
    close->onClick.addListener([self] {
      if (self) self->CloseExtraInfoPanel();
    });
  if (engine::Button* back = btnCloseShowInfoPanel.get())
    back->onClick.addListener([self] {
      if (self) self->CloseShowInfoPanel();
    });
}

void ExtraInfoModule::ShowExtraInfoPanel() {
  ExtraInfoModule* live = Instance(world());
  // Falls back to this object while no panel holds the slot, as before awake has run.
  if (!live) live = this;
  show(live->extraInfoPanel, true);
}

void ExtraInfoModule::CloseExtraInfoPanel() { show(extraInfoPanel, false); }

void ExtraInfoModule::OpenShowInfoPanel(const std::string& buttonName) {
  const char* resource = documentFor(buttonName);
  if (!resource) {
    engine::log::error("未找到文本");
  } else {
    try {
      const auto document = world().assets().load<engine::TextAsset>(resourceFile(resource));
      SetContentString(document->text);
    } catch (const std::exception&) {
      engine::log::error("未找到文本");
    }
  }
  // The pages are swapped after a failed load too; the log entry is then the only sign of it.
  show(extraInfoPanel, false);
  show(showInfoPanel, true);
}

void ExtraInfoModule::CloseShowInfoPanel() {
  // The bar goes back to 1 so that the next document does not open at the last scroll position.
  if (engine::Scrollbar* bar = sbContentScrollbar.get()) {
    bar->setValue(1.0f);
    bar->setSize(1.0f);
  }
  SetContentString("");
  show(extraInfoPanel, true);
  show(showInfoPanel, false);
}

void ExtraInfoModule::SetContentString(const std::string& content) {
  if (engine::Text* text = txtContent.get()) text->text = content;
}

}  // namespace game

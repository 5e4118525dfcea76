/*
 * Draws the list of kept replays over the campaign menu and passes on the player's choice. A tap
 * on the 3D button opens it, which reads the entries and puts the covered buttons away. Pressing a
 * row stores its file in the world's ReplayMenuState; the stop condition added by
 * registerReplayMenu sees it, and takeReplayRequest hands it over.
 */
#include "game/campaign/replay/replayList.h"

#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Gui.h"
#include "game/menus/TapInput.h"

namespace game {

// A result other than "WIN" or "LOSE" reads as "Left". The date is in local time, and a duration
// of 98.7 seconds shows as "1:38".
std::string replayList::rowText(const ReplayEntry& e) {
  const std::time_t when = static_cast<std::time_t>(e.recordedAt);
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%d %b %Y %H:%M", &local);
  const std::string result = e.result == "WIN" ? "Won" : e.result == "LOSE" ? "Lost" : "Left";
  const int s = static_cast<int>(e.durationSeconds);
  char duration[16];
  std::snprintf(duration, sizeof duration, "%d:%02d", s / 60, s % 60);
  return e.level + "     " + date + "     " + result + "     " + duration;
}

void replayList::setOpen(bool open) {
  open_ = open;
  // Read again at each opening, so replays recorded since the last one appear.
  if (open_) entries_ = listReplays(ReplayMenuState::of(world()).folder);
  for (const auto& name : coveredButtons) {
    // Found while shown, kept while put away.
    engine::GameObject* button = world().find(name);
    // This walk lets closing bring back buttons that find() did not return; of several with one
    // name the last is taken.
    if (!button)
      for (auto* obj : world().objects())
        if (obj->name() == name) button = obj;
    if (button) button->setActive(!open_);
  }
}

void replayList::update() {
  // While the list is open, taps belong to onGUI.
  if (open_) return;
  glm::vec2 point;
  if (!tapThisFrame(input(), point)) return;
  if (engine::GameObject* hit = objectUnderPoint(world(), point); hit && hit->name() == buttonName) setOpen(true);
}

void replayList::onGUI() {
  if (!open_) return;
  const glm::vec2 screen = input().screenSize();
  const float w = screen.x * 0.72f, rowH = std::clamp(screen.y / 22.0f, 18.0f, 44.0f);
  const float x = (screen.x - w) * 0.5f, top = screen.y * 0.08f;
  // Room for the rows, or one for the note, plus 3.2 rows for title, gaps and "Close". On a screen
  // 880 high a row is 40, so five entries give 328.
  const float h = rowH * (static_cast<float>(std::max<std::size_t>(entries_.size(), 1)) + 3.2f);
  engine::GuiStyle panel = engine::GuiStyle::box();
  panel.fontSize = static_cast<int>(rowH * 0.6f);
  panel.backgroundColor = engine::Color{0.06f, 0.08f, 0.06f, 0.92f};
  engine::gui::box(world(), {x, top, w, h}, "Replays", panel);
  engine::GuiStyle row = engine::GuiStyle::button();
  row.fontSize = static_cast<int>(rowH * 0.5f);
  float y = top + rowH * 1.2f;
  if (entries_.empty()) {
    engine::GuiStyle note = engine::GuiStyle::label();
    note.fontSize = row.fontSize;
    note.alignment = engine::TextAnchor::MiddleCenter;
    engine::gui::label(world(), {x, y, w, rowH}, "No replays yet: every campaign level you play is kept here.", note);
  }
  for (const auto& e : entries_) {
    if (engine::gui::button(world(), {x + rowH * 0.5f, y, w - rowH, rowH * 0.9f}, rowText(e), row)) {
      // Only notes the wish; the run ends when the stop condition is next tested.
      ReplayMenuState::of(world()).requested = e.file.string();
    }
    y += rowH;
  }
  y += rowH * 0.5f;
  if (engine::gui::button(world(), {x + w * 0.5f - rowH * 2.5f, y, rowH * 5.0f, rowH * 0.9f}, "Close", row)) setOpen(false);
}

std::string takeReplayRequest(engine::World& world) {
  std::string file;
  // The swap also empties the request, so the stop condition no longer holds for this world.
  std::swap(file, ReplayMenuState::of(world).requested);
  return file;
}

void registerReplayMenu() {
  // If finding the folder throws, the path stays as it was and the menu still starts.
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    try {
      ReplayMenuState::of(world).folder =
          replayFolder(options.dataDir.empty() ? engine::Prefs::defaultDataDir() : std::filesystem::path(options.dataDir));
    } catch (const std::exception&) {
    }
  });
  engine::Application::addStopCondition(
      [](engine::World& world) { return !ReplayMenuState::of(world).requested.empty(); });
}

}  // namespace game

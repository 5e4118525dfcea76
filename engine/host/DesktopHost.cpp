/*
 * Plays the part of a phone's host application with interface objects of its own. Calls arrive by
 * name in callVoid, which logs them and then starts the simulated video, shows or hides a timed
 * placeholder, or opens a page. Each frame beginFrame counts the running timers down. Answers go
 * back through the bridge's queue, so they reach the game at a later frame start. attach has to
 * come first: before it, known calls are only logged.
 */
#include "engine/host/DesktopHost.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Names outside this set make callVoid throw. Several names in it have no branch there, such as
// OpenAD and SignOutOnlyAccount: they succeed with a log entry as their only effect.
const std::set<std::string>& knownMethods() {
  static const std::set<std::string> methods = {
      "ADShowKaiPing", "ADShowBanner", "ADShowReward", "ADShowNative", "ADShowNative_IntervalTime",
      "ADShowNative_IntervalNumber", "ADShowChaPing", "ADShowQuit", "MoreExciting", "ADShowMobileType",
      "YinSiZhengCe", "OpenAD", "CloseAD", "SignOutOnlyAccount", "EnableShowBanner", "DisableShowBanner",
      "DestroyNativeAd"};
  return methods;
}

std::string describeCall(const std::string& method, const std::vector<std::string>& arguments) {
  std::string text = method + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) text += (i ? ", " : "") + arguments[i];
  return text + ")";
}

GameObject& element(World& world, const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  GameObject& object = world.createObject(name, &parent.transform());
  object.addComponent<RectTransform>().place(anchor, position, size);
  return object;
}

Text& label(World& world, const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
            glm::vec2 size, const std::string& content, int fontSize, Color color) {
  GameObject& object = element(world, name, parent, anchor, position, size);
  Text& text = object.addComponent<Text>();
  text.text = content;
  text.fontSize = fontSize;
  text.color = color;
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  return text;
}

// The video panel passes true for catchesPointers so that clicks do not fall through to the game
// beneath; placeholders pass false, so buttons they cover stay usable.
Image& box(GameObject& object, Color color, bool catchesPointers) {
  Image& image = object.addComponent<Image>();
  image.color = color;
  image.raycastTarget = catchesPointers;
  return image;
}

struct PlaceholderLayout {
  glm::vec2 anchor;
  glm::vec2 position;
  glm::vec2 size;
};

PlaceholderLayout layoutFor(const std::string& kind) {
  if (kind == "Banner") return {{0.5f, 0.0f}, {0.0f, 16.0f}, {640.0f, 84.0f}};
  // A small card in the corner, clear of the buttons of any dialog centred on the reference screen.
  if (kind == "Native") return {{1.0f, 0.0f}, {-16.0f, 16.0f}, {200.0f, 110.0f}};
  if (kind == "Interstitial" || kind == "Quit") return {{0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 200.0f}};
  return {{0.5f, 1.0f}, {0.0f, -16.0f}, {560.0f, 110.0f}};
}

}  // namespace

void DesktopHost::attach(HostBridge& bridge, World& world) {
  // Plain pointers, because the bridge owns the host and an owning pointer back would form a
  // cycle.
  bridge_ = &bridge;
  world_ = &world;
}

void DesktopHost::callVoid(const std::string& method, const std::vector<std::string>& arguments) {
  const std::string entry = describeCall(method, arguments);
  // Logged before the name is checked, so a refused call shows up in the log too.
  // HostBridge::callVoid catches the throw and returns false.
  callLog_.push_back(entry);
  log::info("desktop host: " + entry);
  if (!knownMethods().count(method)) throw HostError("the desktop host has no method " + method);
  if (!world_) return;

  if (method == "ADShowReward") startVideo(arguments.empty() ? std::string() : arguments.front());
  else if (method == "ADShowKaiPing") showPlaceholder("Splash", "Splash advert");
  else if (method == "ADShowBanner") showPlaceholder("Banner", "Banner advert");
  else if (method == "ADShowChaPing") showPlaceholder("Interstitial", "Interstitial advert");
  else if (method == "ADShowNative") showPlaceholder("Native", "Native advert");
  else if (method == "ADShowQuit") showPlaceholder("Quit", "Quit advert");
  else if (method == "DestroyNativeAd") hidePlaceholder("Native");
  else if (method == "DisableShowBanner") hidePlaceholder("Banner");
  else if (method == "YinSiZhengCe") openPrivacy();
  else if (method == "MoreExciting") {
    if (options_.moreGamesUrl.empty()) showPlaceholder("MoreGames", "More games page");
    else QualitySettings::of(*world_).openURL(options_.moreGamesUrl);
  }
}

std::string DesktopHost::staticString(const std::string& field) {
  // An empty platform name counts as a missing field: through the bridge the caller gets an answer
  // without a value, not an empty text.
  if (field == "platformName" && !options_.platformName.empty()) return options_.platformName;
  throw HostError("the desktop host has no static text field " + field);
}

bool DesktopHost::instanceBool(const std::string& field) {
  if (field == "EnableAD") return options_.adsEnabled;
  throw HostError("the desktop host has no bool field " + field);
}

void DesktopHost::beginFrame(World& world) {
  // Tried each frame until the scene object exists; adTagSent_ then keeps it to one call per host,
  // even if a scene load replaces the object. The bridge empties its queue before this step, so
  // the call arrives next frame.
  if (options_.adsEnabled && !adTagSent_ && !options_.bridgeObject.empty() && world.find(options_.bridgeObject)) {
    adTagSent_ = true;
    callLog_.push_back("-> " + options_.bridgeObject + ".SetAdTagToTrue()");
    bridge_->post(options_.bridgeObject, "SetAdTagToTrue");
  }
  // Unscaled time, because startVideo sets the time scale to zero; scaled time would leave the
  // countdown standing still.
  const double dt = world.time().unscaledDeltaTime();
  if (video_.playing) {
    video_.remaining -= dt;
    if (video_.remaining <= 0.0) finishVideo(true);
    else refreshVideoPanel();
  }
  for (auto& [kind, placeholder] : placeholders_) {
    if (placeholder.remaining <= 0.0) continue;
    placeholder.remaining -= dt;
    if (placeholder.remaining <= 0.0)
      if (GameObject* shown = placeholder.box.get()) shown->setActive(false);
  }
}

bool DesktopHost::placeholderShown(const std::string& kind) const {
  auto it = placeholders_.find(kind);
  return it != placeholders_.end() && it->second.box && it->second.box->activeSelf();
}

GameObject& DesktopHost::root() {
  if (GameObject* existing = root_.get()) return *existing;
  GameObject& overlay = world_->createObject("DesktopHostOverlay");
  Canvas& canvas = overlay.addComponent<Canvas>();
  canvas.scaleMode = CanvasScaleMode::Expand;
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.sortingOrder = 30000;
  world_->dontDestroyOnLoad(overlay);
  root_ = Handle<GameObject>(overlay);
  return overlay;
}

void DesktopHost::startVideo(const std::string& award) {
  // This also guards the saved time scale: a second start would save the 0 set by the first, and
  // finishing would then leave the game frozen.
  if (video_.playing) {
    log::info("desktop host: a rewarded video is already playing; this request is ignored");
    return;
  }
  if (!video_.panel) buildVideoPanel();
  video_.playing = true;
  video_.remaining = options_.rewardVideoSeconds;
  video_.savedTimeScale = world_->time().timeScale();
  world_->time().setTimeScale(0.0f);
  if (Text* text = video_.award.get()) text->text = award.empty() ? "Rewarded video" : "Reward: " + award;
  video_.panel->setActive(true);
  refreshVideoPanel();
}

void DesktopHost::finishVideo(bool watched) {
  if (!video_.playing) return;
  // Cleared first, so a further call, such as a second click on Close, returns at the test above
  // and the game gets at most one answer per video.
  video_.playing = false;
  video_.remaining = 0.0;
  if (GameObject* panel = video_.panel.get()) panel->setActive(false);
  // Puts back the scale found at the start, so a game running at 0.5 or already paused at 0
  // continues that way. A scale set by the game during the video is overwritten.
  world_->time().setTimeScale(video_.savedTimeScale);
  const std::string answer = watched ? "Reward" : kClosedAnswer;
  if (options_.bridgeObject.empty()) {
    log::warning("desktop host: no bridge object to answer the rewarded video to");
    return;
  }
  callLog_.push_back("-> " + options_.bridgeObject + ".ReceiveRewardFromAndroid(" + answer + ")");
  bridge_->post(options_.bridgeObject, "ReceiveRewardFromAndroid", answer);
}

void DesktopHost::closeVideo() { finishVideo(false); }

// Builds the panel, keeps handles to the parts that change later, and leaves it inactive:
// startVideo fills in the award text before showing it.
void DesktopHost::buildVideoPanel() {
  World& world = *world_;
  GameObject& panel = world.createObject("RewardVideo", &root().transform());
  panel.addComponent<RectTransform>().stretchToParent();
  box(panel, Color(0.04f, 0.05f, 0.08f, 0.97f), true);

  const Color white = Color::white();
  const Color grey(0.7f, 0.72f, 0.76f, 1.0f);
  label(world, "Title", panel, {0.5f, 1.0f}, {0.0f, -48.0f}, {1000.0f, 60.0f}, "Rewarded video", 44, white)
      .fontStyle = FontStyle::Bold;
  video_.award = label(world, "Award", panel, {0.5f, 1.0f}, {0.0f, -116.0f}, {1000.0f, 40.0f}, "", 26, grey);

  GameObject& screen = element(world, "Screen", panel, {0.5f, 0.5f}, {0.0f, 30.0f}, {720.0f, 300.0f});
  box(screen, Color(0.13f, 0.19f, 0.3f, 1.0f), false);
  Text& countdown = label(world, "Countdown", screen, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 300.0f}, "", 120, white);
  countdown.fontStyle = FontStyle::Bold;
  video_.countdown = countdown;

  GameObject& track = element(world, "Track", panel, {0.5f, 0.5f}, {0.0f, -150.0f}, {720.0f, 14.0f});
  box(track, Color(0.25f, 0.27f, 0.3f, 1.0f), false);
  GameObject& fill = element(world, "Elapsed", track, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 14.0f});
  Image& bar = box(fill, Color(1.0f, 0.66f, 0.15f, 1.0f), false);
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillOrigin = FillOrigin::Left;
  bar.fillAmount = 0.0f;
  video_.bar = bar;

  label(world, "Caption", panel, {0.5f, 0.5f}, {0.0f, -196.0f}, {1000.0f, 36.0f},
        "The reward is granted when the countdown ends. Close gives nothing.", 22, grey);
  label(world, "Note", panel, {0.5f, 0.0f}, {0.0f, 36.0f}, {1100.0f, 30.0f},
        "Desktop stand-in for the phone's advert service: nothing is shown from or sent to the network.", 18,
        Color(0.5f, 0.52f, 0.56f, 1.0f));

  GameObject& close = element(world, "Close", panel, {1.0f, 1.0f}, {-28.0f, -28.0f}, {160.0f, 56.0f});
  box(close, Color(0.86f, 0.87f, 0.9f, 1.0f), true);
  // The listener holds the host weakly because the button can outlive it, for instance after
  // another host is installed; a shared pointer would keep the old host alive as long as the
  // button. The host must be owned by a shared_ptr, or the lock fails and Close does nothing.
  close.addComponent<Button>().onClick.addListener([self = weak_from_this()] {
    if (auto host = self.lock()) host->closeVideo();
  });
  GameObject& closeText = world.createObject("Label", &close.transform());
  closeText.addComponent<RectTransform>().stretchToParent();
  Text& text = closeText.addComponent<Text>();
  text.text = "Close";
  text.fontSize = 26;
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;

  video_.panel = panel;
  panel.setActive(false);
}

void DesktopHost::refreshVideoPanel() {
  // A length of zero or less is replaced by 1 to keep the division below defined. Seconds are
  // rounded up, so 0 appears only at the end: with 4.2 of 5 seconds left the text reads 5 and the
  // bar stands at 1 - 4.2 / 5 = 0.16.
  const double total = options_.rewardVideoSeconds > 0.0 ? options_.rewardVideoSeconds : 1.0;
  if (Text* text = video_.countdown.get())
    text->text = std::to_string(static_cast<int>(std::ceil(std::max(video_.remaining, 0.0))));
  if (Image* bar = video_.bar.get())
    bar->fillAmount = static_cast<float>(std::clamp(1.0 - video_.remaining / total, 0.0, 1.0));
}

void DesktopHost::showPlaceholder(const std::string& kind, const std::string& caption) {
  Placeholder& placeholder = placeholders_[kind];
  // The box is built on the first request for a kind and reused afterwards, so a different caption
  // for the same kind has no effect while the box exists.
  if (!placeholder.box) {
    const PlaceholderLayout layout = layoutFor(kind);
    GameObject& shown = element(*world_, kind + "Placeholder", root(), layout.anchor, layout.position, layout.size);
    box(shown, Color(1.0f, 0.84f, 0.32f, 0.94f), false);
    label(*world_, "Label", shown, {0.5f, 0.5f}, {0.0f, 0.0f}, layout.size - glm::vec2(20.0f),
          caption + "\n(desktop placeholder)", layout.size.x < 300.0f ? 17 : 26, Color(0.12f, 0.1f, 0.05f, 1.0f));
    placeholder.box = shown;
  }
  placeholder.box->setActive(true);
  // Each request starts the time over: with 2 seconds set, a banner asked for again after 1.5
  // stays for 3.5 in all.
  placeholder.remaining = options_.placeholderSeconds;
}

void DesktopHost::hidePlaceholder(const std::string& kind) {
  auto it = placeholders_.find(kind);
  if (it == placeholders_.end()) return;
  it->second.remaining = 0.0;
  if (GameObject* shown = it->second.box.get()) shown->setActive(false);
}

void DesktopHost::openPrivacy() {
  // The game's own panel is used only when both names are set and the object can be found now.
  // Otherwise the posted call would be dropped at delivery and the player would see nothing, so a
  // placeholder takes its place.
  if (!options_.privacyObject.empty() && !options_.privacyMethod.empty() && world_->find(options_.privacyObject)) {
    callLog_.push_back("-> " + options_.privacyObject + "." + options_.privacyMethod + "()");
    bridge_->post(options_.privacyObject, options_.privacyMethod);
    return;
  }
  showPlaceholder("Privacy", "Privacy policy page");
}

}  // namespace engine

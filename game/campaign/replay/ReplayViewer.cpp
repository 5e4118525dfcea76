/*
 * Runs a ReplaySession in a window: input becomes moves on the session, and the controls are drawn
 * over the world's picture. watchReplay calls frame() until the window closes, the viewer leaves
 * or the frame limit is reached. Each frame() reads the input first, then does one of three
 * things: a live step, a slice of a seek, or the recorded frames that are due. Layout, pointer and
 * drawing share the replay's own screen pixels with y going up, so hit tests and pictures use the
 * same rectangles. A backward seek replaces the session's world, so no reference to it may be kept
 * across one.
 */
#include "game/campaign/replay/ReplayViewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/core/Assets.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;
// A seek is done in slices of this much real time, so the window stays alive and shows how far it is.
constexpr double kSeekSliceSeconds = 0.05;
constexpr double kLiveNoteSeconds = 3.0;

// Sets only the path and the size, the latter taken from the PNG found through the world's assets.
std::shared_ptr<const engine::Texture> picture(engine::World& world, const std::string& path) {
  auto t = std::make_shared<engine::Texture>();
  t->path = path;
  engine::readPngSize(world.assets().resolve(path).string(), t->width, t->height);
  return t;
}

bool inside(const engine::Rect& r, glm::vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Drops the fraction and shows negative times as 0:00. Minutes never turn into hours: 125.9 gives
// "2:05" and 3600 gives "60:00".
std::string clockText(double seconds) {
  const int s = static_cast<int>(std::max(0.0, seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

void quad(engine::UiDrawList& out, engine::Rect r, engine::Color c, std::shared_ptr<const engine::Texture> t = {}) {
  engine::UiDrawCommand cmd;
  cmd.kind = engine::UiCommandKind::Quad;
  cmd.rect = r;
  cmd.color = c;
  cmd.texture = std::move(t);
  out.commands.push_back(std::move(cmd));
}

void text(engine::UiDrawList& out, engine::Rect r, const std::string& s, float size, engine::TextAnchor anchor,
          engine::Color c = engine::Color::white()) {
  engine::UiDrawCommand cmd;
  cmd.kind = engine::UiCommandKind::Text;
  cmd.rect = r;
  cmd.color = c;
  cmd.text = s;
  cmd.fontSize = size;
  cmd.alignment = anchor;
  cmd.wrap = false;
  cmd.bold = true;
  cmd.outlined = true;
  out.commands.push_back(std::move(cmd));
}

// Level seconds (game time) reached after `frames` recorded frames, from the recording's own frames.
double levelSecondsAt(const Replay& r, std::uint64_t frames) {
  // Recorded frames may differ in length, so their times are summed. A count past the recording
  // stops at its last frame.
  double real = 0.0;
  for (std::uint64_t i = 0; i < frames && i < r.frames.size(); ++i) real += r.frames[i].seconds;
  return real;
}

}  // namespace

// Everything follows from the bar height h. At 1920 by 1080, h is 108, pad 12.96 and each square
// button 82.08; the track starts at 311.04 and is about 1372 wide, which fills the gap between the
// speed and take-over buttons.
ReplayControlsLayout ReplayControlsLayout::of(glm::vec2 size) {
  ReplayControlsLayout l;
  const float h = std::clamp(size.y * 0.1f, 40.0f, 120.0f);
  const float pad = h * 0.12f;
  l.bar = {0.0f, 0.0f, size.x, h};
  const float button = h - 2 * pad;
  l.back = {pad, pad, button, button};
  l.playPause = {pad * 2 + button, pad, button, button};
  l.speed = {pad * 3 + button * 2, pad, button, button};
  const float wide = button * 512.0f / 212.0f;
  l.takeOver = {size.x - pad - wide, pad, wide, button};
  const float trackLeft = l.speed.x + button + pad * 2;
  // The minimum width of 10 keeps the track positive on a narrow screen; handleInput divides by
  // it.
  l.track = {trackLeft, h * 0.5f - h * 0.08f, std::max(10.0f, l.takeOver.x - pad * 2 - trackLeft), h * 0.16f};
  l.status = {0.0f, h * 1.1f, size.x, h * 0.6f};
  return l;
}

// The pictures are looked up through the world of this moment, but the viewer owns them, so they
// outlast a world replaced by a backward seek.
ReplayViewer::ReplayViewer(ReplaySession& session, engine::FrontEnd& frontEnd) : session_(session), frontEnd_(frontEnd) {
  engine::World& w = session_.world();
  const std::string dir = "pictures/generated/interface/";
  pause_ = picture(w, dir + "button_pause.png");
  play_ = picture(w, dir + "button_resume.png");
  fast_ = picture(w, dir + "button_speed.png");
  takeOver_ = picture(w, dir + "board_button_take_over.png");
  bar_ = picture(w, dir + "replay_bar.png");
  back_ = picture(w, dir + "button_back.png");
}

void ReplayViewer::seekToShare(double share) {
  share = std::clamp(share, 0.0, 1.0);
  // Rounds to the nearest frame: half of 601 frames is 300.5 and seeks to 301. The session ignores
  // the call once live.
  session_.seekTo(static_cast<std::uint64_t>(std::llround(share * static_cast<double>(session_.frameCount()))));
  // Time owed at the old place must not play frames at the new one.
  owed_ = 0.0;
  seekShown_ = false;
}

void ReplayViewer::takeOver() {
  session_.takeOver();
  liveShown_ = 0.0;
}

void ReplayViewer::handleInput() {
  engine::World& w = session_.world();
  // The recording drives w.input() during playback, so the viewer's own keys and pointer come from
  // the front input.
  engine::Input& in = w.frontInput();
  // Once live, the bar is not drawn, so its buttons and shortcuts must not react; only escape
  // still counts here.
  if (session_.live()) {
    if (in.getKeyDown("escape")) leaving_ = true;
    return;
  }
  if (in.getKeyDown("escape")) leaving_ = true;
  if (in.getKeyDown("space")) togglePause();
  if (in.getKeyDown("t")) {
    takeOver();
    return;
  }
  // The pointer in the replay's own screen pixels (the picture may be fitted into a window of another size).
  const engine::ScreenFit fit = engine::ScreenFit::of(w.input().screenSize(), in.screenSize());
  bool pressed = in.getMouseButtonDown(0), held = in.getMouseButton(0), released = in.getMouseButtonUp(0);
  glm::vec2 point = in.mousePosition();
  // A first touch replaces the mouse values altogether. A cancelled touch is neither held nor
  // released, which still ends a drag below.
  if (in.touchCount() > 0) {
    const engine::Touch& t = in.getTouch(0);
    point = t.position;
    pressed = t.phase == engine::TouchPhase::Began;
    released = t.phase == engine::TouchPhase::Ended;
    held = !released && t.phase != engine::TouchPhase::Canceled;
  }
  // Mouse and touch positions are both in window pixels up to here; the layout needs the replay's.
  point = fit.toScreen(point);
  const ReplayControlsLayout l = ReplayControlsLayout::of(w.input().screenSize());
  auto shareAt = [&](float x) { return std::clamp(static_cast<double>((x - l.track.x) / l.track.width), 0.0, 1.0); };
  // The track is thin, so a press anywhere over the bar's full height within its width takes hold
  // of it.
  engine::Rect grab = l.track;
  grab.y = l.bar.y;
  grab.height = l.bar.height;
  if (pressed) {
    if (inside(l.back, point)) leaving_ = true;
    else if (inside(l.playPause, point)) togglePause();
    else if (inside(l.speed, point)) cycleSpeed();
    else if (inside(l.takeOver, point)) takeOver();
    else if (inside(grab, point)) {
      dragging_ = true;
      dragShare_ = shareAt(point.x);
    }
  }
  if (dragging_ && held) dragShare_ = shareAt(point.x);
  // Testing !held as well ends the drag when the touch is cancelled or vanishes without an Ended
  // phase. The seek then goes to the last share held.
  if (dragging_ && (released || !held)) {
    dragging_ = false;
    // The one seek of a drag happens on release, since each backward seek starts the level again.
    // It must stay the last step: it may destroy the world that w refers to.
    seekToShare(dragShare_);
  }
}

void ReplayViewer::play(double realSeconds) {
  if (paused_ || session_.seeking() || session_.player().atEnd() || session_.player().divergedAt()) {
    // Clearing the debt keeps playback from rushing ahead when it resumes. The redraw keeps a
    // picture in the window meanwhile.
    owed_ = 0.0;
    frontEnd_.redraw(session_.world());
    return;
  }
  // Speed scales the time owed, not the length of a frame, so the recording is stepped unchanged.
  // A shown frame of 0.02 s at 4× owes 0.08 s; with recorded frames of 0.03 s two are due and 0.02
  // s carries over.
  owed_ += realSeconds * speed();
  const Replay& r = session_.player().replay();
  engine::World& w = session_.world();
  // Frames passed over at a higher speed are run but not drawn: only the last of the batch is.
  std::vector<bool> due;
  std::uint64_t at = session_.frame();
  double owed = owed_;
  // The limit of 64 bounds the work of one shown frame, even when recorded frames have a length of
  // zero.
  while (at < r.frames.size() && owed >= r.frames[at].seconds && due.size() < 64) {
    owed -= r.frames[at].seconds;
    due.push_back(true);
    ++at;
  }
  // Caps the carried debt at a quarter of a second, so a slow machine falls behind instead of
  // piling up frames to catch up on.
  owed_ = std::min(owed, 0.25);
  for (std::size_t i = 0; i < due.size(); ++i) {
    w.setDrawingSuspended(i + 1 < due.size());
    const bool ok = session_.step();
    w.setDrawingSuspended(false);
    // Only frames played here are printed; those run by a seek pass through the session without a
    // hash line.
    if (hashEvery_ > 0 && session_.frame() % static_cast<std::uint64_t>(hashEvery_) == 0)
      std::cout << "hash: frame=" << session_.frame() << " value=" << engine::Application::hashText(w.stateHash()) << "\n";
    if (!ok) break;
  }
  // With no step there was no new drawing, so the current state is drawn again.
  if (due.empty()) frontEnd_.redraw(w);
}

std::string ReplayViewer::statusText() const {
  const ReplayPlayer& p = session_.player();
  // The order of these tests is the order of precedence: live, then divergence, then a slow seek,
  // then the title.
  if (session_.live()) return liveShown_ < kLiveNoteSeconds ? "Live: the level is yours" : "";
  if (p.divergedAt()) return "Replay diverged at frame " + std::to_string(*p.divergedAt());
  if (session_.seeking() && seekShown_)
    return "Seeking... " + std::to_string(static_cast<int>(session_.seekProgress() * 100.0)) + "%";
  const Replay& r = p.replay();
  std::string s = "Replay of " + r.level;
  // The end outranks a pause, and a result other than "unfinished" or "WIN" reads as lost.
  if (p.atEnd()) s += r.result == "unfinished" ? ": the end" : r.result == "WIN" ? ": won" : ": lost";
  else if (paused_) s += ": paused";
  return s;
}

void ReplayViewer::drawControls(engine::UiDrawList& out) {
  out.commands.clear();
  engine::World& w = session_.world();
  out.screenSize = w.input().screenSize();
  const ReplayControlsLayout l = ReplayControlsLayout::of(out.screenSize);
  const std::string status = statusText();
  if (!status.empty()) text(out, l.status, status, l.bar.height * 0.34f, engine::TextAnchor::MiddleCenter);
  if (session_.live()) return;
  quad(out, l.bar, engine::Color{1, 1, 1, 0.92f}, bar_);
  quad(out, l.back, engine::Color::white(), back_);
  // At the end the play picture shows even when playback was not paused.
  quad(out, l.playPause, engine::Color::white(), paused_ || session_.player().atEnd() ? play_ : pause_);
  quad(out, l.speed, engine::Color::white(), fast_);
  // The two escaped bytes are the UTF-8 form of the multiplication sign, as in "4×".
  text(out, l.speed, std::to_string(speed()) + "\xC3\x97", l.speed.height * 0.36f, engine::TextAnchor::LowerRight);
  quad(out, l.takeOver, engine::Color::white(), takeOver_);
  engine::Rect caption = l.takeOver;
  caption.x += caption.width * 0.3f;
  caption.width *= 0.66f;
  text(out, caption, "Take over", l.takeOver.height * 0.3f, engine::TextAnchor::MiddleCenter);

  // At least 1, so a replay without frames does not divide by zero.
  const double total = static_cast<double>(std::max<std::uint64_t>(session_.frameCount(), 1));
  // During a drag the bar and knob follow the pointer, although the session has not moved yet.
  const double share = dragging_ ? dragShare_ : static_cast<double>(session_.frame()) / total;
  quad(out, l.track, engine::Color{0.08f, 0.09f, 0.08f, 0.85f});
  engine::Rect done = l.track;
  done.width = static_cast<float>(l.track.width * share);
  quad(out, done, engine::Color{0.85f, 0.62f, 0.18f, 1.0f});
  if (session_.seeking()) {
    // This thin strip shows how much of the seek is done, not a place in the replay. From frame
    // 200 to 600, frame 300 fills a quarter of the track.
    engine::Rect target = l.track;
    target.width = static_cast<float>(l.track.width * session_.seekProgress());
    target.height *= 0.35f;
    quad(out, target, engine::Color{1, 1, 1, 0.9f});
  }
  const float knob = l.track.height * 2.2f;
  quad(out, {l.track.x + done.width - knob * 0.5f, l.track.y + l.track.height * 0.5f - knob * 0.5f, knob, knob},
       engine::Color{0.96f, 0.95f, 0.88f, 1.0f});
  const Replay& r = session_.player().replay();
  const std::uint64_t shownFrame = dragging_ ? static_cast<std::uint64_t>(share * total) : session_.frame();
  const std::string times = clockText(levelSecondsAt(r, shownFrame)) + " / " + clockText(levelSecondsAt(r, r.frames.size()));
  engine::Rect timeRect = l.track;
  // With y going up, this is the space from the track's upper edge to the top of the bar.
  timeRect.y = l.track.y + l.track.height;
  timeRect.height = l.bar.height - timeRect.y;
  text(out, timeRect, times, l.bar.height * 0.24f, engine::TextAnchor::MiddleRight);
}

bool ReplayViewer::frame() {
  if (!frontEnd_.pumpEvents(session_.world())) return false;
  const double dt = frontEnd_.frameSeconds();
  handleInput();
  if (session_.live()) {
    liveShown_ += dt;
    session_.stepLive(dt);
  } else if (session_.seeking()) {
    // The clock is read only between pieces of 120 frames, so a slice can run over its time but
    // each one makes progress. A seek that ends within its first slice never shows a percentage.
    const auto start = Clock::now();
    // Slices until the seek is over or the slice's time is up; then one picture of where it stands.
    while (!session_.advanceSeek(120)) {
      if (std::chrono::duration<double>(Clock::now() - start).count() > kSeekSliceSeconds) {
        seekShown_ = true;
        break;
      }
    }
    frontEnd_.redraw(session_.world());
  } else {
    play(dt);
  }
  // Taken only now, because handleInput may have replaced the world.
  engine::World& w = session_.world();
  // The flag keeps the message to one per viewer, even if playback passes the same frame again
  // after a seek.
  if (session_.player().divergedAt() && !toldDivergence_) {
    toldDivergence_ = true;
    std::cout << "replay diverged at frame " << *session_.player().divergedAt() << std::endl;
  }
  drawControls(engine::UiSystem::of(w).overlay());
  frontEnd_.present(w);
  return true;
}

int watchReplay(ReplaySession& session, engine::FrontEnd& frontEnd, const engine::RunOptions& options,
                long long startAt, bool* backToMenu) {
  ReplayViewer viewer(session, frontEnd);
  viewer.setHashEvery(options.hashEvery);
  if (startAt >= 0) {
    // Runs the whole seek before the first picture is shown; a start past the end is clamped by
    // the session.
    session.seekNow(static_cast<std::uint64_t>(startAt));
    viewer.setPaused(true);
  }
  // A negative options.frames means no limit.
  for (long long shown = 0; options.frames < 0 || shown < options.frames; ++shown)
    if (!viewer.frame() || viewer.leaving()) break;
  // Escape counts as leaving too; a closed window alone does not.
  if (backToMenu) *backToMenu = viewer.leaving();
  int code = session.player().divergedAt() ? 3 : 0;
  if (!options.screenshot.empty() && !frontEnd.saveScreenshot(session.world(), options.screenshot)) {
    std::cerr << "error: the screenshot " << options.screenshot << " could not be saved\n";
    // A divergence keeps its code 3 even when the screenshot fails as well; otherwise the failure
    // gives 1.
    code = code ? code : 1;
  }
  engine::Application::endRun(session.world());
  std::cout << "report: state_hash=" << engine::Application::hashText(session.world().stateHash()) << std::endl;
  return code;
}

}  // namespace game

#include "engine/platform/WindowFrontEnd.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include "engine/anim/Pose.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/SceneRenderer.h"

namespace engine {

namespace {

class WindowFrontEnd final : public FrontEnd {
 public:
  WindowFrontEnd(const RunOptions& options, WindowOptions window)
      : options_(options), bench_(std::move(window)), window_("Garrison", options.width, options.height) {
    if (!options.inputScript.empty()) script_ = std::make_unique<ScriptedInput>(ScriptedInput::loadFile(options.inputScript));
    if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) log::warning(std::string("SDL_image has no PNG support: ") + IMG_GetError());
    last_ = SDL_GetPerformanceCounter();
  }

  ~WindowFrontEnd() override {
    if (cursor_) {
      SDL_SetCursor(SDL_GetDefaultCursor());
      SDL_FreeCursor(cursor_);
    }
    IMG_Quit();
  }

  void attach(World& world) override {
    // Poses are sampled at the drawing point, just before the scene is drawn; headless runs keep clocks only.
    world.addSystem<PoseSystem>();
    renderer_ = &world.addSystem<gl::SceneRenderer>(window_.contextKind(), world);
    renderer_->setInstancing(!bench_.separateDraws);
    try {
      world.addSystem<AudioMixer>(openSdlAudioOutput());
    } catch (const std::exception& e) {
      log::warning(std::string("No sound device (") + e.what() + "); the game runs silent");
    }
    // Phones and tablets are played by touch first; a desktop with a touch screen still has its mouse.
    const std::string platform = SDL_GetPlatform();
    world.input().setTouchIsMainInput(platform == "Android" || platform == "iOS");
    QualitySettings& quality = QualitySettings::of(world);
    quality.setUrlOpener(openUrlOnDesktop);
    // The window is single-sampled, draws no shadow maps and poses every figure with all its weights.
    quality.unsupportedFeatures = {"anti-aliasing", "shadows", "skin weights"};
    quality.fullScreen = window_.fullscreen();
    updateSizes(world);
  }

  bool pumpEvents(World& world) override {
    const Uint64 now = SDL_GetPerformanceCounter();
    dt_ = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (first_ || dt_ <= 0.0) dt_ = 1.0 / 60.0;
    // A fixed frame time makes a windowed run step as a headless one does: same seed, same game.
    if (options_.fixedDt) dt_ = options_.dt;
    first_ = false;
    last_ = now;

    QualitySettings& quality = QualitySettings::of(world);
    Input& input = world.frontInput();
    input.beginFrame(static_cast<float>(dt_));
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
      switch (mapper_.apply(event, input)) {
        case SdlEventOutcome::Quit: open = false; break;
        case SdlEventOutcome::ToggleFullscreen: quality.fullScreen = !quality.fullScreen; break;
        case SdlEventOutcome::Resized:
        case SdlEventOutcome::None: break;
      }
    }
    if (script_) script_->feed(input, elapsed_);
    elapsed_ += dt_;

    window_.setFullscreen(quality.fullScreen);
    quality.fullScreen = window_.fullscreen();
    window_.setSwapInterval(bench_.benchmark ? 0 : quality.vSyncCount);
    if (quality.sleepTimeout != sleepTimeout_) {
      sleepTimeout_ = quality.sleepTimeout;
      if (sleepTimeout_ == QualitySettings::kNeverSleep) SDL_DisableScreenSaver();
      else SDL_EnableScreenSaver();
    }
    applyCursor(world, quality);
    updateSizes(world);
    return open && !quality.quitRequested();
  }

  double frameSeconds() override { return dt_; }

  /// The pointer picture asked for, as a real window cursor; the system arrow when none or unreadable.
  void applyCursor(World& world, const QualitySettings& quality) {
    if (quality.cursorPicture == cursorPicture_ && quality.cursorHotSpot == cursorHotSpot_) return;
    cursorPicture_ = quality.cursorPicture;
    cursorHotSpot_ = quality.cursorHotSpot;
    SDL_Cursor* made = nullptr;
    if (!cursorPicture_.empty()) {
      const std::string full = world.assets().resolve(cursorPicture_).string();
      if (SDL_Surface* surface = IMG_Load(full.c_str())) {
        made = SDL_CreateColorCursor(surface, cursorHotSpot_.x, cursorHotSpot_.y);
        SDL_FreeSurface(surface);
      }
      if (!made) log::warning("Pointer picture \"" + cursorPicture_ + "\" cannot be used: " + SDL_GetError());
    }
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = made;
  }

  void present(World& world) override {
    renderer_->drawInterface(world);
    ++presented_;
    const bool lastFrame = options_.frames >= 0 && presented_ >= options_.frames;
    if (!options_.screenshot.empty() && (options_.frames < 0 || lastFrame)) capture();
    window_.swap();
    if (!bench_.benchmark) pace(QualitySettings::of(world).vSyncCount);
    if (bench_.timings) bench_.timings->setDrawCalls(renderer_->drawCalls());
    if (bench_.benchmark && bench_.timings && presented_ > 1) {
      const Uint64 now = SDL_GetPerformanceCounter();
      bench_.timings->add(1000.0 * static_cast<double>(now - lastPresent_) / static_cast<double>(SDL_GetPerformanceFrequency()));
    }
    lastPresent_ = SDL_GetPerformanceCounter();
  }

  void redraw(World& world) override { renderer_->render(world); }

  bool saveScreenshot(World& world, const std::string& path) override {
    if (pixels_.empty()) {
      // The loop ended before the frame that was to be kept: draw the world as it is now.
      renderer_->render(world);
      renderer_->drawInterface(world);
      capture();
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), captureSize_.x, captureSize_.y, 32,
                                                              captureSize_.x * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
      log::error(std::string("Screenshot: ") + SDL_GetError());
      return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log::error("Screenshot " + path + " not saved: " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
  }

 private:
  // Where the driver cannot sync to the display, waits out the rest of the refresh interval instead, so
  // the game runs at the pace vertical sync would give it.
  void pace(int vSyncCount) {
    if (vSyncCount <= 0 || window_.swapSynced()) return;
    const double interval = static_cast<double>(vSyncCount) / window_.refreshRate();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency;
    if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
  }

  void updateSizes(World& world) {
    mapper_.setSizes(window_.windowSize(), window_.drawableSize());
    world.frontInput().setScreenSize(window_.drawableSize());
  }

  // Reads the frame just drawn, rows turned so the top comes first as PNG wants.
  void capture() {
    const glm::vec2 size = window_.drawableSize();
    captureSize_ = {static_cast<int>(size.x), static_cast<int>(size.y)};
    const auto rowBytes = static_cast<std::size_t>(captureSize_.x) * 4;
    std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(captureSize_.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, captureSize_.x, captureSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    pixels_.resize(raw.size());
    for (int y = 0; y < captureSize_.y; ++y)
      std::memcpy(&pixels_[static_cast<std::size_t>(captureSize_.y - 1 - y) * rowBytes],
                  &raw[static_cast<std::size_t>(y) * rowBytes], rowBytes);
    // The picture is opaque whatever alpha the frame buffer kept.
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  }

  RunOptions options_;
  WindowOptions bench_;
  SdlWindow window_;
  SdlInputMapper mapper_;
  std::unique_ptr<ScriptedInput> script_;
  gl::SceneRenderer* renderer_ = nullptr;
  Uint64 last_ = 0, lastPresent_ = 0;
  bool first_ = true;
  double dt_ = 1.0 / 60.0;
  double elapsed_ = 0.0;
  long long presented_ = 0;
  int sleepTimeout_ = std::numeric_limits<int>::min();  // nothing applied yet
  std::string cursorPicture_;
  glm::ivec2 cursorHotSpot_{0, 0};
  SDL_Cursor* cursor_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  glm::ivec2 captureSize_{0};
};

}  // namespace

std::unique_ptr<FrontEnd> makeWindowFrontEnd(const RunOptions& options, WindowOptions window) {
  return std::make_unique<WindowFrontEnd>(options, std::move(window));
}

}  // namespace engine

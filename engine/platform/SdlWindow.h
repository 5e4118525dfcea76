#pragma once
// The SDL window and its GL context, owned together: video starts with the first window and stops with it.
#include <string>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"

namespace engine {

class SdlWindow {
 public:
  /// Opens a resizable, HiDPI-aware window of `width` × `height` window units with a current GL
  /// context; throws WindowError (engine/platform/WindowFrontEnd.h) naming what failed.
  SdlWindow(const std::string& title, int width, int height);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  gl::ContextKind contextKind() const { return kind_; }
  glm::vec2 windowSize() const;
  /// Pixels of the frame buffer (larger than windowSize on HiDPI screens).
  glm::vec2 drawableSize() const;
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on);
  /// 0 off, otherwise on (SDL knows no "every second refresh").
  void setSwapInterval(int interval);
  /// Whether the driver syncs swaps to the display now; false when off or when it cannot.
  bool swapSynced() const { return swapSynced_; }
  /// Display refreshes per second (60 when the display does not say).
  int refreshRate() const;
  void swap() { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  gl::ContextKind kind_ = gl::ContextKind::Es30;
  bool fullscreen_ = false;
  int swapInterval_ = -100;
  bool swapSynced_ = false;
};

}  // namespace engine

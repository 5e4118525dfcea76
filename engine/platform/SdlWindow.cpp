/*
 * Opens an SDL window with a GL context, trying OpenGL ES 3.0 first and desktop OpenGL 3.3 core
 * second, and closes both with SDL's video again. Full screen and swap interval are remembered, so
 * repeating a setting on every frame costs nothing. The sizes and refresh rate are asked of SDL on
 * each call.
 */
#include "engine/platform/SdlWindow.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/platform/WindowFrontEnd.h"

namespace engine {

namespace {

// The attributes must be set before the window is created, as SDL chooses its pixel format from
// them. The reset clears what an earlier attempt asked for.
void requestContext(bool es) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, int width, int height) {
  // A touch is a touch and a click is a click: no synthetic events either way.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw WindowError(std::string("SDL video cannot start: ") + SDL_GetError());
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  std::string why;
  for (bool es : {true, false}) {
    requestContext(es);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
      why = SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      kind_ = es ? gl::ContextKind::Es30 : gl::ContextKind::Core33;
      break;
    }
    why = SDL_GetError();
    // Each attempt needs a new window, since this one was made for the other kind of context.
    // Clearing the pointer lets the check after the loop see the failure.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_ || !context_) {
    // The destructor does not run after a throw here, so video is stopped by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("no window with an OpenGL ES 3.0 or OpenGL 3.3 context: " + why);
  }
  SDL_GL_MakeCurrent(window_, context_);
  log::info(std::string("Window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

SdlWindow::~SdlWindow() {
  // Torn down in reverse order: the context needs its window, and both need SDL's video.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::vec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

glm::vec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::setFullscreen(bool on) {
  if (on == fullscreen_) return;
  // On failure the remembered state stays as it was, so fullscreen() goes on reporting the real
  // mode.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning(std::string("Full screen could not be switched: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
}

void SdlWindow::setSwapInterval(int interval) {
  if (interval == swapInterval_) return;
  // Stored before the attempt, so a driver that refuses is asked and logged once per change. The
  // initial -100 lets the first ordinary request through, even 0.
  swapInterval_ = interval;
  const bool ok = SDL_GL_SetSwapInterval(interval > 0 ? 1 : 0) == 0;
  swapSynced_ = ok && interval > 0;
  if (!ok) log::info(std::string("Vertical sync cannot be switched here: ") + SDL_GetError());
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL reports a rate of 0 when it is unknown, which falls through to 60 and keeps callers from
  // dividing by zero.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

}  // namespace engine

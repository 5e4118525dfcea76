#pragma once
// The window front end: an SDL window with an OpenGL ES 3.0 context (desktop GL 3.3 core when ES is not
// to be had), SDL input, SDL_mixer sound, the scene and interface drawn each frame.
#include <memory>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/platform/FrameTimings.h"

namespace engine {

/// No window could be opened (no display, no GL context): the message says why.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  /// Draw as fast as possible (vertical sync off) and record each frame's time into `timings`.
  bool benchmark = false;
  std::shared_ptr<FrameTimings> timings;
  /// Draw every mesh on its own instead of in instanced batches (to compare the two pictures).
  bool separateDraws = false;
};

/// Opens the window at once; throws WindowError when it cannot.
std::unique_ptr<FrontEnd> makeWindowFrontEnd(const RunOptions& options, WindowOptions window = {});

}  // namespace engine

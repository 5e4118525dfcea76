#pragma once
// Clips everything below it to its own rectangle, for drawing and for pointers (scrolling text areas).
#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine

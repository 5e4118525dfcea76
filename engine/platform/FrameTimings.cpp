/*
 * Sorts a copy of the recorded frame times to pick percentiles, and formats them with the draw
 * count.
 */
#include "engine/platform/FrameTimings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

double FrameTimings::percentile(double fraction) const {
  if (samples_.empty()) return 0.0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  // With 10 samples, 0.95 gives ceil(9.5) = 10, so index 9; fraction 0 is lifted to rank 1.
  const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size()));
  const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameTimings::summary() const {
  char line[128];
  std::snprintf(line, sizeof line, "frame_ms: median=%.3f p95=%.3f\ndraw_calls: %d", percentile(0.5), percentile(0.95),
                drawCalls_);
  return line;
}

}  // namespace engine

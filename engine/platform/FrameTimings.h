#pragma once
// Real time each shown frame took, for the frame benchmark.
#include <string>
#include <vector>

namespace engine {

class FrameTimings {
 public:
  void add(double milliseconds) { samples_.push_back(milliseconds); }
  std::size_t count() const { return samples_.size(); }
  /// The value below which `fraction` (0..1) of the samples lie (nearest rank); 0 without samples.
  double percentile(double fraction) const;
  /// "frame_ms: median=<x> p95=<y>", then "draw_calls: <n>" (of the last frame)
  std::string summary() const;
  void setDrawCalls(int n) { drawCalls_ = n; }

 private:
  std::vector<double> samples_;
  int drawCalls_ = 0;
};

}  // namespace engine

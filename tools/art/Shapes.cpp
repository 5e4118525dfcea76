/*
 * Builds shapes as closures that return a signed distance for a point, negative inside. Parameters
 * and operands are captured by value, so a result can outlive whatever it was made from, and
 * evaluating a combined shape calls its parts in turn. Combining by min and max keeps the sign
 * right, but the result is not always the exact distance.
 */
#include "Shapes.h"

#include <algorithm>

namespace art {

Sdf circle(V2 c, float r) {
  return [=](V2 p) { return len(p - c) - r; };
}

Sdf box(V2 c, V2 half, float round, float angle) {
  return [=](V2 p) {
    V2 q = rot(p - c, -angle);
    q = V2(std::abs(q.x) - half.x + round, std::abs(q.y) - half.y + round);
    const V2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return len(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
  };
}

Sdf segment(V2 a, V2 b, float r) {
  return [=](V2 p) {
    const V2 pa = p - a, ba = b - a;
    const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f));
    return len(pa - ba * h) - r;
  };
}

Sdf polygon(std::vector<V2> v) {
  // Tracks the squared distance to the nearest edge and flips the sign at each edge crossed by a
  // horizontal ray from p, so an odd count means inside. It needs at least one point.
  return [v = std::move(v)](V2 p) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const V2 e = v[j] - v[i], w = p - v[i];
      const V2 b = w - e * clamp01(dot(w, e) / std::max(dot(e, e), 1e-9f));
      d = std::min(d, dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf star(V2 c, float outer, float inner, int n, float angle) {
  std::vector<V2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    const float a = angle + kPi * i / n;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + V2(std::sin(a) * r, -std::cos(a) * r));
  }
  return polygon(pts);
}

Sdf regular(V2 c, float r, int sides, float angle) {
  std::vector<V2> pts;
  for (int i = 0; i < sides; ++i) {
    const float a = angle + 2 * kPi * i / sides;
    pts.push_back(c + V2(std::sin(a) * r, -std::cos(a) * r));
  }
  return polygon(pts);
}

Sdf ring(V2 c, float r, float w) {
  return [=](V2 p) { return std::abs(len(p - c) - r) - w; };
}

Sdf sector(V2 c, float from, float to) {
  return [=](V2 p) {
    const V2 d = p - c;
    float a = std::atan2(d.x, -d.y);
    // atan2 gives -pi to pi, so angles below `from` go up a turn. With the range 0.2 pi to 0.95
    // pi, -0.9 pi becomes 1.1 pi, 0.15 pi past the end.
    if (a < from) a += 2 * kPi;
    const float mid = (from + to) / 2, half = (to - from) / 2;
    float off = std::abs(a - mid);
    if (off > kPi) off = 2 * kPi - off;
    // Multiplying by the radius turns an angle into an arc length in pixels.
    return (off - half) * std::max(len(d), 1.0f);
  };
}

Sdf unite(Sdf a, Sdf b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf unite(std::vector<Sdf> parts) {
  return [parts = std::move(parts)](V2 p) {
    float d = 1e9f;
    for (const auto& s : parts) d = std::min(d, s(p));
    return d;
  };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}
Sdf subtract(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf grow(Sdf a, float k) {
  return [=](V2 p) { return a(p) - k; };
}
Sdf outline(Sdf a, float w) {
  return [=](V2 p) { return std::abs(a(p)) - w; };
}
Sdf moved(Sdf a, V2 o) {
  return [=](V2 p) { return a(p - o); };
}
Sdf turned(Sdf a, V2 c, float angle) {
  return [=](V2 p) { return a(c + rot(p - c, -angle)); };
}
Sdf framed(Sdf a, V2 origin, float angle, float scale) {
  // Dividing the point shrinks the distances too; multiplying by scale restores pixels.
  return [=](V2 p) { return a(rot(p - origin, -angle) / scale) * scale; };
}

// Treats depth inside the edge as height, rising from 0 to 1 over `width`, and measures its slope
// by central differences. On a left edge the slope is 1 / width in x, so facing is 0.6 and the
// result 0.8.
float bevel(const Sdf& shape, V2 p, float width, V2 light) {
  auto h = [&](V2 q) { return clamp01(-shape(q) / width); };
  const float e = 0.75f;
  const float dx = (h(p + V2(e, 0)) - h(p - V2(e, 0))) / (2 * e);
  const float dy = (h(p + V2(0, e)) - h(p - V2(0, e))) / (2 * e);
  // The slope faces away from the edge; a slope facing the light is bright.
  const float facing = -(dx * light.x + dy * light.y) * width;
  return clamp01(0.5f + 0.5f * std::max(-1.0f, std::min(1.0f, facing)));
}

}  // namespace art

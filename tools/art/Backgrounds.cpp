// Battlefield backgrounds, one per campaign, seen from straight above: campaign One on green farmland,
// campaign Two in the desert. The middle, where the bases stand, is kept calm; tracks, woods, rocks and
// craters fill the rest. 1024 × 768, no alpha.
#include <vector>

#include "Art.h"
#include "Noise.h"

namespace art {

namespace {

// Builds each battlefield as a stack of layers on one canvas, so the order of the calls decides
// what covers what: ground colour first, then large features and tracks, then trees or rocks, and
// craters last. Shapes are distance functions, negative inside, and paints are functions of the
// pixel position. Scattered items take place, size and shape from hashes of their loop index with
// fixed seeds, so changing a seed or a loop moves them. `edginess` thins out woods, rocks and
// scrub toward the middle. In these coordinates y grows downward.
constexpr int kW = 1024, kH = 768;

// Paints only within `r` pixels of `at`: small shapes on a big picture.
void fillNear(Canvas& c, const Sdf& s, const Paint& p, V2 at, float r, float soft = 1.0f) {
  // The casts cut off fractions, so the far sides get one pixel more: at x 100.4 with r 10 the box
  // runs from 90 to 111. `r` must also cover the soft edge, or the shape is cut off square.
  const Box box{static_cast<int>(at.x - r), static_cast<int>(at.y - r), static_cast<int>(at.x + r) + 1,
                static_cast<int>(at.y + r) + 1};
  c.fill(s, p, soft, &box);
}

// How far a point is from the middle of the map: 0 in the middle, about 1 at the edges.
float edginess(V2 p) {
  const V2 d((p.x - kW / 2.0f) / (kW / 2.0f), (p.y - kH / 2.0f) / (kH / 2.0f));
  // Subtracting 0.25 keeps a whole area around the centre at exactly 0. The middle of the right
  // edge gives 0.9 * 1.1 - 0.25 = 0.74, the middle of the top edge 0.85, and a corner is clamped
  // to 1.
  return clamp01(len(V2(d.x * 0.9f, d.y)) * 1.1f - 0.25f);
}

// A winding track through the given points.
Sdf track(const std::vector<V2>& pts, float width) {
  std::vector<Sdf> parts;
  // Comparing `i + 1` with the size, rather than `i` with size - 1, keeps an empty list from
  // wrapping round to a huge unsigned count.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) parts.push_back(segment(pts[i], pts[i + 1], width));
  return unite(parts);
}

// Returns steps + 1 points from `a` to `b`, pushed sideways by noise. `steps` must be at least 1,
// since it is a divisor.
std::vector<V2> wiggle(V2 a, V2 b, int steps, float amount, std::uint32_t seed) {
  std::vector<V2> pts;
  const V2 d = b - a;
  // Unit vector across the line. The floor of 1 avoids dividing by zero when both ends coincide.
  const V2 n = V2(-d.y, d.x) / std::max(len(d), 1.0f);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    // The sine is 0 at both ends, so the path starts at `a` and ends at `b`, and swings widest
    // halfway. There, noise of 0.8 with an amount of 90 shifts the point by 0.3 * 90 = 27 pixels.
    const float off = (fbm(V2(t * 3.0f, seed * 0.7f), 3, seed) - 0.5f) * amount * std::sin(t * kPi);
    pts.push_back(a + d * t + n * off);
  }
  return pts;
}

void drawTrack(Canvas& c, const std::vector<V2>& pts, Rgba dirt, Rgba rut) {
  auto road = track(pts, 9);
  // The wide, faint verge goes down first, so the road and then the ruts stay visible on top of
  // it.
  c.fill(grow(road, 4), dirt.withAlpha(0.35f), 6);
  c.fill(road, [&](V2 p) { return tone(dirt, (fbm(p / 6.0f, 3, 77) - 0.5f) * 0.25f).withAlpha(0.75f); }, 3);
  // Two wheel ruts along the middle.
  std::vector<V2> left, right;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // Inner points take their direction from both neighbours, which keeps the ruts even through
    // bends. The first and last point stand in for their missing neighbour.
    const V2 a = pts[i == 0 ? 0 : i - 1], b = pts[i + 1 < pts.size() ? i + 1 : i];
    const V2 d = b - a;
    const V2 n = V2(-d.y, d.x) / std::max(len(d), 1.0f);
    left.push_back(pts[i] + n * 4.5f);
    right.push_back(pts[i] - n * 4.5f);
  }
  c.fill(track(left, 1.3f), rut.withAlpha(0.45f), 1.5f);
  c.fill(track(right, 1.3f), rut.withAlpha(0.45f), 1.5f);
}

void crater(Canvas& c, V2 at, float r, Rgba ground) {
  // Scorched earth thrown out around the hole, uneven.
  fillNear(c, circle(at, r * 2.2f), [&](V2 p) {
    // Distance as a share of the scorched radius, shifted by noise to fray the edge. With neutral
    // noise the alpha is 0.5 at the centre, 0.25 halfway out and 0 at the rim.
    const float k = len(p - at) / (r * 2.2f) + (fbm(p / (r * 0.5f), 3, 5) - 0.5f) * 0.5f;
    return hex("#241c12").withAlpha(0.5f * clamp01(1 - k));
  }, at, r * 2.4f, 3);
  // The hole: its upper-left wall in shade, the lower-right wall catching the light.
  auto hole = circle(at, r);
  fillNear(c, hole, [&](V2 p) {
    const V2 d = (p - at) / r;
    // The floor stays flat up to 0.3 of the radius, and the shading grows from there to the rim.
    const float wall = smooth(0.3f, 1.0f, len(d));
    // The direction (0.6, 0.8) points to the lower right. On the rim there `lit` clamps to 1 and
    // the tone rises by 0.65 * 0.9 = 0.585; opposite, it clamps to 0 and the tone falls by 0.315.
    const float lit = clamp01(0.5f + (d.x * 0.6f + d.y * 0.8f) * 0.7f);
    return tone(tone(ground, -0.55f), wall * (lit - 0.35f) * 0.9f + (fbm(p / 3.0f, 2, 6) - 0.5f) * 0.15f);
  }, at, r + 2, 1.5f);
}

void tree(Canvas& c, V2 at, float r, std::uint32_t seed, Rgba leaf) {
  auto crown = [=](V2 p) {
    const V2 d = p - at;
    const float a = std::atan2(d.y, d.x);
    // The radius varies between 0.82 and 1.02 of `r`. The factors 5 and 11 must be whole numbers,
    // or the outline would break where the angle jumps from pi to -pi.
    return len(d) - r * (0.92f + 0.06f * std::sin(a * 5 + seed) + 0.04f * std::sin(a * 11 + seed * 2));
  };
  // The shadow falls to the lower right and is painted before the crown, which then covers most of
  // it.
  fillNear(c, moved(crown, V2(r * 0.5f, r * 0.65f)), solid(Rgba(0.05f, 0.08f, 0.03f, 0.45f)), at + V2(r * 0.5f, r * 0.65f), r * 1.5f, 3);
  fillNear(c, crown, [&](V2 p) {
    const float n = fbm(p / (r * 0.35f), 3, seed);
    return tone(leaf, (bevel(crown, p, r * 0.8f) - 0.5f) * 0.9f + (n - 0.5f) * 0.35f);
  }, at, r * 1.3f);
}

void field(Canvas& c, V2 at, V2 half, float angle, Rgba colour, std::uint32_t seed) {
  auto plot = box(at, half, 6, angle);
  // Half the diagonal plus a margin, which holds the plot at any angle: for a half size of 54 by
  // 40 it is about 71.
  const float r = len(half) + 4;
  fillNear(c, plot, [&](V2 p) {
    // Turns the pixel back into the plot's own axes, so the furrows follow the plot's tilt. They
    // repeat about every 7 pixels (2 pi / 0.9).
    const V2 q = rot(p - at, -angle);
    const float furrow = 0.5f + 0.5f * std::sin(q.x * 0.9f);
    return tone(colour, (furrow - 0.5f) * 0.18f + (fbm(p / 30.0f, 3, seed) - 0.5f) * 0.25f).withAlpha(0.85f);
  }, at, r, 2);
  fillNear(c, outline(plot, 1.5f), solid(hex("#3d4a22", 0.5f)), at, r + 3, 1.5f);
}

Canvas campaignOne() {
  Canvas c(kW, kH);
  const Rgba grassA = hex("#5f8a3a"), grassB = hex("#7a9a44"), dry = hex("#9c9a52");
  c.wash([&](V2 p) {
    const float n = fbm(p / 180.0f, 5, 1), m = fbm(p / 40.0f, 4, 2), fine = valueNoise(p / 2.5f, 3);
    Rgba col = mix(grassA, grassB, smooth(0.3f, 0.7f, n));
    col = mix(col, dry, smooth(0.62f, 0.8f, fbm(p / 260.0f, 4, 9)) * 0.6f);
    return tone(col, (m - 0.5f) * 0.22f + (fine - 0.5f) * 0.06f);
  });
  // Farm plots toward the corners.
  const Rgba crops[] = {hex("#a8a04c"), hex("#6f8f36"), hex("#8c6e3e"), hex("#b4ad5a")};
  std::uint32_t seed = 40;
  for (V2 corner : {V2(130, 110), V2(900, 120), V2(120, 660), V2(905, 650)})
    for (int i = 0; i < 4; ++i) {
      // Sets four plots in a 2 by 2 block: i = 0 goes to (-62, -48), 1 to (62, -48), 2 to (-62,
      // 48) and 3 to (62, 48), each then shifted by a hash.
      const V2 at = corner + V2((i % 2 ? 1 : -1) * 62.0f, (i / 2 ? 1 : -1) * 48.0f) + V2(hash2(i, 1, seed) * 20, hash2(i, 2, seed) * 20);
      field(c, at, V2(54, 40), 0.12f * (corner.x > 500 ? 1 : -1), crops[(i + seed) % 4], seed);
      ++seed;
    }
  // A stream across the bottom left.
  auto stream = track(wiggle(V2(-20, 520), V2(420, 790), 24, 120, 8), 7);
  c.fill(grow(stream, 6), hex("#4a6a34", 0.6f), 6);
  c.fill(stream, [&](V2 p) { return tone(hex("#3f7ea0"), (fbm(p / 8.0f, 3, 4) - 0.5f) * 0.3f); }, 2);
  // Old tracks between the corners.
  const Rgba dirt = hex("#9a8458"), rut = hex("#5c4a30");
  drawTrack(c, wiggle(V2(-20, 180), V2(1044, 250), 40, 90, 3), dirt, rut);
  drawTrack(c, wiggle(V2(300, -20), V2(240, 788), 40, 110, 5), dirt, rut);
  drawTrack(c, wiggle(V2(760, -20), V2(840, 788), 40, 100, 6), dirt, rut);
  // Woods: clusters of trees where the map is away from the middle.
  const Rgba leaves[] = {hex("#3e6a2a"), hex("#4b7a30"), hex("#35602a")};
  for (int i = 0; i < 900; ++i) {
    const V2 at(hash2(i, 11, 1) * kW, hash2(i, 12, 1) * kH);
    const float wood = fbm(at / 150.0f, 3, 21);
    // The noise gathers trees into groves, and the hash thins them by place: an edginess of 0.5
    // keeps about 70 % of the candidates in a grove, and from about 0.72 on all of them stay.
    if (wood < 0.56f || hash2(i, 13, 1) > edginess(at) * 1.4f) continue;
    tree(c, at, 7 + 7 * hash2(i, 14, 1), i, leaves[i % 3]);
  }
  for (int i = 0; i < 14; ++i) {
    const V2 at(hash2(i, 21, 2) * kW, hash2(i, 22, 2) * kH);
    crater(c, at, 8 + 10 * hash2(i, 23, 2), hex("#6d7a3e"));
  }
  return c;
}

Canvas campaignTwo() {
  Canvas c(kW, kH);
  const Rgba sand = hex("#d8b878"), sandDark = hex("#b8925a"), pale = hex("#e8d2a0");
  c.wash([&](V2 p) {
    const float n = fbm(p / 220.0f, 5, 31);
    const V2 q = rot(p, 0.5f);
    // The noise shifts the phase of the sine, which bends the otherwise straight ridges. Without
    // it they would repeat every 138 pixels or so (2 pi * 22).
    const float dunes = std::sin(q.x / 22.0f + fbm(p / 90.0f, 3, 32) * 9.0f);
    Rgba col = mix(sandDark, sand, smooth(0.25f, 0.7f, n));
    col = mix(col, pale, smooth(0.65f, 0.85f, fbm(p / 120.0f, 4, 33)) * 0.7f);
    return tone(col, dunes * 0.05f + (fbm(p / 30.0f, 3, 34) - 0.5f) * 0.18f + (valueNoise(p / 2.0f, 35) - 0.5f) * 0.07f);
  });
  // A dry river bed across the top right.
  auto wadi = track(wiggle(V2(520, -20), V2(1044, 430), 30, 140, 12), 16);
  c.fill(grow(wadi, 10), hex("#a88450", 0.45f), 10);
  c.fill(wadi, [&](V2 p) {
    // Only noise within 0.03 of its midpoint is darkened, which leaves thin lines along that
    // contour: 0.52 is crack, 0.6 is plain bed.
    const float cracks = std::abs(fbm(p / 9.0f, 3, 13) - 0.5f) < 0.03f ? -0.25f : 0.0f;
    return tone(hex("#c9a870"), cracks + (fbm(p / 20.0f, 3, 14) - 0.5f) * 0.2f);
  }, 4);
  const Rgba dirt = hex("#a27e4e"), rut = hex("#6a4e2c");
  drawTrack(c, wiggle(V2(-20, 600), V2(1044, 520), 40, 90, 41), dirt, rut);
  drawTrack(c, wiggle(V2(180, -20), V2(420, 788), 40, 120, 42), dirt, rut);
  // Rock outcrops and scrub away from the middle.
  for (int i = 0; i < 70; ++i) {
    const V2 at(hash2(i, 51, 3) * kW, hash2(i, 52, 3) * kH);
    if (hash2(i, 53, 3) > edginess(at) * 1.3f) continue;
    const float r = 10 + 22 * hash2(i, 54, 3);
    std::vector<V2> pts;
    for (int k = 0; k < 8; ++k) {
      // The angle shifts by at most 0.35 of a step, so the corners stay in order around the centre
      // and the outline does not cross itself.
      const float a = 2 * kPi * (k + 0.35f * hash2(k, i, 4)) / 8;
      const float rr = r * (0.6f + 0.45f * hash2(k, i, 5));
      pts.push_back(at + V2(std::sin(a) * rr, -std::cos(a) * rr * 0.8f));
    }
    auto rock = polygon(pts);
    fillNear(c, moved(rock, V2(r * 0.35f, r * 0.45f)), solid(Rgba(0.25f, 0.15f, 0.05f, 0.4f)), at + V2(r * 0.35f, r * 0.45f), r * 1.6f, 4);
    const Rgba stone = mix(hex("#8a6c4a"), hex("#a8896a"), hash2(i, 55, 3));
    fillNear(c, rock, [&](V2 p) { return tone(stone, (bevel(rock, p, r * 0.5f) - 0.5f) * 1.1f + (fbm(p / 5.0f, 3, i) - 0.5f) * 0.25f); }, at, r * 1.4f);
  }
  for (int i = 0; i < 500; ++i) {
    const V2 at(hash2(i, 61, 6) * kW, hash2(i, 62, 6) * kH);
    // The same two filters as for the woods, with tiny radii of 2.5 to 6 pixels, turn `tree` into
    // scrub.
    if (fbm(at / 120.0f, 3, 63) < 0.55f || hash2(i, 64, 6) > edginess(at) * 1.5f) continue;
    tree(c, at, 2.5f + 3.5f * hash2(i, 65, 6), i + 7, hex("#7a7a3a"));
  }
  for (int i = 0; i < 16; ++i) {
    const V2 at(hash2(i, 71, 7) * kW, hash2(i, 72, 7) * kH);
    crater(c, at, 8 + 12 * hash2(i, 73, 7), hex("#c8a468"));
  }
  return c;
}

}  // namespace

// Each canvas is a temporary, so the first picture is released before the second is drawn.
void writeBackgrounds(const std::string& dir) {
  campaignOne().savePng(dir + "/battlefield_campaign_one.png", false);
  campaignTwo().savePng(dir + "/battlefield_campaign_two.png", false);
}

}  // namespace art

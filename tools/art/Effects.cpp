// Battlefield effects: selection ring, backup-wave marker, siren overlay, smoke, trails, capture burst,
// debris, clouds and scan lines. Pictures meant to be tinted by their material are near white.
#include <cstdio>

#include "Art.h"
#include "Noise.h"

namespace art {

namespace {

const Rgba kWhite(1, 1, 1, 1);

Canvas selectionRing() {
  Canvas c(256, 256);
  const V2 o(128, 128);
  c.fill(ring(o, 108, 10), Rgba(0.75f, 1, 0.85f, 0.35f), 14.0f);
  c.fill(ring(o, 108, 4.5f), kWhite);
  // Four brackets that turn with the ring.
  for (int i = 0; i < 4; ++i) {
    // The brackets sit on the diagonals, and each spans 0.6 radians, about 34 degrees.
    const float a = kPi / 4 + i * kPi / 2;
    auto arc = intersect(ring(o, 120, 4.5f), sector(o, a - 0.3f, a + 0.3f));
    c.fill(arc, kWhite);
  }
  // Stepping by two paints 12 dashes of 15 degrees with equal gaps between them.
  for (int i = 0; i < 24; i += 2)
    c.fill(intersect(ring(o, 94, 2.0f), sector(o, 2 * kPi * i / 24, 2 * kPi * (i + 1) / 24)), kWhite.withAlpha(0.8f));
  return c;
}

Canvas waveMarker() {
  Canvas c(256, 256);
  const V2 o(128, 128);
  const Rgba red = hex("#ff3a24"), amber = hex("#ffc640");
  // The tint is clear up to 40 pixels from the centre and climbs to alpha 0.28 at 120; halfway, at
  // 80, it is 0.14.
  c.fill(circle(o, 120), [&](V2 p) { return red.withAlpha(0.28f * smooth(40, 120, len(p - o))); });
  c.fill(ring(o, 112, 5), red);
  c.fill(ring(o, 78, 3), red.withAlpha(0.9f));
  c.fill(ring(o, 44, 2.5f), amber);
  for (int i = 0; i < 4; ++i) {
    const float a = i * kPi / 2;
    // At scale 1 the framed coordinates are pixels from the centre, so this bar is turned about o
    // in quarter turns.
    c.fill(framed(box(V2(0, -95), V2(3, 15)), o, a, 1), red);
    // Chevrons pointing at the centre: the wave flies here.
    auto chevron = polygon({V2(-16, -70), V2(0, -56), V2(16, -70), V2(16, -62), V2(0, -48), V2(-16, -62)});
    // The extra eighth of a turn puts the chevrons between the bars.
    c.fill(framed(chevron, o, a + kPi / 4, 1), amber);
  }
  c.fill(circle(o, 7), amber);
  c.fill(outline(circle(o, 7), 1.2f), red);
  return c;
}

Canvas sirenOverlay() {
  Canvas c(512, 288);
  const Rgba red = hex("#ff1e10");
  const V2 mid(256, 144);
  // A red glow at the screen's edges, clear in the middle.
  c.wash([&](V2 p) {
    // Each axis is divided by its own half size, so the screen's edges lie at -1 and 1 whatever
    // the aspect ratio.
    const V2 d((p.x - mid.x) / 256, (p.y - mid.y) / 144);
    // Averaging a square distance and a round one makes the glow follow the edges yet peak in the
    // corners. The middle of a side measures 1.0 and a corner about 1.21, past the upper limit of
    // 1.12.
    const float edge = smooth(0.62f, 1.12f, std::max(std::abs(d.x), std::abs(d.y)) * 0.5f + len(d) * 0.5f);
    // Squaring keeps the glow near the edges; the added 0.04 leaves a faint tint at the centre.
    return red.withAlpha(edge * edge * 0.95f + 0.04f);
  });
  // Hazard stripes along the top and bottom.
  for (float y : {0.0f, 264.0f}) {
    // The second band starts at 264 and is 24 high, ending exactly at the canvas height of 288.
    Box band{0, static_cast<int>(y), 512, static_cast<int>(y) + 24};
    // A constant distance of -1 counts as inside at every point, so the box alone shapes the band.
    c.fill([](V2) { return -1.0f; }, hex("#1a0800", 0.85f), 1, &band);
    // The pattern repeats every 40 units of x + y, which makes it diagonal, and is yellow while
    // the remainder lies between 11 and 29. The 1000 is 25 whole periods, so it does not shift the
    // stripes.
    c.fill([&](V2 p) { return std::abs(std::fmod(p.x + p.y + 1000, 40.0f) - 20) - 9; }, hex("#ffcc1a"), 1, &band);
  }
  // A warning triangle in the middle.
  auto tri = regular(mid + V2(0, 8), 70, 3);
  c.fill(outline(tri, 6), red.withAlpha(0.9f));
  c.fill(box(mid + V2(0, 0), V2(6, 22), 3), red.withAlpha(0.9f));
  c.fill(circle(mid + V2(0, 38), 7), red.withAlpha(0.9f));
  return c;
}

// grow scales the radius and fade the opacity. The noise depends on position, size and seed but
// not on grow, so sheet frames with equal size and seed share one texture while the puff swells.
Canvas smokePuff(int size, std::uint32_t seed, float grow, float fade) {
  Canvas c(size, size);
  const V2 o(size / 2.0f, size / 2.0f);
  const float r = size * 0.36f * grow;
  c.wash([&](V2 p) {
    const V2 d = (p - o) / r;
    const float n = fbm(p / (size * 0.18f) + V2(seed * 3.1f, seed * 1.7f), 5, seed);
    // Noise moves the distance before the threshold, which makes the outline ragged instead of
    // round.
    const float body = 1 - smooth(0.35f, 1.05f, len(d) + (n - 0.5f) * 0.7f);
    const float shade = 0.72f + 0.28f * clamp01(0.5f - d.x * 0.3f - d.y * 0.5f + (n - 0.5f));
    return Rgba(shade, shade, shade * 1.01f, body * fade);
  });
  return c;
}

Canvas smokeSheet() {
  Canvas c(512, 256);
  for (int i = 0; i < 8; ++i) {
    const float t = i / 7.0f;
    // Radius factor runs from 0.55 to 1.05 and opacity from 1 to 0.1, so the last frame is still
    // faintly visible. Frames fill the top row first.
    c.draw(smokePuff(128, 5, 0.55f + 0.5f * t, 1 - t * t * 0.9f), (i % 4) * 128, (i / 4) * 128);
  }
  return c;
}

Canvas trail() {
  Canvas c(64, 256);
  // Bright at the head (top), thinning and fading toward the tail.
  c.wash([&](V2 p) {
    const float t = p.y / 256;
    const float width = mix(13, 3, t);
    const float across = std::abs(p.x - 32) / width;
    // Three factors multiply: the fall-off across the streak, the fade toward the tail, and a
    // short rise over the first 15 or so pixels that keeps the top from ending in a hard cut.
    const float a = (1 - smooth(0.2f, 1.0f, across)) * (1 - smooth(0.05f, 1.0f, t)) * smooth(0.0f, 0.06f, t);
    return Rgba(1, 1, 1, a);
  });
  return c;
}

// Draws one moment of the burst, with t from 0 to 1. Shapes are laid from back to front: ring,
// rays, fireball, sparks. The hashes depend on index and seed but not on t, so rays and sparks
// keep their directions from frame to frame.
void burstFrame(Canvas& c, V2 o, float scale, float t, std::uint32_t seed) {
  const Rgba hot = hex("#fffbe6"), fire = hex("#ffb42a"), deep = hex("#e8400c"), soot = hex("#3a3430");
  const float fade = 1 - smooth(0.45f, 1.0f, t);
  // Shock ring.
  const float rr = scale * (0.3f + 0.65f * t);
  c.fill(ring(o, rr, scale * (0.06f * (1 - t) + 0.01f)), hot.withAlpha(0.85f * fade), scale * 0.04f);
  // Rays: thin wedges that shoot out and thin away.
  for (int i = 0; i < 10; ++i) {
    // The second argument of hash2 differs for each property, so a ray's angle and its length vary
    // independently.
    const float a = 2 * kPi * (i + 0.4f * hash2(i, 1, seed)) / 10;
    const float l = scale * (0.55f + 0.4f * hash2(i, 2, seed)) * (0.5f + 0.5f * t);
    const float w = scale * 0.07f * (1 - 0.7f * t);
    // The wedge's base lies 0.12 of the scale from the centre and its tip at distance l.
    auto wedge = framed(polygon({V2(-w, -scale * 0.12f), V2(w, -scale * 0.12f), V2(0, -l)}), o, a, 1);
    c.fill(wedge, fire.withAlpha(0.9f * fade), 1.5f);
  }
  // Fireball: a noisy ball that grows, reddens and turns to smoke.
  const float core = scale * (0.28f + 0.22f * t);
  // The circle is wider than the ball because noise can push the edge outward: at 1.3 times core
  // with n = 0, k is 1.3 - 0.3 = 1, just where the alpha below reaches zero.
  c.fill(circle(o, core * 1.3f), [&](V2 p) {
    const float n = fbm(p / (scale * 0.12f), 4, seed);
    const float k = len(p - o) / core + (n - 0.5f) * 0.6f;
    // Adding t to k moves the hotter colours inward as time passes. At the centre the colour
    // starts as hot and has fully become fire once t * 0.6 reaches 0.5.
    Rgba col = mix(hot, fire, smooth(0.0f, 0.5f, k + t * 0.6f));
    col = mix(col, deep, smooth(0.4f, 1.0f, k + t * 0.5f));
    col = mix(col, soot, smooth(0.5f, 1.0f, t) * smooth(0.3f, 0.9f, k + 0.3f));
    return col.withAlpha((1 - smooth(0.75f, 1.0f, k)) * (1 - smooth(0.6f, 1.0f, t)));
  });
  // Sparks.
  for (int i = 0; i < 18; ++i) {
    const float a = 2 * kPi * hash2(i, 3, seed);
    const float d = scale * (0.25f + 0.7f * t) * (0.6f + 0.5f * hash2(i, 4, seed));
    c.fill(circle(o + V2(std::sin(a), -std::cos(a)) * d, scale * 0.02f + 1), hot.withAlpha(fade));
  }
}

Canvas captureBurst() {
  Canvas c(256, 256);
  burstFrame(c, V2(128, 128), 118, 0.3f, 9);
  return c;
}

Canvas captureBurstSheet() {
  Canvas c(1024, 512);
  // Frames go straight onto the sheet with no clipping to their cells, so the scale has to keep
  // them inside: the ring ends at 118 * 0.95, about 112 of the 128 pixels available. At t = 1
  // every fade is zero, which leaves the last cell empty.
  for (int i = 0; i < 8; ++i) burstFrame(c, V2((i % 4) * 256 + 128.0f, (i / 4) * 256 + 128.0f), 118, i / 7.0f, 9);
  return c;
}

// Builds an irregular seven-sided stone. Each corner gets its own slot of a seventh of a turn, and
// the jitter factor of 0.3 is small against that slot, so the corners keep their order around the
// outline.
Sdf chunk(V2 o, float r, std::uint32_t seed) {
  std::vector<V2> pts;
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * (i + 0.3f * hash2(i, 7, seed)) / n;
    const float k = r * (0.6f + 0.4f * hash2(i, 8, seed));
    pts.push_back(o + V2(std::sin(a) * k, -std::cos(a) * k));
  }
  return polygon(pts);
}

Canvas debris() {
  Canvas c(128, 128);
  const struct {
    V2 at;
    float r;
    const char* colour;
  } bits[] = {{{64, 60}, 30, "#8b8177"}, {{28, 30}, 12, "#6d665e"}, {{98, 34}, 14, "#a39684"},
              {{30, 98}, 11, "#5d5853"}, {{100, 98}, 16, "#7c7268"}, {{66, 108}, 8, "#9a8f80"}};
  std::uint32_t seed = 3;
  for (const auto& b : bits) {
    // The seed advances with each bit, so the six outlines differ but are the same on every run.
    auto s = chunk(b.at, b.r, seed++);
    c.fill(moved(s, V2(2, 3)), Rgba(0, 0, 0, 0.5f), 3);
    const Rgba col = hex(b.colour);
    // The bevel width follows the size: 10.5 pixels for the radius of 30, 2.8 for the radius of 8.
    c.fill(s, [&](V2 p) { return tone(col, (bevel(s, p, b.r * 0.35f) - 0.5f) * 0.9f); });
    c.fill(outline(s, 0.7f), hex("#2a2622"));
  }
  return c;
}

Canvas cloud(std::uint32_t seed) {
  Canvas c(512, 256);
  c.wash([&](V2 p) {
    // The half axes of 230 and 100 are smaller than the half canvas of 256 by 128, which leaves a
    // margin around the cloud.
    const V2 d((p.x - 256) / 230, (p.y - 128) / 100);
    const float n = fbm(p / 60.0f + V2(seed * 1.3f, 0), 5, seed);
    // A few lobes side by side make the cloud long and lumpy.
    float lobes = 9;
    const float xs[] = {-0.58f, -0.3f, 0.0f, 0.3f, 0.56f}, rs[] = {0.26f, 0.4f, 0.5f, 0.38f, 0.25f};
    for (int i = 0; i < 5; ++i) {
      // The last term lifts larger lobes further, since y points down.
      const V2 at(xs[i] + (hash2(i, 3, seed) - 0.5f) * 0.12f, (hash2(i, 1, seed) - 0.5f) * 0.5f - rs[i] * 0.4f);
      const float r = rs[i] * (0.85f + 0.3f * hash2(i, 2, seed));
      // The minimum joins the lobes into one shape. The 1.9 offsets the unequal axes: r = 0.5 is
      // 115 pixels wide from its centre and 95 high.
      lobes = std::min(lobes, len(V2((d.x - at.x) / r, (d.y - at.y) / (r * 1.9f))));
    }
    // The second factor is zero from len(d) = 1 outward, so the cloud ends before the canvas does
    // whatever the noise gives.
    const float body = (1 - smooth(0.5f, 1.0f, lobes + (0.55f - n) * 0.8f)) * (1 - smooth(0.85f, 1.0f, len(d)));
    // Lit from above: the underside (toward +y in the picture) greys.
    const float shade = mix(1.0f, 0.72f, smooth(-0.6f, 0.9f, d.y + (n - 0.5f) * 0.8f));
    return Rgba(shade, shade, std::min(1.0f, shade * 1.03f), body * 0.92f);
  });
  return c;
}

Canvas scanLine(bool trailAbove) {
  Canvas c(1024, 64);
  const Rgba glow = hex("#7dffb8");
  c.wash([&](V2 p) {
    // With a trail the line sits at 56 of 64 rows, leaving most of the height for the glow above
    // it; otherwise it is centred.
    const float y = p.y - (trailAbove ? 56 : 32);
    const float core = std::exp(-y * y / 3.0f);
    float halo = std::exp(-y * y / 60.0f) * 0.5f;
    // This decays far more slowly than the halo: 14 pixels above the line it still gives about
    // 0.17, where the halo has dropped to about 0.02.
    if (trailAbove && y < 0) halo = std::max(halo, std::exp(y / 14.0f) * 0.45f);
    // Both ends fade over 120 pixels.
    const float ends = smooth(0, 120, p.x) * smooth(0, 120, 1024 - p.x);
    const Rgba col = mix(glow, Rgba(1, 1, 1, 1), core);
    return col.withAlpha(clamp01(core + halo) * ends);
  });
  return c;
}

}  // namespace

// savePng throws when it cannot open a file, so the first such failure leaves the later pictures
// unwritten; dir has to exist beforehand.
void writeEffects(const std::string& dir) {
  selectionRing().savePng(dir + "/selection_ring.png");
  waveMarker().savePng(dir + "/wave_marker_ring.png");
  sirenOverlay().savePng(dir + "/siren_overlay.png");
  smokePuff(128, 5, 1, 1).savePng(dir + "/smoke.png");
  smokeSheet().savePng(dir + "/smoke_sheet_4x2.png");
  trail().savePng(dir + "/trail.png");
  captureBurst().savePng(dir + "/capture_burst.png");
  captureBurstSheet().savePng(dir + "/capture_burst_sheet_4x2.png");
  debris().savePng(dir + "/debris.png");
  cloud(21).savePng(dir + "/cloud_1.png");
  cloud(47).savePng(dir + "/cloud_2.png");
  scanLine(false).savePng(dir + "/scan_line.png");
  scanLine(true).savePng(dir + "/scan_line_sweep.png");
}

}  // namespace art

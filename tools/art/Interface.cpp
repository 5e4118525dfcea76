// Interface pictures: the result board, HUD buttons and pause panel, the gold badge and the six rank
// emblems (index 0 Soldier to 5 General).
#include <cstdio>

#include "Art.h"
#include "Noise.h"

namespace art {

namespace {

// kInk draws the outlines, kSteel the button rims and rivets, kGun the panel frame.
const Rgba kInk = hex("#121412");
const Rgba kSteel = hex("#b9c0bc");
const Rgba kGun = hex("#3b4240");

// Icons in local units: about ±0.5 across, y down.
Sdf pauseIcon() { return unite(box(V2(-0.2f, 0), V2(0.11f, 0.4f), 0.03f), box(V2(0.2f, 0), V2(0.11f, 0.4f), 0.03f)); }
// The inset of 0.02 pulls all three sides in, so the drawn tip ends a little short of x = 0.44.
Sdf playIcon() { return grow(polygon({V2(-0.3f, -0.42f), V2(-0.3f, 0.42f), V2(0.44f, 0)}), -0.02f); }
// An open ring with an arrowhead at its gap. The lambda is a mask, not a distance: 1 drops a point
// from the intersection, while -1 lies below anything the ring can return (at lowest -0.085), so
// there the ring's own distance survives.
Sdf replayIcon() {
  auto arc = intersect(ring(V2(0, 0.03f), 0.36f, 0.085f), [](V2 p) {
    // This angle is clockwise from up, so the gap reaches from 0.35 rad left of the top to 0.5 rad
    // right of it.
    const float a = std::atan2(p.x, -p.y);
    return a > -0.35f && a < 0.5f ? 1.0f : -1.0f;
  });
  // The tip is on the left; the move below puts the head at x -0.13 to 0.15, over the gap.
  auto head = polygon({V2(0.02f, -0.56f), V2(0.02f, -0.14f), V2(-0.26f, -0.35f)});
  return unite(arc, moved(head, V2(0.13f, 0.05f)));
}
Sdf menuIcon() {
  return unite({box(V2(0, -0.28f), V2(0.4f, 0.075f), 0.04f), box(V2(0, 0), V2(0.4f, 0.075f), 0.04f),
                box(V2(0, 0.28f), V2(0.4f, 0.075f), 0.04f)});
}
Sdf arrowIcon(bool left) {
  // Negating x mirrors the arrow and also reverses the winding of its corners, which polygon()
  // accepts.
  const float s = left ? 1.0f : -1.0f;
  return polygon({V2(-0.45f * s, 0), V2(-0.02f * s, -0.4f), V2(-0.02f * s, -0.15f), V2(0.42f * s, -0.15f),
                  V2(0.42f * s, 0.15f), V2(-0.02f * s, 0.15f), V2(-0.02f * s, 0.4f)});
}
Sdf speaker() {
  return unite(box(V2(-0.33f, 0), V2(0.1f, 0.14f), 0.02f),
               polygon({V2(-0.25f, -0.14f), V2(0.0f, -0.38f), V2(0.0f, 0.38f), V2(-0.25f, 0.14f)}));
}
// The two waves are rings cut to a wedge of 0.85 rad (about 49 degrees) above and below the +x
// axis. The mask's ±1 works as in replayIcon().
Sdf soundOnIcon() {
  auto waves = [](V2 p) {
    const float a = std::atan2(p.y, p.x);
    return std::abs(a) < 0.85f ? -1.0f : 1.0f;
  };
  return unite({speaker(), intersect(ring(V2(0.02f, 0), 0.2f, 0.05f), waves), intersect(ring(V2(0.02f, 0), 0.36f, 0.05f), waves)});
}
// Two chevrons side by side: faster.
Sdf fastIcon() {
  auto head = [](float x) { return polygon({V2(x - 0.24f, -0.36f), V2(x + 0.2f, 0), V2(x - 0.24f, 0.36f)}); };
  return unite(head(-0.14f), head(0.26f));
}
// A flag on its pole: the player takes the level on from here.
Sdf takeOverIcon() {
  return unite(box(V2(-0.3f, 0.02f), V2(0.045f, 0.44f), 0.02f),
               polygon({V2(-0.26f, -0.42f), V2(0.42f, -0.26f), V2(-0.26f, -0.06f)}));
}
Sdf soundOffIcon() {
  return unite({speaker(), segment(V2(0.12f, -0.14f), V2(0.4f, 0.14f), 0.055f), segment(V2(0.12f, 0.14f), V2(0.4f, -0.14f), 0.055f)});
}

// A pointed leaf: two circles' overlap, `l` long and `w` wide, along local y.
Sdf leaf(float l, float w) {
  // Radius of the circle whose arc has chord l and height w / 2. For l = 20, w = 8.4 it is (100 +
  // 17.64) / 8.4 = 14.0; the centres then sit 9.8 to either side and the arcs meet 10 above and
  // below the origin. w must not be 0.
  const float r = (l * l / 4 + w * w / 4) / w;
  return intersect(circle(V2(r - w / 2, 0), r), circle(V2(-(r - w / 2), 0), r));
}

// One branch of a laurel along a circle of radius `radius` around `o`, from angle `from` to `to`
// (radians clockwise from up); leaves point toward `to`.
void laurel(Canvas& c, V2 o, float radius, float from, float to, float size, Rgba colour, Rgba edge) {
  const int n = 9;
  // A branch may run either way round; dir keeps the leaves pointing along it, while sector()
  // needs its smaller angle first.
  const float dir = to > from ? 1.0f : -1.0f;
  auto stem = intersect(ring(o, radius, size * 0.09f), sector(o, std::min(from, to), std::max(from, to)));
  c.fill(stem, edge);
  for (int i = 0; i < n; ++i) {
    // Leaves sit in the middle of n equal slots, so none lands on an end of the stem. They shrink
    // along the branch, from full size to 1 - 0.35 * 8 / 9, about 0.69.
    const float a = from + (to - from) * (i + 0.5f) / n;
    const float scale = 1.0f - 0.35f * i / n;
    for (int side = -1; side <= 1; side += 2) {
      const V2 normal(std::sin(a), -std::cos(a));
      const V2 at = o + normal * (radius + side * size * 0.32f * scale);
      // Tangent direction, tilted outward or inward by the side.
      const float turn = a + dir * kPi / 2 + side * dir * -0.45f;
      // Scale 1 keeps the leaf in pixels; only its position and direction change.
      auto shape = framed(leaf(size * scale, size * 0.42f * scale), at, turn, 1);
      c.fill(shape, [&](V2 p) { return tone(colour, (bevel(shape, p, size * 0.18f) - 0.5f) * 1.0f); });
      c.fill(outline(shape, 0.7f), edge);
    }
  }
}

// Places a shape of local units on the canvas, `scale` pixels per unit: at 150 an icon reaching
// ±0.5 covers about 150 pixels. framed() also scales the distances, so the shadow offset, bevel
// width and outline here are in pixels. The shadow goes down first so that the face lies over it.
void icon(Canvas& c, const Sdf& shape, V2 at, float scale) {
  auto placed = framed(shape, at, 0, scale);
  c.fill(moved(placed, V2(0, scale * 0.04f)), Rgba(0, 0, 0, 0.55f), scale * 0.04f);
  // bevel() gives 0.5 on flat ground, so subtracting 0.5 leaves flat areas at the base colour and
  // shifts only the slopes. The same pattern shades the other metal parts.
  c.fill(placed, [&](V2 p) { return tone(hex("#fbfcf6"), (bevel(placed, p, scale * 0.04f) - 0.5f) * 0.35f); });
  c.fill(outline(placed, 1.0f), kInk.withAlpha(0.7f));
}

// Paints from back to front: shadow, steel rim, rivets, coloured face, highlight, then the symbol.
// The rim ends at y = 246 and its shadow at 251, which keeps both inside the 256 pixel canvas.
Canvas roundButton(const Sdf& symbol, Rgba face) {
  Canvas c(256, 256);
  const V2 o(128, 128);
  auto rim = circle(o, 118), inner = circle(o, 100);
  c.fill(circle(o + V2(0, 5), 118), Rgba(0, 0, 0, 0.5f), 8);
  c.fill(rim, [&](V2 p) { return tone(kSteel, (bevel(rim, p, 12) - 0.5f) * 0.9f); });
  c.fill(outline(rim, 1.5f), kInk);
  for (int i = 0; i < 8; ++i) {
    // The extra eighth of pi turns the ring of rivets so that none sits exactly at the top; radius
    // 109 is midway between the face (100) and the rim's edge (118).
    const float a = 2 * kPi * i / 8 + kPi / 8;
    const V2 at = o + V2(std::sin(a), -std::cos(a)) * 109;
    c.fill(circle(at, 3.2f), tone(kSteel, -0.45f));
    c.fill(circle(at + V2(-0.8f, -0.8f), 1.4f), tone(kSteel, 0.5f));
  }
  c.fill(inner, [&](V2 p) {
    // The face spans y 28 to 228, so grad runs from 0 to 1 and the shift from 0.18 at the top to
    // -0.22 at the bottom, with at most 0.06 of noise either way.
    const float grad = (p.y - 28) / 200;
    return tone(face, 0.18f - grad * 0.4f + (fbm(p / 9.0f, 3, 4) - 0.5f) * 0.12f);
  });
  c.fill(outline(inner, 2.0f), kInk.withAlpha(0.85f));
  // A glassy highlight across the top half.
  c.fill(intersect(circle(o, 96), circle(o + V2(0, 70), 150)), Rgba(1, 1, 1, 0.0f));
  // The second shape is a half plane, negative above y = 118. The fade ends at the same y, so the
  // two numbers must change together or the cut shows as an edge.
  c.fill(intersect(circle(o, 94), [&](V2 p) { return p.y - 118; }), [&](V2 p) {
    return Rgba(1, 1, 1, 0.16f * (1 - smooth(30, 118, p.y)));
  });
  icon(c, symbol, o, 150);
  return c;
}

// The wide counterpart of roundButton(), with the same layers. The plate is centred at y = 104,
// not 106, which leaves more room below for the shadow.
Canvas wideButton(const Sdf& symbol, Rgba face) {
  Canvas c(512, 212);
  auto plate = box(V2(256, 104), V2(246, 94), 30);
  auto inner = box(V2(256, 104), V2(226, 76), 20);
  c.fill(moved(plate, V2(0, 5)), Rgba(0, 0, 0, 0.5f), 8);
  c.fill(plate, [&](V2 p) { return tone(kSteel, (bevel(plate, p, 12) - 0.5f) * 0.9f); });
  c.fill(outline(plate, 1.5f), kInk);
  c.fill(inner, [&](V2 p) { return tone(face, 0.15f - (p.y - 28) / 176 * 0.35f + (fbm(p / 9.0f, 3, 6) - 0.5f) * 0.1f); });
  c.fill(outline(inner, 2.0f), kInk.withAlpha(0.85f));
  for (float x : {60.0f, 452.0f})
    for (int k = 0; k < 3; ++k) {
      // Both rows step inward from the ends: x = 60, 82, 104 on the left and 452, 430, 408 on the
      // right.
      const float dx = (x < 256 ? 1 : -1) * k * 22.0f;
      auto chevron = polygon({V2(0, -26), V2(14, 0), V2(0, 26), V2(-8, 26), V2(6, 0), V2(-8, -26)});
      // The chevron points right as built. The right-hand ones are turned about their own origin,
      // which must happen before the move, so that both rows point at the symbol.
      if (x > 256) chevron = framed(chevron, V2(0, 0), kPi, 1);
      c.fill(moved(chevron, V2(x + dx, 104)), Rgba(1, 1, 1, 0.22f));
    }
  icon(c, symbol, V2(256, 104), 150);
  return c;
}

// Draws a riveted metal frame around a dark screen, with a striped band on top if `header` is set.
// Sizes are in pixels, and the insets are fixed, so a small panel loses most of its screen: at 128
// high without a header the screen is 60 high.
Canvas panel(int w, int h, bool header) {
  Canvas c(w, h);
  const V2 mid(w / 2.0f, h / 2.0f);
  auto frame = box(mid, V2(w / 2.0f - 8, h / 2.0f - 8), 26);
  // The header lowers only the screen's top edge. Its top is at 34 without a header and 78 with
  // one, since h/2 + 22 - (h/2 - 56) = 78; the bottom stays at h - 34 in both cases.
  auto screen = box(mid + V2(0, header ? 22 : 0), V2(w / 2.0f - 34, h / 2.0f - (header ? 56 : 34)), 12);
  c.fill(moved(frame, V2(0, 6)), Rgba(0, 0, 0, 0.5f), 10);
  c.fill(frame, [&](V2 p) {
    const float worn = (fbm(p / 14.0f, 4, 8) - 0.5f) * 0.18f;
    return tone(kGun, worn + (bevel(frame, p, 14) - 0.5f) * 0.9f);
  });
  c.fill(outline(frame, 1.5f), kInk);
  c.fill(screen, [&](V2 p) {
    // Distance from the middle in units of half the panel, so the vignette follows the panel's
    // proportions.
    const V2 d((p.x - mid.x) / (w / 2.0f), (p.y - mid.y) / (h / 2.0f));
    const float vignette = 1 - 0.55f * smooth(0.3f, 1.3f, len(d));
    const bool grid = std::fmod(p.x + 1000, 32.0f) < 1.2f || std::fmod(p.y + 1000, 32.0f) < 1.2f;
    const bool scan = static_cast<int>(p.y) % 4 == 0;
    Rgba col = hex("#11231a", 0.94f).scaled(vignette);
    if (grid) col = mix(col, hex("#3f8f5e"), 0.22f);
    if (scan) col = col.scaled(0.9f);
    return col;
  });
  c.fill(outline(screen, 2.5f), kInk);
  c.fill(outline(grow(screen, 4), 1.2f), tone(kGun, 0.35f).withAlpha(0.8f));
  if (header) {
    auto band = box(V2(mid.x, 40), V2(w / 2.0f - 60, 20), 8);
    c.fill(band, [&](V2 p) { return tone(hex("#5b6b3a"), (bevel(band, p, 5) - 0.5f) * 0.8f); });
    // Slanted stripes: x - y is constant along a diagonal, and the value is negative for 14 of
    // each 34 pixels measured along x.
    c.fill(intersect(band, [&](V2 p) { return std::abs(std::fmod(p.x - p.y + 2000, 34.0f) - 17) - 7; }), hex("#24301a", 0.35f));
    c.fill(outline(band, 1.2f), kInk);
  }
  // Rivets all round the frame.
  auto rivet = [&](V2 at) {
    c.fill(circle(at + V2(1, 1.5f), 5), Rgba(0, 0, 0, 0.5f), 2);
    auto r = circle(at, 4.5f);
    c.fill(r, [&](V2 p) { return tone(kSteel, (bevel(r, p, 2.5f) - 0.5f) * 1.0f - 0.1f); });
  };
  // The gap is the one nearest 90 that divides the span evenly: for w = 768, 688 / 90 rounds to 8
  // gaps of 86 pixels. max() prevents a division by zero when the span is under 45. Rows start 40
  // in and columns 40 down, so the corners stay free.
  for (float x = 40; x <= w - 40; x += (w - 80) / std::max(1.0f, std::round((w - 80) / 90.0f))) {
    rivet(V2(x, 20));
    rivet(V2(x, h - 20.0f));
  }
  for (float y = 40; y <= h - 40; y += (h - 80) / std::max(1.0f, std::round((h - 80) / 90.0f))) {
    rivet(V2(20, y));
    rivet(V2(w - 20.0f, y));
  }
  return c;
}

Canvas resultBoard() {
  Canvas c = panel(1024, 640, true);
  // Faint rows for the five battle counters on the left, frames for rank and gold on the right.
  for (int i = 0; i < 6; ++i) {
    const float y = 150 + i * 62.0f;
    c.fill(box(V2(300, y + 26), V2(230, 0.9f)), hex("#5fd08e", 0.28f));
    c.fill(regular(V2(92, y), 7, 4), hex("#7de0a6", 0.55f));
  }
  for (float y : {210.0f, 430.0f}) {
    auto frame = box(V2(790, y), V2(170, 90), 14);
    c.fill(frame, hex("#0a1510", 0.5f));
    c.fill(outline(frame, 1.5f), hex("#5fd08e", 0.45f));
    // Corner brackets, 10 pixels inside the frame. k % 2 picks right, k / 2 picks bottom, and the
    // strokes run back toward the middle: k = 1 is the top right corner, drawn leftward and down.
    for (int k = 0; k < 4; ++k) {
      const V2 corner(790 + (k % 2 ? 160.0f : -160.0f), y + (k / 2 ? 80.0f : -80.0f));
      c.fill(segment(corner, corner + V2(k % 2 ? -26.0f : 26.0f, 0), 2), hex("#8ff0b8", 0.8f));
      c.fill(segment(corner, corner + V2(0, k / 2 ? -26.0f : 26.0f), 2), hex("#8ff0b8", 0.8f));
    }
  }
  return c;
}

Canvas goldBadge() {
  Canvas c(256, 256);
  const V2 o(128, 128);
  const Rgba gold = hex("#f2c230"), deep = hex("#8a5a06");
  // With 28 tips and radii this close, the star reads as a coin's notched edge.
  auto edge = star(o, 122, 110, 28);
  c.fill(moved(edge, V2(3, 5)), Rgba(0, 0, 0, 0.5f), 6);
  c.fill(edge, [&](V2 p) { return tone(gold, (bevel(edge, p, 10) - 0.5f) * 1.1f); });
  c.fill(outline(edge, 1.2f), deep);
  auto face = circle(o, 92);
  c.fill(face, [&](V2 p) {
    const float sweep = std::sin((p.x - p.y) / 40.0f) * 0.08f;
    // The negative factor swaps light and shadow, so the face looks sunk into the rim instead of
    // raised.
    return tone(hex("#e8b020"), sweep + (bevel(face, p, 8) - 0.5f) * -0.7f);
  });
  c.fill(outline(face, 1.5f), deep);
  // The two branches mirror each other by negated angles: both start near the bottom and climb a
  // side, leaving the wreath open for 0.2 pi either side of the top.
  laurel(c, o, 74, kPi * 0.95f, kPi * 0.2f, 20, tone(gold, 0.1f), deep);
  laurel(c, o, 74, -kPi * 0.95f, -kPi * 0.2f, 20, tone(gold, 0.1f), deep);
  auto mark = star(o + V2(0, 4), 56, 24, 5);
  c.fill(moved(mark, V2(2, 4)), Rgba(0.35f, 0.2f, 0, 0.6f), 4);
  c.fill(mark, [&](V2 p) { return tone(hex("#ffe07a"), (bevel(mark, p, 10) - 0.5f) * 1.2f); });
  c.fill(outline(mark, 1.3f), deep);
  // Shine.
  c.fill(intersect(circle(o, 90), circle(o + V2(-70, -90), 130)), Rgba(1, 1, 0.9f, 0.18f), 3);
  return c;
}

// The circles overlap to a half width of 150 - 70 = 80, the same as the box, so the sides join.
// They meet at sqrt(150² - 70²), about 133, below their centres, which puts the tip near o.y +
// 123. The half plane keeps only the part below o.y - 20. It copies o because the returned shape
// outlives this call.
Sdf shield(V2 o) {
  // Straight sides that curve in to a point at the bottom.
  auto body = box(o + V2(0, -30), V2(80, 58), 12);
  auto point = intersect(circle(o + V2(-70, -10), 150), circle(o + V2(70, -10), 150));
  return unite(body, intersect(point, [o](V2 p) { return o.y - 20 - p.y; }));
}

// Draws one emblem from the tables below. `index` must be 0 to 5, as it is used unchecked on three
// arrays of six.
Canvas rankEmblem(int index) {
  Canvas c(256, 256);
  const V2 o(128, 118);
  const Rgba metals[] = {hex("#b87a46"), hex("#b87a46"), hex("#c8ced4"), hex("#c8ced4"), hex("#f0c030"), hex("#f0c030")};
  const Rgba metal = metals[index];
  auto outer = grow(shield(o), -2);
  // Insets of 2 and 16 leave a metal border 14 pixels wide around the blue field.
  auto field = grow(shield(o), -16);
  if (index == 5) {
    // The general's laurel behind the shield.
    laurel(c, V2(128, 122), 104, kPi * 0.92f, kPi * 0.28f, 24, hex("#e0ae28"), hex("#6a4604"));
    laurel(c, V2(128, 122), 104, -kPi * 0.92f, -kPi * 0.28f, 24, hex("#e0ae28"), hex("#6a4604"));
  }
  c.fill(moved(outer, V2(3, 5)), Rgba(0, 0, 0, 0.5f), 6);
  c.fill(outer, [&](V2 p) { return tone(metal, (bevel(outer, p, 10) - 0.5f) * 1.1f); });
  c.fill(outline(outer, 1.3f), kInk);
  c.fill(field, [&](V2 p) { return tone(hex("#22324e"), -(p.y - 40) / 400 + (fbm(p / 12.0f, 3, 2) - 0.5f) * 0.1f); });
  c.fill(outline(field, 1.3f), kInk);
  // Gives each badge its shadow, bevelled face and outline, in that order.
  auto paint = [&](const Sdf& s) {
    c.fill(moved(s, V2(1.5f, 3)), Rgba(0, 0, 0, 0.55f), 3);
    c.fill(s, [&](V2 p) { return tone(tone(metal, 0.2f), (bevel(s, p, 5) - 0.5f) * 1.1f); });
    c.fill(outline(s, 1.0f), kInk);
  };
  const int chevrons[] = {0, 1, 2, 3, 3, 3};
  const int stars[] = {0, 0, 0, 0, 1, 3};
  // Ranks with stars start their chevrons 20 lower to make room above.
  const float top = stars[index] ? 112 : 92;
  for (int i = 0; i < chevrons[index]; ++i) {
    // Each chevron is 16 thick, measured vertically, and 30 below the last. Index 2 has its arms
    // at y = 92 and 122.
    const float y = top + i * 30.0f;
    paint(polygon({V2(128 - 58, y), V2(128, y - 34), V2(128 + 58, y), V2(128 + 58, y + 16), V2(128, y - 18),
                   V2(128 - 58, y + 16)}));
  }
  if (index == 0) paint(box(V2(128, 118), V2(44, 10), 4));
  if (stars[index] == 1) paint(star(V2(128, 70), 24, 10, 5));
  // Three stars at x = 84, 128 and 172, the outer two 6 lower, which makes a slight arch.
  if (stars[index] == 3)
    for (int k = -1; k <= 1; ++k) paint(star(V2(128 + k * 44.0f, 70 + std::abs(k) * 6.0f), 19, 8, 5));
  return c;
}

}  // namespace

// Writes the pictures straight into `dir`; main() creates that folder before the call. The face
// colour groups the buttons by use, and a round and a wide button may share one symbol.
void writeInterface(const std::string& dir) {
  const Rgba olive = hex("#4f6a34"), red = hex("#8e2a22"), blue = hex("#2c5b8a"), amber = hex("#9a6a14");
  roundButton(pauseIcon(), olive).savePng(dir + "/button_pause.png");
  roundButton(playIcon(), olive).savePng(dir + "/button_resume.png");
  roundButton(replayIcon(), amber).savePng(dir + "/button_replay.png");
  roundButton(menuIcon(), blue).savePng(dir + "/button_menu.png");
  roundButton(arrowIcon(true), blue).savePng(dir + "/button_back.png");
  roundButton(soundOnIcon(), olive).savePng(dir + "/button_sound_on.png");
  roundButton(soundOffIcon(), red).savePng(dir + "/button_sound_off.png");
  wideButton(arrowIcon(false), olive).savePng(dir + "/board_button_next.png");
  wideButton(replayIcon(), amber).savePng(dir + "/board_button_replay.png");
  wideButton(menuIcon(), blue).savePng(dir + "/board_button_menu.png");
  panel(768, 512, true).savePng(dir + "/pause_panel.png");
  // A watched replay's controls.
  roundButton(fastIcon(), amber).savePng(dir + "/button_speed.png");
  wideButton(takeOverIcon(), red).savePng(dir + "/board_button_take_over.png");
  panel(1024, 128, false).savePng(dir + "/replay_bar.png");
  resultBoard().savePng(dir + "/result_board.png");
  goldBadge().savePng(dir + "/gold_badge.png");
  // The count must match the tables in rankEmblem().
  for (int i = 0; i < 6; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/rank_%d.png", i);
    rankEmblem(i).savePng(dir + name);
  }
}

}  // namespace art

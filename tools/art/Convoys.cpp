// Convoy sprite sheets: a tank and an aircraft seen from above, 36 headings in a 6 × 6 grid of 128-pixel
// cells. Cells run left to right, top row first; cell i shows the heading 10 × i − 5 degrees clockwise from
// the top of the screen (cell 0: 355°, cell 1: 5°, ...), the middle of the 10-degree range the game picks
// that cell for. The sheets are near white: the convoy's material colour tints them to its side. The
// player's own sheets are painted in the player's blue, bright enough to stay blue under the player's grey
// tint, so that a player's convoy never reads as a neutral one.
#include "Art.h"
#include "Noise.h"

namespace art {

namespace {

constexpr int kCell = 128;
constexpr int kTiles = 6;

struct Frame {
  V2 origin;
  float angle;
  float scale;
  V2 local(V2 p) const { return rot(p - origin, -angle) / scale; }
  Sdf place(const Sdf& s) const { return framed(s, origin, angle, scale); }
};

const Rgba kInk = hex("#1a1c1e");

// Body paint: the top surfaces of hull, turret and wings; the rest keeps its near-white greys.
struct Livery {
  Rgba hull, turret, trim;
};
const Livery kWhite{hex("#e6e6e2"), hex("#f6f6f2"), hex("#dcdcd8")};
const Livery kWhiteWings{hex("#e2e4e4"), hex("#f2f4f4"), hex("#dcdcd8")};
const Livery kPlayer{hex("#78b4ff"), hex("#a6d0ff"), hex("#8cc0ff")};

void tank(Canvas& c, const Frame& f, const Livery& paint) {
  auto tracks = f.place(tankTracks());
  auto hull = f.place(tankHull());
  auto turret = f.place(tankTurret());
  auto barrel = f.place(tankBarrel());
  auto all = unite({tracks, hull, turret, barrel});
  c.fill(moved(all, V2(4, 5)), Rgba(0, 0, 0, 0.45f), 5.0f);
  c.fill(tracks, [&](V2 p) {
    const V2 q = f.local(p);
    const float tread = 0.5f + 0.5f * std::sin(q.y * 2 * kPi / 0.07f);
    return tone(hex("#4a4a48"), (tread - 0.5f) * 0.5f + (bevel(tracks, p, 3) - 0.5f) * 0.6f);
  });
  c.fill(outline(tracks, 0.8f), kInk);
  c.fill(hull, [&](V2 p) { return tone(paint.hull, (bevel(hull, p, 5) - 0.5f) * 0.7f); });
  // Engine deck: a grille of slats at the back of the hull.
  for (int i = 0; i < 5; ++i) {
    const float y = 0.26f + i * 0.04f;
    c.fill(f.place(box(V2(0, y), V2(0.17f, 0.008f))), hex("#8a8a86"));
  }
  c.fill(f.place(box(V2(-0.17f, -0.3f), V2(0.05f, 0.06f), 0.015f)), hex("#c4c4c0"));
  c.fill(f.place(box(V2(0.17f, -0.3f), V2(0.05f, 0.06f), 0.015f)), hex("#c4c4c0"));
  c.fill(outline(hull, 0.9f), kInk);
  c.fill(moved(unite(turret, barrel), V2(1.5f, 2)), Rgba(0, 0, 0, 0.35f), 3.0f);
  c.fill(barrel, [&](V2 p) { return tone(paint.trim, (bevel(barrel, p, 2) - 0.5f) * 0.8f); });
  c.fill(outline(barrel, 0.8f), kInk);
  c.fill(turret, [&](V2 p) { return tone(paint.turret, (bevel(turret, p, 6) - 0.5f) * 0.8f); });
  c.fill(outline(turret, 0.9f), kInk);
  auto hatch = f.place(circle(V2(0.07f, 0.12f), 0.06f));
  c.fill(hatch, [&](V2 p) { return tone(hex("#b8b8b4"), (bevel(hatch, p, 2) - 0.5f) * 0.8f); });
  c.fill(outline(hatch, 0.6f), kInk.withAlpha(0.8f));
}

void plane(Canvas& c, const Frame& f, const Livery& paint) {
  auto wings = f.place(planeWings());
  auto body = f.place(planeBody());
  auto all = unite(wings, body);
  // Flying: the shadow falls far from the aircraft and soft.
  c.fill(moved(all, V2(11, 13)), Rgba(0, 0, 0, 0.28f), 6.0f);
  c.fill(wings, [&](V2 p) {
    const V2 q = f.local(p);
    const float panel = std::abs(q.x) > 0.2f && std::abs(q.x) < 0.215f ? -0.2f : 0.0f;
    return tone(paint.hull, panel + (bevel(wings, p, 4) - 0.5f) * 0.6f);
  });
  // Wing-tip bands and under-wing tanks.
  c.fill(intersect(wings, f.place(unite(box(V2(0.44f, 0.1f), V2(0.05f, 0.2f)), box(V2(-0.44f, 0.1f), V2(0.05f, 0.2f))))),
         hex("#9c9e9e"));
  c.fill(f.place(unite(segment(V2(0.27f, 0.0f), V2(0.27f, 0.16f), 0.025f), segment(V2(-0.27f, 0.0f), V2(-0.27f, 0.16f), 0.025f))),
         hex("#bdbfbf"));
  c.fill(outline(wings, 0.8f), kInk);
  c.fill(moved(body, V2(1.5f, 2)), Rgba(0, 0, 0, 0.3f), 3.0f);
  c.fill(body, [&](V2 p) { return tone(paint.turret, (bevel(body, p, 4) - 0.5f) * 0.8f); });
  c.fill(f.place(box(V2(0, 0.47f), V2(0.045f, 0.03f), 0.01f)), hex("#555858"));
  c.fill(outline(body, 0.8f), kInk);
  auto canopy = f.place(planeCanopy());
  c.fill(canopy, [&](V2 p) { return tone(hex("#2a3440"), (bevel(canopy, p, 2) - 0.5f) * 1.2f); });
  c.fill(f.place(box(V2(-0.012f, -0.29f), V2(0.012f, 0.04f), 0.01f)), Rgba(1, 1, 1, 0.7f));
  c.fill(outline(canopy, 0.6f), kInk);
}

Canvas sheet(void (*draw)(Canvas&, const Frame&, const Livery&), float scale, const Livery& paint) {
  Canvas c(kCell * kTiles, kCell * kTiles);
  for (int i = 0; i < kTiles * kTiles; ++i) {
    const float heading = rad(static_cast<float>(i * 10 - 5));
    const V2 centre((i % kTiles + 0.5f) * kCell, (i / kTiles + 0.5f) * kCell);
    Canvas cell(kCell, kCell);
    draw(cell, Frame{V2(kCell / 2.0f, kCell / 2.0f), heading, scale}, paint);
    c.draw(cell, static_cast<int>(centre.x) - kCell / 2, static_cast<int>(centre.y) - kCell / 2);
  }
  return c;
}

}  // namespace

void writeConvoys(const std::string& dir) {
  sheet(tank, 76, kWhite).savePng(dir + "/convoy_ground_sheet.png");
  sheet(plane, 92, kWhiteWings).savePng(dir + "/convoy_aerial_sheet.png");
  sheet(tank, 76, kPlayer).savePng(dir + "/convoy_ground_player_sheet.png");
  sheet(plane, 92, kPlayer).savePng(dir + "/convoy_aerial_player_sheet.png");
}

}  // namespace art

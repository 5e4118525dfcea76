// Base discs: four sides × two kinds × three fortification levels, seen from straight above.
//   side:          the emblem around the centre — none (neutral), a five-point star (player), a four-arm
//                  cross (enemy), a triangle (outlander) — and the colour;
//   kind:          a tank or an aircraft on the centre plate, and the plate's rim (bolts or runway dashes);
//   fortification: 1 a plain rim, 2 a crenellated wall, 3 the wall with six towers and an inner wall.
#include <cstdio>

#include "Art.h"
#include "Noise.h"

namespace art {

namespace {

constexpr int kSize = 256;
const V2 kC(128, 128);
constexpr float kR = 126;

Sdf emblem(int side) {
  switch (side) {
    case 1: return star(kC, 0.84f * kR, 0.4f * kR, 5);
    case 2: {
      // A cross whose arms flare toward their ends.
      std::vector<Sdf> arms;
      for (int i = 0; i < 4; ++i) {
        const float a = i * kPi / 2;
        auto arm = polygon({V2(-0.11f, -0.2f), V2(0.11f, -0.2f), V2(0.27f, -0.8f), V2(-0.27f, -0.8f)});
        arms.push_back(framed(arm, kC, a, kR));
      }
      return unite(arms);
    }
    case 3: return grow(regular(kC, 0.8f * kR, 3), -0.0f);
    default: return [](V2) { return 1e9f; };
  }
}

void paintWall(Canvas& c, const SidePalette& s, int level) {
  const Rgba stone = mix(hex("#9a948a"), s.main, 0.35f);
  if (level >= 2) {
    // A ring wall with merlons on its outer side.
    auto wall = ring(kC, kR - 13, 7.5f);
    std::vector<Sdf> merlons;
    for (int i = 0; i < 20; ++i) {
      const float a = 2 * kPi * i / 20;
      merlons.push_back(framed(box(V2(0, -(kR - 4)), V2(7.0f, 5.0f), 1.2f), kC, a, 1));
    }
    auto full = unite(wall, unite(merlons));
    c.fill(moved(full, V2(2, 3)), Rgba(0, 0, 0, 0.45f), 3.0f);
    c.fill(full, [&](V2 p) { return tone(stone, (bevel(full, p, 4) - 0.5f) * 0.9f); });
    c.fill(outline(full, 0.8f), s.dark.withAlpha(0.9f));
  }
  if (level >= 3) {
    auto inner = ring(kC, 0.62f * kR, 4.5f);
    c.fill(inner, [&](V2 p) { return tone(stone, (bevel(inner, p, 2.5f) - 0.5f) * 0.8f); });
    c.fill(outline(inner, 0.7f), s.dark.withAlpha(0.8f));
    for (int i = 0; i < 6; ++i) {
      const float a = 2 * kPi * i / 6 + kPi / 6;
      const V2 at = kC + V2(std::sin(a), -std::cos(a)) * (kR - 17);
      auto tower = circle(at, 17.0f);
      c.fill(circle(at + V2(3, 4), 17.0f), Rgba(0, 0, 0, 0.5f), 5.0f);
      c.fill(tower, [&](V2 p) { return tone(stone, (bevel(tower, p, 7) - 0.5f) * 1.1f); });
      c.fill(outline(tower, 1.2f), s.dark);
      c.fill(circle(at, 9.5f), tone(s.main, -0.3f));
      c.fill(outline(circle(at, 9.5f), 0.8f), s.dark.withAlpha(0.8f));
      // Battlements on the tower top.
      for (int k = 0; k < 8; ++k) {
        const float b = 2 * kPi * k / 8;
        c.fill(circle(at + V2(std::sin(b), -std::cos(b)) * 13.0f, 2.4f), tone(stone, 0.3f));
      }
    }
  }
}

void paintPlate(Canvas& c, const SidePalette& s, int kind) {
  const float r = 0.42f * kR;
  auto plate = circle(kC, r);
  c.fill(circle(kC + V2(2, 3), r), Rgba(0, 0, 0, 0.45f), 4.0f);
  const Rgba face = mix(s.light, hex("#f4f4f0"), 0.5f);
  c.fill(plate, [&](V2 p) { return tone(face, (bevel(plate, p, 5) - 0.5f) * 0.5f); });
  c.fill(outline(plate, 1.6f), s.dark);
  const Rgba mark = mix(face, s.dark, 0.42f);
  if (kind == 0) {
    // Bolts around the plate of a ground base.
    for (int i = 0; i < 12; ++i) {
      const float a = 2 * kPi * i / 12;
      c.fill(circle(kC + V2(std::sin(a), -std::cos(a)) * (r - 6), 2.1f), mark);
    }
    const float k = r * 1.15f;
    const V2 at = kC + V2(0, 0.1f * r);
    stamp(c, tankTracks(), at, k, 0, mark);
    stamp(c, tankHull(), at, k, 0, mix(face, mark, 0.55f));
    stamp(c, grow(tankTurret(), 0.03f), at, k, 0, face);
    stamp(c, tankTurret(), at, k, 0, mark);
    stamp(c, grow(tankBarrel(), 0.03f), at, k, 0, face);
    stamp(c, tankBarrel(), at, k, 0, mark);
  } else {
    // Runway dashes around the plate of an aerial base.
    for (int i = 0; i < 16; ++i) {
      const float a = 2 * kPi * i / 16;
      c.fill(framed(box(V2(0, -(r - 6)), V2(1.6f, 3.4f), 0.8f), kC, a, 1), mark);
    }
    stamp(c, planeWings(), kC, r * 1.35f, 0, mark);
    stamp(c, planeBody(), kC, r * 1.35f, 0, mark);
  }
}

Canvas baseDisc(int side, int kind, int level) {
  const SidePalette& s = sidePalette(side);
  Canvas c(kSize, kSize);
  auto disc = circle(kC, kR);
  // The field: the side's colour, a little worn.
  c.fill(disc, [&](V2 p) {
    const float n = fbm(p / 18.0f, 4, 11u + side) - 0.5f;
    const float light = bevel(disc, p, 10) - 0.5f;
    return tone(s.main, n * 0.14f + light * 0.5f);
  });
  c.fill(outline(disc, 1.5f), s.dark);
  // A thin inner rim line tells level 1 from an empty disc.
  c.fill(ring(kC, kR - 7, 1.3f), tone(s.main, 0.45f).withAlpha(0.9f));
  if (level == 1) c.fill(ring(kC, kR - 11, 0.9f), s.dark.withAlpha(0.5f));

  paintWall(c, s, level);

  auto mark = emblem(side);
  c.fill(moved(mark, V2(2.5f, 3.5f)), Rgba(0, 0, 0, 0.45f), 4.0f);
  c.fill(mark, [&](V2 p) { return tone(tone(s.main, 0.35f), (bevel(mark, p, 7) - 0.5f) * 0.8f); });
  c.fill(outline(mark, 1.5f), s.dark);
  if (side == 0) {
    // Neutral: a plain dashed ring instead of an emblem.
    for (int i = 0; i < 20; i += 2)
      c.fill(intersect(ring(kC, 0.62f * kR, 3), sector(kC, 2 * kPi * i / 20, 2 * kPi * (i + 1) / 20)),
             tone(s.main, -0.35f));
  }
  paintPlate(c, s, kind);
  c.maskAlpha([&](V2 p) { return 0.5f - disc(p); });
  return c;
}

}  // namespace

void writeBases(const std::string& dir) {
  const char* kinds[] = {"ground", "aerial"};
  for (int side = 0; side < 4; ++side)
    for (int kind = 0; kind < 2; ++kind)
      for (int level = 1; level <= 3; ++level) {
        char name[128];
        std::snprintf(name, sizeof name, "%s/base_%s_%s_%d.png", dir.c_str(), sidePalette(side).name, kinds[kind], level);
        baseDisc(side, kind, level).savePng(name);
      }
}

}  // namespace art

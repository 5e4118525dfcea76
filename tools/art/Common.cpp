// The palette and the vehicle silhouettes shared by the base discs, the convoy sheets and the icons.
#include "Art.h"

namespace art {

// side indexes the table directly and must be 0 to 3. The table is built on the first call and
// lives until exit, so callers may keep the reference.
const SidePalette& sidePalette(int side) {
  static const SidePalette palettes[] = {
      {"neutral", hex("#a7abad"), hex("#4a4f54"), hex("#e4e6e3")},
      {"captured", hex("#2f86f0"), hex("#0b3270"), hex("#cfe6ff")},
      {"enemy", hex("#d8342a"), hex("#5c0c08"), hex("#ffd5cf")},
      {"outlander", hex("#f4a91c"), hex("#7a4500"), hex("#fff0c8")},
  };
  return palettes[side];
}

// The silhouettes are drawn in unit coordinates around (0, 0) with the front toward -y; the
// caller's scale turns units into pixels.
Sdf tankHull() {
  return unite(box(V2(0, 0.04f), V2(0.27f, 0.42f), 0.06f),
               polygon({V2(-0.24f, -0.38f), V2(0.24f, -0.38f), V2(0.18f, -0.48f), V2(-0.18f, -0.48f)}));
}

Sdf tankTracks() {
  return unite(box(V2(-0.33f, 0.03f), V2(0.1f, 0.49f), 0.05f), box(V2(0.33f, 0.03f), V2(0.1f, 0.49f), 0.05f));
}

// Turret and barrel are separate shapes so that callers can shade and outline each one by itself.
Sdf tankTurret() {
  return unite(circle(V2(0, 0.06f), 0.19f), box(V2(0, 0.14f), V2(0.17f, 0.16f), 0.08f));
}

Sdf tankBarrel() { return unite(box(V2(0, -0.38f), V2(0.035f, 0.3f), 0.01f), box(V2(0, -0.68f), V2(0.06f, 0.05f), 0.02f)); }

Sdf planeBody() {
  return unite({segment(V2(0, -0.44f), V2(0, 0.42f), 0.075f),
                polygon({V2(0, -0.56f), V2(0.06f, -0.42f), V2(-0.06f, -0.42f)}),
                polygon({V2(-0.24f, 0.46f), V2(0.24f, 0.46f), V2(0.05f, 0.3f), V2(-0.05f, 0.3f)}),
                box(V2(0, 0.4f), V2(0.02f, 0.12f), 0.01f)});
}

// The front edge sweeps back from y = -0.2 at the middle to 0.1 at the tips. The span is 1 unit,
// so a scale of 92 makes it 92 pixels.
Sdf planeWings() {
  return polygon({V2(0, -0.2f), V2(0.5f, 0.1f), V2(0.5f, 0.19f), V2(0.08f, 0.19f), V2(-0.08f, 0.19f),
                  V2(-0.5f, 0.19f), V2(-0.5f, 0.1f)});
}

Sdf planeCanopy() { return box(V2(0, -0.25f), V2(0.04f, 0.1f), 0.04f); }

// Scale comes before angle here, but framed takes the angle first.
void stamp(Canvas& c, const Sdf& icon, V2 centre, float scale, float angle, Rgba colour, float soft) {
  c.fill(framed(icon, centre, angle, scale), colour, soft);
}

}  // namespace art

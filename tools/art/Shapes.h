// Signed-distance shapes (pixels, y down, negative inside) and the operations that combine them.
#pragma once
#include <vector>

#include "Canvas.h"

namespace art {

Sdf circle(V2 c, float r);
/// A rectangle of half size `half` turned by `angle` radians, corners rounded by `round`.
Sdf box(V2 c, V2 half, float round = 0, float angle = 0);
/// A stroke from a to b, `r` thick on either side.
Sdf segment(V2 a, V2 b, float r);
/// A closed polygon (any winding).
Sdf polygon(std::vector<V2> points);
/// A regular star of `points` tips between radii `inner` and `outer`; `angle` turns the first tip from up.
Sdf star(V2 c, float outer, float inner, int points, float angle = 0);
/// A regular polygon with `sides` corners on radius r, the first corner up turned by `angle`.
Sdf regular(V2 c, float r, int sides, float angle = 0);
/// A circle's rim of half width w.
Sdf ring(V2 c, float r, float w);
/// The part of `shape` within the angle [from, to] (radians, clockwise from up) around c.
Sdf sector(V2 c, float from, float to);

Sdf unite(Sdf a, Sdf b);
Sdf unite(std::vector<Sdf> parts);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
/// Grows (k > 0) or shrinks the shape by k pixels.
Sdf grow(Sdf a, float k);
/// An outline of half width w along the shape's edge.
Sdf outline(Sdf a, float w);
/// The shape moved by `offset`.
Sdf moved(Sdf a, V2 offset);
/// The shape turned by `angle` radians about c.
Sdf turned(Sdf a, V2 c, float angle);
/// A shape drawn in a local frame: `local` maps a pixel to local coordinates, `scale` pixels per unit.
Sdf framed(Sdf a, V2 origin, float angle, float scale);

/// Light on a shape seen as a bevelled slab: 0 in shadow, 1 lit, 0.5 flat. Light from the top left.
float bevel(const Sdf& shape, V2 p, float width, V2 light = V2(-0.6f, -0.8f));

}  // namespace art

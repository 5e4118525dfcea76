// The picture groups the generator writes, and the palette they share.
#pragma once
#include <string>

#include "Canvas.h"
#include "Shapes.h"

namespace art {

/// Colours of one side: its main colour, a darker edge, a light face.
struct SidePalette {
  const char* name;
  Rgba main, dark, light;
};
/// neutral, captured (the player's), enemy, outlander: the game's order of sides.
const SidePalette& sidePalette(int side);

/// A tank seen from above in local units (about 1 long), nose toward -y.
Sdf tankHull();
Sdf tankTracks();
Sdf tankTurret();
Sdf tankBarrel();
/// An aircraft seen from above in local units (about 1 long), nose toward -y.
Sdf planeBody();
Sdf planeWings();
Sdf planeCanopy();

/// Paints `icon` (local units) on `c` at `centre`, `scale` pixels per unit, turned by `angle` radians.
void stamp(Canvas& c, const Sdf& icon, V2 centre, float scale, float angle, Rgba colour, float soft = 1.0f);

void writeBases(const std::string& dir);
void writeConvoys(const std::string& dir);
void writeEffects(const std::string& dir);
void writeInterface(const std::string& dir);
void writeBackgrounds(const std::string& dir);

}  // namespace art

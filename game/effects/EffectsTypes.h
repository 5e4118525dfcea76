#pragma once
// Registration of the effects and small behaviours for level data and interface events.
namespace game {

/// Registers every effects component with its fields, and the operations buttons may call.
void registerEffectsTypes();

}  // namespace game

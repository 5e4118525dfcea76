#pragma once
// Level-data names of the publisher layer, the host's entry points, and the desktop host of a run.
namespace game {

/// The scene object that carries the bridge; the host addresses its answers to it.
inline constexpr const char* kBridgeObjectName = "AdEmpty";
/// The scene object that carries the privacy panel.
inline constexpr const char* kPrivacyObjectName = "ExtraInfoModule";

void registerPublisherTypes();

}  // namespace game

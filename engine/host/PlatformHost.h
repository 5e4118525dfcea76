#pragma once
// Installs the host of the platform the game runs on into a world's bridge: the desktop stand-in on the
// desktop. On Android the publisher's activity is the host (AndroidHost.h); choosing it happens here, so
// the game's code stays the same on every platform.
#include "engine/host/HostOptions.h"

namespace engine {

class World;

void installPlatformHost(World& world, const HostOptions& options);

}  // namespace engine

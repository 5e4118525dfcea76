/*
 * Picks the host at compile time, by whether the build targets Android, and installs it in the
 * bridge belonging to the given world.
 */
#include "engine/host/PlatformHost.h"

#include <memory>

#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#if defined(__ANDROID__)
#include "engine/host/AndroidHost.h"
#endif

namespace engine {

void installPlatformHost(World& world, const HostOptions& options) {
#if defined(__ANDROID__)
  HostBridge::of(world).install(makeAndroidHost(options));
#else
  HostBridge::of(world).install(std::make_shared<DesktopHost>(options));
#endif
}

}  // namespace engine

#pragma once
// The host on an Android phone: the publisher's activity that SDL's Android activity runs in. Not built
// for the desktop; this is the contract an Android build provides.
//
// - callVoid: the current activity (SDL_AndroidGetActivity) and its class; the method "(Ljava/lang/String;…)V"
//   with one java.lang.String per argument, looked up by name and called with CallVoidMethod. A pending
//   Java exception is cleared and turned into a HostError. Every local reference is released.
// - staticString: GetStaticFieldID(activity class, field, "Ljava/lang/String;"), as UTF-8.
// - instanceBool: GetFieldID(activity class, field, "Z") on the activity object.
// - Calls back: the Java side calls one native function with (object name, method, text) from its own
//   thread; it posts them to the world's HostBridge (post() is safe from any thread), which delivers them
//   on the main thread at the start of the next frame.
#include <memory>

#include "engine/host/Host.h"
#include "engine/host/HostOptions.h"

namespace engine {

/// The activity host of an Android build.
std::shared_ptr<Host> makeAndroidHost(const HostOptions& options);

}  // namespace engine

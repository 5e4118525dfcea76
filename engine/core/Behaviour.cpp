/*
 * Passes a behaviour's routine and delayed-call requests on to its world, and decides whether a
 * routine that starts to wait may go on. Requests made outside a world are dropped silently, but
 * the service shortcuts use the world unchecked and need inWorld() to be true.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::stopAllRoutines() {
  if (inWorld()) world().stopRoutinesOf(*this);
}

void Behaviour::stopRoutine(const Routine& routine) {
  // Another behaviour's routine is left alone, as is an empty Routine without state.
  if (routine.state() && routine.state()->owner == this && inWorld()) world().stopRoutine(routine.state());
}

void Behaviour::invoke(std::function<void()> fn, float delaySeconds) {
  if (inWorld()) world().addInvoke(*this, std::move(fn), delaySeconds, -1.0);
}

void Behaviour::invokeRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds) {
  if (inWorld()) world().addInvoke(*this, std::move(fn), delaySeconds, periodSeconds);
}

void Behaviour::cancelInvoke() {
  if (inWorld()) world().cancelInvokesOf(*this);
}

Time& Behaviour::time() const { return world().time(); }
Input& Behaviour::input() const { return world().input(); }
Prefs& Behaviour::prefs() const { return world().prefs(); }
Random& Behaviour::random() const { return world().random(); }
SceneManager& Behaviour::scenes() const { return world().scenes(); }

void Routine::suspendFor(const std::shared_ptr<RoutineState>& state, PendingWait wait) {
  // Stored before the world is told, because routineSuspended receives only the state and not the
  // wait.
  state->wait = std::move(wait);
  Behaviour* owner = state->owner;
  if (!owner || !owner->inWorld()) {
    log::error("a routine without an owning behaviour in a world waited; it was stopped");
    // Destroying the handle frees the coroutine's frame, so the routine can't be resumed after
    // this.
    state->handle.destroy();
    return;
  }
  // An owner switched off (or removed) while the routine ran: the routine ends here.
  if (!owner->gameObject().activeInHierarchy() || state->cancelled) {
    state->handle.destroy();
    return;
  }
  owner->world().routineSuspended(state);
}

}  // namespace engine

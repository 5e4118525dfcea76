#pragma once
// Routines: C++20 coroutines owned by a behaviour. A routine runs synchronously up to its first wait and
// is resumed by the world after the frame's update pass. It ends when its owner is removed or switched off.
//
//   engine::Routine baseManager::retreatWindow() {
//     co_await engine::waitSeconds(goodRetreatTimer);
//     canRetreat = false;
//   }
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>

namespace engine {

class Behaviour;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Routine };

struct RoutineState;

/// What a suspended routine waits for; read by the scheduler after each suspension.
struct PendingWait {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
  std::shared_ptr<RoutineState> child;
};

struct RoutineState {
  std::coroutine_handle<> handle;
  Behaviour* owner = nullptr;
  PendingWait wait;
  // When the current wait ends (filled in by the scheduler at each suspension).
  double wakeGameTime = 0.0;
  double wakeRealTime = 0.0;
  unsigned long long suspendedInFrame = 0;
  bool done = false;
  bool registered = false;
  // Stopped while it was running; destroyed as soon as it suspends.
  bool cancelled = false;
  std::exception_ptr error;
};

/// Handle to a running routine: await it from another routine, or stop it through its owner.
class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    promise_type() = default;
    // Member routines and lambdas taking the behaviour first: the behaviour becomes the owner.
    template <class Self, class... Args>
      requires std::is_base_of_v<Behaviour, std::remove_cvref_t<Self>>
    promise_type(Self& self, Args&&...) {
      state->owner = &self;
    }
    // Lambdas whose first parameter is the owning behaviour.
    template <class Closure, class Self, class... Args>
      requires(!std::is_base_of_v<Behaviour, std::remove_cvref_t<Closure>> &&
               std::is_base_of_v<Behaviour, std::remove_cvref_t<Self>>)
    promise_type(Closure&, Self& self, Args&&...) {
      state->owner = &self;
    }

    Routine get_return_object() {
      state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      return Routine(state);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { state->error = std::current_exception(); }
    ~promise_type() {
      state->done = true;
      state->handle = nullptr;
    }
  };

  Routine() = default;
  explicit Routine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

  bool done() const { return !state_ || state_->done; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

  // Awaiting a routine waits until it has ended.
  bool await_ready() const noexcept { return done(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> waiting) {
    suspendFor(waiting.promise().state, PendingWait{WaitKind::Routine, 0.0, state_});
  }
  void await_resume() const noexcept {}

  /// Records what `state` waits for and hands it to its owner's scheduler on its first suspension.
  static void suspendFor(const std::shared_ptr<RoutineState>& state, PendingWait wait);

 private:
  std::shared_ptr<RoutineState> state_;
};

/// A wait for a number of seconds (game time, or real time), or for the next frame.
struct WaitAwaiter {
  PendingWait wait;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> waiting) {
    Routine::suspendFor(waiting.promise().state, wait);
  }
  void await_resume() const noexcept {}
};

/// Resumes after `seconds` of game time (stops while the time scale is 0), never in the same frame.
inline WaitAwaiter waitSeconds(double seconds) { return {{WaitKind::GameSeconds, seconds, nullptr}}; }
/// Resumes after `seconds` of real time, whatever the time scale.
inline WaitAwaiter waitRealSeconds(double seconds) { return {{WaitKind::RealSeconds, seconds, nullptr}}; }
/// Resumes in the next frame's routine pass.
inline WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0.0, nullptr}}; }

}  // namespace engine

#pragma once
// A particle effect: bursts and continuous emission of small billboards that live, move, grow and fade.
// Simulated on the CPU in game time, so headless runs know how many particles are alive.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/ObjectArena.h"
#include "engine/render/Material.h"

namespace engine {

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
};

// Kept in the object arena, next to the effect that owns them (see ObjectArena.h).
using ParticleList = std::vector<Particle, arena::Allocator<Particle>>;

class ParticleSystem final : public Behaviour {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  // Level data.
  /// Seconds one cycle of emission lasts.
  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;
  /// Seconds a particle lives.
  float startLifetime = 1.0f;
  /// World units per second, along a random direction in the emission cone.
  float startSpeed = 2.0f;
  float startSize = 0.3f;
  float endSize = 0.3f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  /// Particles per second while playing.
  float rateOverTime = 10.0f;
  /// Particles emitted at once when a cycle starts.
  int burstCount = 0;
  /// Half-angle of the emission cone around the object's up axis, degrees (180 = every direction).
  float coneAngle = 25.0f;
  /// Radius of the emitting disc, world units.
  float shapeRadius = 0.0f;
  /// Units per second squared, along world -Y.
  float gravity = 0.0f;
  int maxParticles = 500;
  /// Particles stay where they were emitted when the object moves (trails, smoke).
  bool worldSpace = true;
  std::shared_ptr<const Material> material;

  void awake() override;
  void update() override;

  void play();
  /// Stops emitting; particles already alive finish their lives.
  void stop();
  void clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  /// Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const ParticleList& particles() const { return particles_; }
  /// Colour and size of a particle at its age.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;
  /// Emits `count` particles now.
  void emit(int count);

 private:
  ParticleList particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
};

}  // namespace engine

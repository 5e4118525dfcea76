/*
 * Each update first ages and moves the living particles, then drops the expired ones, and only
 * then emits new ones, so a newborn is first moved on the next update. Starting, looping and the
 * steady rate all go through emit, which enforces maxParticles. Stopping ends emission alone, as
 * the movement runs before the playing check.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void ParticleSystem::awake() {
  // Room for a small effect's every particle at once, made now so that it lands beside this component.
  constexpr int kReservedAtMost = 64;
  if (maxParticles > 0 && maxParticles <= kReservedAtMost) particles_.reserve(static_cast<std::size_t>(maxParticles));
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  playing_ = true;
  // Restarts the cycle but keeps particles that are still alive.
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  if (burstCount > 0) emit(burstCount);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::emit(int count) {
  if (!inWorld()) return;
  // Looks only: the rules' generator never sees how many particles an effect threw.
  Random& rng = world().cosmeticRandom();
  const glm::vec3 origin = worldSpace ? transform().position() : glm::vec3(0.0f);
  const glm::quat rot = worldSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
  const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    const float theta = rng.value() * 6.2831853f;
    // Uniform over the spherical cap of the cone.
    const float cosPhi = 1.0f - rng.value() * (1.0f - std::cos(cone));
    const float sinPhi = std::sqrt(std::max(0.0f, 1.0f - cosPhi * cosPhi));
    const glm::vec3 dir(sinPhi * std::cos(theta), cosPhi, sinPhi * std::sin(theta));
    // The square root evens out the density over the disc; a plain random radius would crowd the
    // centre.
    const float r = shapeRadius * std::sqrt(rng.value());
    const glm::vec3 offset(r * std::cos(theta), 0.0f, r * std::sin(theta));
    Particle p;
    p.position = origin + rot * offset;
    p.velocity = rot * dir * startSpeed;
    // The minimum keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(startLifetime, 0.01f);
    p.size = startSize;
    particles_.push_back(p);
  }
}

void ParticleSystem::update() {
  const float dt = world().time().deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  cycleTime_ += dt;
  emitDebt_ += rateOverTime * dt;
  // The fraction is carried over: at 10 per second and a step of 0.25 s, 2.5 are due, 2 are
  // emitted and 0.5 waits.
  const int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  if (n > 0) emit(n);
  if (cycleTime_ >= duration) {
    if (looping) {
      // Subtracting rather than zeroing keeps the overrun, so cycles do not drift.
      cycleTime_ -= duration;
      if (burstCount > 0) emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

Color ParticleSystem::colorOf(const Particle& p) const { return lerp(startColor, endColor, p.age / p.lifetime); }

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

}  // namespace engine

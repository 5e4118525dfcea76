#pragma once
// The battle camera: keys and the wheel move it on the desktop; with the touch layout, a one-finger drag
// pans it over the field and a two-finger pinch zooms it, both kept inside the field's bounds. Its speeds
// are the settings menu's (FieldBattleState: movespeed, zoomSpeed, mouseSensitivity, clampAngle).
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class CamController final : public engine::Behaviour {
 public:
  // Level data: the box of the field (world positions) that the camera frames when the battle starts and
  // whenever the screen changes shape, kept clear of the interface; none while frameMax is not above
  // frameMin. The camera keeps its turn and moves back along its view until the box fits.
  glm::vec3 frameMin{0.0f};
  glm::vec3 frameMax{0.0f};
  /// Shares of the screen (left, bottom, right, top) kept for the interface around the framed box.
  glm::vec4 frameInsets{0.0f};
  /// Pitch in degrees on a screen taller than wide (a steeper look uses the height); 0 keeps the camera's.
  float portraitPitch = 0.0f;
  // Level data: where the camera may go under touch gestures (world positions, inclusive).
  glm::vec3 boundsMin{-40.0f, 12.0f, -80.0f};
  glm::vec3 boundsMax{40.0f, 70.0f, 40.0f};
  /// Ground units panned per screen pixel of finger movement, at the reference height of 40.
  float panPerPixel = 0.08f;
  /// Units along forward per pixel of change in the fingers' distance.
  float pinchPerPixel = 0.12f;

  // Runtime.
  float rotationY = 0.0f;
  float rotationX = 0.0f;
  glm::vec2 moveVec{0.0f};
  glm::vec2 dragStartPos{0.0f};

  void awake() override;
  void start() override;
  void update() override;

  /// Places the camera so that the frame box fits the screen's free part; false without a box or camera.
  bool frameField();

  /// Offered for bindings: turns the camera by the pointer movement, pitch kept within the clamp angle.
  void rotateCamera(float mouseX, float mouseY);

 private:
  void desktopControls();
  void touchGestures();
  void clampToBounds();
  glm::vec2 framedFor_{0.0f};
  /// A gesture that began over the interface is never the camera's.
  bool gestureOverInterface_ = false;
  bool gestureLive_ = false;
};

/// The touch layout is in the scene: an active object named "Mobile".
bool touchLayoutPresent(engine::World& world);

}  // namespace game

#pragma once
// A six-picture sequence (a tutorial, a story board) that holds the game still until the last picture
// is tapped away. Each picture's button calls the operation that hides it and shows the next.
#include "engine/core/Behaviour.h"

namespace game {

class DESTROY final : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> image;
  engine::Handle<engine::GameObject> image2;
  engine::Handle<engine::GameObject> image3;
  engine::Handle<engine::GameObject> image4;
  engine::Handle<engine::GameObject> image5;
  engine::Handle<engine::GameObject> image6;

  void start() override;

  void DestroyObject();
  void DestroyObject2();
  void DestroyObject3();
  void DestroyObject4();
  void DestroyObject5();
  /// Hides the last picture, lets time run again and removes this component.
  void DestroyObject6();

 private:
  void showNext(engine::Handle<engine::GameObject>& shown, engine::Handle<engine::GameObject>& next);
};

}  // namespace game

// Level-data names of the effects and small behaviours, and the operations their buttons call.
#include "game/effects/EffectsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "game/effects/AnimatedSoldierVIEW.h"
#include "game/effects/AnimatedTextureUV.h"
#include "game/effects/CameraBehaviors.h"
#include "game/effects/CameraBorderRestrict.h"
#include "game/effects/CloudMover.h"
#include "game/effects/DESTROY.h"
#include "game/effects/DeleteParticles.h"
#include "game/effects/DestroyDelayed.h"
#include "game/effects/FXCreator.h"
#include "game/effects/GameOver.h"
#include "game/effects/HideLoadingImage.h"
#include "game/effects/LabelAttribute.h"
#include "game/effects/ScanLineMover.h"
#include "game/effects/ScrollingUVs.h"
#include "game/effects/SimpleRotation.h"
#include "game/effects/Timestop.h"
#include "game/effects/fixButtonPositionOnAllResolutions.h"
#include "game/effects/followTarget.h"
#include "game/effects/plat.h"
#include "game/effects/resetMaterialColor.h"

namespace game {

// Each component is added under a string name and its fields are chained onto that entry as member
// pointers. Level data uses the strings, so when a C++ member is renamed its string has to stay,
// or existing levels no longer match. Members that are not listed, such as FXCreator's drawChance
// and ScrollingUVs' ownCopy_, stay out of level data.
void registerEffectsTypes() {
  auto& registry = engine::TypeRegistry::global();
  // canCreateCloud is tested by update() alone, so a level that sets it true gets clouds even when
  // start() draws none. With cloudCreationDelay at 20 they then come 24 seconds apart, since the
  // wait is 20 times 1.2.
  registry.add<FXCreator>("FXCreator")
      .field("cloudFX", &FXCreator::cloudFX)
      .field("cloudFxCreationChance", &FXCreator::cloudFxCreationChance)
      .field("canCreateCloud", &FXCreator::canCreateCloud)
      .field("cloudCreationDelay", &FXCreator::cloudCreationDelay);
  registry.add<CloudMover>("CloudMover").field("speed", &CloudMover::speed).field("dir", &CloudMover::dir);
  registry.add<AnimatedTextureUV>("AnimatedTextureUV")
      .field("uvAnimationTileX", &AnimatedTextureUV::uvAnimationTileX)
      .field("uvAnimationTileY", &AnimatedTextureUV::uvAnimationTileY)
      .field("framesPerSecond", &AnimatedTextureUV::framesPerSecond)
      .field("index", &AnimatedTextureUV::index)
      .field("size", &AnimatedTextureUV::size)
      .field("uIndex", &AnimatedTextureUV::uIndex)
      .field("vIndex", &AnimatedTextureUV::vIndex)
      .field("offset", &AnimatedTextureUV::offset);
  // No fields: the sweep's speed and limits are constants in its update().
  registry.add<ScanLineMover>("ScanLineMover");
  registry.add<SimpleRotation>("SimpleRotation").field("speed", &SimpleRotation::speed);
  registry.add<DeleteParticles>("DeleteParticles").field("lifetime", &DeleteParticles::lifetime);
  registry.add<DestroyDelayed>("DestroyDelayed").field("destroyTime", &DestroyDelayed::destroyTime);
  registry.add<resetMaterialColor>("resetMaterialColor");
  // An empty targetToFollow is allowed; the object then stays where it is.
  registry.add<followTarget>("followTarget")
      .field("targetToFollow", &followTarget::targetToFollow)
      .field("offset", &followTarget::offset);
  registry.add<CameraBorderRestrict>("CameraBorderRestrict")
      .field("X1", &CameraBorderRestrict::X1)
      .field("X2", &CameraBorderRestrict::X2)
      .field("Z1", &CameraBorderRestrict::Z1)
      .field("Z2", &CameraBorderRestrict::Z2);
  // start() overwrites both fields from the object's local x and the screen, so values given in
  // level data do not affect the nudge.
  registry.add<fixButtonPositionOnAllResolutions>("fixButtonPositionOnAllResolutions")
      .field("initialPosition", &fixButtonPositionOnAllResolutions::initialPosition)
      .field("positionFix", &fixButtonPositionOnAllResolutions::positionFix);
  registry.add<HideLoadingImage>("HideLoadingImage")
      .field("hideColor", &HideLoadingImage::hideColor)
      .field("showColor", &HideLoadingImage::showColor);
  registry.add<GameOver>("GameOver");
  registry.add<Timestop>("Timestop");
  // The field order is the order of display: image comes first and image6 last.
  registry.add<DESTROY>("DESTROY")
      .field("image", &DESTROY::image)
      .field("image2", &DESTROY::image2)
      .field("image3", &DESTROY::image3)
      .field("image4", &DESTROY::image4)
      .field("image5", &DESTROY::image5)
      .field("image6", &DESTROY::image6);
  registry.add<LabelAttribute>("LabelAttribute").field("name", &LabelAttribute::name);
  // uvOffset is the running total, so a value from level data is where the scroll begins: 0.5 at a
  // rate of 1 reaches 0.75 after a quarter of a second.
  registry.add<ScrollingUVs>("ScrollingUVs")
      .field("materialIndex", &ScrollingUVs::materialIndex)
      .field("uvAnimationRate", &ScrollingUVs::uvAnimationRate)
      .field("textureName", &ScrollingUVs::textureName)
      .field("ScrollBump", &ScrollingUVs::ScrollBump)
      .field("bumpName", &ScrollingUVs::bumpName)
      .field("uvOffset", &ScrollingUVs::uvOffset);
  registry.add<CameraBehaviors>("CameraBehaviors")
      .field("maxSpeed", &CameraBehaviors::maxSpeed)
      .field("breakSpeed", &CameraBehaviors::breakSpeed)
      .field("BoundTop", &CameraBehaviors::BoundTop)
      .field("BoundBottom", &CameraBehaviors::BoundBottom)
      .field("BoundLeft", &CameraBehaviors::BoundLeft)
      .field("BoundRight", &CameraBehaviors::BoundRight)
      .field("InvertX", &CameraBehaviors::InvertX)
      .field("InvertZ", &CameraBehaviors::InvertZ)
      .field("dest_speedX", &CameraBehaviors::dest_speedX)
      .field("dest_speedZ", &CameraBehaviors::dest_speedZ)
      .field("speedX", &CameraBehaviors::speedX)
      .field("speedZ", &CameraBehaviors::speedZ);
  // start() replaces this handle with the component's own object, whatever level data gave.
  registry.add<plat>("plat").field("platObject", &plat::platObject);
  registry.add<AnimatedSoldierVIEW>("AnimatedSoldierVIEW")
      .field("anim", &AnimatedSoldierVIEW::anim)
      .field("aniBody", &AnimatedSoldierVIEW::aniBody);

  // Each operation is tied to one picture, so a button needs the operation of the picture it sits
  // on. If the second picture's button called DestroyObject, it would hide image, which is already
  // hidden, and show image2 again, and the sequence would not move on.
  engine::UiActions::add("DESTROY", "DestroyObject", &DESTROY::DestroyObject);
  engine::UiActions::add("DESTROY", "DestroyObject2", &DESTROY::DestroyObject2);
  engine::UiActions::add("DESTROY", "DestroyObject3", &DESTROY::DestroyObject3);
  engine::UiActions::add("DESTROY", "DestroyObject4", &DESTROY::DestroyObject4);
  engine::UiActions::add("DESTROY", "DestroyObject5", &DESTROY::DestroyObject5);
  // The only one of the six that ends the hold on time; until it runs, the time scale stays at
  // zero.
  engine::UiActions::add("DESTROY", "DestroyObject6", &DESTROY::DestroyObject6);
}

}  // namespace game

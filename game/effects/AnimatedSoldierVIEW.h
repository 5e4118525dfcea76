#pragma once
// A viewer for a soldier model's clips: it idles, and each number key held cross-fades to one clip.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

namespace game {

class AnimatedSoldierVIEW final : public engine::Behaviour {
 public:
  /// The ten clips of a soldier model, by the names its clip player knows them under.
  struct SoldierClips {
    std::string walk;
    std::string stand_Lshot;
    std::string stand_Rshot;
    std::string seat_Lshot;
    std::string seat_Fshot;
    std::string stand_Fshot;
    std::string idle;
    std::string hit;
    std::string death;
    std::string run;
  };

  SoldierClips anim;
  /// The model's clip player.
  engine::Handle<engine::Animation> aniBody;

  void start() override;
  void update() override;
};

}  // namespace game

namespace engine {

// Level data gives the record as an object: {"walk": "Walk", "idle": "Idle", ...}.
template <>
struct FieldCodec<game::AnimatedSoldierVIEW::SoldierClips> : DefaultCopy<game::AnimatedSoldierVIEW::SoldierClips> {
  static std::string describe() { return "soldier clips"; }
  static void read(game::AnimatedSoldierVIEW::SoldierClips& out, const nlohmann::json& v, const BindContext& ctx);
};

}  // namespace engine

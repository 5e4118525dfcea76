/*
 * Plays the idle clip at the start, then polls the number keys each frame and fades to the clip of
 * a held key. Both steps do nothing without a clip player. The codec at the end fills the clip
 * names from level data.
 */
#include "game/effects/AnimatedSoldierVIEW.h"

#include <array>
#include <utility>

#include "engine/input/Input.h"

namespace game {

void AnimatedSoldierVIEW::start() {
  if (!aniBody) return;
  aniBody->clip = anim.idle;
  aniBody->play();
}

void AnimatedSoldierVIEW::update() {
  if (!aniBody) return;
  // The table points at the strings in anim instead of copying them, and its order sets the
  // priority: with "1" and "0" both held, "1" wins because the loop returns at the first match.
  // Releasing a key requests nothing, so there is no automatic return to idle.
  const std::array<std::pair<const char*, const std::string*>, 10> keys{{{"1", &anim.walk},
                                                                         {"2", &anim.stand_Lshot},
                                                                         {"3", &anim.stand_Rshot},
                                                                         {"4", &anim.seat_Lshot},
                                                                         {"5", &anim.seat_Fshot},
                                                                         {"6", &anim.stand_Fshot},
                                                                         {"7", &anim.idle},
                                                                         {"8", &anim.hit},
                                                                         {"9", &anim.death},
                                                                         {"0", &anim.run}}};
  for (const auto& [key, clip] : keys)
    if (input().getKey(key)) {
      aniBody->crossFade(*clip, 0.1f);
      return;
    }
}

}  // namespace game

namespace engine {

void FieldCodec<game::AnimatedSoldierVIEW::SoldierClips>::read(game::AnimatedSoldierVIEW::SoldierClips& out,
                                                               const nlohmann::json& v, const BindContext& ctx) {
  ObjectFieldReader reader(v, ctx, "the soldier's clips");
  // Fields are gathered in a local record and moved out only after finish, so an exception on the
  // way leaves the caller's record unchanged.
  game::AnimatedSoldierVIEW::SoldierClips clips;
  reader.read("walk", clips.walk);
  reader.read("stand_Lshot", clips.stand_Lshot);
  reader.read("stand_Rshot", clips.stand_Rshot);
  reader.read("seat_Lshot", clips.seat_Lshot);
  reader.read("seat_Fshot", clips.seat_Fshot);
  reader.read("stand_Fshot", clips.stand_Fshot);
  reader.read("idle", clips.idle);
  reader.read("hit", clips.hit);
  reader.read("death", clips.death);
  reader.read("run", clips.run);
  reader.finish();
  out = std::move(clips);
}

}  // namespace engine

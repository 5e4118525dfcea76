/*
 * Fills a troop from its level-data object field by field; finish() comes last, once every known
 * field has been read.
 */
#include "game/field_battle/Troop.h"

#include "engine/anim/AnimationClip.h"

namespace engine {

void FieldCodec<game::Troop>::read(game::Troop& out, const nlohmann::json& v, const BindContext& ctx) {
  ObjectFieldReader reader(v, ctx, "a troop");
  reader.read("deployableTroops", out.deployableTroops, true);
  reader.read("troopCosts", out.troopCosts, true);
  reader.read("buttonImage", out.buttonImage);
  reader.read("button", out.button);
  reader.finish();
}

}  // namespace engine

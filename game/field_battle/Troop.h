#pragma once
// One deployable soldier kind of the field battle, as the unit list of the level data gives it:
//   {"deployableTroops": "templates/field/Swordsman.json", "troopCosts": 20, "buttonImage": null}
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"

namespace game {

struct Troop {
  /// The soldier to make (a Character tagged "Knight").
  engine::TemplateRef deployableTroops;
  /// Price in gold.
  int troopCosts = 0;
  /// Button picture (the networked battle builds its buttons from it).
  std::shared_ptr<const engine::Texture> buttonImage;
  /// The interface button of this kind, filled in when the battle starts.
  engine::Handle<engine::Button> button;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::Troop> {
  static std::string describe() { return "troop"; }
  static void read(game::Troop& out, const nlohmann::json& v, const BindContext& ctx);
  static void copy(const game::Troop& from, game::Troop& to, const RemapContext& remap) {
    to = from;
    FieldCodec<Handle<Button>>::copy(from.button, to.button, remap);
  }
};
}  // namespace engine

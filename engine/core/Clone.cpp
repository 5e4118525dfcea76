/*
 * Copies an object tree in three passes that share one map from originals to copies. The first
 * builds objects and transforms, the second attaches empty components, and the last copies their
 * fields. Fields must wait until the map is complete, since a reference may point to any object or
 * component in the tree.
 */
#include "engine/core/Clone.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

std::vector<std::unique_ptr<GameObject>> cloneDetached(const GameObject& source, const TypeRegistry& types) {
  // Runs parallel to copies: sources[i] is the original of copies[i], which the component pass
  // relies on.
  std::vector<const GameObject*> sources;
  std::vector<std::unique_ptr<GameObject>> copies;
  std::unordered_map<const Object*, Object*> map;

  // Objects and transforms first, so that every reference can be remapped when fields are copied.
  auto build = [&](auto&& self, const GameObject& src, Transform* into) -> void {
    auto copy = std::make_unique<GameObject>(nullptr, src.name());
    copy->setTag(src.tag());
    copy->setLayer(src.layer());
    Transform& t = copy->transform();
    t.setLocalPosition(src.transform().localPosition());
    t.setLocalRotation(src.transform().localRotation());
    t.setLocalScale(src.transform().localScale());
    if (into) t.setParent(into, false);
    copy->setActive(src.activeSelf());
    map[&src] = copy.get();
    map[&src.transform()] = &t;
    sources.push_back(&src);
    // Still valid after the move below: the object stays where it is on the heap, and only its
    // owning pointer moves.
    Transform* here = &t;
    copies.push_back(std::move(copy));
    for (auto* child : src.transform().children()) self(self, child->gameObject(), here);
  };
  build(build, source, nullptr);

  std::vector<std::pair<const Component*, Component*>> pairs;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    for (const auto& c : sources[i]->components()) {
      // Each copy already has its transform, filled in by the first pass.
      if (dynamic_cast<const Transform*>(c.get())) continue;
      const TypeInfo* info = types.findFor(*c);
      if (!info) {
        log::warning("copy of \"" + sources[i]->name() + "\": a component of an unregistered type was left out");
        continue;
      }
      auto copy = info->create();
      setTypeName(*copy, info->name);
      copy->setEnabled(c->enabled());
      Component& raw = copies[i]->attachComponent(std::move(copy));
      map[c.get()] = &raw;
      pairs.emplace_back(c.get(), &raw);
    }
  }
  RemapContext remap{&map};
  for (auto& [from, to] : pairs)
    for (const TypeInfo* t = types.findFor(*from); t; t = t->base)
      for (const auto& f : t->fields) f.copy(*from, *to, remap);
  return copies;
}

}  // namespace engine

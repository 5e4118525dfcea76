/*
 * Looks up component types by name or C++ type, and creates and copies components through the
 * functions stored with each type. A TypeInfo points to its base, so field lookup and cloning walk
 * that chain from the derived type upwards.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/EngineTypes.h"

namespace engine {

namespace {
std::string shortNumber(double d) {
  // JSON prints a whole double as "20.0"; the range message shows it as "20".
  std::string text = nlohmann::json(d).dump();
  if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}
}  // namespace

void checkFieldRange(const nlohmann::json& value, const FieldRange& range, const BindContext& ctx) {
  if (!value.is_number()) return;
  const double d = value.get<double>();
  // Written as a negated test so that NaN, which fails both comparisons, is refused too.
  if (!(d >= range.min && d <= range.max))
    ctx.fail(describeJson(value) + " is outside the allowed range " + shortNumber(range.min) + " to " +
             shortNumber(range.max));
}

void setTypeName(Component& component, std::string name) { component.typeName_ = std::move(name); }

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  // The derived type is searched first, so its field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

std::unique_ptr<Component> TypeInfo::clone(const Component& source, const RemapContext& remap) const {
  auto copy = create();
  setTypeName(*copy, name);
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields) f.copy(source, *copy, remap);
  copy->setEnabled(source.enabled());
  return copy;
}

TypeRegistry& TypeRegistry::global() {
  // Built once on first use and not deleted, so it stays usable while other statics are destroyed.
  // The types are registered through r, because calling global() from inside this initializer
  // would re-enter it.
  static TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    registerEngineTypes(*r);
    return r;
  }();
  return *registry;
}

TypeRegistry::TypeRegistry() = default;

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
  const TypeInfo* info = find(name);
  if (!info) return nullptr;
  auto c = info->create();
  setTypeName(*c, info->name);
  return c;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : byName_) out.push_back(name);
  return out;
}

}  // namespace engine

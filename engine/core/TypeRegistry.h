#pragma once
// The registry of component types that level data may name, with the fields each one declares.
// A type registers once, at start-up:
//
//   registry.add<baseManager>("baseManager")
//       .field("capacity", &baseManager::capacity)
//       .field("baseSide", &baseManager::side);
//
// Field types: int, float, double, bool, std::string, enums (with an enumEntries() overload found by
// argument lookup), glm vectors, Color, std::vector of any of these, handles to objects and components of
// the same file, templates, and assets (std::shared_ptr<const A> of an asset type).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const nlohmann::json&, const BindContext&)> read;
  std::function<void(const Component&, Component&, const RemapContext&)> copy;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  const TypeInfo* base = nullptr;

  const FieldInfo* field(std::string_view fieldName) const;
  /// A new component of this type with every declared field (of this type and its bases) copied.
  std::unique_ptr<Component> clone(const Component& source, const RemapContext& remap) const;
};

/// The values a number field accepts, stated where the field is declared: counts and sizes that the game
/// allocates or loops over get an upper bound, so a slip of the keyboard cannot ask for billions.
struct FieldRange {
  double min;
  double max;
};

/// Fails the bind when `value` is a number outside `range`; other values are left to the field's codec.
void checkFieldRange(const nlohmann::json& value, const FieldRange& range, const BindContext& ctx);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class Owner>
    requires std::is_base_of_v<Owner, T>
  TypeBuilder& field(std::string name, F Owner::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<F>::describe();
    f.read = [member](Component& c, const nlohmann::json& value, const BindContext& ctx) {
      FieldCodec<F>::read(static_cast<T&>(c).*member, value, ctx);
    };
    f.copy = [member](const Component& from, Component& to, const RemapContext& remap) {
      FieldCodec<F>::copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, remap);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A number field that accepts only values within `range`.
  template <class F, class Owner>
    requires std::is_base_of_v<Owner, T> && std::is_arithmetic_v<F>
  TypeBuilder& field(std::string name, F Owner::*member, FieldRange range) {
    field(std::move(name), member);
    auto plainRead = std::move(info_.fields.back().read);
    info_.fields.back().read = [plainRead, range](Component& c, const nlohmann::json& value, const BindContext& ctx) {
      checkFieldRange(value, range, ctx);
      plainRead(c, value, ctx);
    };
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  /// The process's registry; the engine's own types are in it from the start.
  static TypeRegistry& global();

  template <class T>
  TypeBuilder<T> add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    info->create = [] {
      auto* c = new T();
      if constexpr (std::is_base_of_v<Behaviour, T>) noteHooks(*c);
      return std::unique_ptr<Component>(c);
    };
    TypeInfo& ref = *info;
    byName_[name] = info.get();
    byType_[info->type] = info.get();
    owned_.push_back(std::move(info));
    return TypeBuilder<T>(ref);
  }
  /// Declares that `Derived`'s level data also takes every field of `Base` (registered before).
  template <class Derived, class Base>
  void inherits() {
    byType_.at(std::type_index(typeid(Derived)))->base = find(typeid(Base));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(const std::type_info& type) const;
  const TypeInfo* findFor(const Component& component) const { return find(typeid(component)); }
  /// A new component of the named type, or nullptr for an unknown name.
  std::unique_ptr<Component> create(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  TypeRegistry();
  std::vector<std::unique_ptr<TypeInfo>> owned_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

/// Sets the component's registered name (used by TypeRegistry::create and the level loader).
void setTypeName(Component& component, std::string name);

}  // namespace engine

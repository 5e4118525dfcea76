/*
 * Gives each supported field type a codec with the same three functions: a name for the type, a
 * reader from JSON and a copier for cloning. Readers report bad input through BindContext::fail,
 * which throws. Containers hand each element to its own codec with the index added to the field
 * name, so codecs nest freely. Plain values are copied by assignment, while handles are redirected
 * through the remap context, which containers pass down to their elements.
 */
#pragma once
// How each kind of level-data field is read from JSON and copied when a template is instantiated.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

class Assets;
class Component;
class GameObject;
class Template;

/// A problem in level data: the message names the file, the object path and the field.
class LevelDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Where a field is being read, and how references in its file are resolved.
struct BindContext {
  // These four labels only serve error messages; an empty one is left out, except that a missing
  // file name reads "level data".
  std::string file;
  std::string objectPath;
  std::string component;
  std::string field;
  /// Object of the same file at a path of names; nullptr when there is none.
  std::function<GameObject*(std::string_view path)> resolveObject;
  // May stay null when no asset field is read; loadAssetForField fails without it.
  Assets* assets = nullptr;

  // Being noreturn, it lets readers use a value right after a failed check without an else or a
  // return.
  [[noreturn]] void fail(const std::string& problem) const;
};

/// Maps objects of a template tree to their copies while a copy is made.
struct RemapContext {
  // Borrowed, so the map must outlive this context.
  const std::unordered_map<const Object*, Object*>* map = nullptr;
  // Anything not in the map comes back unchanged, which keeps references that lead outside the
  // copied tree.
  Object* remap(Object* original) const {
    if (!map || !original) return original;
    auto it = map->find(original);
    return it == map->end() ? original : it->second;
  }
};

std::string describeJson(const nlohmann::json& value);
GameObject* resolveObjectOrFail(const nlohmann::json& value, const BindContext& ctx);

// Declared but not defined, so a field of an unsupported type fails to compile. Enable is there
// for specialisations that cover a whole family of types.
template <class F, class Enable = void>
struct FieldCodec;

// For types that hold no references into the tree; the remap context is ignored.
template <class F>
struct DefaultCopy {
  static void copy(const F& from, F& to, const RemapContext&) { to = from; }
};

template <>
struct FieldCodec<bool> : DefaultCopy<bool> {
  static std::string describe() { return "bool"; }
  static void read(bool& out, const nlohmann::json& v, const BindContext& ctx) {
    // The whole numbers 0 and 1 are accepted as well, but 2, 1.0 and "true" fail.
    if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1)) out = v.get<long long>() == 1;
    else ctx.fail("expected true or false, found " + describeJson(v));
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>> : DefaultCopy<F> {
  static std::string describe() { return "int"; }
  static void read(F& out, const nlohmann::json& v, const BindContext& ctx) {
    // A number written with a fraction is refused even when it is whole: 3.0 fails, 3 passes.
    if (!v.is_number_integer()) ctx.fail("expected a whole number, found " + describeJson(v));
    long long n = v.get<long long>();
    // Checked before narrowing: 300 for an 8-bit unsigned field fails here, where the cast alone
    // would give 44.
    if (n < static_cast<long long>(std::numeric_limits<F>::min()) ||
        n > static_cast<long long>(std::numeric_limits<F>::max()))
      ctx.fail("whole number " + std::to_string(n) + " is out of range");
    out = static_cast<F>(n);
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> : DefaultCopy<F> {
  static std::string describe() { return "float"; }
  static void read(F& out, const nlohmann::json& v, const BindContext& ctx) {
    // Whole numbers pass too, so a float field may be written as 2.
    if (!v.is_number()) ctx.fail("expected a number, found " + describeJson(v));
    double d = v.get<double>();
    if (!std::isfinite(d)) ctx.fail("number is not finite");
    // Compared as a double before narrowing: 1e39 is finite as a double but exceeds the largest
    // float, about 3.4e38.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
      ctx.fail("number " + describeJson(v) + " is too large for this field");
    out = static_cast<F>(d);
  }
};

template <>
struct FieldCodec<std::string> : DefaultCopy<std::string> {
  static std::string describe() { return "string"; }
  static void read(std::string& out, const nlohmann::json& v, const BindContext& ctx) {
    if (!v.is_string()) ctx.fail("expected a text, found " + describeJson(v));
    out = v.get<std::string>();
  }
};

// Enums name their values through an enumEntries(E) overload found by argument lookup, returning pairs
// of (name, value). Level data may give the name or the number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : DefaultCopy<E> {
  static std::string describe() { return "enum"; }
  static void read(E& out, const nlohmann::json& v, const BindContext& ctx) {
    // The value passed in only selects the overload for this enum.
    const auto entries = enumEntries(E{});
    if (v.is_string()) {
      // Names must match exactly, including case, and the first match wins.
      for (const auto& [name, value] : entries)
        if (v.get<std::string>() == name) {
          out = value;
          return;
        }
      // Lists the accepted names for the message, separated by commas.
      std::string known;
      for (const auto& [name, value] : entries) known += (known.empty() ? "" : ", ") + std::string(name);
      ctx.fail("unknown value \"" + v.get<std::string>() + "\" (expected one of: " + known + ")");
    }
    if (v.is_number_integer()) {
      auto n = v.get<long long>();
      // Only listed values are accepted, so a number can't produce an enum value without a name.
      for (const auto& [name, value] : entries)
        if (static_cast<long long>(value) == n) {
          out = value;
          return;
        }
      ctx.fail("no value numbered " + std::to_string(n));
    }
    ctx.fail("expected a name or a number, found " + describeJson(v));
  }
};

// Reads between minCount and N numbers into out, which needs room for N. With N = 4 and minCount =
// 3, arrays of three or four pass, and in the shorter case out[3] keeps what the caller put there.
// A bad element throws after earlier ones have been written, so callers pass a temporary.
template <int N>
void readFloats(float* out, const nlohmann::json& v, const BindContext& ctx, int minCount) {
  if (!v.is_array() || static_cast<int>(v.size()) < minCount || static_cast<int>(v.size()) > N)
    ctx.fail("expected an array of " + std::to_string(minCount == N ? N : minCount) +
             (minCount == N ? "" : " to " + std::to_string(N)) + " numbers, found " + describeJson(v));
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number() || !std::isfinite(v[i].get<double>()))
      ctx.fail("element " + std::to_string(i) + " is not a finite number");
    // Checked as a double, since the conversion to float below could not hold a larger value.
    if (std::fabs(v[i].get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
      ctx.fail("element " + std::to_string(i) + " (" + describeJson(v[i]) + ") is too large for this field");
    out[i] = v[i].get<float>();
  }
}

template <glm::length_t L>
struct FieldCodec<glm::vec<L, float, glm::defaultp>> : DefaultCopy<glm::vec<L, float, glm::defaultp>> {
  static std::string describe() { return "vector" + std::to_string(L); }
  static void read(glm::vec<L, float, glm::defaultp>& out, const nlohmann::json& v, const BindContext& ctx) {
    float tmp[L];
    // L is both the least and the greatest count, so the array must match the vector's size
    // exactly.
    readFloats<L>(tmp, v, ctx, L);
    for (int i = 0; i < L; ++i) out[i] = tmp[i];
  }
};

template <>
struct FieldCodec<Color> : DefaultCopy<Color> {
  static std::string describe() { return "colour"; }
  static void read(Color& out, const nlohmann::json& v, const BindContext& ctx);
};

template <class U>
struct FieldCodec<std::vector<U>> {
  static std::string describe() { return "array of " + FieldCodec<U>::describe(); }
  static void read(std::vector<U>& out, const nlohmann::json& v, const BindContext& ctx) {
    if (!v.is_array()) ctx.fail("expected an array, found " + describeJson(v));
    // Filled separately and moved into the field only once every element has been read, so a
    // failure leaves the field as it was.
    std::vector<U> result(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Each element gets its own copy of the context, so indices don't pile up: element 2 of
      // "doors" is reported as "doors[2]", and nested arrays give "grid[1][2]".
      BindContext element = ctx;
      element.field = ctx.field + "[" + std::to_string(i) + "]";
      FieldCodec<U>::read(result[i], v[i], element);
    }
    out = std::move(result);
  }
  // Goes element by element rather than by assignment, so that handles inside the vector are
  // remapped.
  static void copy(const std::vector<U>& from, std::vector<U>& to, const RemapContext& remap) {
    // The element codec writes into existing places, so the target takes the source's length
    // first; surplus elements are dropped.
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<U>::copy(from[i], to[i], remap);
  }
};

// Flags: std::vector<bool> hands out proxies, not bool&, so it is read element by element.
template <>
struct FieldCodec<std::vector<bool>> : DefaultCopy<std::vector<bool>> {
  static std::string describe() { return "array of bool"; }
  static void read(std::vector<bool>& out, const nlohmann::json& v, const BindContext& ctx) {
    if (!v.is_array()) ctx.fail("expected an array, found " + describeJson(v));
    std::vector<bool> result(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      BindContext element = ctx;
      element.field = ctx.field + "[" + std::to_string(i) + "]";
      // The codec needs a real bool to write to; the result is then stored through the proxy.
      bool flag = false;
      FieldCodec<bool>::read(flag, v[i], element);
      result[i] = flag;
    }
    out = std::move(result);
  }
};

template <class U, std::size_t N>
struct FieldCodec<std::array<U, N>> {
  static std::string describe() { return "array of " + std::to_string(N) + " " + FieldCodec<U>::describe(); }
  static void read(std::array<U, N>& out, const nlohmann::json& v, const BindContext& ctx) {
    // The length is fixed by the type, so shorter and longer arrays are both refused.
    if (!v.is_array() || v.size() != N)
      ctx.fail("expected an array of " + std::to_string(N) + " entries, found " + describeJson(v));
    // Entries are written straight into the field, so when entry 2 fails, entries 0 and 1 have
    // already changed, unlike in the vector codec.
    for (std::size_t i = 0; i < N; ++i) {
      BindContext element = ctx;
      element.field = ctx.field + "[" + std::to_string(i) + "]";
      FieldCodec<U>::read(out[i], v[i], element);
    }
  }
  static void copy(const std::array<U, N>& from, std::array<U, N>& to, const RemapContext& remap) {
    for (std::size_t i = 0; i < N; ++i) FieldCodec<U>::copy(from[i], to[i], remap);
  }
};

// References to objects or components of the same file, by path of names; null leaves the handle empty.
template <class T>
struct FieldCodec<Handle<T>> {
  static std::string describe() { return "reference"; }
  static void read(Handle<T>& out, const nlohmann::json& v, const BindContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    // Not null from here on, because an unresolved path throws.
    GameObject* object = resolveObjectOrFail(v, ctx);
    if constexpr (std::is_same_v<T, GameObject>) {
      out = Handle<T>(object);
    } else {
      // The component must already be attached to its object, so objects and components have to be
      // created before references are read.
      T* typed = object->getComponent<T>();
      if (!typed) ctx.fail("object \"" + v.get<std::string>() + "\" has no component of the field's type");
      out = Handle<T>(typed);
    }
  }
  static void copy(const Handle<T>& from, Handle<T>& to, const RemapContext& remap) {
    // A target inside the copied tree becomes its copy, one outside stays the same, and an empty
    // handle stays empty.
    Object* target = remap.remap(from.rawTarget());
    // The cast is unchecked and relies on the map pairing each original with a copy of the same
    // type.
    to = Handle<T>(static_cast<T*>(target));
  }
};

/// Loads an asset of type A from a path under the assets folder; fails the bind with a clear message.
std::shared_ptr<const void> loadAssetForField(const BindContext& ctx, const std::type_info& type,
                                              const std::string& path);

// Assets and templates by path under the assets folder; null leaves the field empty.
template <class A>
struct FieldCodec<std::shared_ptr<const A>> : DefaultCopy<std::shared_ptr<const A>> {
  static std::string describe() { return "asset"; }
  static void read(std::shared_ptr<const A>& out, const nlohmann::json& v, const BindContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_string()) ctx.fail("expected a path under the assets folder, found " + describeJson(v));
    // The same type A picks the loader and the cast, which is what makes casting back from void
    // valid. Later copies of the field share this asset instead of loading it again.
    out = std::static_pointer_cast<const A>(loadAssetForField(ctx, typeid(A), v.get<std::string>()));
  }
};

}  // namespace engine

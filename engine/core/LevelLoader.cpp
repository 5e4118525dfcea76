/*
 * Turns scene and template JSON into lists of detached objects, in two passes over one parsed
 * document. The first pass, buildObject with applyObject, creates objects, sets their plain
 * properties and queues each component entry. The second, bindAll, writes the queued fields once
 * the whole tree exists, so a field can refer to an object that appears later in the file.
 * Template entries are loaded through Assets, for which registerCoreTypes installs buildTemplate,
 * so building one file can start the building of another.
 */
#include "engine/core/LevelLoader.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Clone.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/JsonText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

using nlohmann::json;

// Holds borrowed pointers: the component belongs to an object in nodes and the entry to the parsed
// document, so both must outlive bindAll.
struct PendingFields {
  Component* component;
  const TypeInfo* type;
  const json* entry;
  std::string objectPath;
};

// One file being read: its objects, in creation order, and the fields still to bind.
class FileBuild {
 public:
  FileBuild(std::string file, Assets& assets, const TypeRegistry& types)
      : file_(std::move(file)), assets_(assets), types_(types) {}

  // Owns children as well as roots in one flat list; the tree itself is held by the transforms. An
  // object is added before the children its entry lists.
  std::vector<std::unique_ptr<GameObject>> nodes;

  void buildObject(const json& j, Transform* parent, const std::string& parentPath) {
    if (!j.is_object()) fail(parentPath, "an object entry must be a JSON object, found " + describeJson(j));
    GameObject* obj = nullptr;
    std::string path;
    if (j.contains("template")) {
      const json& t = j["template"];
      if (!t.is_string()) fail(parentPath, "\"template\" must be a path under the assets folder");
      std::shared_ptr<const Template> tmpl;
      try {
        tmpl = assets_.load<Template>(t.get<std::string>());
      } catch (const AssetError& e) {
        fail(parentPath.empty() ? t.get<std::string>() : parentPath, e.what());
      }
      // The first copy is used as the root, and it alone is attached to the parent. The raw
      // pointer stays good when the owning pointers move into nodes.
      auto copies = cloneDetached(tmpl->root(), types_);
      obj = copies.front().get();
      if (parent) obj->transform().setParent(parent, false);
      for (auto& c : copies) nodes.push_back(std::move(c));
      // Renaming comes before the path is built, so messages and child paths use the new name.
      // Without a "name" key the template's own name stays.
      if (j.contains("name")) obj->setName(readName(j, parentPath));
      path = join(parentPath, obj->name());
      applyObject(*obj, j, path, true);
    } else {
      // With no world and live_ unset, setting the active flag or attaching components runs no
      // awake or onEnable here.
      auto owned = std::make_unique<GameObject>(nullptr, readName(j, parentPath));
      obj = owned.get();
      if (parent) obj->transform().setParent(parent, false);
      nodes.push_back(std::move(owned));
      path = join(parentPath, obj->name());
      applyObject(*obj, j, path, false);
    }
  }

  void bindAll() {
    for (auto& p : pending_) {
      BindContext ctx;
      ctx.file = file_;
      ctx.objectPath = p.objectPath;
      ctx.component = p.type->name;
      ctx.assets = &assets_;
      // Searches the objects of this file, including copies made from templates, which is why
      // binding waits until building is over.
      ctx.resolveObject = [this](std::string_view path) { return resolve(path); };
      for (auto it = p.entry->begin(); it != p.entry->end(); ++it) {
        if (it.key() == "type") continue;
        ctx.field = it.key();
        // Handled apart from the registered fields so that it goes through setEnabled, which
        // merely records the flag while the object is not live.
        if (it.key() == "enabled") {
          bool on = true;
          FieldCodec<bool>::read(on, it.value(), ctx);
          p.component->setEnabled(on);
          continue;
        }
        const FieldInfo* f = p.type->field(it.key());
        if (!f) ctx.fail("unknown field (" + p.type->name + " has no field of that name)");
        f->read(*p.component, it.value(), ctx);
      }
    }
  }

  // Finds an object by its path from a root. For "Room/Door/Lock" it looks for a root named "Room"
  // and asks its transform for "Door/Lock". If that root lacks the rest, the search moves on to
  // the next root of the same name; null means none matched.
  GameObject* resolve(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& n : nodes) {
      if (n->transform().parent() || n->name() != first) continue;
      if (slash == std::string_view::npos) return n.get();
      if (Transform* t = n->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

  [[noreturn]] void fail(const std::string& objectPath, const std::string& problem) const {
    BindContext ctx;
    ctx.file = file_;
    ctx.objectPath = objectPath;
    ctx.fail(problem);
  }

 private:
  static std::string join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

  std::string readName(const json& j, const std::string& parentPath) const {
    if (!j.contains("name")) fail(parentPath, "an object has no \"name\"");
    if (!j["name"].is_string() || j["name"].get<std::string>().empty())
      fail(parentPath, "\"name\" must be a non-empty text");
    const std::string name = j["name"].get<std::string>();
    // The slash separates names in join and resolve, so a name containing one could not be told
    // from a path.
    if (name.find('/') != std::string::npos) fail(join(parentPath, name), "an object name cannot contain '/'");
    return name;
  }

  glm::vec3 readVec3(const json& v, const std::string& path, const char* key) const {
    BindContext ctx;
    ctx.file = file_;
    ctx.objectPath = path;
    ctx.field = key;
    glm::vec3 out;
    FieldCodec<glm::vec3>::read(out, v, ctx);
    return out;
  }

  // Applies one entry's keys to an object; keys left out leave the current value alone. With
  // fromTemplate set, the object already has components and children, so matching entries change
  // those and the rest are added.
  void applyObject(GameObject& obj, const json& j, const std::string& path, bool fromTemplate) {
    static const std::set<std::string> known = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                                "components", "children", "template"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!known.count(it.key())) fail(path, "unknown key \"" + it.key() + "\"");
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) fail(path, "\"tag\" must be a text");
      obj.setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      const json& layer = j["layer"];
      // The range is tested on the wide type before narrowing to int, where 4294967297 could turn
      // into 1. Testing here also reports a value such as 40, which setLayer would quietly clamp
      // to 31.
      if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > 31)
        fail(path, "\"layer\" must be a whole number from 0 to 31, found " + describeJson(layer));
      obj.setLayer(layer.get<int>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) fail(path, "\"active\" must be true or false");
      obj.setActive(j["active"].get<bool>());
    }
    if (j.contains("position")) obj.transform().setLocalPosition(readVec3(j["position"], path, "position"));
    if (j.contains("rotation")) obj.transform().setLocalEulerAngles(readVec3(j["rotation"], path, "rotation"));
    if (j.contains("scale")) obj.transform().setLocalScale(readVec3(j["scale"], path, "scale"));

    if (j.contains("components")) {
      const json& list = j["components"];
      if (!list.is_array()) fail(path, "\"components\" must be an array");
      for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
          fail(path, "each component needs a \"type\" text");
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* info = types_.find(typeName);
        if (!info) fail(path, "unknown component type \"" + typeName + "\"");
        Component* target = nullptr;
        if (typeName == "Transform") fail(path, "the transform is given by position, rotation and scale");
        // An entry changes the first component of its type that the copy has; a type the template
        // lacks is attached as new.
        if (fromTemplate)
          for (auto& c : obj.components())
            if (c->typeName() == typeName) {
              target = c.get();
              break;
            }
        if (!target) {
          auto created = types_.create(typeName);
          target = &obj.attachComponent(std::move(created));
        }
        // Fields are not read yet, since they may name objects that have not been built.
        pending_.push_back({target, info, &entry, path});
      }
    }
    if (j.contains("children")) {
      const json& list = j["children"];
      if (!list.is_array()) fail(path, "\"children\" must be an array");
      for (const auto& child : list) {
        Transform* existing = nullptr;
        // A named child without its own "template" key may change one the template already has.
        // Other entries, malformed ones included, go to buildObject, which creates the child or
        // reports the problem.
        if (fromTemplate && child.is_object() && child.contains("name") && child["name"].is_string() &&
            !child.contains("template"))
          existing = obj.transform().find(child["name"].get<std::string>());
        if (existing) {
          applyObject(existing->gameObject(), child, join(path, existing->gameObject().name()), true);
        } else {
          buildObject(child, &obj.transform(), path);
        }
      }
    }
  }

  std::string file_;
  Assets& assets_;
  const TypeRegistry& types_;
  std::vector<PendingFields> pending_;
};

json parseFile(Assets& assets, const std::string& path) {
  // Outside the try block, so a failure to read the file keeps its own error type; just parsing
  // errors become LevelDataError.
  const std::string text = assets.readText(path);
  try {
    return parseJsonText(text, path);
  } catch (const std::runtime_error& e) {
    throw LevelDataError(e.what());
  }
}

// Templates being built right now, to catch one that contains itself.
std::set<std::string>& templatesInProgress() {
  // Shared by all loaders, because a nested template is built by a separate LevelLoader that could
  // not see a member set.
  static std::set<std::string> s;
  return s;
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> LevelLoader::buildScene(std::string_view path) {
  const std::string file = Assets::checkPath(path);
  const json doc = parseFile(assets_, file);
  FileBuild build(file, assets_, types_);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    build.fail("", "a scene file needs an \"objects\" array");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") build.fail("", "unknown key \"" + it.key() + "\"");
  for (const auto& obj : doc["objects"]) build.buildObject(obj, nullptr, "");
  // Must follow the loop over all objects and run while doc is still alive, as the queued entries
  // point into it.
  build.bindAll();
  // nodes is a member, so it would not be moved implicitly, and a list of unique_ptr cannot be
  // copied.
  return std::move(build.nodes);
}

std::shared_ptr<const Template> LevelLoader::buildTemplate(std::string_view path) {
  const std::string file = Assets::checkPath(path);
  auto& inProgress = templatesInProgress();
  // If A holds B and B holds A, building A enters A, then B, and the second request for A stops
  // here instead of recursing forever.
  if (inProgress.count(file)) throw LevelDataError(file + ": the template contains a copy of itself");
  inProgress.insert(file);
  // Removes the entry on exceptions too; otherwise a template that failed once would be reported
  // as containing itself on the next try. It is set up after the check, so the failing inner call
  // does not erase the outer call's entry.
  struct Leave {
    std::set<std::string>& s;
    std::string f;
    ~Leave() { s.erase(f); }
  } leave{inProgress, file};

  const json doc = parseFile(assets_, file);
  FileBuild build(file, assets_, types_);
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
    build.fail("", "a template file needs one \"object\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "object") build.fail("", "unknown key \"" + it.key() + "\"");
  build.buildObject(doc["object"], nullptr, "");
  build.bindAll();
  // The template becomes const here, so its fields have to be bound before this point.
  return std::make_shared<const Template>(file, std::move(build.nodes));
}

void registerCoreTypes(TypeRegistry& registry) {
  (void)registry;
  // Templates are built with the global registry, whichever registry the requesting loader was
  // given.
  Assets::registerLoader<Template>([](Assets& assets, const std::string& path) {
    return LevelLoader(assets, TypeRegistry::global()).buildTemplate(path);
  });
}

}  // namespace engine

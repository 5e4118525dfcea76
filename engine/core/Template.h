#pragma once
// An object template: a detached tree of objects loaded from a file under assets/templates, copied into a
// world with World::instantiate. Template objects never run hooks and are never found by search.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Template {
 public:
  Template(std::string path, std::vector<std::unique_ptr<GameObject>> nodes)
      : path_(std::move(path)), nodes_(std::move(nodes)) {}

  const std::string& path() const { return path_; }
  /// The template's root object (its first node).
  const GameObject& root() const { return *nodes_.front(); }
  GameObject& root() { return *nodes_.front(); }

 private:
  std::string path_;
  std::vector<std::unique_ptr<GameObject>> nodes_;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine

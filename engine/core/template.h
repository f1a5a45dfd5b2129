#pragma once
// A template (prefab): a recipe that builds a fresh object tree. The recipe
// receives the root object (already named after the template) and adds its
// components, children and stored placement. World::Instantiate runs it.
#include <functional>
#include <memory>
#include <string>

namespace updraft {

class GameObject;

class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Template() = default;
  Template(std::string name, Builder build)
      : name_(std::move(name)), build_(std::make_shared<const Builder>(std::move(build))) {}

  const std::string& name() const { return name_; }
  /// False for a default-constructed (empty) template.
  explicit operator bool() const { return build_ != nullptr; }
  void Build(GameObject& root) const {
    if (build_) (*build_)(root);
  }

 private:
  std::string name_;
  std::shared_ptr<const Builder> build_;
};

}  // namespace updraft

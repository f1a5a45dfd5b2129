#pragma once
// Scene loading operations.
#include <functional>
#include <string>

namespace updraft {

class World;

/// Builds a scene's objects into the world; called inside a build, so every
/// object is awake before any of them starts.
using SceneBuilder = std::function<void(World&)>;

/// An asynchronous scene load. `isDone` turns true on a later frame, once the
/// loaded scene has replaced the previous one.
struct AsyncOperation {
  std::string sceneName;
  bool isDone = false;
  /// The scene was not registered: the load finished at once and changed nothing.
  bool failed = false;
  float progress() const { return isDone ? 1.0f : 0.0f; }
};

}  // namespace updraft

#include "engine/core/handle.h"

#include <vector>

namespace updraft {
namespace {
namespace FILE_LOCAL {

struct Table {
  // Slot 0 stays empty: the null handle. Generations start at 1, so the
  // null handle's 0 never matches.
  std::vector<std::uint32_t> generations{1};
  std::vector<Object*> objects{nullptr};
  std::vector<std::uint32_t> free;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace FILE_LOCAL
}  // namespace

Handle HandleRegistry::Acquire(Object* object) {
  FILE_LOCAL::Table& t = FILE_LOCAL::table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(1);
    t.objects.push_back(nullptr);
    generations_ = t.generations.data();
  }
  t.objects[index] = object;
  return {index, t.generations[index]};
}

void HandleRegistry::Release(Handle handle) {
  FILE_LOCAL::Table& t = FILE_LOCAL::table();
  if (handle.index == 0 || handle.index >= t.generations.size()) return;
  if (t.generations[handle.index] != handle.generation) return;
  t.objects[handle.index] = nullptr;
  ++t.generations[handle.index];
  t.free.push_back(handle.index);
}

Object* HandleRegistry::Resolve(Handle handle) {
  FILE_LOCAL::Table& t = FILE_LOCAL::table();
  if (handle.index == 0 || handle.index >= t.generations.size()) return nullptr;
  return t.generations[handle.index] == handle.generation ? t.objects[handle.index] : nullptr;
}

}  // namespace updraft

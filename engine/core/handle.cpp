#include "engine/core/handle.h"

#include <vector>

namespace updraft {
namespace {
namespace FILE_LOCAL {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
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
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  return {index, t.slots[index].generation};
}

void HandleRegistry::Release(Handle handle) {
  FILE_LOCAL::Table& t = FILE_LOCAL::table();
  if (handle.index == 0 || handle.index >= t.slots.size()) return;
  FILE_LOCAL::Slot& s = t.slots[handle.index];
  if (s.generation != handle.generation) return;
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(handle.index);
}

Object* HandleRegistry::Resolve(Handle handle) {
  FILE_LOCAL::Table& t = FILE_LOCAL::table();
  if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
  const FILE_LOCAL::Slot& s = t.slots[handle.index];
  return s.generation == handle.generation ? s.object : nullptr;
}

}  // namespace updraft

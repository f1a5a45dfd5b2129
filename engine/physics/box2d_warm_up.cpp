#include "engine/physics/box2d_warm_up.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

namespace updraft::physics_internal {

void WarmUpBlockAllocator(b2World& world) {
  // A fixture of a chain of n edges takes n proxies' room from the allocator:
  // chains of 1 to 20 edges reach every class from 32 to 640 bytes.
  constexpr int kChunkBytes = 16 * 1024, kLargestBlock = 640, kContactsAtOnce = 128;
  constexpr int kProxyBytes = static_cast<int>(sizeof(b2FixtureProxy));
  const int contactEdges = (static_cast<int>(sizeof(b2Contact)) + kProxyBytes - 1) / kProxyBytes;
  b2BodyDef def;
  def.enabled = false;
  b2Body* holder = world.CreateBody(&def);
  std::vector<b2Vec2> points;
  for (int edges = 1; edges * kProxyBytes <= kLargestBlock; ++edges) {
    points.clear();
    for (int i = 0; i <= edges; ++i) points.emplace_back(static_cast<float>(i), 0.0f);
    b2ChainShape chain;
    chain.CreateChain(points.data(), static_cast<int32>(points.size()), points.front(), points.back());
    int fixtures = std::max(1, kChunkBytes / (edges * kProxyBytes));
    if (edges == contactEdges) fixtures = std::max(fixtures, kContactsAtOnce);
    for (int i = 0; i < fixtures; ++i) holder->CreateFixture(&chain, 0);
  }
  world.DestroyBody(holder);
}

}  // namespace updraft::physics_internal

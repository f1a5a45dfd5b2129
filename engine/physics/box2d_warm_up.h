#pragma once
// Box2D's block allocator takes a 16 KB chunk from the heap the first time
// its world needs a block of a size class (the first contact of the world,
// the first body of a shape) or more blocks of one than its chunks hold, and
// keeps every chunk until the world goes. WarmUpBlockAllocator takes a chunk
// of every class, and room for a hundred contacts at once, before play.
class b2World;

namespace updraft::physics_internal {

/// Leaves `world` as it was: the blocks are taken by fixtures of a disabled
/// body (no broad-phase proxy, no contact, nothing the simulation sees), then
/// handed back. Bodies, contacts and proxies made later are the same as in a
/// world never warmed up.
void WarmUpBlockAllocator(b2World& world);

}  // namespace updraft::physics_internal

#pragma once
// The height of the view as the level behaviours read it: from the virtual
// camera that drives the main camera, asked anew because the rig may switch.
namespace updraft {

class VirtualCamera;
class World;

/// The active virtual camera of `world`'s rig, with `height` := the full
/// visible height of its view (twice its orthographic size), world units.
/// nullptr, and `height` untouched, when no virtual camera is active.
VirtualCamera* ActiveViewHeight(World& world, float& height);

}  // namespace updraft

// A physics world in which bodies turn during the step: boxes and balls
// tumbling down a tilted ramp into a spinning gear, through the engine's
// physics (Box2D, the rotations between it and the transforms). Prints each
// frame's state as exact bits, one line a frame, so the desktop and the
// browser build can be compared byte for byte (the browser job does).
//
//   updraft_turning_world [FRAMES]   (default 900)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/portable_math.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace {
namespace FILE_LOCAL {

using namespace updraft;

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

void Build(World& world, std::vector<Rigidbody2D*>& bodies) {
  auto wall = [&](Vector2 at, Vector2 size, float degrees) {
    GameObject& o = world.CreateGameObject("Wall");
    o.transform().SetPosition({at.x, at.y, 0});
    o.transform().SetEulerZ(degrees);
    o.AddComponent<BoxCollider2D>().size = size;
  };
  wall({0, -6}, {20, 1}, 0);
  wall({-3, 0}, {9, 0.4f}, -17.3f);
  wall({-9, 0}, {0.5f, 14}, 0);
  wall({9, 0}, {0.5f, 14}, 0);
  // A kinematic gear turning at a rate that is not a round number of degrees.
  GameObject& gear = world.CreateGameObject("Gear");
  gear.transform().SetPosition({3.5f, -3.2f, 0});
  auto& gearBody = gear.AddComponent<Rigidbody2D>();
  gearBody.bodyType = RigidbodyType2D::Kinematic;
  gear.AddComponent<BoxCollider2D>().size = {3.1f, 0.35f};
  gearBody.SetAngularVelocity(-97.3f);
  bodies.push_back(&gearBody);
  for (int i = 0; i < 24; ++i) {
    GameObject& o = world.CreateGameObject("Body");
    const float t = static_cast<float>(i);
    o.transform().SetPosition({-6.5f + 0.55f * static_cast<float>(i % 8), 3.0f + 1.1f * t / 8, 0});
    o.transform().SetEulerZ(13.7f * t);
    auto& body = o.AddComponent<Rigidbody2D>();
    if (i % 3 == 0) {
      auto& c = o.AddComponent<CircleCollider2D>();
      c.radius = 0.22f + 0.01f * t;
      c.bounciness = 0.3f;
    } else {
      auto& c = o.AddComponent<BoxCollider2D>();
      c.size = {0.5f + 0.02f * t, 0.3f};
      c.friction = 0.35f;
    }
    body.SetAngularVelocity(37.0f * mathf::Sin(t));
    bodies.push_back(&body);
  }
}

}  // namespace FILE_LOCAL
}  // namespace

int main(int argc, char** argv) {
  using namespace updraft;
  const int frames = argc > 1 ? std::atoi(argv[1]) : 900;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: updraft_turning_world [FRAMES]\n");
    return 2;
  }
  World world;
  std::vector<Rigidbody2D*> bodies;
  FILE_LOCAL::Build(world, bodies);
  std::string line;
  char hex[12];
  for (int f = 1; f <= frames; ++f) {
    world.Frame(1.0f / 60.0f);
    line = std::to_string(f);
    for (const Rigidbody2D* b : bodies) {
      const Vector3 p = b->transform().position();
      const Quaternion q = b->transform().rotation();
      for (float v : {p.x, p.y, q.w, q.z, b->rotation(), b->angularVelocity()}) {
        std::snprintf(hex, sizeof hex, " %08x", static_cast<unsigned>(FILE_LOCAL::Bits(v)));
        line += hex;
      }
    }
    std::puts(line.c_str());
  }
  return 0;
}

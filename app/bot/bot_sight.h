#pragma once
// The bot's eyes: what the camera shows, as a BotScene for the planner.
// Only what is on the screen is known: the colliders inside the view (and
// the platforms seen there that scrolled out below, where they were seen),
// what each is by how it is drawn or tagged, how the moving ones moved over
// the last frames, and a flight's end from its blinking, not from its clock.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/bot/bot_scene.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"

namespace updraft {

class GameObject;
class Rigidbody2D;
class World;
struct GameTuning;

class BotSight {
 public:
  BotSight();
  /// Forgets everything seen (a new scene).
  void Reset();
  /// Fills `scene` from what the camera shows of the world and `player`, in
  /// the bot's frame `frame` (one more each frame). False without a camera.
  bool Observe(World& world, GameObject& player, Rigidbody2D& body, long long frame, BotScene& scene);
  /// After Observe: a launch off a breakable platform breaks it, so it is
  /// not there to land on again.
  void NoteLaunch(const BotScene& scene);
  /// The level object a hazard's tag (BotHazard::tag) names; empty for none.
  const std::string& HazardName(int tag) const;

 private:
  enum class Kind : std::uint8_t { Ignore, Surface, Hazard, PowerUp };

  /// What the bot remembers of one collider it has seen.
  struct Track {
    const Collider2D* collider = nullptr;
    long long seenFrame = 0;
    Vector2 center{0, 0};
    Vector2 velocity{0, 0};
    Kind kind = Kind::Ignore;
    int name = -1;  // hazards: index into names_
    // The x range seen, and whether it was seen turning back at either end.
    float minX = 1e9f, maxX = -1e9f;
    bool turnedAtMin = false, turnedAtMax = false;
    // Where it was last seen inside the view (platforms are remembered there).
    Bounds2D seenBounds;
  };

  /// What a platform's look tells: each kind of platform is drawn its own
  /// way (content/objects.json), its bounce and breaking frames included.
  struct PlatformLook {
    std::string sprite;
    BotSurfaceKind kind;
  };

  struct Broken {
    const Collider2D* collider;
    Vector2 at;
  };

  void ObserveCharacter(World& world, GameObject& player, Rigidbody2D& body, BotScene& scene);
  void ObserveObjects(World& world, const GameObject& player, long long frame, BotScene& scene);
  Track* FindTrack(const Collider2D& collider);
  Track& TrackOf(const Collider2D& collider);
  void Classify(const Collider2D& collider, Track& t);
  void AddSurface(const Collider2D& collider, const Bounds2D& b, BotScene& scene);
  void AddHazard(const Collider2D& collider, const Track& t, float dt, BotScene& scene) const;
  /// An easing patrol (the tuning names it by its level object): where it
  /// heads and turns, from how it moved in the last frame.
  bool SeeEasing(const Track& t, float dt, BotHazard& h) const;
  void AddPowerUp(const Collider2D& collider, const Bounds2D& b, BotScene& scene) const;
  /// Hazards at one height moving at each other stop short of each other.
  static void StopClosingWalls(BotScene& scene, float closedGap);
  void LearnPlatformLooks();
  const PlatformLook* PlatformLookOf(const GameObject& o);

  static constexpr std::size_t kHazardNames = 32;
  Ref<Camera> camera_;
  const GameTuning* tuning_ = nullptr;
  std::vector<Track> tracks_;
  std::vector<Broken> broken_;
  std::vector<const Collider2D*> surfaceColliders_;
  std::vector<Collider2D*> found_;
  std::array<std::string, kHazardNames> names_;
  std::size_t namesUsed_ = 0;
  bool looksLearned_ = false;
  std::vector<PlatformLook> platformLooks_;
  double blinkEndsAt_ = -1;
  float lastVy_ = 0;
};

}  // namespace updraft

#pragma once
// The fairness check of the level content (updraft --check-content): a proof
// that no layout the tiles can produce leaves the character without a way up.
// It reads the level kinds, tiles, spawn points and pools of levels.json, the
// start column of player.json and the level objects' real shapes (built from
// their templates and stepped by their own controllers), and covers every
// draw of the spawn ranges, never one random draw. What it holds a layout to
// (landing windows, standing room, reach) is in content/fairness_check.h.
//
// Model, with every number taken from the tuning record (GameTuning) and the
// controllers the game runs:
//  - the character's collider box; its launch speed, the rising and falling
//    gravity, stepped per fixed frame as the physics does; its sideways
//    motion as whole frame steps (side speed x frame), left, right or none,
//    and the wrap at the field's side edges;
//  - every hazard at once: still ones by their colliders (a random turn by
//    the circle the turn sweeps, a set turn by its turned bounds), closing
//    walls by their whole travel from start to closed; a patrol by where its
//    own controller has it in each frame of one round, for every phase of the
//    round (a turned patrol, or one that never comes round, by its whole
//    sweep); a shooter's bullets by their fall, stepped by the bullet's own
//    controller, for every firing time at least the shots' interval apart,
//    but none while the shooter is beyond FairnessRules::shooterReach above
//    the character (it fires only from the middle of the view) (a turned
//    shooter by the whole column below it);
//  - a flight is stepped frame by frame over the sets of places the
//    character can be in (a bitset on a grid of a tenth of a frame step), so
//    the path is checked, not only where it ends; falling across a platform
//    that is not a way up (lower, or one that does not launch) ends the path.
// The draw space of every tile pair is covered by branch and bound: a box of
// draws is judged at once with each hazard spread over its whole part of the
// box and each platform shrunk to where it is in all of it (so a box can
// only look worse than any draw in it), and a box that fails is split until
// its sides are below the grid resolution; a failure there is a violation.
// Checks, for every tile pair that can follow one another, and the start
// column below the first tile of every level kind (a run starts in the first
// kind; a continue starts over on the start column in the kind it was lost in):
//  1. standing room: every platform, in every draw, has a landing window free
//     of still hazards at least two frame steps wide;
//  2. a way up: from the standing window of every launching platform, in
//     every draw and every timing of the moving hazards, a flight reaches a
//     launching platform higher up and lands on it, the places it lands from
//     at least two frame steps wide;
//  3. pools: no pool is asked for more copies than it holds by the tiles that
//     can be alive at once (the view plus the tile being built above it).
// Not modelled: a boost or immunity pick-up met on the way (both only help
// when taken on purpose; a player can steer round them), a wings flight
// (the tiles it crosses must be climbable without it), and screens taller
// than the view of levels.json (cameraHalfHeight), whose middle band reaches
// higher.
#include <string>
#include <vector>

#include "content/fairness_check.h"
#include "content/level_objects.h"

namespace updraft {

/// What the proof found: the places it could not prove (none when fair) and its figures.
struct FairnessProof {
  std::vector<FairnessViolation> violations;
  int levelKinds = 0;
  int tiles = 0;
  int tilePairs = 0;
  /// Boxes of the draw space judged (each covers every draw inside it).
  long long drawBoxes = 0;
  /// The narrowest landing window over every draw, world units, and the
  /// frame step it is measured against.
  float narrowestWindow = 0;
  float frameStep = 0;
};

struct GameTuning;
struct PlayerContentData;
struct LevelObjectKinds;

/// Proves `data` for the character and motion of `tuning`, the start column
/// of `player` and the level objects of `objects`, judging the platforms on
/// `threads` threads (0: one per core it may run on). The report is the same
/// whatever the number of threads.
FairnessProof ProveLevelFairness(const LevelContentData& data, const GameTuning& tuning,
                                 const PlayerContentData& player, const LevelObjectKinds& objects,
                                 unsigned threads = 0);
/// The same with the tuning record of `data`, `player`, `objects` and the shipped camera.
FairnessProof ProveLevelFairness(const LevelContentData& data, const PlayerContentData& player,
                                 const LevelObjectKinds& objects, unsigned threads = 0);

/// The whole check of a levels file (the shipped one when `levelsPath` is
/// empty): prints each violation ("<level kind>: <tiles> at <height>: <reason>")
/// to `out` and then how long it took, or a summary with the figures and the
/// time. Returns 0 when fair, 2 otherwise (also for a file that does not parse).
int RunContentProof(const std::string& levelsPath, std::string& out, unsigned threads = 0);

}  // namespace updraft

#pragma once
// The fairness check of the level content (updraft --check-content): that
// no random layout the tiles can produce leaves the character without a way
// up. It reads the level kinds, tiles and spawn points of levels.json and the
// shapes of the pooled level objects (built from their templates), and works
// on worst cases of the spawn ranges, never on one random draw.
//
// Model. The character is 0.8 x 0.9 units and a launch at v units/s rises
// v^2 / 19.6 (10 units/s: about 5.1). It steers at its controller's side
// speed (10 units/s) and the field wraps at its side edges (the wrap
// controller's limit), so any point across the field is in sideways reach
// during a bounce; only what blocks the way up matters:
//  - a landing surface is a platform's top; one that launches counts as a way
//    on, a breakable that does not launch does not;
//  - a fixed hazard is one whose spawn range is narrower than the hazard
//    itself (lasers, gears at an edge): some part of the field is covered by
//    it in every draw. Closing walls cover everything but a gap around their
//    target, which may lie anywhere in its range;
//  - a surface the fixed hazards or walls may cover entirely (its whole
//    width, up to the character's height above its top) is not counted as a
//    landing surface in the worst case.
// Checks, for every level kind, every tile it can show and every ordered pair
// of tiles that can follow one another (within a kind, a kind's tiles after
// its power-up tile, and a kind's last tile before its followers' first):
//  1. from each launching landing surface, the next one above it in every
//     draw lies at most 4 units higher in the worst case (its highest top
//     against this one's lowest), and is not only breakables that do not
//     launch;
//  2. no landing surface is covered by a fixed hazard in every draw;
//  3. a band of hazards across the field (closing walls, a beam over most of
//     it) leaves, from some launching surface below it, a way into its gap
//     before the rising character meets the band, in every draw, and a next
//     surface within 4 units above that one beyond the band.
// Faults the parser finds first (a missing pool key, a follower kind that
// does not exist, a field out of range) are violations too.
#include <string>
#include <vector>

#include "content/level_objects.h"

namespace updraft {

struct FairnessViolation {
  std::string level;
  /// The tile, or "lower > upper" for a pair.
  std::string tiles;
  /// Height within the lower tile (from its bottom edge), world units.
  float height = 0;
  std::string reason;
};

/// A length as the fairness messages write it: two decimals, world units.
std::string FairnessUnits(float v);

/// One line a violation (level, tiles, height, what blocks), each ending in a newline.
std::string DescribeViolations(const std::vector<FairnessViolation>& violations);

struct FairnessReport {
  std::vector<FairnessViolation> violations;
  int levelKinds = 0;
  int tiles = 0;
  int tilePairs = 0;
};

struct PlayerContentData;
struct LevelObjectKinds;

/// Checks `data` for the character of `player` and the level objects of
/// `objects`: the platforms' launch speed (objects.jumpForce), and the side
/// speed and side-edge wrap of the character it makes.
FairnessReport CheckLevelFairness(const LevelContentData& data, const PlayerContentData& player,
                                  const LevelObjectKinds& objects);

/// The whole check of a levels file (the shipped one when `levelsPath` is
/// empty): prints each violation ("<level kind>: <tiles> at <height>: <reason>")
/// to `out`, or a one-line summary. Returns 0 when fair, 2 otherwise (also for
/// a file that does not parse).
int RunContentCheck(const std::string& levelsPath, std::string& out);

}  // namespace updraft

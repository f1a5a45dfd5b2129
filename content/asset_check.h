#pragma once
// The start-up check of the assets the content names: each is decoded, not
// only found, so a truncated sprite stops the game before it plays on broken.

namespace updraft {

/// Decodes every sprite of GameSpriteFiles() (kept for the scenes) and reads
/// the ripple shader. Throws ContentError naming the first file that fails.
/// The content files' own sprites and sounds are decoded by their parsers.
void CheckGameAssets();

}  // namespace updraft

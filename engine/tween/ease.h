#pragma once
// Easing curves: map the fraction of a tween that has passed (0 to 1) to the
// fraction of the way from the start value to the end value.
#include <array>
#include <string_view>

namespace updraft {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBounce, OutBounce, InOutBounce,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  /// Overshoots the end and settles on it with a damped wobble.
  Spring,
  /// Oscillates around the start with a decaying amplitude of the whole span;
  /// ends where it started.
  Shake,
  /// Jumps toward the end (about 0.8 of the span) and swings back to the start.
  Punch,
};

/// Every curve, in declaration order (for tables and editors).
inline constexpr std::array<Ease, 34> kAllEases = {
    Ease::Linear,    Ease::InQuad,     Ease::OutQuad,      Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,
    Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,     Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint, Ease::InSine,    Ease::OutSine,      Ease::InOutSine,  Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,      Ease::InOutCirc,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce, Ease::InBack,   Ease::OutBack,      Ease::InOutBack,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::Spring,  Ease::Shake,        Ease::Punch,
};

/// The eased fraction for `t` (clamped to [0, 1]). Every curve gives 0 at
/// t = 0; all give 1 at t = 1 except Shake and Punch, which give 0 (they end
/// where they started). Back, Elastic and Spring overshoot in between.
float Evaluate(Ease ease, float t);

/// The curve's name as written in the enum ("OutQuad"), for logs and content files.
const char* ToString(Ease ease);
/// Reads a name written by ToString into `out`; false (and `out` untouched) for any other text.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace updraft

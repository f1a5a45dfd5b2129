#include "engine/tween/ease.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <tweeny/easing.h>

#include "engine/math/portable_math.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

constexpr float kPi = 3.14159265358979323846f;

// Damped oscillation around the end; the (1 - t) factor lands it exactly on 1.
float SpringCurve(float t) { return 1.0f - std::exp(-6.0f * t) * mathf::Cos(3.0f * kPi * t) * (1.0f - t); }
float ShakeCurve(float t) { return mathf::Sin(8.0f * kPi * t) * (1.0f - t); }
float PunchCurve(float t) { return mathf::Sin(5.0f * kPi * t) * (1.0f - t) * (1.0f - t); }

// Runs a tweeny curve from 0 to 1, so the result is the eased fraction itself. Back and elastic
// curves may leave that range on the way.
template <class Curve>
float Run(const Curve& curve, float t) {
  return curve.template run<float>(t, 0.0f, 1.0f);
}

constexpr const char* kNames[] = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad",   "InCubic",   "OutCubic",  "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InQuint",     "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",     "OutExpo",     "InOutExpo", "InCirc",    "OutCirc",
    "InOutCirc", "InBounce",  "OutBounce",  "InOutBounce", "InBack",    "OutBack",   "InOutBack",
    "InElastic", "OutElastic", "InOutElastic", "Spring",   "Shake",     "Punch",
};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kAllEases.size());

}  // namespace FILE_LOCAL
}  // namespace

float Evaluate(Ease ease, float t) {
  using E = tweeny::easing;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return FILE_LOCAL::Run(E::quadraticIn, t);
    case Ease::OutQuad: return FILE_LOCAL::Run(E::quadraticOut, t);
    case Ease::InOutQuad: return FILE_LOCAL::Run(E::quadraticInOut, t);
    case Ease::InCubic: return FILE_LOCAL::Run(E::cubicIn, t);
    case Ease::OutCubic: return FILE_LOCAL::Run(E::cubicOut, t);
    case Ease::InOutCubic: return FILE_LOCAL::Run(E::cubicInOut, t);
    case Ease::InQuart: return FILE_LOCAL::Run(E::quarticIn, t);
    case Ease::OutQuart: return FILE_LOCAL::Run(E::quarticOut, t);
    case Ease::InOutQuart: return FILE_LOCAL::Run(E::quarticInOut, t);
    case Ease::InQuint: return FILE_LOCAL::Run(E::quinticIn, t);
    case Ease::OutQuint: return FILE_LOCAL::Run(E::quinticOut, t);
    case Ease::InOutQuint: return FILE_LOCAL::Run(E::quinticInOut, t);
    case Ease::InSine: return FILE_LOCAL::Run(E::sinusoidalIn, t);
    case Ease::OutSine: return FILE_LOCAL::Run(E::sinusoidalOut, t);
    case Ease::InOutSine: return FILE_LOCAL::Run(E::sinusoidalInOut, t);
    // The exponential curves only approach their ends (2^-10 off); pin them.
    case Ease::InExpo: return t <= 0 ? 0.0f : FILE_LOCAL::Run(E::exponentialIn, t);
    case Ease::OutExpo: return t >= 1 ? 1.0f : FILE_LOCAL::Run(E::exponentialOut, t);
    case Ease::InOutExpo: return t <= 0 ? 0.0f : (t >= 1 ? 1.0f : FILE_LOCAL::Run(E::exponentialInOut, t));
    case Ease::InCirc: return FILE_LOCAL::Run(E::circularIn, t);
    case Ease::OutCirc: return FILE_LOCAL::Run(E::circularOut, t);
    case Ease::InOutCirc: return FILE_LOCAL::Run(E::circularInOut, t);
    case Ease::InBounce: return FILE_LOCAL::Run(E::bounceIn, t);
    case Ease::OutBounce: return FILE_LOCAL::Run(E::bounceOut, t);
    case Ease::InOutBounce: return FILE_LOCAL::Run(E::bounceInOut, t);
    case Ease::InBack: return FILE_LOCAL::Run(E::backIn, t);
    case Ease::OutBack: return FILE_LOCAL::Run(E::backOut, t);
    case Ease::InOutBack: return FILE_LOCAL::Run(E::backInOut, t);
    case Ease::InElastic: return FILE_LOCAL::Run(E::elasticIn, t);
    case Ease::OutElastic: return FILE_LOCAL::Run(E::elasticOut, t);
    case Ease::InOutElastic: return FILE_LOCAL::Run(E::elasticInOut, t);
    case Ease::Spring: return FILE_LOCAL::SpringCurve(t);
    case Ease::Shake: return FILE_LOCAL::ShakeCurve(t);
    case Ease::Punch: return FILE_LOCAL::PunchCurve(t);
  }
  return t;
}

const char* ToString(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  return i < kAllEases.size() ? FILE_LOCAL::kNames[i] : "Linear";
}

bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kAllEases.size(); ++i)
    if (name == FILE_LOCAL::kNames[i]) {
      out = kAllEases[i];
      return true;
    }
  return false;
}

}  // namespace updraft
